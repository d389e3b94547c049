/*
 * Runs one background read on its own thread and connection; Estado, shared by the owner and the
 * thread, lets Interromper cancel the statement or keep the read from starting.
 */
#include "engine/LeituraAoLado.h"

#include <mutex>
#include <utility>

#include "db/StatementCanceller.h"

namespace tce {

// What the thread and the owner share: the connection's canceller, once connected, and whether
// the owner asked it to stop.
struct LeituraAoLado::Estado {
    std::mutex mutex;
    std::shared_ptr<db::StatementCanceller> cancelador;
    bool parar = false;
};

LeituraAoLado::~LeituraAoLado() { Interromper(); }

void LeituraAoLado::Interromper() {
    if (estado_) {
        const std::lock_guard trava(estado_->mutex);
        estado_->parar = true;
        if (estado_->cancelador)
            estado_->cancelador->cancel();
    }
    Aguardar();
}

void LeituraAoLado::Iniciar(db::ClientLibrary& cliente, db::ConnectionParams parametros,
                            std::function<void(db::Attachment&)> leitura) {
    Aguardar();
    estado_ = std::make_shared<Estado>();
    // The thread holds its own copy of estado_, so Estado lives until the thread ends; cliente is
    // taken by reference and must outlive the thread.
    thread_ = std::thread([&cliente, parametros = std::move(parametros), leitura = std::move(leitura),
                           estado = estado_] {
        try {
            db::Attachment conexao(cliente, parametros);
            {
                // Checked and published under one lock: a stop asked before this point ends the
                // thread unread, and one asked after it finds the canceller.
                const std::lock_guard trava(estado->mutex);
                if (estado->parar)
                    return;
                conexao.allowCancel(true);
                estado->cancelador = conexao.canceller();
            }
            leitura(conexao);
        } catch (...) {
        }
    });
}

void LeituraAoLado::Aguardar() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace tce
