/*
 * Looks up bank accounts and their sub-accounts in qLocaliza7 and creates a missing sub-account
 * directly on the connection. LocalizaContaMovimento yields a ContaBancaria whose trimmed texts
 * LocalizaOuIncluiSubconta then copies into any new row. Both refresh the set first, so rows
 * written earlier in the run are seen. ProcuraSubconta is the one place where the search key is
 * built, so the first search and the search after an insert use the same index and the same field
 * order.
 */
#include "import/execucao/SubcontaBancaria.h"

#include "common/TrimText.h"
#include "db/Statement.h"
#include "engine/ConjuntoConsulta.h"

namespace tce::execucao {

namespace {

constexpr std::string_view IndiceSubconta = "CONTA;FONCODIGOD;VINGRUPOD;FONGRUPOD;FONINDUSOD;VINCODIGOD";
constexpr std::string_view IndiceSubcontaPorRazao = "CONTA;BALCO_TAVO;FONCODIGOD;VINGRUPOD;FONGRUPOD;FONINDUSOD;VINCODIGOD";

// The product's column list and constants; the nine values are bound.
constexpr std::string_view InsereSubconta =
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE,  FONINDUSO, FONGRUPO, "
    "FONCODIGO, VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) "
    "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, '110', 0, 0, 0, 0) ";

std::string TextoAparado(const db::Row& linha, std::string_view coluna) {
    return trimText(linha[coluna].asText());
}

// A null balcoTavo selects the six-field index; otherwise the ledger code goes second in the key,
// matching IndiceSubcontaPorRazao.
db::Value ProcuraSubconta(ConjuntoConsulta& qLocaliza7, const ContaBancaria& conta, const FonteRecurso& fonte,
                          const std::string* balcoTavo) {
    const db::Row* subconta = nullptr;
    if (balcoTavo) {
        qLocaliza7.garantirIndice(IndiceSubcontaPorRazao, IndiceSubcontaPorRazao);
        subconta = qLocaliza7.procurar(IndiceSubcontaPorRazao,
                                       {conta.CONTA, *balcoTavo, fonte.FONCODIGO, fonte.VINGRUPO, fonte.FONGRUPO,
                                        fonte.FONINDUSO, fonte.VINCODIGO});
    } else {
        qLocaliza7.garantirIndice(IndiceSubconta, IndiceSubconta);
        subconta = qLocaliza7.procurar(IndiceSubconta, {conta.CONTA, fonte.FONCODIGO, fonte.VINGRUPO, fonte.FONGRUPO,
                                                        fonte.FONINDUSO, fonte.VINCODIGO});
    }
    // A missing sub-account yields a default db::Value, which LocalizaOuIncluiSubconta tests with
    // isNull to decide whether to insert.
    return subconta ? (*subconta)["CONTAD"] : db::Value();
}

} // namespace

std::optional<ContaBancaria> LocalizaContaMovimento(ConjuntoConsulta& qLocaliza7, std::string_view codCTB) {
    qLocaliza7.atualizar();
    qLocaliza7.garantirIndice(IndiceContaPorCodigoTce, IndiceContaPorCodigoTce);
    // Every sub-account of an account is a row of the set, so several rows can match; the set's
    // CONTAD order makes the row with the lowest CONTAD the one returned.
    const db::Row* linha = qLocaliza7.procurar(IndiceContaPorCodigoTce, {"CM", codCTB});
    if (!linha)
        return std::nullopt;
    // The texts are copied out because the row pointer does not outlive the set's next read.
    return ContaBancaria{TextoAparado(*linha, "CONTA"), TextoAparado(*linha, "NOME_COMPLETO"),
                         TextoAparado(*linha, "BALCO"), TextoAparado(*linha, "BALCO_TCE")};
}

db::Value LocalizaOuIncluiSubconta(db::Attachment& conexao, ConjuntoConsulta& qLocaliza7, const ContaBancaria& conta,
                                   const FonteRecurso& fonte, const std::string* balcoTavo) {
    qLocaliza7.atualizar();
    db::Value contad = ProcuraSubconta(qLocaliza7, conta, fonte, balcoTavo);
    if (!contad.isNull())
        return contad;
    // The statement is prepared on each call that reaches this point, which only happens when the
    // first search missed.
    db::Statement insercao(conexao, InsereSubconta);
    insercao.execute({conta.CONTA, conta.NOME_COMPLETO, balcoTavo ? *balcoTavo : conta.BALCO, conta.BALCO_TCE,
                      fonte.FONINDUSO, fonte.FONGRUPO, fonte.FONCODIGO, fonte.VINGRUPO, fonte.VINCODIGO});
    // The insert moved the connection's write counter: the set reads the new row.
    qLocaliza7.atualizar();
    return ProcuraSubconta(qLocaliza7, conta, fonte, balcoTavo);
}

} // namespace tce::execucao
