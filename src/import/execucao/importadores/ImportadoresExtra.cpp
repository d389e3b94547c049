#include "import/execucao/importadores/Importadores.h"
#include "import/execucao/registro/CamposRegistro.h"
#include "import/execucao/importadores/DocumentoBancario.h"
#include "import/execucao/importadores/OrdensDePagamento.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/ConversionError.h"
#include "common/FonteRecurso.h"
#include "common/IntegerText.h"
#include "common/PegaTipoOrgao.h"
#include "db/Query.h"
#include "engine/consultas/ConjuntoConsulta.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/importadores/RegistrosAuxiliares.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "import/execucao/importadores/SubContaBancaria.h"
#include "import/execucao/importadores/TipoDocumentoFinanceiro.h"

// EXT.CSV and AEX.CSV: the extra-budgetary movement. A payment on an extra-budgetary ficha goes
// through the chain of a budget payment: a commitment of type "EX" with its liquidation, one
// parcel, the payment order and its link; its bank document and withholdings follow the rules of
// the budget payments. A cancellation adds a negative parcel, order, link and bank document.
namespace tce::execucao {

namespace {

std::string entidadeTexto(const Importacao& imp) { return std::to_string(imp.CodigoEntidade); }


// A code of the kind register: its integer value, 0 when it is no whole number.
int inteiroOuZero(std::string_view texto) {
    try {
        return StrToInt(texto);
    } catch (const ConversionError&) {
        return 0;
    }
}

// The product's organ type of the entity as its power code; '' when the entity has no row.
std::string poderDaEntidade(Importacao& imp) {
    db::Query qAux(imp.conexao);
    qAux.open(imp.transacao, "SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?", {imp.CodigoEntidade});
    if (qAux.isEmpty())
        return "";
    return PegaTipoOrgao(static_cast<int>(qAux.field("TIPO").asInteger()));
}

// The unit of an extra-budgetary payment: with 5 characters the power is the entity's (added to
// the power register when missing), organ and unit from characters 1-2 and 4-5; with 8
// characters the three from characters 1-2, 4-5 and 7-8. Written to no row.
void divideUnidadeExtra(Importacao& imp, std::string_view codUnidadeSub) {
    ContextoRegistro& ctx = imp.ctx;
    ctx.poderAux = poderDaEntidade(imp);
    if (codUnidadeSub.size() == 5) {
        ctx.poderAux = Existe_TabPoder(imp.consultas, ctx.poderAux, "");
        ctx.orgaoAux = DoisDigitos(codUnidadeSub.substr(0, 2));
        ctx.unidadeAux = DoisDigitos(codUnidadeSub.substr(3, 2));
    } else if (codUnidadeSub.size() == 8) {
        DivideUnidade(ctx, "", codUnidadeSub);
    }
}

// The values of an extra-budgetary payment's order, shared by its commitment, liquidation and
// parcel.
struct OrdemExtra {
    db::Value DATAE;
    db::Value CODIF;
    std::string PRODU;
    Money VALOR;
};

void acrescentaDespes(Importacao& imp, const OrdemExtra& ordem, int pkemp, int nempg, int ficha) {
    ContextoRegistro& ctx = imp.ctx;
    ConsultasExecucao& c = imp.consultas;
    const std::string fri = Existe_Foninduso(c, ctx.fonindusoAux);
    const std::string frg = Existe_Fongrupo(c, ctx.fongrupoAux);
    const std::string frc = Existe_Foncodigo(c, ctx.foncodigoAux);
    const std::string vingrupo = Existe_vingrupo(c, ctx.vingrupoAux);
    const std::string vincodigo = Existe_vincodigo(c, vingrupo, ctx.vincodigoAux);
    TabelaMarcada& q = *c.qDespes;
    q.append();
    q.setField("PKEMP", pkemp);
    q.setField("NEMPG", nempg);
    q.setField("FICHA", ficha);
    q.setField("TPEM", "EX");
    q.setField("DATAE", ordem.DATAE);
    q.setField("CODIF", ordem.CODIF);
    q.setField("PRODU", ordem.PRODU);
    q.setField("VADEM", ordem.VALOR);
    q.setField("SUBEM", "0");
    q.setField("DESCO", Money{});
    q.setField("VAPAG", Money{});
    q.setField("ANULA", Money{});
    q.setField("SUBEMPENHADO", Money{});
    q.setField("LICIT", "DISPENSA");
    q.setField("EVGRUPO", "001");
    q.setField("EVCODIGO", "001");
    q.setField("FRI", fri);
    q.setField("FRG", frg);
    q.setField("FRC", frc);
    q.setField("VINGRUPO", vingrupo);
    q.setField("VINCODIGO", vincodigo);
}

// What the liquidation (VIEWLIQ) and the parcel (DESSUB) of an extra-budgetary order share: the
// commitment, the zero codes, the order's date as issue and due date, its product and its value.
void preencheParcelaExtra(TabelaMarcada& q, const OrdemExtra& ordem, int pkemp) {
    q.setField("PKEMP", pkemp);
    for (const char* campo : {"NEMPF", "IE", "NEMPV", "FASE"})
        q.setField(campo, "0");
    q.setField("DATAE", ordem.DATAE);
    q.setField("VENCI", ordem.DATAE);
    q.setField("PRODU", ordem.PRODU);
    q.setField("VADEM", ordem.VALOR);
}

void acrescentaViewliq(Importacao& imp, const OrdemExtra& ordem, int pkemp) {
    TabelaMarcada& q = *imp.consultas.qViewliq;
    q.append();
    preencheParcelaExtra(q, ordem, pkemp);
    q.setField("NUMSUB", 1);
}

void acrescentaDessub(Importacao& imp, const OrdemExtra& ordem, int pkemp) {
    TabelaMarcada& q = *imp.consultas.qDessub;
    q.append();
    preencheParcelaExtra(q, ordem, pkemp);
    for (const char* campo : {"NUMSUB", "PARCELA", "NUMLIQ"})
        q.setField(campo, 1);
}

} // namespace

// EXT 10: a kind of extra-budgetary item. A code that none of the kinds bound to the entity's
// fichas carries is added to TIPO_EXTRA and saved at once; a kind added so is bound to no ficha,
// so a later record with the same code adds it again.
void Extra(Importacao& imp, const Registro& r) {
    imp.ctx.IniciaGrupo(r.numero());
    ConsultasExecucao& c = imp.consultas;
    TabelaMarcada& q = *c.qTipoExtra;
    if (!q.hasIndex("CODIGO_TCE"))
        q.addIndex("CODIGO_TCE", "CODIGO_TCE");
    if (q.containsKey("CODIGO_TCE", {db::Value(r[1])}))
        return;

    ++imp.run.PK_TipoExtra;
    q.append();
    q.setField("CODIGO", imp.run.PK_TipoExtra);
    q.setField("CODIGO_TCE", r[1]);
    q.setField("CODTIPO", inteiroOuZero(r[3]));
    q.setField("CODSUBTIPO", inteiroOuZero(r[4]));
    q.setField("CODDESDSUBTIPO", inteiroOuZero(r[5]));
    q.setField("DESCR_SUBTIPO", r[6]);
    q.setField("DESCR_DESDOBRA", r[6]);
    c.salvaTipoExtra();
    c.releTipoExtra(); // the kind just added, bound to no ficha yet, leaves the set
}

// EXT 30: a payment on an extra-budgetary ficha. Its kind (by court code) and ficha (by the
// payment's source) must exist; then the order, the commitment of type "EX", its liquidation,
// parcel and link are appended, and the group's records 31 and 32 may follow.
void PagamentosExtra(Importacao& imp, const Registro& r) {
    ContextoRegistro& ctx = imp.ctx;
    ContextoExecucao& run = imp.run;
    ctx.IniciaGrupo(r.numero());
    divideUnidadeExtra(imp, r[5]);
    DivideFonte(ctx, r[2]);
    ctx.nroOpAux = r[4];
    ctx.dtPagamentoAux = r[6];

    const std::string codEXT(r[1]);
    const std::string tipo = Existe_TipoExtra(imp.consultas, codEXT, "");
    if (tipo.empty()) {
        imp.LOG("Arquivo EXT: \r\nNão foi encontrada na base uma ficha extra com as seguintes informações: "
                   "\r\nEntidade: " +
                   entidadeTexto(imp) + ", " + "Código da Extra TCE: " + codEXT + "." + "\r\n");
        return;
    }
    const std::string ficha = Existe_FichaExtra(imp.consultas, imp.CodigoEntidade, "D", ctx.fonindusoAux,
                                                ctx.fongrupoAux, ctx.foncodigoAux, ctx.vingrupoAux,
                                                ctx.vincodigoAux, "EXTRA - INCORPORAÇÃO", tipo);
    if (ficha.empty()) {
        imp.LOG(MensagemFichaExtra(imp, "EXT", codEXT));
        return;
    }

    OrdemExtra ordem;
    ordem.DATAE = DataDoRegistro(r[6]);
    ordem.VALOR = Valor(r[9]);
    ordem.PRODU = r[10];
    ordem.CODIF = CredorDaOrdem(imp, r[8]);
    const int numeroFicha = StrToInt(ficha);

    const int ordpg = AcrescentaOrdem(imp, {std::string(r[4]), ordem.DATAE, db::Value(ordem.PRODU), ordem.CODIF, ordem.VALOR});
    const int pkemp = ++run.PK_Despes;
    acrescentaDespes(imp, ordem, pkemp, ++run.MAX_Nempg, numeroFicha);
    acrescentaViewliq(imp, ordem, pkemp);
    acrescentaDessub(imp, ordem, pkemp);
    AcrescentaVinculo(imp, pkemp, 1, ordpg);
    ctx.ext30Aceito = true;
}

// EXT 31: the bank document of the group's payment, a CHEQORD row on the current order, on the
// sub-account of the account and source (inserted when missing). Only after an accepted EXT 30
// of the group; otherwise the record is only read.
void MovimOrdemPagamentoExtra(Importacao& imp, const Registro& r) {
    ContextoRegistro& ctx = imp.ctx;
    if (!ctx.ext30Aceito)
        return;
    ctx.ext31Aceito = true;
    ctx.achouConta = false;
    ctx.tipoDocOpAux = r[2];
    ctx.nroDocOpAux = r[3];
    ctx.dtEmissaoDocAux = r[7];
    ctx.vlDocOPAux = r[8];
    ctx.GuardaFonteBancaria(splitFonteRecurso(r[5]));

    ConjuntoConsulta& qLocaliza7 = *imp.conjuntos.qLocaliza7;
    const std::optional<ContaBancaria> conta = LocalizaContaBancaria(qLocaliza7, "CM", r[4]);
    if (!conta) {
        imp.LOG("Arquivo EXT: \r\nNão foi encontrada na base uma conta bancária com as seguintes informações: "
                   "\r\nEntidade: " +
                   entidadeTexto(imp) + ", " + "Conta: " + std::string(r[4]) + ". " + "\r\n");
        return;
    }
    ctx.achouConta = true;

    const db::Value dtlan = DataDoRegistro(ctx.dtEmissaoDocAux);
    const std::optional<std::int64_t> contad =
        SubContaBancaria(imp.conexao, imp.transacao, qLocaliza7, *conta,
                         {ctx.fonindusoCTBAux, ctx.fongrupoCTBAux, ctx.foncodigoCTBAux, ctx.vingrupoCTBAux,
                          ctx.vincodigoCTBAux});
    const std::optional<std::int64_t> tipoDocumento =
        TipoDocumentoFinanceiro(*imp.conjuntos.qLocaliza6, Numero(ctx.tipoDocOpAux));
    const Money valor = Valor(ctx.vlDocOPAux);

    ConsultasExecucao& c = imp.consultas;
    AnexaDocumentoBancario(*c.qCheqOrd, *conta, c.qOrdpag->field("ORDPG"), dtlan, contad, tipoDocumento,
                           ctx.nroDocOpAux, valor);
}

// EXT 32: a withholding of the group's payment, a DESCSUB row on the current link and bank
// document, on the extra-budgetary ficha of its kind (by sub-type) and of the payment's source;
// the current order's DESCO grows by it. Only after an accepted EXT 30 and an EXT 31 of the group
// whose account was found; otherwise the record is only read.
void Retencoes(Importacao& imp, const Registro& r) {
    ContextoRegistro& ctx = imp.ctx;
    if (!ctx.ext30Aceito || !ctx.ext31Aceito || !ctx.achouConta)
        return;
    ctx.vlRetencaoAux = r[4];

    RetencaoDaOrdem(imp, r, "EXT");
}

// AEX 10: the cancellation of an extra-budgetary payment: the paid order of an extra-budgetary
// ficha with the number of column 3 (the first such row), then a negative parcel, order, link and
// bank document.
void PagamentoExtraAnulado(Importacao& imp, const Registro& r) {
    ContextoRegistro& ctx = imp.ctx;
    ctx.IniciaGrupo(r.numero());
    DivideFonte(ctx, r[2]);

    const std::string nroOP(r[3]);
    ConjuntoConsulta& qLocaliza8 = *imp.conjuntos.qLocaliza8;
    constexpr std::string_view indice = "TIPO;EMPRESA_INCORP;ORDPG_TCE";
    qLocaliza8.atualizar();
    qLocaliza8.garantirIndice(indice, indice);
    const db::Row* paga = qLocaliza8.procurar(indice, {db::Value("EX"), db::Value(imp.CodigoEntidade), db::Value(nroOP)});
    if (paga == nullptr) {
        imp.LOG("Arquivo AEX: \r\nNão foi encontrada na base nem na remessa atual um pagamento EXTRA com as "
                   "seguintes informações: \r\nEntidade: " +
                   entidadeTexto(imp) + ", " + "Ordpg_TCE: " + nroOP + "." + "\r\n");
        return;
    }
    const db::Value data = DataDoRegistro(r[7]);
    const Money anulado = -Valor(r[8]);
    AnulaOrdemPaga(imp, *paga, {std::string(r[6]), data, anulado, (*paga)["PRODU"], std::nullopt});
}

} // namespace tce::execucao
