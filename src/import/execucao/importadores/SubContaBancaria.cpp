/*
 * Finds a bank account and its sub-account in the cached qLocaliza7 set, and inserts a
 * DESCON_DETALHE row when the sub-account is missing. Every search first calls atualizar and makes
 * sure its named index exists, so a row inserted through the connection is visible to the search
 * that follows. The account returned by LocalizaContaBancaria is the input that SubContaBancaria
 * expects.
 */
#include "import/execucao/importadores/SubContaBancaria.h"

#include "common/TrimText.h"
#include "db/Attachment.h"
#include "engine/consultas/ConjuntoConsulta.h"

namespace tce::execucao {

namespace {

constexpr std::string_view IndiceConta = "TIPO_CONTA;CONTA_TCE";
constexpr std::string_view IndiceSubConta = "CONTA;FONCODIGOD;VINGRUPOD;FONGRUPOD;FONINDUSOD;VINCODIGOD";
// Used when a BALCO_TAVO is given; that column sits right after CONTA, matching the order in which
// the key is built.
constexpr std::string_view IndiceSubContaComBalco =
    "CONTA;BALCO_TAVO;FONCODIGOD;VINGRUPOD;FONGRUPOD;FONINDUSOD;VINCODIGOD";

// CONTAD is inserted as 0, and the real number is read back by searching again rather than taken
// from the insert.
constexpr std::string_view InsereSubConta =
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE,  FONINDUSO, FONGRUPO, "
    "FONCODIGO, VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) "
    "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, '110', 0, 0, 0, 0)";

std::string textoAparado(const db::Row& linha, std::string_view campo) {
    return trimText(linha[campo].asText());
}

std::optional<std::int64_t> procuraSubConta(ConjuntoConsulta& qLocaliza7, std::string_view indice,
                                            const db::Params& chave) {
    qLocaliza7.atualizar();
    qLocaliza7.garantirIndice(indice, indice);
    const db::Row* linha = qLocaliza7.procurar(indice, chave);
    if (linha == nullptr)
        return std::nullopt;
    return (*linha)["CONTAD"].asInteger();
}

} // namespace

std::optional<ContaBancaria> LocalizaContaBancaria(ConjuntoConsulta& qLocaliza7, std::string_view tipoConta,
                                                   std::string_view contaTce) {
    qLocaliza7.atualizar();
    qLocaliza7.garantirIndice(IndiceConta, IndiceConta);
    const db::Row* linha = qLocaliza7.procurar(IndiceConta, {db::Value(tipoConta), db::Value(contaTce)});
    if (linha == nullptr)
        return std::nullopt;
    return ContaBancaria{textoAparado(*linha, "CONTA"), textoAparado(*linha, "NOME_COMPLETO"),
                         textoAparado(*linha, "BALCO"), textoAparado(*linha, "BALCO_TCE")};
}

std::optional<std::int64_t> SubContaBancaria(db::Attachment& conexao, db::Transaction& transacao,
                                             ConjuntoConsulta& qLocaliza7,
                                             const ContaBancaria& conta, const FonteSubConta& fonte,
                                             const std::optional<std::string>& balcoTavo) {
    db::Params chave{db::Value(conta.CONTA)};
    if (balcoTavo)
        chave.emplace_back(*balcoTavo);
    // Key order must follow the index fields: CONTA, the optional BALCO_TAVO, then FONCODIGO,
    // VINGRUPO, FONGRUPO, FONINDUSO and VINCODIGO; pushing them in any other order would miss
    // existing rows and insert duplicates.
    for (const std::string* codigo : {&fonte.foncodigo, &fonte.vingrupo, &fonte.fongrupo, &fonte.foninduso,
                                      &fonte.vincodigo})
        chave.emplace_back(*codigo);
    const std::string_view indice = balcoTavo ? IndiceSubContaComBalco : IndiceSubConta;

    if (auto contad = procuraSubConta(qLocaliza7, indice, chave))
        return contad;
    // The insert runs in the caller's transaction, so it is kept or lost together with the rest of
    // the run.
    conexao.execute(transacao, InsereSubConta, {db::Value(conta.CONTA), db::Value(conta.NOME_COMPLETO),
                                     db::Value(balcoTavo ? *balcoTavo : conta.BALCO), db::Value(conta.BALCO_TCE),
                                     db::Value(fonte.foninduso), db::Value(fonte.fongrupo),
                                     db::Value(fonte.foncodigo), db::Value(fonte.vingrupo),
                                     db::Value(fonte.vincodigo)});
    // This second search re-reads the set so the new row can be found; if it is still absent, the
    // result is empty.
    return procuraSubConta(qLocaliza7, indice, chave);
}

} // namespace tce::execucao
