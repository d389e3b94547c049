#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace tce::db { class Attachment; class Statement; }

namespace tce {

// A select that names its keys in one IN list of Tamanho parameters, run for the keys of a call
// Tamanho at a time: the list is long enough to spare round trips and short enough that the
// server checks it quickly per row. The select is prepared anew at every call of lerEmLotes (and
// of preparar), once for all the keys of that call, so that the server plans it for the tables as
// they stand (a run fills them as it goes: a plan made on an empty table may walk it whole once it
// holds the run's rows).
//
//   LeituraPorLista leitura(conexao, "SELECT A.PKEMP FROM DESPES A WHERE A.NEMPG IN " + LeituraPorLista::Lista(), {});
//   leitura.lerEmLotes(chaves, [&](db::Statement& consulta, const db::Params& parametros) {
//       linhas = consulta.fetchAll(transacao, parametros);
//   });
class LeituraPorLista {
public:
    static constexpr std::size_t Tamanho = 100;

    // The list of Tamanho parameters, "(?, ..., ?)", to place in the select.
    static std::string Lista();

    // `sql` holds Lista() once; `fixos` are the parameters before it.
    LeituraPorLista(db::Attachment& conexao, std::string sql, db::Params fixos);
    ~LeituraPorLista();
    LeituraPorLista(const LeituraPorLista&) = delete;
    LeituraPorLista& operator=(const LeituraPorLista&) = delete;

    // Prepares the select once for `chaves` and hands each batch's parameters to
    // `ler(db::Statement&, const db::Params&)`, in the keys' order. A key that the list's column
    // cannot hold (a text longer than it, a number beyond its range, or with decimals that the
    // column would round away) names no row and is left out: it is never matched to another key.
    // Nothing for no key.
    template <class Ler>
    void lerEmLotes(const std::vector<std::string>& chaves, Ler&& ler) {
        if (chaves.empty())
            return;
        db::Statement& consulta = preparar();
        const std::vector<std::string_view> cabem = QueCabem(consulta, chaves);
        for (std::size_t inicio = 0; inicio < cabem.size(); inicio += Tamanho)
            ler(consulta, parametros(cabem, inicio));
    }

    // The select, prepared now for a batch of keys.
    db::Statement& preparar();
private:
    // The keys that the list's column can hold, as the prepared `consulta` describes its parameters.
    std::vector<std::string_view> QueCabem(const db::Statement& consulta, const std::vector<std::string>& chaves) const;
    // The parameters for the keys from `inicio` (below their count), as many as fit, the last
    // repeated to fill the list (a key named twice finds its rows once).
    db::Params parametros(const std::vector<std::string_view>& chaves, std::size_t inicio) const;

    db::Attachment& conexao_;
    std::string sql_;
    db::Params fixos_;
    std::unique_ptr<db::Statement> consulta_;
};

} // namespace tce
