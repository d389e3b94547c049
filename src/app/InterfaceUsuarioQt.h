#pragma once
#include <QPointer>

#include "engine/janela/UserInterface.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace tce {

class WaitCursor;

// The engine's window: modal Portuguese message boxes and the progress controls of the main
// window, handed over when the window is first shown (BarraInc, InfoInc, QtdInc, and the window's
// wait cursor, which gives way to the arrow while a dialog is open). Called on the window's thread
// only (a run beside the window reaches it through InterfaceEntreThreads); the window paints the
// changes in its event loop.
class InterfaceUsuarioQt : public UserInterface {
public:
    InterfaceUsuarioQt() = default;

    void definirControles(QWidget* janela, QProgressBar* barraInc, QLabel* infoInc, QLabel* qtdInc,
                          WaitCursor* cursor = nullptr);

    void showMessage(const std::string& text, TipoIconeMsg kind) final;
    bool askYesNo(const std::string& text, TipoIconeMsg kind) final;
    bool askYesNoWithCaption(const std::string& caption, const std::string& text) final;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;
    void setLabel(ProgressLabel label, const std::string& text) override;

protected:
    // The dialogs themselves (the message boxes; a test answers them).
    virtual void mostrarMensagem(const std::string& text, TipoIconeMsg kind);
    virtual bool perguntarSimNao(const std::string& text, TipoIconeMsg kind);
    virtual bool perguntarSimNaoComTitulo(const std::string& caption, const std::string& text);

private:
    QPointer<QWidget> janela_;
    QPointer<QProgressBar> barraInc_;
    QPointer<QLabel> infoInc_;
    QPointer<QLabel> qtdInc_;
    WaitCursor* cursor_ = nullptr;
};

} // namespace tce
