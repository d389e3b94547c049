// LQD.CSV and ALQ.CSV: a liquidation per commitment source (LQD 10, 11) and its cancellation
// (ALQ 10, 11) in VIEWLIQ; in 2018 each also gets its parcel in DESSUB (from 2019 on the payment
// creates the parcel).
#include "import/execucao/importadores/Importadores.h"

#include "engine/consultas/ConjuntoConsulta.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/registro/CamposRegistro.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/DespesasExecucao.h"
#include "import/execucao/registro/MensagemExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "import/execucao/registro/ValoresDoCabecalho.h"

namespace tce::execucao {

namespace {

// The liquidation look-up (positive liquidations with their commitment) by entity, commitment
// number and date, liquidation number (by integer value) and date, unit and source.
constexpr std::string_view IndiceLiquidacao = "LIQUIDACAO";
// Thirteen fields: ProcuraLiquidacao supplies the first five and ChaveComFonte appends the last
// eight in this exact order.
constexpr std::string_view CamposLiquidacao =
    "EMPRESA_INCORP;NEMPG;DATAE_EMPENHO;LIQSEQ_NUMERO;DATAE;PODER;ORGAO;UNIDADE;FONCODIGO;VINGRUPO;FONGRUPO;"
    "FONINDUSO;VINCODIGO";

// The parcel look-up (2018) by kind ('' for a parcel that is no cancellation), its liquidation's
// NUMSUB, entity, commitment number and date, liquidation number (by integer value) and date,
// unit and source.
constexpr std::string_view IndiceParcela = "PARCELA";
// Fifteen fields: ParcelaDaLiquidacao supplies the first seven and ChaveComFonte appends the
// remaining eight in this order.
constexpr std::string_view CamposParcela =
    "TIPOPARCELA;NUMSUB_LIQ;EMPRESA_INCORP;NEMPG;DATAE_EMPENHO;NUMLIQ_NUMERO;DATAE_LIQ;PODER;ORGAO;UNIDADE;"
    "FONCODIGO;VINGRUPO;FONGRUPO;FONINDUSO;VINCODIGO";

int Inteiro(const db::Value& valor) { return static_cast<int>(valor.asInteger()); }

std::string LiquidacaoNaoEncontrada(int entidade, const ContextoRegistro& c) {
    const std::string empenho =
        "Número do Empenho: " + c.nroEmpenhoAux + ", Data do Empenho: " + Data(c.dtEmpenhoAux) + ", ";
    const std::string liquidacao =
        "Número da Liquidação: " + c.nroLiqAux + ", Data da Liquidação: " + Data(c.dtLiqAux) + ", ";
    return LinhasDaMensagem({"Arquivo ALQ: ",
                             "Não foi encontrada na base nem na remessa atual uma liquidação com as seguintes "
                             "informações: ",
                             empenho, liquidacao, LinhaDaUnidade(entidade, c), LinhaDaFonte(c), LinhaDaAplicacao(c)});
}

// The search key's commitment and liquidation part, converted once.
struct ChaveLiquidacao {
    int nempg;
    db::Value dataEmpenho;
    int numero;
    db::Value data;
};

// Takes the key by value and appends unit and source from the context; its order (power, organ,
// unit, FONCODIGO, VINGRUPO, FONGRUPO, FONINDUSO, VINCODIGO) must match the tail of both index
// strings.
db::Params ChaveComFonte(db::Params chave, const ContextoRegistro& c) {
    for (const std::string* parte : {&c.poderAux, &c.orgaoAux, &c.unidadeAux, &c.foncodigoAux, &c.vingrupoAux,
                                     &c.fongrupoAux, &c.fonindusoAux, &c.vincodigoAux})
        chave.emplace_back(*parte);
    return chave;
}

// The set is refreshed and its index requested before each search; returns null when no positive
// liquidation matches the thirteen values.
const db::Row* ProcuraLiquidacao(Importacao& imp, const ChaveLiquidacao& k) {
    ConjuntoConsulta& liquidacoes = *imp.conjuntos.qLocaliza3;
    liquidacoes.atualizar();
    liquidacoes.garantirIndice(IndiceLiquidacao, CamposLiquidacao);
    return liquidacoes.procurar(
        IndiceLiquidacao, ChaveComFonte({imp.CodigoEntidade, k.nempg, k.dataEmpenho, k.numero, k.data}, imp.ctx));
}

// NUMSUB of the parcel of liquidation `numsubLiquidacao` that is no cancellation, or 0.
int ParcelaDaLiquidacao(Importacao& imp, const ChaveLiquidacao& k, int numsubLiquidacao) {
    ConjuntoConsulta& parcelas = *imp.conjuntos.qLocaliza4;
    parcelas.atualizar();
    parcelas.garantirIndice(IndiceParcela, CamposParcela);
    const db::Row* parcela = parcelas.procurar(
        IndiceParcela, ChaveComFonte({"", numsubLiquidacao, imp.CodigoEntidade, k.nempg, k.dataEmpenho, k.numero,
                                      k.data},
                                     imp.ctx));
    return parcela == nullptr ? 0 : Inteiro((*parcela)["NUMSUB"]);
}

} // namespace

// LQD 10 only fills the context; the liquidation kind is read only in the 2019 layout.
void Liquidacao(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.IniciaGrupo(r.numero());
    DivideUnidade(c, r[2], r[3]);
    c.nroEmpenhoAux = r[5];
    c.dtEmpenhoAux = r[6];
    c.nroLiqAux = r[8];
    c.dtLiqAux = r[7];
    if (imp.layout2019())
        c.tpLiqAux = r[4];
}

void LiquidacaoPorFonte(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    DivideFonte(c, r[2]);
    // 2019: a liquidation of kind 2 belongs to an unprocessed earlier-years commitment (RPROC "N"),
    // any other to a commitment on an ordinary line ("X"); the processed balances were liquidated
    // by RSP.CSV.
    const std::string rproc = imp.layout2019() ? (c.tpLiqAux == "2" ? "N" : "X") : "";
    const db::Row* empenho =
        ProcuraEmpenho(imp, NumeroDoCabecalho(c, c.nroEmpenhoAux), DataDoCabecalho(c, c.dtEmpenhoAux), rproc);
    if (empenho == nullptr) {
        imp.LOG(EmpenhoNaoEncontrado("Arquivo LQD: ", c.nroEmpenhoAux, Data(c.dtEmpenhoAux), imp.CodigoEntidade,
                                        c));
        return;
    }
    // The liquidation date also serves as the due date (VENCI) in the rows below.
    const db::Value data = DataDoCabecalho(c, c.dtLiqAux);
    const Money valor = Valor(r[3]);
    const std::string numeroTce = imp.layout2019() ? std::string() : NumeroTextoDoCabecalho(c, c.nroLiqAux);
    const int pkemp = Inteiro((*empenho)["PKEMP"]);
    const db::Value produ = (*empenho)["PRODU"];
    // Next NUMSUB for this commitment, worked out from the commitment row's NUMSUB_VIEWLIQ and the
    // rows already in qViewliq.
    const int numsub = ProximoNumsub(*imp.consultas.qViewliq, pkemp, Inteiro((*empenho)["NUMSUB_VIEWLIQ"]));
    GravaLinha(*imp.consultas.qViewliq,
               {{"PKEMP", pkemp}, {"NUMSUB", numsub}, {"LIQSEQ_ORDCRONOL", c.nroLiqAux}, {"DATAE", data},
                {"VENCI", data}, {"VADEM", valor}, {"SUBEMPENHADO", valor}, {"PRODU", produ}});
    // From the 2019 layout on, the liquidation gets no parcel here; the payment creates it.
    if (imp.layout2019())
        return;
    // The parcel uses the same number for NUMSUB and PARCELA and points to its liquidation through
    // NUMLIQ.
    const int parcela = ProximoNumsub(*imp.consultas.qDessub, pkemp, Inteiro((*empenho)["NUMSUB_DESSUB"]));
    GravaLinha(*imp.consultas.qDessub,
               {{"PKEMP", pkemp}, {"NUMSUB", parcela}, {"PARCELA", parcela}, {"NUMLIQ", numsub},
                {"NUMLIQ_TCE", numeroTce}, {"DATAE", data}, {"VENCI", data}, {"VADEM", valor}, {"PRODU", produ}});
}

// ALQ 10 stores the original liquidation's number and date for the look-up, plus the
// cancellation's own date and justification, which become DATAE and PRODU.
void LiqAnulacao(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.IniciaGrupo(r.numero());
    DivideUnidade(c, r[2], r[3]);
    c.nroEmpenhoAux = r[4];
    c.dtEmpenhoAux = r[5];
    c.dtLiqAux = r[6];
    c.nroLiqAux = r[7];
    c.dtAnulaLiqAux = r[8];
    c.nroAnulaLiqAux = r[9];
    c.justifAnulaLiqAux = r[11];
}

void LiqAnulacaoPorFonte(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    DivideFonte(c, r[2]);
    // Numbers and dates are converted once and shared by the liquidation search and the parcel
    // search.
    const ChaveLiquidacao chave{NumeroDoCabecalho(c, c.nroEmpenhoAux), DataDoCabecalho(c, c.dtEmpenhoAux),
                                NumeroDoCabecalho(c, c.nroLiqAux), DataDoCabecalho(c, c.dtLiqAux)};
    const db::Row* liquidacao = ProcuraLiquidacao(imp, chave);
    if (liquidacao == nullptr) {
        imp.LOG(LiquidacaoNaoEncontrada(imp.CodigoEntidade, c));
        return;
    }
    const db::Value data = DataDoCabecalho(c, c.dtAnulaLiqAux);
    // The cancelled amount is stored negative in both VADEM and ANULA.
    const Money valor = -Valor(r[3]);
    const std::string numeroTce = imp.layout2019() ? std::string() : NumeroTextoDoCabecalho(c, c.nroLiqAux);
    const int pkemp = Inteiro((*liquidacao)["PKEMP"]);
    const int numsubLiquidacao = Inteiro((*liquidacao)["NUMSUB"]);
    // The highest parcel number is taken from the found liquidation row and later used to number
    // the new parcel.
    const int maiorParcela = Inteiro((*liquidacao)["NUMSUB_DESSUB"]);
    const int numsub = ProximoNumsub(*imp.consultas.qViewliq, pkemp, Inteiro((*liquidacao)["NUMSUB_VIEWLIQ"]));
    GravaLinha(*imp.consultas.qViewliq,
               {{"PKEMP", pkemp}, {"NUMSUB", numsub}, {"LIQSEQ_ORDCRONOL", c.nroLiqAux}, {"NUMSUBA", numsubLiquidacao},
                {"DATAE", data}, {"VENCI", data}, {"VADEM", valor}, {"ANULA", valor}, {"PRODU", c.justifAnulaLiqAux}});
    if (imp.layout2019())
        return;
    const int parcela = ProximoNumsub(*imp.consultas.qDessub, pkemp, maiorParcela);
    // Looks for the parcel of the cancelled liquidation; when none is found, the row below is
    // still written with NUMSUBA 0.
    const int parcelaAnulada = ParcelaDaLiquidacao(imp, chave, numsubLiquidacao);
    GravaLinha(*imp.consultas.qDessub,
               {{"PKEMP", pkemp}, {"NUMSUB", parcela}, {"PARCELA", parcela}, {"NUMLIQ", numsubLiquidacao},
                {"NUMLIQ_TCE", numeroTce}, {"NUMSUBA", parcelaAnulada}, {"DATAE", data}, {"VENCI", data},
                {"VADEM", valor}, {"ANULA", valor}, {"PRODU", c.justifAnulaLiqAux}});
}

} // namespace tce::execucao
