#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tce::balancete {

// The register-10 queue of a trial-balance run (BalanceteIncorporarTipo10 and
// BalanceteIncorporarTipo10Dados): register-10 lines wait here until the whole file is read; a
// later line of another type takes the first waiting line of its account off the queue.
//
// Accounts compare ignoring letter case. The waiting lines of each account are linked in queue
// order, so queueing and withdrawing take constant time; a withdrawn line is only marked.
class FilaTipo10 {
public:
    // A waiting line and its number in the file.
    struct Pendente {
        std::string_view linha;
        std::size_t numero;
    };

    void limpar();
    void enfileirar(std::string_view conta, std::string_view linha, std::size_t numero = 0);
    // Takes the first waiting line of the account off the queue; false when there is none.
    bool retirar(std::string_view conta);

    // The lines still waiting, in queue order.
    std::vector<Pendente> pendentes() const;
    std::size_t quantidadePendente() const { return pendentes_; }

private:
    static constexpr std::size_t Nenhuma = static_cast<std::size_t>(-1);
    struct Entrada {
        std::string linha;
        std::size_t numero = 0;
        std::size_t proximaDaConta = Nenhuma; // the next waiting line of the same account
        bool retirada = false;
    };
    // The waiting lines of one account, as a list through the entries.
    struct Contas {
        std::size_t primeira;
        std::size_t ultima;
    };
    static std::string chave(std::string_view conta);

    std::vector<Entrada> entradas_;
    std::unordered_map<std::string, Contas> porConta_;
    std::size_t pendentes_ = 0;
};

} // namespace tce::balancete
