#pragma once
#include <memory>
#include <string>
#include <vector>

#include "db/Value.h"

namespace tce::db { class Attachment; class Statement; }

namespace tce {

// A select that names its keys in one IN list of Tamanho parameters, prepared once for a batch of
// keys and run for all of them, Tamanho at a time: the list is long enough to spare round trips
// and short enough that the server checks it quickly per row. Each batch is prepared anew, so
// that the server plans it for the tables as they stand (a run fills them as it goes: a plan made
// on an empty table may walk it whole once it holds the run's rows).
//
//   LeituraPorLista leitura(conexao, "SELECT A.PKEMP FROM DESPES A WHERE A.NEMPG IN ", "", {});
//   db::Statement& consulta = leitura.preparar();
//   for (std::size_t i = 0; i < chaves.size(); i += LeituraPorLista::Tamanho)
//       linhas = consulta.fetchAll(transacao, leitura.parametros(chaves, i));
class LeituraPorLista {
public:
    static constexpr std::size_t Tamanho = 100;

    // `sqlAteALista` is the select up to the list, which follows it in parentheses, and
    // `depoisDaLista` the rest (an ORDER BY). `fixos` are the parameters before the list.
    LeituraPorLista(db::Attachment& conexao, std::string sqlAteALista, std::string depoisDaLista, db::Params fixos);
    ~LeituraPorLista();
    LeituraPorLista(const LeituraPorLista&) = delete;
    LeituraPorLista& operator=(const LeituraPorLista&) = delete;

    // The select, prepared now for a batch of keys.
    db::Statement& preparar();
    // Its parameters for the keys from `inicio` (below their count), as many as fit, the last
    // repeated to fill the list (a key named twice finds its rows once).
    db::Params parametros(const std::vector<std::string>& chaves, std::size_t inicio) const;

private:
    db::Attachment& conexao_;
    std::string sql_;
    db::Params fixos_;
    std::unique_ptr<db::Statement> consulta_;
};

} // namespace tce
