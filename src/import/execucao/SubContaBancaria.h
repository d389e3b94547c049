#pragma once
#include <optional>
#include <string>

#include "db/Value.h"

namespace tce::db { class Row; }

namespace tce::execucao {

struct ContextoRegistro;
struct Importacao;

// A bank account as a row of the look-up set qLocaliza7 gives it, each text trimmed. Copied out of
// the row because the row goes when the set is read again (after a sub-account insert).
struct ContaBancaria {
    std::string CONTA, NOME_COMPLETO, BALCO, BALCO_TCE;

    static ContaBancaria DaLinha(const db::Row& linha);
};

// The five source codes a sub-account is kept for (the product's columns of a funding-source split).
struct FonteSubConta {
    std::string FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO;

    // The source of the current record: fonindusoAux .. vincodigoAux of the record context.
    static FonteSubConta DoContexto(const ContextoRegistro& ctx);
};

// The sub-account look-up-or-insert: the DESCON_DETALHE sub-account of `conta` for `fonte`.
//
// qLocaliza7 is refreshed (re-read only when the connection wrote since its last read) and searched
// by the account's CONTA, the ledger code when `balcoTavo` is given (the revenue sites: the ledger
// code is part of the key), and the five source codes. When no sub-account has that key, one is
// inserted at once, outside any transaction of the run and without incorporation markers (the
// undo of a month never removes it): CONTAD 0 (the database gives the number), the account's CONTA,
// NOME_COMPLETO as DESCRICAO, `balcoTavo` or else the account's BALCO as BALCO_TAVO, its BALCO_TCE,
// the five codes, VINTIPO '110' and zero balances; then the set is re-read and searched again.
// Where several sub-accounts share the key, the one with the lowest CONTAD is taken.
//
// Returns the sub-account's CONTAD, or NULL when it is still missing after the insert (no message).
// A failing INSERT throws DbError.
db::Value LocalizaOuInsereSubConta(Importacao& imp, const ContaBancaria& conta, const FonteSubConta& fonte,
                                   const std::optional<std::string>& balcoTavo = std::nullopt);

} // namespace tce::execucao
