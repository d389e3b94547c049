#include "engine/consultas/LeituraPorLista.h"

#include <algorithm>

#include "db/Statement.h"

namespace tce {

namespace {

std::string ListaDeParametros() {
    std::string lista = "(?";
    for (std::size_t i = 1; i < LeituraPorLista::Tamanho; ++i)
        lista += ", ?";
    return lista + ")";
}

} // namespace

LeituraPorLista::LeituraPorLista(db::Attachment& conexao, std::string sqlAteALista, std::string depoisDaLista,
                                 db::Params fixos)
    : conexao_(conexao), sql_(std::move(sqlAteALista) + ListaDeParametros() + std::move(depoisDaLista)),
      fixos_(std::move(fixos)) {}

LeituraPorLista::~LeituraPorLista() = default;

db::Statement& LeituraPorLista::preparar() {
    consulta_ = std::make_unique<db::Statement>(conexao_, sql_);
    return *consulta_;
}

db::Params LeituraPorLista::parametros(const std::vector<std::string>& chaves, std::size_t inicio) const {
    db::Params parametros = fixos_;
    const std::size_t fim = std::min(chaves.size(), inicio + Tamanho);
    for (std::size_t i = inicio; i < fim; ++i)
        parametros.emplace_back(chaves[i]);
    parametros.insert(parametros.end(), Tamanho - (fim - inicio), db::Value(chaves[fim - 1]));
    return parametros;
}

} // namespace tce
