#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/FonteRecurso.h"
#include "db/Value.h"

namespace tce {
class ConjuntoConsulta;
namespace db { class Attachment; class Row; }
}

namespace tce::execucao {

// A bank account of the entity as a row of qLocaliza7 gives it (the account joined with one of its
// sub-accounts), its texts trimmed: what a new sub-account copies.
struct ContaBancaria {
    std::string CONTA;
    std::string NOME_COMPLETO;
    std::string BALCO;
    std::string BALCO_TCE;
};

// The index of qLocaliza7 by which a payment's bank document finds its account: the movement
// accounts ("CM") by their audit-court code.
inline constexpr std::string_view IndiceContaPorCodigoTce = "TIPO_CONTA;CONTA_TCE";

// The movement account ("CM") whose audit-court code is `codCTB`, after a re-read of qLocaliza7
// when the connection wrote since its last read; nothing when the entity has none (an account
// without any sub-account is not in the set).
std::optional<ContaBancaria> LocalizaContaMovimento(ConjuntoConsulta& qLocaliza7, std::string_view codCTB);

// Look-up-or-insert of the sub-account (DESCON_DETALHE) of `conta` for the source `fonte`: the
// CONTAD of the sub-account whose account and five source codes equal them (and, when
// `balcoTavo` is given, whose ledger code BALCO_TAVO equals it); when there is none, a new
// sub-account is inserted at once on `conexao`, outside every transaction of the run (bound
// parameters; CONTAD 0 so that the database gives the key, VINTIPO '110', balances 0; the ledger
// code is `balcoTavo` when given, else the account's BALCO) and read back by re-reading
// qLocaliza7 and searching again. NULL when it still cannot be found. The new row carries no
// marker columns, so undoing a month keeps it.
db::Value LocalizaOuIncluiSubconta(db::Attachment& conexao, ConjuntoConsulta& qLocaliza7, const ContaBancaria& conta,
                                   const FonteRecurso& fonte, const std::string* balcoTavo = nullptr);

} // namespace tce::execucao
