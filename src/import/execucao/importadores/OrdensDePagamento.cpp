/*
 * Writes the rows of a payment order on the run's marked tables and makes the look-ups they need.
 * An order gets its key from the run counter, and its SUBORD link ties it to a parcel. A
 * withholding is resolved to an extra kind and a ficha before AcrescentaRetencao appends its
 * DESCSUB row. That row reads PKEMP and NUMSUB from the current SUBORD row and CONTA and CONTAD
 * from the current CHEQORD row, and raises DESCO on the current ORDPAG row, so the order, its link
 * and its bank document must be written first. A cancellation chains a negative DESSUB parcel,
 * order, link and CHEQORD in that order.
 */
#include "import/execucao/importadores/OrdensDePagamento.h"

#include <utility>

#include "common/IntegerText.h"
#include "common/TrimText.h"
#include "db/Statement.h"
#include "engine/consultas/ConjuntoConsulta.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/importadores/RegistrosAuxiliares.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/registro/MensagemExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/importadores/Importacao.h"
#include "import/execucao/registro/RegrasRegistro.h"

namespace tce::execucao {

namespace {

// Serves as both the index name and its field list, so the creditor set is searched on
// AUDESP_NUMERO alone.
constexpr std::string_view IndiceCredor = "AUDESP_NUMERO";

// Narrows the stored integer to int, the type ProximoNumsub takes for PKEMP and MAX_NUMSUB_DESSUB.
int Inteiro(const db::Value& valor) { return static_cast<int>(valor.asInteger()); }

std::string MensagemTipoExtra(const Importacao& imp, std::string_view arquivo, const std::string& tipoRetencao) {
    return LinhasDaMensagem({"Arquivo " + std::string(arquivo) + ": ",
                             "Não foi encontrada na base um “Tipo da Extra” com as seguintes informações: ",
                             "Tipo da Retenção: " + tipoRetencao + ", Vinculado a uma ficha extra da Entidade: " +
                                 std::to_string(imp.CodigoEntidade) + "."});
}

// The description a withholding's ficha is searched with: "INSS", "RPPS", "IRRF" or "ISS" for the
// trimmed codes "0001" to "0004" of the payroll withholdings, else the record's description.
std::string DescricaoDaRetencao(std::string_view tipoRetencao, std::string_view descricaoRetencao) {
    // The comparison uses the trimmed code, so "0003" gives "IRRF", while "0005" falls through to
    // the record's own description.
    static constexpr std::pair<std::string_view, std::string_view> Nomes[] = {
        {"0001", "INSS"}, {"0002", "RPPS"}, {"0003", "IRRF"}, {"0004", "ISS"}};
    const std::string_view codigo = trimView(tipoRetencao);
    for (const auto& [cod, nome] : Nomes)
        if (codigo == cod)
            return std::string(nome);
    return std::string(descricaoRetencao);
}

// The audit court's code of the extra-budgetary kind TIPO_EXTRA.CODIGO = `codigoTipo`, as text
// ('' when the kind has none).
std::string CodigoTceDoTipo(Importacao& imp, const std::string& codigoTipo) {
    db::Statement consulta(imp.conexao, "SELECT CODIGO_TCE FROM TIPO_EXTRA WHERE CODIGO = ?");
    const std::optional<db::Row> linha = consulta.executeReturning(imp.transacao, {StrToInt(codigoTipo)});
    // This static helper is called only for the not-found message in this file, so an empty text
    // here changes only that message.
    return linha ? (*linha)["CODIGO_TCE"].asText() : std::string();
}

// The DESCSUB row of a withholding on the current link and bank document; the current order's
// DESCO grows by it.
void AcrescentaRetencao(Importacao& imp, int ficha, Money valor) {
    ConsultasExecucao& c = imp.consultas;
    TabelaMarcada& q = *c.qDescSub;
    q.append();
    // The link key comes from the current SUBORD row and the account from the current CHEQORD row,
    // so both must already be current when a withholding arrives.
    q.setField("PKEMP", c.qSubOrd->field("PKEMP"));
    q.setField("NUMSUB", c.qSubOrd->field("NUMSUB"));
    q.setField("FICHA", ficha);
    q.setField("VALOR", valor);
    q.setField("COMP", "N");
    q.setField("CONTA", c.qCheqOrd->field("CONTA"));
    q.setField("CONTAD", c.qCheqOrd->field("CONTAD"));

    TabelaMarcada& ordem = *c.qOrdpag;
    // Accumulates on the current order: withholdings of 10.00 and 5.50 on an order whose DESCO is
    // 0 leave DESCO at 15.50.
    ordem.setField("DESCO", ordem.field("DESCO").asMoney() + valor);
}

} // namespace

int AcrescentaOrdem(Importacao& imp, const OrdemPagamento& ordem) {
    // Pre-increments the run counter, so a counter at 100 gives this order 101, and ORDPG and
    // ORDPGSEQ both take that number.
    const int ordpg = ++imp.run.PK_Ordpag;
    TabelaMarcada& q = *imp.consultas.qOrdpag;
    q.append();
    q.setField("ORDPG", ordpg);
    q.setField("ORDPGSEQ", ordpg);
    q.setField("ORDPG_TCE", ordem.ORDPG_TCE);
    // One date fills the issue, due and payment dates alike.
    q.setField("DATAE", ordem.data);
    q.setField("VENCI", ordem.data);
    q.setField("DTPAG", ordem.data);
    q.setField("PRODU", ordem.PRODU);
    q.setField("COMP", "N");
    q.setField("CODIF", ordem.CODIF);
    q.setField("EMPRESA", imp.CodigoEntidade);
    q.setField("VALOR", ordem.VALOR);
    // DESCO starts at zero, and RetencaoDaOrdem adds each withholding to it while this row stays
    // current.
    q.setField("DESCO", Money());
    return ordpg;
}

void AcrescentaVinculo(Importacao& imp, const db::Value& pkemp, const db::Value& numsub, int ordpg) {
    TabelaMarcada& q = *imp.consultas.qSubOrd;
    q.append();
    q.setField("PKEMP", pkemp);
    q.setField("NUMSUB", numsub);
    q.setField("ORDPG", ordpg);
    q.setField("COMP", "N");
}

void RetencaoDaOrdem(Importacao& imp, const Registro& r, std::string_view arquivo) {
    const ContextoRegistro& c = imp.ctx;
    const std::string tipoRetencao(r[2]);
    // With an empty court code, the first search matches only a kind whose CODIGO_TCE is empty;
    // otherwise the withholding code is matched against CODSUBTIPO by its integer value.
    const std::string tipo = Existe_TipoExtra(imp.consultas, "", tipoRetencao);
    if (tipo.empty()) {
        imp.LOG(MensagemTipoExtra(imp, arquivo, tipoRetencao));
        return;
    }
    // The search uses the source codes of the group's source record kept in the context, not the
    // bank sub-account's CTB codes; "R" and the description are ignored by Existe_FichaExtra.
    const std::string ficha =
        Existe_FichaExtra(imp.consultas, imp.CodigoEntidade, "R", c.fonindusoAux, c.fongrupoAux, c.foncodigoAux,
                          c.vingrupoAux, c.vincodigoAux, DescricaoDaRetencao(tipoRetencao, r[3]), tipo);
    if (ficha.empty()) {
        // The message shows the kind's court code, read again from TIPO_EXTRA, rather than its
        // internal CODIGO.
        imp.LOG(MensagemFichaExtra(imp, arquivo, CodigoTceDoTipo(imp, tipo)));
        return;
    }
    const Money valor = Valor(r[4]);
    // StrToInt turns the EXTRA text back into the ficha number.
    AcrescentaRetencao(imp, StrToInt(ficha), valor);
}

std::string MensagemFichaExtra(const Importacao& imp, std::string_view arquivo, const std::string& codigoTipo) {
    const ContextoRegistro& c = imp.ctx;
    return LinhasDaMensagem({"Arquivo " + std::string(arquivo) + ": ",
                             "Não foi encontrada na base uma ficha extra com as seguintes informações: ",
                             "Entidade: " + std::to_string(imp.CodigoEntidade) + ", ", LinhaDaFonte(c),
                             "Grupo (Código de Aplic.): " + c.vingrupoAux + ", Código (Código de Aplic.): " +
                                 c.vincodigoAux + ", ",
                             "Vinculada a um “Tipo da Extra” de código: " + codigoTipo + "."});
}

db::Value CredorDaOrdem(Importacao& imp, std::string_view documento) {
    const std::string aparado = trimText(documento);
    // A blank document falls back to the entity's incorporation CNPJ, so such an order is looked
    // up as the entity's own creditor.
    const std::string& chave = aparado.empty() ? imp.run.cnpjEntidadeIncorporacao : aparado;
    ConjuntoConsulta& credores = *imp.conjuntos.qLocaliza5;
    credores.garantirIndice(IndiceCredor, IndiceCredor);
    const db::Row* credor = credores.procurar(IndiceCredor, {chave});
    // When no creditor matches, the function returns 0 and the caller still writes the order.
    return credor ? (*credor)["CODIF"] : db::Value(0);
}

void AnulaOrdemPaga(Importacao& imp, const db::Row& paga, const AnulacaoDeOrdem& anulacao) {
    ConsultasExecucao& c = imp.consultas;
    const db::Value pkemp = paga["PKEMP"];
    // ProximoNumsub takes the commitment's highest parcel number from the paid-orders row and
    // gives the next one.
    const int numsub = ProximoNumsub(*c.qDessub, Inteiro(pkemp), Inteiro(paga["MAX_NUMSUB_DESSUB"]));

    TabelaMarcada& parcela = *c.qDessub;
    parcela.append();
    parcela.setField("PKEMP", pkemp);
    parcela.setField("NUMLIQ", paga["NUMLIQ"]);
    // Only a budget cancellation carries NUMLIQ_TCE; for an extra-budgetary one the field is left
    // unset.
    if (anulacao.NUMLIQ_TCE)
        parcela.setField("NUMLIQ_TCE", *anulacao.NUMLIQ_TCE);
    parcela.setField("NUMSUB", numsub);
    // PARCELA repeats the new NUMSUB, and NUMSUBA points back at the paid parcel being cancelled.
    parcela.setField("PARCELA", numsub);
    parcela.setField("NUMSUBA", paga["NUMSUB"]);
    parcela.setField("DATAE", anulacao.data);
    parcela.setField("VENCI", anulacao.data);
    // VADEM and ANULA both take the negative amount.
    parcela.setField("VADEM", anulacao.valor);
    parcela.setField("ANULA", anulacao.valor);
    parcela.setField("PRODU", anulacao.PRODU);

    // The negative order keeps the paid order's creditor and takes the cancellation's number, date
    // and PRODU.
    const int ordpg =
        AcrescentaOrdem(imp, {anulacao.ORDPG_TCE, anulacao.data, anulacao.PRODU, paga["CODIF"], anulacao.valor});
    // Links the new negative parcel, not the paid one, to the new order.
    AcrescentaVinculo(imp, pkemp, numsub, ordpg);

    TabelaMarcada& documento = *c.qCheqOrd;
    documento.append();
    documento.setField("CHEQORD", 0);
    documento.setField("ORDPG", ordpg);
    documento.setField("CONTA", paga["CONTA"]);
    documento.setField("CONTAD", paga["CONTAD"]);
    // The bank document of a cancellation carries no document kind and no number, only the paid
    // order's account, sub-account and the negative amount.
    documento.setField("TIPODOCFINAN", db::Value::null());
    documento.setField("CHEQN", db::Value::null());
    documento.setField("VALOR", anulacao.valor);
    documento.setField("COMP", "N");
}

} // namespace tce::execucao
