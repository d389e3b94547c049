#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/DateTexts.h"
#include "common/IntegerText.h"
#include "common/TrimText.h"
#include "db/Row.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/Importadores.h"
#include "import/execucao/registro/MensagemExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "import/execucao/importadores/SubContaBancaria.h"

// REC.CSV and ARC.CSV: the month's revenue and its reversals. A header (REC 10, ARC 20) keeps the
// deduction flag, the deduction identifier and the revenue nature; each of its per-source records
// (REC 11, ARC 21) finds the revenue (or deduction) ficha and the entity's cash account, and books
// one RECEIT entry and one ORDCRE deposit on the cash account's sub-account for the source. The
// ARC corrections (10, 11, 12) only read their columns.
namespace tce::execucao {

namespace {

// Where the per-source records keep their columns; 2019 adds the agreement and moves the amount.
struct ColunasPorFonte {
    int fonte;
    int contribuinte;
    int valor;
    int convenio;       // 2019 only
    int dataAssinatura; // 2019 only
};
constexpr ColunasPorFonte Colunas2018{2, 3, 4, 0, 0};
constexpr ColunasPorFonte Colunas2019{2, 4, 7, 5, 6};

// What a collected revenue (REC 11) and a reversal (ARC 21) book, by the header's deduction flag.
struct Lancamento {
    std::string_view arquivo; // the file's prefix of every message
    bool negativoReceita;     // a revenue amount is stored negated
    std::string_view historicoReceita;
    bool negativoDeducao;     // a deduction amount is stored negated
    std::string_view historicoDeducao;
};
constexpr Lancamento Arrecadacao{"Arquivo REC: ", false, "INCORPORAÇÃO", true, "DEDUÇÃO - INCORPORAÇÃO"};
constexpr Lancamento Estorno{"Arquivo ARC: ", true, "ESTORNO - INCORPORAÇÃO", false, "ESTORNO DEDUÇÃO - INCORPORAÇÃO"};

constexpr std::string_view IndiceFicha = "DEDUCAO;IDDEDUCAO;CODRE;FONCODIGO;VINGRUPO;FONINDUSO;FONGRUPO;VINCODIGO";
constexpr std::string_view IndiceTipoConta = "TIPO_CONTA";
constexpr std::string_view IndiceCredor = "AUDESP_NUMERO";
constexpr std::string_view IndiceConvenio = "NUMCONV;DTASSI";

// The ledger code of a cash sub-account for revenue of these natures.
constexpr std::string_view RazaoReceitaEspecial = "311401";
constexpr std::string_view NaturezasRazaoEspecial[] = {"13210011", "13210041"};

bool Deducao(const ContextoRegistro& ctx) { return ctx.eDeducaoAux == "1"; }

// REC 10 and ARC 20: both keep columns 3 (eDeducaoDeReceita), 4 (identificadorDeducao) and
// 5 (the nature) for their per-source records.
void Cabecalho(Importacao& imp, const Registro& r) {
    imp.ctx.IniciaGrupo(r.numero());
    imp.ctx.eDeducaoAux = r[3];
    imp.ctx.idDeducaoAux = r[4];
    imp.ctx.naturezaReceitaAux = r[5];
}

// Each message: the file's prefix, then its lines, each ending in CR LF.
std::string MensagemFicha(const Lancamento& tipo, const Importacao& imp) {
    const ContextoRegistro& c = imp.ctx;
    return LinhasDaMensagem({tipo.arquivo,
                             "Não foi encontrada na base uma ficha da receita com as seguintes informações: ",
                             "Entidade: " + std::to_string(imp.CodigoEntidade) + ", Identificador de Dedução: " +
                                 c.idDeducaoAux + ", Natureza da Receita: " + c.naturezaReceitaAux + ", ",
                             LinhaDaFonte(c), LinhaDaAplicacao(c)});
}

std::string MensagemCaixa(const Lancamento& tipo, const Importacao& imp) {
    return LinhasDaMensagem({tipo.arquivo, "Não foi encontrada na base uma conta CAIXA para a entidade " +
                                               std::to_string(imp.CodigoEntidade) + "."});
}

std::string MensagemConvenio(const Lancamento& tipo, const std::string& numero, const std::string& data,
                             const db::Value& ficha) {
    return LinhasDaMensagem({tipo.arquivo, "Não foi encontrado o convênio número " + numero + " da data de " + data + ". ",
                             "Ficha da Receita: " + ficha.asText() + "."});
}

// The revenue or deduction ficha of the header's flag, identifier and nature for the record's
// source: its FICHA and FICHADEDUZ, or nothing.
struct FichaReceita {
    db::Value FICHA;
    db::Value FICHADEDUZ;
};
std::optional<FichaReceita> LocalizaFicha(Importacao& imp) {
    ConjuntoConsulta& fichas = *imp.conjuntos.qLocaliza9;
    const ContextoRegistro& c = imp.ctx;
    fichas.garantirIndice(IndiceFicha, IndiceFicha);
    fichas.atualizar();
    const db::Row* linha = fichas.procurar(IndiceFicha, {c.eDeducaoAux, c.idDeducaoAux, c.naturezaReceitaAux,
                                                         c.foncodigoAux, c.vingrupoAux, c.fonindusoAux,
                                                         c.fongrupoAux, c.vincodigoAux});
    if (!linha)
        return std::nullopt;
    return FichaReceita{(*linha)["FICHA"], (*linha)["FICHADEDUZ"]};
}

// The ledger code of the cash sub-account: the account's own, or the special one for the
// natures that carry it.
std::string RazaoDaReceita(const ContextoRegistro& ctx, const ContaBancaria& caixa) {
    for (std::string_view natureza : NaturezasRazaoEspecial)
        if (ctx.naturezaReceitaAux.starts_with(natureza))
            return std::string(RazaoReceitaEspecial);
    return caixa.BALCO;
}

// The entity's cash account: the account of the first cash sub-account in the set's order (the
// lowest CONTAD).
std::optional<ContaBancaria> LocalizaCaixa(Importacao& imp) {
    ConjuntoConsulta& contas = *imp.conjuntos.qLocaliza7;
    contas.atualizar();
    contas.garantirIndice(IndiceTipoConta, IndiceTipoConta);
    const db::Row* linha = contas.procurar(IndiceTipoConta, {"CX"});
    if (!linha)
        return std::nullopt;
    auto aparado = [&](std::string_view campo) { return trimText((*linha)[campo].asText()); };
    return ContaBancaria{aparado("CONTA"), aparado("NOME_COMPLETO"), aparado("BALCO"), aparado("BALCO_TCE")};
}

// The cash account's sub-account for the record's source and the ledger code of its nature
// (found, or inserted at once), or NULL.
db::Value SubContaDoCaixa(Importacao& imp, const ContaBancaria& caixa) {
    const ContextoRegistro& c = imp.ctx;
    const std::optional<std::int64_t> contad =
        SubContaBancaria(imp.conexao, imp.transacao, *imp.conjuntos.qLocaliza7, caixa,
                         {c.fonindusoAux, c.fongrupoAux, c.foncodigoAux, c.vingrupoAux, c.vincodigoAux},
                         RazaoDaReceita(c, caixa));
    return contad ? db::Value(*contad) : db::Value::null();
}

// The contributor's creditor code, or NULL (left unset) when the document names none.
db::Value Contribuinte(Importacao& imp, const std::string& documento) {
    ConjuntoConsulta& credores = *imp.conjuntos.qLocaliza5;
    credores.garantirIndice(IndiceCredor, IndiceCredor);
    const db::Row* linha = credores.procurar(IndiceCredor, {documento});
    return linha ? (*linha)["CODIF"] : db::Value::null();
}

// 2019: the agreement of the number and signing date (compared as a date; a date that is not one
// finds nothing), or NULL after its message.
db::Value Convenio(Importacao& imp, const Lancamento& tipo, const Registro& r, const ColunasPorFonte& col,
                   const db::Value& ficha) {
    ConjuntoConsulta& convenios = *imp.conjuntos.qLocaliza10;
    const std::string numero(r[col.convenio]);
    const std::string data = formataData(r[col.dataAssinatura]);
    convenios.garantirIndice(IndiceConvenio, IndiceConvenio);
    if (const db::Row* linha = convenios.procurar(IndiceConvenio, {numero, data}))
        return (*linha)["CONVENIO"];
    imp.LOG(MensagemConvenio(tipo, numero, data, ficha));
    return db::Value::null();
}

// The last day of the month of the run in the exercise year, as "DD/MM/YYYY".
std::string DataDoMes(const Importacao& imp) {
    return RetornaDataInc(imp.mes.numero(), imp.ano);
}

// REC 11 and ARC 21.
void LancamentoPorFonte(Importacao& imp, const Registro& r, const Lancamento& tipo) {
    const ColunasPorFonte& col = imp.layout2019() ? Colunas2019 : Colunas2018;
    ContextoRegistro& ctx = imp.ctx;
    DivideFonte(ctx, r[col.fonte]);

    const std::optional<FichaReceita> ficha = LocalizaFicha(imp);
    if (!ficha) {
        imp.LOG(MensagemFicha(tipo, imp));
        return;
    }
    const std::optional<ContaBancaria> caixa = LocalizaCaixa(imp);
    if (!caixa) {
        imp.LOG(MensagemCaixa(tipo, imp));
        return;
    }
    const db::Value contad = SubContaDoCaixa(imp, *caixa);

    const bool deducao = Deducao(ctx);
    const Money valor = Valor(r[col.valor]);
    const Money varec = (deducao ? tipo.negativoDeducao : tipo.negativoReceita) ? -valor : valor;
    const std::string historico(deducao ? tipo.historicoDeducao : tipo.historicoReceita);
    const std::string data = DataDoMes(imp);

    TabelaMarcada& receit = *imp.consultas.qReceit;
    receit.append();
    receit.setField("NLANC", 0);
    receit.setField("FICHA", ficha->FICHA);
    if (deducao)
        receit.setField("FICHADEDUZ", ficha->FICHADEDUZ);
    receit.setField("VAREC", varec);
    receit.setField("HISTO", historico);
    receit.setField("DTLAN", data);
    receit.setField("DTREC", data);
    receit.setField("CONTA", caixa->CONTA);
    receit.setField("CONTAD", contad);
    if (db::Value codif = Contribuinte(imp, std::string(r[col.contribuinte])); !codif.isNull())
        receit.setField("CODIF", codif);
    if (imp.layout2019())
        if (db::Value convenio = Convenio(imp, tipo, r, col, ficha->FICHA); !convenio.isNull())
            receit.setField("CONVENIO", convenio);

    TabelaMarcada& ordcre = *imp.consultas.qOrdCre;
    ordcre.append();
    ordcre.setField("ORDCRE", 0);
    ordcre.setField("DTLAN", data);
    ordcre.setField("CONTA", caixa->CONTA);
    ordcre.setField("CONTAD", contad);
    ordcre.setField("NOME", historico);
    ordcre.setField("CHEQUE", "INCORP");
    ordcre.setField("VALOR", varec);
}

} // namespace

void Receita(Importacao& imp, const Registro& r) { Cabecalho(imp, r); }
void EstornoReceita(Importacao& imp, const Registro& r) { Cabecalho(imp, r); }
void ReceitaPorFonte(Importacao& imp, const Registro& r) { LancamentoPorFonte(imp, r, Arrecadacao); }
void EstornoReceitaPorFonte(Importacao& imp, const Registro& r) { LancamentoPorFonte(imp, r, Estorno); }

} // namespace tce::execucao
