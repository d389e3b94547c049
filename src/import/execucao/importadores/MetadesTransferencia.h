#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "common/Money.h"

namespace tce::execucao {

// The two halves of the bank transfers of one run. A transfer between two accounts of the entity
// is reported twice in the bank-account file: as an exit ("06") by the paying account and as an
// entry ("05") by the receiving one, both naming the same origin, destination and amount. Each
// TRANSFERENCIA row of the run is made by one line; a line of the other direction may join it
// once. So two genuine transfers of the same amount between the same accounts in one month stay
// two rows, and each of their halves joins one of them.
class MetadesTransferencia {
public:
    enum class Sentido { Entrada, Saida }; // "05", "06"

    // What identifies the row of a transfer: origin and destination account and sub-account, and
    // the amount.
    struct Chave {
        std::string contaOrigem;
        std::int64_t contadOrigem = 0;
        std::string contaDestino;
        std::int64_t contadDestino = 0;
        Money valor;
        auto operator<=>(const Chave&) const = default;
    };

    // A line of direction `sentido`: true when it joins a row of the same key that a line of the
    // other direction made and no line joined yet (that row is then complete); false when it
    // makes a row of its own, which is remembered as waiting for its other half.
    bool juntar(const Chave& chave, Sentido sentido);

    // Forgets every row (a new run, whose cached transfers start empty).
    void limpar() { aguardando_.clear(); }

private:
    // Rows waiting for their other half, by key and by the direction of the line that made them.
    std::map<std::tuple<Chave, Sentido>, int> aguardando_;
};

} // namespace tce::execucao
