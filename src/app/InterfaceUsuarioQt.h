#pragma once
#include <QPointer>

#include "engine/janela/UserInterface.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace tce {

// The engine's window: modal Portuguese message boxes and the progress controls of the main
// window, handed over when the window is first shown (BarraInc, InfoInc, QtdInc). Called on the
// window's thread only (a run beside the window reaches it through InterfaceEntreThreads); the
// window paints the changes in its event loop.
class InterfaceUsuarioQt : public UserInterface {
public:
    InterfaceUsuarioQt() = default;

    void definirControles(QWidget* janela, QProgressBar* barraInc, QLabel* infoInc, QLabel* qtdInc);

    void showMessage(const std::string& text, TipoIconeMsg kind) override;
    bool askYesNo(const std::string& text, TipoIconeMsg kind) override;
    bool askYesNoWithCaption(const std::string& caption, const std::string& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;
    void setLabel(ProgressLabel label, const std::string& text) override;

private:

    QPointer<QWidget> janela_;
    QPointer<QProgressBar> barraInc_;
    QPointer<QLabel> infoInc_;
    QPointer<QLabel> qtdInc_;
};

} // namespace tce
