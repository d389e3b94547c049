#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tce {
class ConjuntoConsulta;
namespace db { class Attachment; class Transaction; }
}

namespace tce::execucao {

// A bank account of the entity as a movement keeps it from the look-up set of bank accounts with
// their sub-accounts (qLocaliza7): its number, full name, ledger code and court ledger code, each
// trimmed.
struct ContaBancaria {
    std::string CONTA;
    std::string NOME_COMPLETO;
    std::string BALCO;
    std::string BALCO_TCE;
};

// The five source codes of a sub-account, as the funding-source split gives them.
struct FonteSubConta {
    std::string foninduso;
    std::string fongrupo;
    std::string foncodigo;
    std::string vingrupo;
    std::string vincodigo;
};

// The account of kind `tipoConta` ("CM" a bank account, "CX" the cash account) whose court code
// (CONTA_TCE) is `contaTce`, in qLocaliza7 re-read first when something was written since it was
// read. Only accounts with at least one sub-account are in the set. When several rows match, the
// first in the set's order. Nothing when none matches.
std::optional<ContaBancaria> LocalizaContaBancaria(ConjuntoConsulta& qLocaliza7, std::string_view tipoConta,
                                                   std::string_view contaTce);

// The sub-account look-up-or-insert: the CONTAD of the sub-account of `conta` for `fonte` in
// qLocaliza7 (re-read first when something was written since it was read), searched by CONTA and
// the five codes (and by BALCO_TAVO when `balcoTavo` is given). When there is none, a
// DESCON_DETALHE row is inserted on `conexao` in the run's transaction `transacao`, with
// CONTAD 0 (the database gives the number), the account's number and full name, `balcoTavo` or
// else the account's BALCO as BALCO_TAVO, its court ledger code, the five codes, VINTIPO '110'
// and zero balances, all bound as parameters; the set is re-read and searched again. Nothing
// when the sub-account is still missing. The inserted row carries no incorporation markers: the
// undo of a month keeps it (a run that is rolled back does not).
std::optional<std::int64_t> SubContaBancaria(db::Attachment& conexao, db::Transaction& transacao,
                                             ConjuntoConsulta& qLocaliza7,
                                             const ContaBancaria& conta, const FonteSubConta& fonte,
                                             const std::optional<std::string>& balcoTavo = std::nullopt);

} // namespace tce::execucao
