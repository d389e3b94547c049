#include "import/execucao/importadores/Importadores.h"
#include "import/execucao/registro/CamposRegistro.h"
#include "import/execucao/importadores/DocumentoBancario.h"
#include "import/execucao/importadores/OrdensDePagamento.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/DateTexts.h"
#include "common/FonteRecurso.h"
#include "common/IntegerText.h"
#include "common/TrimText.h"
#include "db/Statement.h"
#include "engine/consultas/ConjuntoConsulta.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/registro/MensagemExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/importadores/RegistrosAuxiliares.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "import/execucao/registro/ValoresDoCabecalho.h"
#include "import/execucao/importadores/SubContaBancaria.h"
#include "import/execucao/importadores/TipoDocumentoFinanceiro.h"

// OPS.CSV and AOP.CSV: the payment orders of budget expenditure and their cancellations.
//
// A payment order of the file becomes, for every parcel (2018) or liquidation (2019) and source it
// pays, an ORDPAG row with its SUBORD link (2019: the paid DESSUB parcel is created here); its bank
// document a CHEQORD row on a bank sub-account found or created; its withholdings DESCSUB rows that
// raise the order's DESCO. A cancellation adds a negative parcel, order, link and bank document.
// Every row is complete before it is appended: the values are converted first, so a value that
// does not convert ends the run without a half-built row.
namespace tce::execucao {

namespace {

// ---- Index fields of the look-up sets (each index is named by its fields) ----
// Liquidation numbers are searched by their integer value (LIQSEQ_NUMERO, NUMLIQ_NUMERO), so a
// liquidation written "007" is paid by an order that names 7.

constexpr std::string_view IndiceParcela =
    "TIPOPARCELA;EMPRESA_INCORP;NEMPG;DATAE_EMPENHO;NUMLIQ_NUMERO;DATAE_LIQ;PODER;ORGAO;UNIDADE;"
    "FONCODIGO;VINGRUPO;FONGRUPO;FONINDUSO;VINCODIGO";
constexpr std::string_view IndiceLiquidacao =
    "EMPRESA_INCORP;NEMPG;DATAE_EMPENHO;LIQSEQ_NUMERO;DATAE;PODER;ORGAO;UNIDADE;"
    "FONCODIGO;VINGRUPO;FONGRUPO;FONINDUSO;VINCODIGO";
constexpr std::string_view IndiceLiquidacaoPorChave = "PKEMP;NUMSUB";
constexpr std::string_view IndiceOrdemPaga = "TIPO;EMPRESA_INCORP;ORDPG_TCE";

// ---- Small conversions ----


std::string Entidade(const Importacao& imp) { return std::to_string(imp.CodigoEntidade); }

// ---- Messages ----

std::string MensagemParcela(const Importacao& imp, const std::string& nroLiq, const std::string& dtLiq) {
    const ContextoRegistro& c = imp.ctx;
    return LinhasDaMensagem({"Arquivo OPS: ",
                             "Não foi encontrada na base nem na remessa atual uma liquidação/parcela com as seguintes "
                             "informações: ",
                             "Número do Empenho: " + c.nroEmpenhoAux + ", Data do Empenho: " + Data(c.dtEmpenhoAux) + ", ",
                             "Número da Liquidação: " + nroLiq + ", Data da Liquidação: " + Data(dtLiq) + ", ",
                             LinhaDaUnidade(imp.CodigoEntidade, c), LinhaDaFonte(c), LinhaDaAplicacao(c)});
}

std::string MensagemContaBancaria(const Importacao& imp, const std::string& codCTB) {
    return LinhasDaMensagem({"Arquivo OPS: ",
                             "Não foi encontrada na base uma conta bancária com as seguintes informações: ",
                             "Entidade: " + Entidade(imp) + ", Conta: " + codCTB + ". "});
}

std::string MensagemOrdemPaga(const Importacao& imp) {
    return LinhasDaMensagem({"Arquivo AOP: ",
                             "Não foi encontrada na base nem na remessa atual uma ordem de pagamento com as "
                             "seguintes informações: ",
                             "Entidade: " + Entidade(imp) + ", Ordpg_TCE: " + imp.ctx.nroOpAux + "."});
}

// OPS 11's columns in the record context, in the order of the file.
void GuardaPagamentoPorFonte(ContextoRegistro& ctx, const Registro& r) {
    ctx.nroOpAux = r[3];
    ctx.dtPagamentoAux = r[4];
    ctx.nroEmpenhoAux = r[6];
    ctx.dtEmpenhoAux = r[7];
    ctx.nroLiqAux = r[8];
    ctx.dtLiqAux = r[9];
    DivideFonte(ctx, r[10]);
    ctx.vlOpAux = r[11];
    ctx.docFornecedorAux = r[13];
}

// The liquidation a 2019 payment pays: columns 8 and 9, or for payment kind 3 liquidation "1" of
// 31 December of the year before (the liquidation of a carried-over commitment).
void LiquidacaoPaga2019(Importacao& imp, const Registro& r) {
    if (r[5] == "3") {
        imp.ctx.nroLiqAux = "1";
        imp.ctx.dtLiqAux = "3112" + std::to_string(imp.ano - 1);
    }
}

// The key values of the unit and source of the group, in the index order of the sets.
void AcrescentaUnidadeEFonte(db::Params& chave, const ContextoRegistro& c) {
    for (const std::string* v : {&c.poderAux, &c.orgaoAux, &c.unidadeAux, &c.foncodigoAux, &c.vingrupoAux,
                                 &c.fongrupoAux, &c.fonindusoAux, &c.vincodigoAux})
        chave.emplace_back(*v);
}

// 2018: the parcel (not negative) that this import wrote for the entity, by commitment,
// liquidation, unit and source.
void PagaParcela2018(Importacao& imp) {
    const ContextoRegistro& c = imp.ctx;
    db::Params chave{"", imp.CodigoEntidade, Numero(c.nroEmpenhoAux), DataDoRegistro(c.dtEmpenhoAux),
                     Numero(c.nroLiqAux), DataDoRegistro(c.dtLiqAux)};
    AcrescentaUnidadeEFonte(chave, c);
    ConjuntoConsulta& parcelas = *imp.conjuntos.qLocaliza4;
    parcelas.atualizar();
    parcelas.garantirIndice(IndiceParcela, IndiceParcela);
    const db::Row* achada = parcelas.procurar(IndiceParcela, chave);
    if (!achada) {
        imp.LOG(MensagemParcela(imp, c.nroLiqAux, c.dtLiqAux));
        return;
    }
    const db::Row& parcela = *achada;
    const OrdemPagamento ordem{c.nroOpAux, DataDoRegistro(c.dtPagamentoAux), parcela["PRODU"],
                               CredorDaOrdem(imp, c.docFornecedorAux), Valor(c.vlOpAux)};
    const db::Value pkemp = parcela["PKEMP"];
    const db::Value numsub = parcela["NUMSUB"];
    imp.ctx.achou = true;
    const int ordpg = AcrescentaOrdem(imp, ordem);
    AcrescentaVinculo(imp, pkemp, numsub, ordpg);
}

// 2019: the liquidation that this import wrote for the entity, by commitment, liquidation, unit
// and source; the paid parcel is created here.
void PagaLiquidacao2019(Importacao& imp) {
    const ContextoRegistro& c = imp.ctx;
    const db::Value dataLiquidacao = DataDoRegistro(c.dtLiqAux);
    db::Params chave{imp.CodigoEntidade, Numero(c.nroEmpenhoAux), DataDoRegistro(c.dtEmpenhoAux), Numero(c.nroLiqAux),
                     dataLiquidacao};
    AcrescentaUnidadeEFonte(chave, c);
    ConjuntoConsulta& liquidacoes = *imp.conjuntos.qLocaliza3;
    liquidacoes.atualizar();
    liquidacoes.garantirIndice(IndiceLiquidacao, IndiceLiquidacao);
    const db::Row* achada = liquidacoes.procurar(IndiceLiquidacao, chave);
    if (!achada) {
        imp.LOG(MensagemParcela(imp, c.nroLiqAux, c.dtLiqAux));
        return;
    }
    const db::Row& liquidacao = *achada;
    const OrdemPagamento ordem{c.nroOpAux, DataDoRegistro(c.dtPagamentoAux), liquidacao["PRODU"],
                               CredorDaOrdem(imp, c.docFornecedorAux), Valor(c.vlOpAux)};
    const std::string numliqTce = NumeroTexto(c.nroLiqAux);
    const db::Value pkemp = liquidacao["PKEMP"];
    const db::Value numliq = liquidacao["NUMSUB"];
    const int numsub = ProximoNumsub(*imp.consultas.qDessub, static_cast<int>(pkemp.asInteger()),
                                     static_cast<int>(liquidacao["NUMSUB_DESSUB"].asInteger()));
    imp.ctx.achou = true;

    TabelaMarcada& q = *imp.consultas.qDessub;
    q.append();
    q.setField("PKEMP", pkemp);
    q.setField("NUMLIQ", numliq);
    q.setField("NUMLIQ_TCE", numliqTce);
    q.setField("NUMSUB", numsub);
    q.setField("PARCELA", numsub);
    q.setField("DATAE", dataLiquidacao);
    q.setField("VENCI", dataLiquidacao);
    q.setField("VADEM", ordem.VALOR);
    q.setField("PRODU", ordem.PRODU);

    const int ordpg = AcrescentaOrdem(imp, ordem);
    AcrescentaVinculo(imp, pkemp, numsub, ordpg);
}

// ---- AOP 11: which paid row a cancellation cancels ----
//
// The order's number alone may name several paid rows (one per parcel and source, one per bank
// document). The record's commitment, liquidation and source choose among them; a column that is
// no number or date simply matches nothing here, so the choice never ends the run.

bool NumeroIgual(const db::Value& coluna, std::string_view texto) {
    try {
        return !coluna.isNull() && StrToInt(trimView(coluna.asText())) == StrToInt(trimView(texto));
    } catch (const std::exception&) {
        return false;
    }
}

bool DataIgual(const db::Value& coluna, std::string_view ddmmyyyy) {
    try {
        const db::Value data = DataDoRegistro(ddmmyyyy);
        return !coluna.isNull() && !data.isNull() && coluna.asDate() == data.asDate();
    } catch (const std::exception&) {
        return false;
    }
}

bool TextoIgual(const db::Value& coluna, const std::string& texto) {
    return !coluna.isNull() && coluna.asText() == texto;
}

// Whether the liquidation a paid row paid (its commitment PKEMP and liquidation NUMLIQ) is the
// one the cancellation names: commitment number and date, liquidation number (by integer value)
// and date, and source.
bool PagouALiquidacaoDoRegistro(Importacao& imp, const db::Row& paga) {
    ConjuntoConsulta& liquidacoes = *imp.conjuntos.qLocaliza3;
    liquidacoes.atualizar();
    liquidacoes.garantirIndice(IndiceLiquidacaoPorChave, IndiceLiquidacaoPorChave);
    const db::Row* l = liquidacoes.procurar(IndiceLiquidacaoPorChave, {paga["PKEMP"], paga["NUMLIQ"]});
    if (!l)
        return false;
    const ContextoRegistro& c = imp.ctx;
    return NumeroIgual((*l)["NEMPG"], c.nroEmpenhoAux) && DataIgual((*l)["DATAE_EMPENHO"], c.dtEmpenhoAux) &&
           NumeroIgual((*l)["LIQSEQ_NUMERO"], c.nroLiqAux) && DataIgual((*l)["DATAE"], c.dtLiqAux) &&
           TextoIgual((*l)["FONCODIGO"], c.foncodigoAux) && TextoIgual((*l)["VINGRUPO"], c.vingrupoAux) &&
           TextoIgual((*l)["FONGRUPO"], c.fongrupoAux) && TextoIgual((*l)["FONINDUSO"], c.fonindusoAux) &&
           TextoIgual((*l)["VINCODIGO"], c.vincodigoAux);
}

// The paid row a cancellation cancels: among the budget orders of the entity with the order's
// number, the first that paid the commitment, liquidation and source of the record; when none
// did, the first of them. Nothing when the entity has no such order. The hash search answers a
// missing order at once; a found one walks the set once to see the order's other rows.
std::optional<db::Row> OrdemPagaCancelada(Importacao& imp) {
    ConjuntoConsulta& pagas = *imp.conjuntos.qLocaliza8;
    pagas.atualizar();
    pagas.garantirIndice(IndiceOrdemPaga, IndiceOrdemPaga);
    const db::Params chave{"OR", imp.CodigoEntidade, imp.ctx.nroOpAux};
    const db::Row* primeira = pagas.procurar(IndiceOrdemPaga, chave);
    if (!primeira)
        return std::nullopt;
    const db::Row resultado = *primeira;
    for (const db::Row& linha : pagas.linhas()) {
        if (!TextoIgual(linha["TIPO"], "OR") || !TextoIgual(linha["ORDPG_TCE"], imp.ctx.nroOpAux) ||
            linha["EMPRESA_INCORP"].isNull() || linha["EMPRESA_INCORP"].asInteger() != imp.CodigoEntidade)
            continue;
        if (PagouALiquidacaoDoRegistro(imp, linha))
            return linha;
    }
    return resultado;
}

} // namespace

// OPS 10: the header of a payment order. Clears the context and keeps the unit of the order.
void Pagamento(Importacao& imp, const Registro& r) {
    imp.ctx.IniciaGrupo(r.numero());
    DivideUnidade(imp.ctx, r[1], r[2]);
}

// OPS 11: one parcel and source paid by the order.
void PagamentoPorFonte(Importacao& imp, const Registro& r) {
    GuardaPagamentoPorFonte(imp.ctx, r);
    if (imp.layout2019()) {
        LiquidacaoPaga2019(imp, r);
        PagaLiquidacao2019(imp);
    } else {
        PagaParcela2018(imp);
    }
}

// OPS 12: the bank document of the current order, on the sub-account of its account and source.
void MovimentacaoOrdemPag(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.achouConta = false;
    c.tipoDocOpAux = r[2];
    c.nroDocOpAux = r[3];
    c.dtEmissaoDocAux = r[7];
    c.vlDocOPAux = r[8];
    const FonteRecurso fonte = splitFonteRecurso(r[5]);
    c.GuardaFonteBancaria(fonte);
    if (!c.achou)
        return;

    const std::string codCTB(r[4]);
    const std::optional<ContaBancaria> conta = LocalizaContaBancaria(*imp.conjuntos.qLocaliza7, "CM", codCTB);
    if (!conta) {
        imp.LOG(MensagemContaBancaria(imp, codCTB));
        return;
    }
    c.achouConta = true;

    const db::Value dataEmissao = DataDoRegistro(c.dtEmissaoDocAux);
    const std::optional<std::int64_t> tipoDocumento =
        TipoDocumentoFinanceiro(*imp.conjuntos.qLocaliza6, Numero(c.tipoDocOpAux));
    const Money valor = Valor(c.vlDocOPAux);
    const db::Value ordpg = imp.consultas.qOrdpag->field("ORDPG");
    const std::optional<std::int64_t> contad = SubContaBancaria(
        imp.conexao, imp.transacao, *imp.conjuntos.qLocaliza7, *conta,
        FonteSubConta{fonte.FONINDUSO, fonte.FONGRUPO, fonte.FONCODIGO, fonte.VINGRUPO, fonte.VINCODIGO});

    AnexaDocumentoBancario(*imp.consultas.qCheqOrd, *conta, ordpg, dataEmissao, contad, tipoDocumento,
                           c.nroDocOpAux, valor);
}

// OPS 13: a withholding of the current order, on the extra-budgetary ficha of its kind and of the
// payment's source; raises the order's DESCO.
void RetencoesCompensacoes(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.vlRetencaoAux = r[4];
    // Without a parcel paid or a bank document placed in this group there is nothing to attach to.
    if (!c.achou || !c.achouConta)
        return;

    RetencaoDaOrdem(imp, r, "OPS");
}

// AOP 10: the header of a cancellation of a payment.
void PagAnulacao(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.IniciaGrupo(r.numero());
    DivideUnidade(c, r[2], r[3]);
    c.nroOpAux = r[4];
    c.dtPagamentoAux = r[5];
    c.nroAnulaOPAux = r[6];
    c.dtAnulaPagamentoAux = r[7];
    c.justifAnulaOPAux = r[8];
}

// AOP 11: the cancellation of one parcel and source of a paid order.
void PagAnulacaoPorFonte(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.nroEmpenhoAux = r[3];
    c.dtEmpenhoAux = r[4];
    c.nroLiqAux = r[5];
    c.dtLiqAux = r[6];
    DivideFonte(c, r[7]);

    const std::optional<db::Row> paga = OrdemPagaCancelada(imp);
    if (!paga) {
        imp.LOG(MensagemOrdemPaga(imp));
        return;
    }

    const Money valor = -Valor(r[8]);
    const db::Value data = DataDoCabecalho(c, c.dtAnulaPagamentoAux);
    AnulaOrdemPaga(imp, *paga, {c.nroAnulaOPAux, data, valor, db::Value(c.justifAnulaOPAux), NumeroTexto(r[5])});
}

} // namespace tce::execucao
