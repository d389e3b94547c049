#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/janela/FilaDaJanela.h"

namespace tce::test {

// A window that does at once what is posted to it, on the thread that posts it: the work beside
// the window runs its dialogs and its end where it is, so that a test of the window's logic reads
// like the steps of a run (click, wait for the work, look).
//
//   FilaImediata fila;
//   ControladorIncorporacao c{dm, form, rotinas, fila, pasta};
//   c.btnIncorporarClick();
//   c.AguardarTrabalho();
class FilaImediata : public FilaDaJanela {
public:
    bool naJanela() const override { return true; }
    void postar(std::function<void()> acao) override { acao(); }
};

// A window whose thread is the one that created the queue: what other threads post waits until
// the test handles the window's events (ProcessarAte), as the Qt event loop would.
class FilaDeTeste : public FilaDaJanela {
public:
    bool naJanela() const override { return std::this_thread::get_id() == janela_; }
    void postar(std::function<void()> acao) override {
        {
            const std::lock_guard trava(mutex_);
            acoes_.push_back(std::move(acao));
        }
        chegou_.notify_one();
    }
    // Handles the posted work, in order, until `pronto` holds after one of them (or at once).
    void ProcessarAte(const std::function<bool()>& pronto) {
        while (!pronto())
            ProcessarUma(std::chrono::hours(1));
    }
    // Handles the next posted work when it comes within `espera`; false when none came.
    bool ProcessarUma(std::chrono::milliseconds espera) {
        std::unique_lock trava(mutex_);
        if (!chegou_.wait_for(trava, espera, [&] { return !acoes_.empty(); }))
            return false;
        auto acao = std::move(acoes_.front());
        acoes_.pop_front();
        trava.unlock();
        acao();
        return true;
    }

private:
    std::thread::id janela_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable chegou_;
    std::deque<std::function<void()>> acoes_;
};

} // namespace tce::test
