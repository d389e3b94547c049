/*
 * Prepares the IN-list select and builds the parameters of each batch. preparar replaces the held
 * statement. QueCabem keeps the keys that the prepared statement accepts for the first list
 * parameter. parametros fills one batch of Tamanho after the fixed parameters.
 */
#include "engine/consultas/LeituraPorLista.h"

#include <algorithm>

#include "db/SqlText.h"
#include "db/Statement.h"

namespace tce {

std::string LeituraPorLista::Lista() { return db::parameterList(Tamanho); }

LeituraPorLista::LeituraPorLista(db::Attachment& conexao, std::string sql, db::Params fixos)
    : conexao_(conexao), sql_(std::move(sql)), fixos_(std::move(fixos)) {}

LeituraPorLista::~LeituraPorLista() = default;

db::Statement& LeituraPorLista::preparar() {
    // Replacing consulta_ destroys the statement of the previous call, so a reference returned
    // earlier is valid only until the next preparar.
    consulta_ = std::make_unique<db::Statement>(conexao_, sql_);
    return *consulta_;
}

std::vector<std::string_view> LeituraPorLista::QueCabem(const db::Statement& consulta,
                                                        const std::vector<std::string>& chaves) const {
    // Every parameter of the list stands for the same column: the first one judges them all.
    const std::size_t primeiroDaLista = fixos_.size();
    std::vector<std::string_view> cabem;
    cabem.reserve(chaves.size());
    for (const std::string& chave : chaves)
        if (consulta.accepts(primeiroDaLista, db::Value(std::string_view(chave))))
            cabem.emplace_back(chave);
    return cabem;
}

db::Params LeituraPorLista::parametros(const std::vector<std::string_view>& chaves, std::size_t inicio) const {
    db::Params parametros = fixos_;
    const std::size_t fim = std::min(chaves.size(), inicio + Tamanho);
    for (std::size_t i = inicio; i < fim; ++i)
        parametros.emplace_back(chaves[i]);
    // The last key fills the rest of the list: with 250 keys and inicio 200, fim is 250, so 50
    // keys are added and the other 50 slots repeat chaves[249].
    parametros.insert(parametros.end(), Tamanho - (fim - inicio), db::Value(chaves[fim - 1]));
    return parametros;
}

} // namespace tce
