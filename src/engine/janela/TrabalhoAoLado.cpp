/*
 * Runs one job on a std::thread and catches its error. It then posts aoFim, plus a rethrow of that
 * error, to the window's queue.
 */
#include "engine/janela/TrabalhoAoLado.h"

#include <utility>

#include "engine/janela/FilaDaJanela.h"

namespace tce {

TrabalhoAoLado::TrabalhoAoLado(FilaDaJanela& fila) : fila_(fila) {}

TrabalhoAoLado::~TrabalhoAoLado() {
    if (thread_.joinable())
        thread_.join();
}

void TrabalhoAoLado::Iniciar(std::function<void()> trabalho, std::function<void()> aoFim) {
    // Joins the previous worker first, so thread_ is never assigned while still joinable;
    // assigning a joinable std::thread calls std::terminate.
    Aguardar();
    trabalhando_ = true;
    thread_ = std::thread([this, trabalho = std::move(trabalho), aoFim = std::move(aoFim)] {
        std::exception_ptr erro;
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        // Cleared before posting, so Trabalhando already reads false when aoFim runs.
        trabalhando_ = false;
        try {
            fila_.postar([aoFim, erro] {
                aoFim();
                if (erro)
                    std::rethrow_exception(erro);
            });
        } catch (...) {
            erroNaoEntregue_ = std::current_exception();
        }
    });
}

void TrabalhoAoLado::Aguardar() {
    if (thread_.joinable())
        thread_.join();
    if (erroNaoEntregue_)
        std::rethrow_exception(std::exchange(erroNaoEntregue_, nullptr));
}

} // namespace tce
