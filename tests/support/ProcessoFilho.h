#pragma once
// A second process of a crash test: started with its arguments, its standard output read a line
// at a time, killed with SIGKILL and reaped when it goes, so a failed test leaves no process
// behind.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tce::test {

class ProcessoFilho {
public:
    // argumentos[0] is the program's path.
    explicit ProcessoFilho(std::vector<std::string> argumentos) {
        int tubo[2];
        if (::pipe2(tubo, O_CLOEXEC) != 0) // children started side by side inherit no other pipe
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&acoes, tubo[0]);
        posix_spawn_file_actions_addclose(&acoes, tubo[1]);
        std::vector<char*> argv;
        for (auto& argumento : argumentos)
            argv.push_back(argumento.data());
        argv.push_back(nullptr);
        const int erro = ::posix_spawn(&pid_, argv[0], &acoes, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&acoes);
        ::close(tubo[1]);
        saida_ = tubo[0];
        if (erro != 0) {
            ::close(saida_);
            throw std::runtime_error("cannot start " + argumentos[0]);
        }
    }
    ~ProcessoFilho() {
        if (pid_ > 0)
            matar();
        ::close(saida_);
    }
    ProcessoFilho(const ProcessoFilho&) = delete;
    ProcessoFilho& operator=(const ProcessoFilho&) = delete;

    // The next line the child writes, without its newline; "" when it closed its output (it
    // ended) or wrote nothing within `limite`.
    std::string linha(std::chrono::milliseconds limite) {
        const auto prazo = std::chrono::steady_clock::now() + limite;
        for (;;) {
            if (const auto fim = lido_.find('\n'); fim != std::string::npos) {
                std::string texto = lido_.substr(0, fim);
                lido_.erase(0, fim + 1);
                return texto;
            }
            const auto resta =
                std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
            pollfd espera{saida_, POLLIN, 0};
            if (resta.count() <= 0 || ::poll(&espera, 1, static_cast<int>(resta.count())) <= 0)
                return {};
            char bloco[256];
            const ssize_t n = ::read(saida_, bloco, sizeof bloco);
            if (n <= 0)
                return {};
            lido_.append(bloco, static_cast<std::size_t>(n));
        }
    }

    // Reads lines until `palavra`; false when the child ended or went silent for `limite` first.
    bool ate(const std::string& palavra, std::chrono::milliseconds limite) {
        for (;;) {
            const std::string texto = linha(limite);
            if (texto.empty())
                return false;
            if (texto == palavra)
                return true;
        }
    }

    void matar() {
        ::kill(pid_, SIGKILL);
        esperar();
    }

    // Sends `sinal` to the child.
    void sinalizar(int sinal) { ::kill(pid_, sinal); }

    // Waits for the end for at most `limite`; the exit status (-1 when a signal ended the
    // process), or nothing when the child still runs.
    std::optional<int> esperarAte(std::chrono::milliseconds limite) {
        const auto prazo = std::chrono::steady_clock::now() + limite;
        for (;;) {
            int estado = 0;
            const pid_t fim = ::waitpid(pid_, &estado, WNOHANG);
            if (fim == pid_) {
                pid_ = 0;
                return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
            }
            if (std::chrono::steady_clock::now() >= prazo)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Waits for the end; the exit status, or -1 when a signal ended the process.
    int esperar() {
        int estado = 0;
        while (::waitpid(pid_, &estado, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

private:
    pid_t pid_ = 0;
    int saida_ = -1;
    std::string lido_;
};

// `matar(i)` for each i below `quantos`, side by side, each on a thread of its own (the children
// of a crash test are started and killed at once); what each returned, in order.
template <class Matar>
auto LadoALado(std::size_t quantos, Matar&& matar) {
    std::vector<decltype(matar(std::size_t{}))> resultados(quantos);
    {
        std::vector<std::jthread> matadores;
        for (std::size_t i = 0; i < quantos; ++i)
            matadores.emplace_back([&, i] { resultados[i] = matar(i); });
    }
    return resultados;
}

} // namespace tce::test
