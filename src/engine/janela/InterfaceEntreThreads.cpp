/*
 * Bridges the window's UserInterface to worker threads. Dialogs go through FilaDaJanela::executar
 * and block the worker until they are answered. Progress calls are merged into one pending
 * Progresso under mutex_ and shown by a single posted mostrarPendente. A message shown without
 * waiting leaves a shared future in mensagemAberta_, and every dialog call from a worker first
 * waits on it, so dialogs never overlap. Calls made on the window's thread go straight to janela_.
 */
#include "engine/janela/InterfaceEntreThreads.h"

#include <memory>
#include <utility>

#include "engine/janela/FilaDaJanela.h"

namespace tce {

InterfaceEntreThreads::InterfaceEntreThreads(UserInterface& janela, FilaDaJanela& fila)
    : janela_(janela), fila_(fila) {}

void InterfaceEntreThreads::showMessage(const std::string& text, TipoIconeMsg kind) {
    waitForOpenMessage();
    fila_.executar([&] { janela_.showMessage(text, kind); });
}

void InterfaceEntreThreads::showMessageWithoutWaiting(const std::string& text, TipoIconeMsg kind,
                                                      const std::function<void()>& closed) {
    // On the window's thread the base UserInterface behaviour is used, with no posted action and
    // no future.
    if (fila_.naJanela()) {
        UserInterface::showMessageWithoutWaiting(text, kind, closed);
        return;
    }
    waitForOpenMessage();
    // Held by a shared_ptr so the posted action and the stored future both outlive this call. The
    // future is stored before posting, so a later waitForOpenMessage cannot miss it.
    auto fechada = std::make_shared<std::promise<void>>();
    {
        const std::lock_guard trava(mutex_);
        mensagemAberta_ = fechada->get_future().share();
    }
    // Captures copies of text, kind and closed, because this call returns before the action runs
    // and references would dangle.
    fila_.postar([this, text, kind, closed, fechada] {
        try {
            janela_.showMessage(text, kind);
            if (closed)
                closed();
        } catch (...) {
            // a dialog that failed to show is closed all the same
        }
        // Reached after success and after a swallowed exception alike, so a worker waiting on this
        // message is not left waiting by a failed dialog.
        fechada->set_value();
    });
}

void InterfaceEntreThreads::waitForOpenMessage() {
    if (fila_.naJanela())
        return;
    std::shared_future<void> aberta;
    {
        const std::lock_guard trava(mutex_);
        // Taking the future out clears the slot. Waiting outside the lock keeps mutar and setLabel
        // from blocking while the dialog is open.
        aberta = std::exchange(mensagemAberta_, {});
    }
    if (aberta.valid())
        aberta.wait();
}

bool InterfaceEntreThreads::askYesNo(const std::string& text, TipoIconeMsg kind) {
    waitForOpenMessage();
    return fila_.executar([&] { return janela_.askYesNo(text, kind); });
}

bool InterfaceEntreThreads::askYesNoWithCaption(const std::string& caption, const std::string& text) {
    waitForOpenMessage();
    return fila_.executar([&] { return janela_.askYesNoWithCaption(caption, text); });
}

template <class Mudanca>
void InterfaceEntreThreads::mudar(Mudanca&& mudanca) {
    {
        const std::lock_guard trava(mutex_);
        mudanca(pendente_);
        // An event is already queued and will read pendente_ when it runs, so this change rides
        // along. For example, positions 1, 2 and 3 set before it runs show only 3.
        if (eventoACaminho_)
            return;
        eventoACaminho_ = true;
    }
    fila_.postar([this] { mostrarPendente(); });
}

void InterfaceEntreThreads::mostrarPendente() {
    Progresso progresso;
    {
        const std::lock_guard trava(mutex_);
        // Taking the state and clearing the flag in one locked step means a change made after this
        // point posts a new event instead of being lost.
        progresso = std::exchange(pendente_, {});
        eventoACaminho_ = false;
    }
    // An empty field was not changed since the last event, so the window keeps its current value.
    if (progresso.maximo)
        janela_.setProgressMaximum(*progresso.maximo);
    if (progresso.posicao)
        janela_.setProgressPosition(*progresso.posicao);
    if (progresso.info)
        janela_.setLabel(ProgressLabel::Info, *progresso.info);
    if (progresso.qtd)
        janela_.setLabel(ProgressLabel::Qtd, *progresso.qtd);
}

void InterfaceEntreThreads::setProgressMaximum(int maximum) {
    if (fila_.naJanela())
        return janela_.setProgressMaximum(maximum);
    mudar([&](Progresso& p) { p.maximo = maximum; });
}

void InterfaceEntreThreads::setProgressPosition(int position) {
    if (fila_.naJanela())
        return janela_.setProgressPosition(position);
    mudar([&](Progresso& p) { p.posicao = position; });
}

// A text set on the window's thread (the acknowledgement of "Cancelar") is newer than one of the
// worker's still on its way, which is therefore dropped.
void InterfaceEntreThreads::setLabel(ProgressLabel label, const std::string& text) {
    const auto rotulo = [label](Progresso& p) -> std::optional<std::string>& {
        return label == ProgressLabel::Info ? p.info : p.qtd;
    };
    if (fila_.naJanela()) {
        {
            const std::lock_guard trava(mutex_);
            // Drops only this label's pending text; the other label and the bar's values stay for
            // the queued event.
            rotulo(pendente_).reset();
        }
        return janela_.setLabel(label, text);
    }
    mudar([&](Progresso& p) { rotulo(p) = text; });
}

} // namespace tce
