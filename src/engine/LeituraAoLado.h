#pragma once
#include <functional>
#include <memory>
#include <thread>

#include "db/Attachment.h"

namespace tce {

// A read of a database beside the window: on a connection and a thread of its own, while the
// program goes on. It only saves a later reader time (the collection of what a committed removal
// left on the pages), so an error ends it quietly, and work that would read the same pages stops
// it rather than collect beside it. One at a time: a new one waits for the one before.
class LeituraAoLado {
public:
    LeituraAoLado() = default;
    // Stops the read that runs (its statement cancelled) and waits for its thread.
    ~LeituraAoLado();
    LeituraAoLado(const LeituraAoLado&) = delete;
    LeituraAoLado& operator=(const LeituraAoLado&) = delete;

    // Waits for the read before, then runs `leitura` on a new connection of `parametros`.
    void Iniciar(db::ClientLibrary& cliente, db::ConnectionParams parametros,
                 std::function<void(db::Attachment&)> leitura);
    // Waits for the read that runs to end (its connection closed).
    void Aguardar();
    // Stops the read that runs (its statement cancelled: what it collected so far stays collected)
    // and waits for its thread.
    void Interromper();

private:
    struct Estado;
    std::shared_ptr<Estado> estado_;
    std::thread thread_;
};

} // namespace tce
