/*
 * Keeps the DESPES rows a source group appended in the record context, so that the group's
 * creditor record can set CODIF on each of them. It also looks a commitment up in qLocaliza2
 * through a composite index, choosing the index by whether an RPROC is given, and builds the
 * message for a commitment that is not found. Within a group, DespesaDoGrupo must run before
 * CredorDoGrupo, since CredorDoGrupo does nothing until achou is set.
 */
#include "import/execucao/importadores/DespesasExecucao.h"

#include "engine/consultas/ConjuntoConsulta.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/registro/MensagemExecucao.h"

namespace tce::execucao {

namespace {

// qDespes by key, for the creditor of the group's rows.
constexpr std::string_view IndicePkemp = "PKEMP";

// The commitment look-up by entity, number, date, unit and source; 2019 liquidations also by the
// budget line's RPROC.
constexpr std::string_view IndiceEmpenho = "EMPENHO";
// The field order must match the order of the values that ProcuraEmpenho puts in its key: entity,
// number and date, then the unit and the five source fields.
constexpr std::string_view CamposEmpenho =
    "EMPRESA_INCORP;NEMPG;DATAE;PODER;ORGAO;UNIDADE;FONCODIGO_;VINGRUPO_;FONGRUPO_;FONINDUSO_;VINCODIGO_";
constexpr std::string_view IndiceEmpenhoRproc = "EMPENHO_RPROC";
// The same fields with RPROC last, matching the value that ProcuraEmpenho appends to the key.
constexpr std::string_view CamposEmpenhoRproc =
    "EMPRESA_INCORP;NEMPG;DATAE;PODER;ORGAO;UNIDADE;FONCODIGO_;VINGRUPO_;FONGRUPO_;FONINDUSO_;VINCODIGO_;RPROC";

} // namespace

void DespesaDoGrupo(ContextoRegistro& ctx, int pkemp) {
    ctx.achou = true;
    ctx.despesasDoGrupo.push_back(pkemp);
}

void CredorDoGrupo(Importacao& imp, std::string_view nroDocumento) {
    if (!imp.ctx.achou)
        return;
    const db::Row* credor = imp.conjuntos.qLocaliza5->procurar("AUDESP_NUMERO", {db::Value(nroDocumento)});
    if (credor == nullptr)
        return;
    const db::Value codif = (*credor)["CODIF"];
    TabelaMarcada& despesas = *imp.consultas.qDespes;
    // The index is added on first use and then stays on the query for later groups.
    if (!despesas.hasIndex(IndicePkemp))
        despesas.addIndex(IndicePkemp, "PKEMP");
    // findKey makes the found row current, so the following setField writes to that row; a PKEMP
    // that qDespes no longer holds is skipped.
    for (int pkemp : imp.ctx.despesasDoGrupo)
        if (despesas.findKey(IndicePkemp, {db::Value(pkemp)}))
            despesas.setField("CODIF", codif);
}

const db::Row* ProcuraEmpenho(Importacao& imp, int nempg, const db::Value& data, std::string_view rproc) {
    ConjuntoConsulta& empenhos = *imp.conjuntos.qLocaliza2;
    // Read again before indexing, so that a commitment written earlier in the run can be found.
    empenhos.atualizar();
    const ContextoRegistro& c = imp.ctx;
    db::Params chave{imp.CodigoEntidade, nempg,         data,           c.poderAux,     c.orgaoAux,   c.unidadeAux,
                     c.foncodigoAux,     c.vingrupoAux, c.fongrupoAux,  c.fonindusoAux, c.vincodigoAux};
    if (rproc.empty()) {
        empenhos.garantirIndice(IndiceEmpenho, CamposEmpenho);
        return empenhos.procurar(IndiceEmpenho, chave);
    }
    // RPROC goes after the eleven shared values, in the last field of CamposEmpenhoRproc.
    chave.emplace_back(rproc);
    empenhos.garantirIndice(IndiceEmpenhoRproc, CamposEmpenhoRproc);
    return empenhos.procurar(IndiceEmpenhoRproc, chave);
}

std::string EmpenhoNaoEncontrado(std::string_view cabecalho, std::string_view numero, std::string_view data,
                                 int entidade, const ContextoRegistro& ctx) {
    const std::string empenho =
        "Número do Empenho: " + std::string(numero) + ", Data do Empenho: " + std::string(data) + ", ";
    return LinhasDaMensagem({cabecalho,
                             "Não foi encontrado na base nem na remessa atual um empenho com as seguintes informações: ",
                             empenho, LinhaDaUnidade(entidade, ctx), LinhaDaFonte(ctx), LinhaDaAplicacao(ctx)});
}

} // namespace tce::execucao
