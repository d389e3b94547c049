#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace tce {

class FilaDaJanela;

// One piece of work at a time on a worker thread beside the window: an incorporation, an undo or
// an apportionment, so that no statement, however long, keeps the window from its events. When
// the work ends, its end runs on the window's thread, followed by the work's error, if it had one,
// so that it reaches the window's error handler there. The thread is joined before the next work
// starts, by Aguardar and at the latest when the object goes.
class TrabalhoAoLado {
public:
    explicit TrabalhoAoLado(FilaDaJanela& fila);
    ~TrabalhoAoLado();
    TrabalhoAoLado(const TrabalhoAoLado&) = delete;
    TrabalhoAoLado& operator=(const TrabalhoAoLado&) = delete;

    // Starts `trabalho` on a new worker thread; `aoFim` runs on the window's thread after it.
    void Iniciar(std::function<void()> trabalho, std::function<void()> aoFim);
    // Waits until the worker thread has ended. An error of the work that the window's thread could
    // not take (its queue ran the end on the worker itself) is thrown here.
    void Aguardar();
    // From any thread: true from Iniciar until the work has returned (its end may still be on its
    // way to the window's thread).
    bool Trabalhando() const { return trabalhando_; }

private:
    FilaDaJanela& fila_;
    std::thread thread_;
    std::exception_ptr erroNaoEntregue_;
    std::atomic<bool> trabalhando_ = false;
};

} // namespace tce
