/*
 * Keeps register-10 lines in one vector in queue order, plus a map from each upper-cased account
 * to the first and last still-waiting entry of that account, each entry linking to the next of its
 * account. enfileirar appends and links, retirar marks its account's head and advances or drops
 * the map entry, and pendentes walks the vector skipping marked entries. limpar resets all three
 * together.
 */
#include "import/balancete/FilaTipo10.h"

#include "common/CaixaAlta.h"

namespace tce::balancete {

std::string FilaTipo10::chave(std::string_view conta) {
    return EmCaixaAlta(conta);
}

void FilaTipo10::limpar() {
    entradas_.clear();
    porConta_.clear();
    pendentes_ = 0;
}

void FilaTipo10::enfileirar(std::string_view conta, std::string_view linha, std::size_t numero) {
    const std::size_t nova = entradas_.size();
    entradas_.push_back({std::string(linha), numero, Nenhuma, false});
    // The pair {nova, nova} is inserted only for a new account; otherwise the old tail links to
    // nova. For example, entries 0 and 2 of "abc" give the map {0, 2} and entry 0 linking to 2.
    auto [contas, primeiraDaConta] = porConta_.try_emplace(chave(conta), Contas{nova, nova});
    if (!primeiraDaConta) {
        entradas_[contas->second.ultima].proximaDaConta = nova;
        contas->second.ultima = nova;
    }
    ++pendentes_;
}

bool FilaTipo10::retirar(std::string_view conta) {
    if (pendentes_ == 0)
        return false;
    auto encontrada = porConta_.find(chave(conta));
    if (encontrada == porConta_.end())
        return false;
    Entrada& entrada = entradas_[encontrada->second.primeira];
    entrada.retirada = true;
    // Dropping the account when its last waiting line goes lets a later enfileirar start a fresh
    // list instead of linking from a withdrawn tail.
    if (entrada.proximaDaConta == Nenhuma)
        porConta_.erase(encontrada);
    else
        encontrada->second.primeira = entrada.proximaDaConta;
    --pendentes_;
    return true;
}

std::vector<FilaTipo10::Pendente> FilaTipo10::pendentes() const {
    std::vector<Pendente> linhas;
    linhas.reserve(pendentes_);
    for (const auto& entrada : entradas_)
        if (!entrada.retirada)
            linhas.push_back({entrada.linha, entrada.numero});
    return linhas;
}

} // namespace tce::balancete
