/*
 * Finds or creates the DESCON_DETALHE sub-account that a bank account keeps for one funding
 * source, working on the run's look-up set qLocaliza7. ContaBancaria::DaLinha and
 * FonteSubConta::DoContexto copy the account's trimmed texts and the record's five source codes
 * into plain values. LocalizaOuInsereSubConta turns them into a key in the field order of the
 * chosen index, searches, and on a miss inserts and searches once more.
 */
#include "import/execucao/SubContaBancaria.h"

#include "common/TrimText.h"
#include "db/Attachment.h"
#include "db/Row.h"
#include "import/execucao/ConjuntosExecucao.h"
#include "import/execucao/ContextoRegistro.h"
#include "import/execucao/Importacao.h"

namespace tce::execucao {

namespace {

// The sub-account indexes of qLocaliza7, named by their fields.
constexpr std::string_view IndiceSubConta = "CONTA;FONCODIGOD;VINGRUPOD;FONGRUPOD;FONINDUSOD;VINCODIGOD";
// Same fields as IndiceSubConta with BALCO_TAVO second; the key built below must put the ledger
// code in that position.
constexpr std::string_view IndiceSubContaRazao = "CONTA;BALCO_TAVO;FONCODIGOD;VINGRUPOD;FONGRUPOD;FONINDUSOD;VINCODIGOD";

constexpr std::string_view InsertSubConta =
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE,  FONINDUSO, FONGRUPO, FONCODIGO, "
    "VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, '110', 0, "
    "0, 0, 0) ";

std::string Aparado(const db::Value& valor) { return trimText(valor.asText()); }

// The CONTAD of the sub-account with the key, or nothing.
std::optional<db::Value> Procura(ConjuntoConsulta& contas, std::string_view indice, const db::Params& chave) {
    const db::Row* linha = contas.procurar(indice, chave);
    if (!linha)
        return std::nullopt;
    return (*linha)["CONTAD"];
}

} // namespace

ContaBancaria ContaBancaria::DaLinha(const db::Row& linha) {
    return {Aparado(linha["CONTA"]), Aparado(linha["NOME_COMPLETO"]), Aparado(linha["BALCO"]),
            Aparado(linha["BALCO_TCE"])};
}

FonteSubConta FonteSubConta::DoContexto(const ContextoRegistro& ctx) {
    return {ctx.fonindusoAux, ctx.fongrupoAux, ctx.foncodigoAux, ctx.vingrupoAux, ctx.vincodigoAux};
}

db::Value LocalizaOuInsereSubConta(Importacao& imp, const ContaBancaria& conta, const FonteSubConta& fonte,
                                   const std::optional<std::string>& balcoTavo) {
    ConjuntoConsulta& contas = *imp.conjuntos.qLocaliza7;
    const std::string_view indice = balcoTavo ? IndiceSubContaRazao : IndiceSubConta;
    contas.garantirIndice(indice, indice);

    // Key order follows the index, not FonteSubConta: CONTA, the ledger code when given, then
    // FONCODIGO, VINGRUPO, FONGRUPO, FONINDUSO, VINCODIGO, so 6 values without a ledger code and 7
    // with one.
    db::Params chave{conta.CONTA};
    if (balcoTavo)
        chave.emplace_back(*balcoTavo);
    for (const std::string* codigo : {&fonte.FONCODIGO, &fonte.VINGRUPO, &fonte.FONGRUPO, &fonte.FONINDUSO,
                                      &fonte.VINCODIGO})
        chave.emplace_back(*codigo);

    // Refreshing first lets a sub-account inserted earlier in the run be found instead of inserted
    // a second time.
    contas.atualizar();
    if (auto contad = Procura(contas, indice, chave))
        return *contad;

    // The bound values follow the INSERT's column list, whose source codes run FONINDUSO,
    // FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, unlike the search key.
    imp.conexao.execute(InsertSubConta, {conta.CONTA, conta.NOME_COMPLETO, balcoTavo ? *balcoTavo : conta.BALCO,
                                         conta.BALCO_TCE, fonte.FONINDUSO, fonte.FONGRUPO, fonte.FONCODIGO,
                                         fonte.VINGRUPO, fonte.VINCODIGO});
    contas.atualizar();
    return Procura(contas, indice, chave).value_or(db::Value::null());
}

} // namespace tce::execucao
