#pragma once
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "engine/UserInterface.h"

namespace tce {

class FilaDaJanela;

// The window's interface for a run beside it: called on the window's thread, it passes every call
// straight on; called on a worker thread, it shows the dialogs through the window's thread and
// waits for the answer, and hands the progress bar and its labels over as events. Changes made
// while an event is still on its way join it, so a run that moves the bar on every line never
// floods the window; each event shows the latest state, and a dialog comes after every change
// made before it, and after a message shown without waiting has been closed. A label set on the window's thread replaces the worker's text still on its way.
class InterfaceEntreThreads : public UserInterface {
public:
    InterfaceEntreThreads(UserInterface& janela, FilaDaJanela& fila);

    void showMessage(const std::string& text, TipoIconeMsg kind) override;
    void showMessageWithoutWaiting(const std::string& text, TipoIconeMsg kind,
                                   const std::function<void()>& closed) override;
    void waitForOpenMessage() override;
    bool askYesNo(const std::string& text, TipoIconeMsg kind) override;
    bool askYesNoWithCaption(const std::string& caption, const std::string& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;
    void setLabel(ProgressLabel label, const std::string& text) override;

private:
    struct Progresso {
        std::optional<int> maximo;
        std::optional<int> posicao;
        std::optional<std::string> info;
        std::optional<std::string> qtd;
    };

    // Records a change made on a worker thread and posts an event unless one is on its way.
    template <class Mudanca>
    void mudar(Mudanca&& mudanca);
    // On the window's thread: shows the state recorded so far.
    void mostrarPendente();

    UserInterface& janela_;
    FilaDaJanela& fila_;
    std::mutex mutex_;
    Progresso pendente_;
    std::shared_future<void> mensagemAberta_; // shown without waiting, until it is closed
    bool eventoACaminho_ = false;
};

} // namespace tce
