#pragma once
#include <QElapsedTimer>
#include <QPointer>

#include "engine/janela/UserInterface.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace tce {

// The engine's window: modal Portuguese message boxes and the progress controls of the main
// window, handed over when the window is first shown (BarraInc, InfoInc, QtdInc).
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
    // Lets the window repaint and see "Cancelar" (the engine's BombaDeEventos decides how often).
    void processEvents() override;

private:
    void pintar(QWidget* controle);

    QPointer<QWidget> janela_;
    QPointer<QProgressBar> barraInc_;
    QPointer<QLabel> infoInc_;
    QPointer<QLabel> qtdInc_;
    QElapsedTimer ultimaPintura_;
};

} // namespace tce
