// RSP.CSV: the commitments of earlier years still open at the start of the year, brought in as
// DESPES rows on the entity's two earlier-years budget lines (RSP 10, 11) with their creditor
// (RSP 12); in 2019 the processed balance also gets its liquidation of 31 December.
#include "import/execucao/importadores/Importadores.h"

#include "common/Trecho.h"
#include "db/Query.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/registro/CamposRegistro.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/DespesasExecucao.h"
#include "import/execucao/registro/MensagemExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "import/execucao/registro/ValoresDoCabecalho.h"

namespace tce::execucao {

namespace {

// The entity's earlier-years budget lines (EXTRA 'S', BALCO 3211...) with their RPROC: "S" the
// processed balances, "N" the others. Ordered by FICHA: of two lines with one RPROC the lower
// number serves.
constexpr std::string_view SqlFichasRestos =
    "SELECT A.FICHA, A.RPROC FROM DESDIS A WHERE A.EXTRA = 'S' AND A.BALCO LIKE '3211%' AND A.EMPRESA = ? "
    "ORDER BY A.FICHA";

// The FICHA of the first line with `rproc`, or NULL.
db::Value FichaRestos(db::Query& fichas, std::string_view rproc) {
    for (const db::Row& linha : fichas.allRows())
        if (linha["RPROC"].textView() == rproc)
            return linha["FICHA"];
    return db::Value::null();
}

std::string FichaRestosNaoEncontrada(bool processados, int entidade) {
    return LinhasDaMensagem(
        {"Arquivo RSP: ",
         processados ? "Não foi encontrada na base uma ficha da despesa de restos a pagar processados: "
                     : "Não foi encontrada na base uma ficha da despesa de restos a pagar NÃO processados: ",
         "Entidade: " + std::to_string(entidade) + ". "});
}

// One balance of a source of an earlier year's commitment.
struct Saldo {
    bool processado;
    Money valor;
};

// The DESPES row of a balance on the earlier-years line `ficha`, with the commitment's number,
// date, year, classification and unit from the group's header; in 2019 a processed balance also
// gets its liquidation (VIEWLIQ NUMSUB 1) of 31 December of the year before.
void GravaSaldo(Importacao& imp, const db::Value& ficha, const Saldo& saldo, std::string_view vlOriginalFonte) {
    ContextoRegistro& c = imp.ctx;
    const int anoResto = NumeroDoCabecalho(c, c.exercicioEmpenhoAux);
    const int nempg = NumeroDoCabecalho(c, c.nroEmpenhoAux);
    const db::Value data = DataDoCabecalho(c, c.dtEmpenhoAux);
    const Money original = Valor(vlOriginalFonte);
    const std::string catec = c.categoriaAux + "." + c.grupoAux + "." + c.modalidadeAux + "." + c.elementoAux + "." +
                              c.desdobroEmpenhoAux;
    const int pkemp = ++imp.run.PK_Despes;
    GravaLinha(*imp.consultas.qDespes,
               {{"PKEMP", pkemp}, {"FICHA", ficha}, {"CODIF", 0}, {"CATEC_ANT", catec},
                {"CODLO_ANT", c.poderAux + c.orgaoAux + c.unidadeAux}, {"ANO_RESTO", anoResto}, {"NEMPG", nempg},
                {"DATAE", data}, {"TPEM", "EX"}, {"FRC", c.foncodigoAux}, {"VINGRUPO", c.vingrupoAux},
                {"FRG", c.fongrupoAux}, {"FRI", c.fonindusoAux}, {"VINCODIGO", c.vincodigoAux},
                {"VAORIGINAL", original}, {"VADEM", saldo.valor}});
    DespesaDoGrupo(c, pkemp);
    if (saldo.processado && imp.layout2019()) {
        const db::Value fimDoAnoAnterior = DataDoRegistro("3112" + std::to_string(imp.ano - 1));
        GravaLinha(*imp.consultas.qViewliq,
                   {{"PKEMP", pkemp}, {"NUMSUB", 1}, {"LIQSEQ_ORDCRONOL", "1"}, {"DATAE", fimDoAnoAnterior},
                    {"VENCI", fimDoAnoAnterior}, {"VADEM", saldo.valor}, {"SUBEMPENHADO", saldo.valor}});
    }
}

} // namespace

void Restos(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.IniciaGrupo(r.numero());
    DivideUnidade(c, r[2], r[3]);
    c.nroEmpenhoAux = NumeroTexto(r[5]);
    c.exercicioEmpenhoAux = r[6];
    c.dtEmpenhoAux = r[7];
    // Characters 14 to 21 of the allocation code: the nature of the expense with its sub-element.
    const std::string_view natureza = Trecho(r[8], 14, 8);
    c.categoriaAux = Trecho(natureza, 1, 1);
    c.grupoAux = Trecho(natureza, 2, 1);
    c.modalidadeAux = Trecho(natureza, 3, 2);
    c.elementoAux = Trecho(natureza, 5, 2);
    c.desdobroEmpenhoAux = Trecho(natureza, 7, 2);
}

void RestosPorFonte(Importacao& imp, const Registro& r) {
    DivideFonte(imp.ctx, r[2]);
    db::Query fichas(imp.conexao);
    fichas.open(imp.transacao, SqlFichasRestos, {imp.CodigoEntidade});
    for (const Saldo& saldo : {Saldo{true, Valor(r[4])}, Saldo{false, Valor(r[5])}}) {
        if (saldo.valor <= Money{})
            continue;
        const db::Value ficha = FichaRestos(fichas, saldo.processado ? "S" : "N");
        if (ficha.isNull()) {
            imp.LOG(FichaRestosNaoEncontrada(saldo.processado, imp.CodigoEntidade));
            continue;
        }
        GravaSaldo(imp, ficha, saldo, r[3]);
    }
}

void RestosPorCredor(Importacao& imp, const Registro& r) {
    CredorDoGrupo(imp, r[3]);
}

} // namespace tce::execucao
