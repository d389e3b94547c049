/*
 * Runs the whole apportionment, RATEIO_GERAL over a period, on the program's embedded database,
 * then reads back what it wrote to RATEIO_PAGAMENTO. The fixture seeds the registers once. Each
 * test seeds its orders with SemearCaso or direct SQL, then calls the routine through
 * DMIncorporacao. A scripted user interface holds the expected end message and records messages,
 * labels and progress maximums. The tests cover every case's rows, refunds, orders without a
 * value, the rebuild of a period, an empty period, a row the database refuses (with three kinds of
 * row) and a run mark that cannot be removed. A refusal comes from a check constraint that the
 * tests add, which forbids a value of 13 or -13.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/AmbienteDoPrograma.h"
#include "CasosDoRateio.h"
#include "common/Money.h"
#include "db/Statement.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/preparacao/ExecucaoInterrompida.h"
#include "engine/preparacao/MarcaDeExecucao.h"
#include "engine/rateio/RateioGeral.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

// The message that ends a successful run. A failure message starts with InicioDoErro and ends with
// FimDoErro, and the "\r\r" pairs set the database's reason apart.
constexpr const char* FimDoRateio = "FIM DO RATEIO";
constexpr const char* InicioDoErro = "Atenção: O seguinte erro ocorreu: \r\r";
constexpr const char* FimDoErro = "\r\rOperação Cancelada !!!";

// The product database of the program (embedded) with the registers of the cases.
class RateioGeralTest : public ::testing::Test {
protected:
    RateioGeralTest() { SemearCadastros(banco()); }

    // All seeds and reads use this connection; the routine is given dm, which is built on the same
    // DMBaseDados.
    db::Attachment& banco() { return dm.baseDados().ConexaoTAVO(); }

    // Dates are passed as DD.MM.YYYY text, from the first to the last day of February 2019.
    void ratearFevereiro() { RATEIO_GERAL(dm, "01.02.2019", "28.02.2019"); }

    // Refund rows carry ORDPG 0, so linhasDaOrdem(0) selects them.
    std::vector<std::string> linhasDaOrdem(int ordpg) { return LinhasGravadas(banco(), "ORDPG = ?", {ordpg}); }

    // A row of an earlier apportionment, told apart by its CHEQN "ANTERIOR".
    void linhaAnterior(Date dtlan, int empresa) {
        // Only ID, ITEM, ORDPG, VALOR, CHEQN, DTLAN and EMPRESA are set, so such a row reads
        // "1|999|-|-|-|-|-|-|1|-|-|ANTERIOR|<date>|<entity>|-|-|-" in table text.
        banco().execute("INSERT INTO RATEIO_PAGAMENTO (ID, ITEM, ORDPG, VALOR, CHEQN, DTLAN, EMPRESA) "
                        "VALUES (0, 1, 999, 1, 'ANTERIOR', ?, ?)",
                        {dtlan, empresa});
    }
    std::vector<std::string> linhasAnteriores() { return LinhasGravadas(banco(), "CHEQN = 'ANTERIOR'"); }

    // A refund: credit order `ordcre` on the account, attached to commitment `pkemp` (entity 1).
    void devolucao(int ordcre, int pkemp, const char* conta, std::optional<int> contad, std::optional<Date> dtlan,
                   const char* valor) {
        // A missing DTLAN or CONTAD is written as SQL NULL; the value text must be readable by
        // Money::parse.
        banco().execute("INSERT INTO ORDCRE (ORDCRE, DTLAN, CONTA, CONTAD, VALOR) VALUES (?, ?, ?, ?, ?)",
                        {ordcre, dtlan ? db::Value(*dtlan) : db::Value::null(), conta,
                         contad ? db::Value(*contad) : db::Value::null(), *Money::parse(valor)});
        // The commitment always belongs to entity 1. The refunds test still expects EMPRESA 2 for
        // the refund on "CX-2", the entity that DESCON gives that account.
        SemearEmpenho(banco(), pkemp, 1);
        banco().execute("UPDATE DESPES SET ORDCRE = ? WHERE PKEMP = ?", {ordcre, pkemp});
    }

    std::string comp(int ordpg) {
        // at(0) throws if the order does not exist.
        return db::Statement(banco(), "SELECT COMP FROM ORDPAG WHERE ORDPG = ?").fetchAll({ordpg}).at(0).at(0).asText();
    }
    void ordemSemValor(int ordpg, Date dtpag) {
        // An order with COMP 'S' and no VALOR; the routine is expected to turn its COMP to 'N'.
        banco().execute("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, DTPAG, COMP) VALUES (?, ?, ?, 'S')", {ordpg, ordpg, dtpag});
    }

    // The members are built in the order they are declared: base needs ambiente's program folder
    // and ui, and dm needs base.
    AmbienteDoPrograma ambiente;
    ScriptedUserInterface ui;
    DMBaseDados base{ambiente.pastaPrograma(), ui};
    DMIncorporacao dm{base, ui};
};

TEST_F(RateioGeralTest, EveryEdgeCaseGivesItsExactRows) {
    std::size_t total = 0;
    std::vector<std::string> ordensEmSequencia;
    // The cases are seeded from last to first, so only the routine's own ordering by ORDPG can put
    // them back in order. ordensEmSequencia is filled at its front, so it ends up in table order.
    for (auto caso = CasosDoRateio().rbegin(); caso != CasosDoRateio().rend(); ++caso) {
        SemearCaso(banco(), *caso);
        total += caso->linhas.size();
        ordensEmSequencia.insert(ordensEmSequencia.begin(),
                                 "Rateio dos pagamentos - Ordem de pagamento: " + std::to_string(caso->ordpg));
    }
    ui.expectMessage(FimDoRateio);
    ratearFevereiro();
    // The end message of a successful run is expected with a warning icon.
    EXPECT_EQ(TipoIconeMsg::Warning, ui.messages.at(0).kind);
    for (const CasoRateio& caso : CasosDoRateio()) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.linhas, linhasDaOrdem(caso.ordpg));
    }
    // "1 = 1" selects the whole table, so no row may exist beyond the cases' own rows.
    EXPECT_EQ(total, LinhasGravadas(banco(), "1 = 1").size());

    // The window said the apportionment was being prepared, with a busy bar, until the orders
    // were counted; then it showed every order in turn, by ORDPG, with its place among them.
    std::vector<std::string> ordens, lugares;
    // Info labels hold the text of each step. The other nonempty labels hold places, and the
    // second of them is the first order's place.
    for (const auto& [rotulo, texto] : ui.labels)
        if (!texto.empty())
            (rotulo == ProgressLabel::Info ? ordens : lugares).push_back(texto);
    ordensEmSequencia.insert(ordensEmSequencia.begin(), "Preparando o rateio dos pagamentos...");
    EXPECT_EQ(ordensEmSequencia, ordens);
    // A maximum of 0 is the busy bar shown while preparing; the next maximum is the count of
    // orders, one per case.
    ASSERT_GE(ui.maximums.size(), 3u);
    EXPECT_EQ(0, ui.maximums[1]) << "busy while prepared";
    EXPECT_EQ(static_cast<int>(CasosDoRateio().size()), ui.maximums[2]);
    const std::string quantidade = std::to_string(CasosDoRateio().size());
    EXPECT_EQ("1 de " + quantidade, lugares.at(1));
    EXPECT_EQ(quantidade + " de " + quantidade, lugares.back());
}

TEST_F(RateioGeralTest, RefundsOfThePeriodGetRowsOfTheirOwnWithTheDefaultKind) {
    // DESCON ties each cash account to an entity: CX-1 to entity 1 and CX-2 to entity 2.
    banco().execute("INSERT INTO DESCON (CONTA, EMPRESA) VALUES ('CX-1', 1)");
    banco().execute("INSERT INTO DESCON (CONTA, EMPRESA) VALUES ('CX-2', 2)");
    // Taken by credit order: inserted the other way round.
    devolucao(5, 205, "CX-1", std::nullopt, Fevereiro(28), "-12,5");
    devolucao(4, 204, "CX-1", 4, std::nullopt, "8");               // not dated
    devolucao(3, 203, "CX-1", 4, *Date::make(2019, 3, 1), "9");    // another period
    devolucao(2, 202, "CX-1", 4, Fevereiro(11), "0");              // no row
    devolucao(1, 201, "CX-2", 3, Fevereiro(10), "25");
    // The last order's cheque (kind 3) stays current after the orders; the refunds take nothing of it.
    SemearCaso(banco(), CasoDaOrdem(105));
    ui.expectMessage(FimDoRateio);
    ratearFevereiro();
    // Only refunds 1 and 5 give rows: 4 has no date, 3 is in March and 2 is zero. Each row has
    // ORDPG 0, CHEQN DEVOLVE, its value negated (25 becomes -25, -12,5 becomes 12,5), NEMPG 5000
    // above its commitment and kind 1. The rows come in credit order, 201 before 205, although
    // they were seeded the other way.
    EXPECT_EQ((std::vector<std::string>{"0|0|0|201|5201|0|0|0|-25|CX-2|3|DEVOLVE|10/02/2019|2|0|1|-",
                                        "0|0|0|205|5205|0|0|0|12,5|CX-1|-|DEVOLVE|28/02/2019|1|0|1|-"}),
              linhasDaOrdem(0));
    // The refunds leave the cheque order's own rows unchanged.
    EXPECT_EQ(CasoDaOrdem(105).linhas, linhasDaOrdem(105));
}

TEST_F(RateioGeralTest, OrdersWithoutValueStopCountingAsPaidAndTakeNoPart) {
    SemearCaso(banco(), CasoDaOrdem(101));
    // Order 101 keeps its parcels and cheques but loses its value.
    banco().execute("UPDATE ORDPAG SET VALOR = NULL WHERE ORDPG = 101");
    ordemSemValor(301, *Date::make(2019, 3, 5));                   // another month: unmarked too
    SemearCaso(banco(), CasoDaOrdem(102));
    ui.expectMessage(FimDoRateio);
    ratearFevereiro();
    EXPECT_TRUE(linhasDaOrdem(101).empty());
    EXPECT_EQ(CasoDaOrdem(102).linhas, linhasDaOrdem(102));
    // Orders without a value get COMP 'N' whatever their month, as order 301 in March shows; an
    // order with a value keeps 'S'.
    EXPECT_EQ("N", comp(101));
    EXPECT_EQ("N", comp(301));
    EXPECT_EQ("S", comp(102));
}

TEST_F(RateioGeralTest, RebuildReplacesOnlyThePeriodsRowsOfEveryEntity) {
    // Rows on both sides of February's edges: 31 January and 1 March stay, while 1 and 28 February
    // of either entity go.
    linhaAnterior(*Date::make(2019, 1, 31), 1);
    linhaAnterior(Fevereiro(1), 1);
    linhaAnterior(Fevereiro(28), 2);
    linhaAnterior(*Date::make(2019, 3, 1), 2);
    SemearCaso(banco(), CasoDaOrdem(101));   // entity 1
    SemearCaso(banco(), CasoDaOrdem(106));   // entity 2
    const std::vector<std::string> foraDoPeriodo = {"1|999|-|-|-|-|-|-|1|-|-|ANTERIOR|31/01/2019|1|-|-|-",
                                                    "1|999|-|-|-|-|-|-|1|-|-|ANTERIOR|01/03/2019|2|-|-|-"};
    // On the second run the first run's rows of the period must be deleted and the same rows
    // written again, so the count stays at the two rows outside the period plus the two orders'
    // own.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE("run " + std::to_string(vez));
        ui.expectMessage(FimDoRateio);
        ratearFevereiro();
        EXPECT_EQ(foraDoPeriodo, linhasAnteriores());
        EXPECT_EQ(CasoDaOrdem(101).linhas, linhasDaOrdem(101));
        EXPECT_EQ(CasoDaOrdem(106).linhas, linhasDaOrdem(106));
        EXPECT_EQ(2 + CasoDaOrdem(101).linhas.size() + CasoDaOrdem(106).linhas.size(), LinhasGravadas(banco(), "1 = 1").size());
    }
}

TEST_F(RateioGeralTest, EmptyPeriodDeletesItsOldRowsAndEnds) {
    linhaAnterior(Fevereiro(14), 1);
    // The April rows of both entities go; rows of other months stay, February's included.
    linhaAnterior(*Date::make(2019, 4, 1), 2);
    linhaAnterior(*Date::make(2019, 4, 30), 1);
    linhaAnterior(*Date::make(2019, 1, 14), 1);
    SemearCaso(banco(), CasoDaOrdem(101));
    ui.expectMessage(FimDoRateio);
    RATEIO_GERAL(dm, "01.04.2019", "30.04.2019");
    EXPECT_EQ((std::vector<std::string>{"1|999|-|-|-|-|-|-|1|-|-|ANTERIOR|14/02/2019|1|-|-|-",
                                        "1|999|-|-|-|-|-|-|1|-|-|ANTERIOR|14/01/2019|1|-|-|-"}),
              linhasAnteriores());
    // Order 101 is paid in February, so an April run writes nothing for it.
    EXPECT_TRUE(linhasDaOrdem(101).empty());
}

// ---- A refused row ----

// What makes the database refuse a row of the second run: a row of value 13 or -13, which the
// test's check constraint SEM_TREZE forbids.
struct Recusa {
    const char* nome;
    std::function<void(db::Attachment&)> semear;
};

// Lets gtest print a parameter by its name.
void PrintTo(const Recusa& recusa, std::ostream* os) {
    *os << recusa.nome;
}

class RateioRecusado : public RateioGeralTest, public ::testing::WithParamInterface<Recusa> {};

TEST_P(RateioRecusado, RollsBackEverythingAndKeepsTheEarlierRows) {
    // A first successful run leaves the rows of orders 101 and 106; the refused run must leave
    // these rows as they are.
    SemearCaso(banco(), CasoDaOrdem(101));
    SemearCaso(banco(), CasoDaOrdem(106));
    ui.expectMessage(FimDoRateio);
    ratearFevereiro();
    const std::vector<std::string> anteriores = LinhasGravadas(banco(), "1 = 1");
    ASSERT_EQ(CasoDaOrdem(101).linhas.size() + CasoDaOrdem(106).linhas.size(), anteriores.size());

    // ABS makes the refund, whose row is worth -13, refused as well.
    banco().execute("ALTER TABLE RATEIO_PAGAMENTO ADD CONSTRAINT SEM_TREZE CHECK (VALOR IS NULL OR ABS(VALOR) <> 13)");
    // If this run were kept, it would turn order 130's COMP to 'N'.
    ordemSemValor(130, Fevereiro(3));
    SemearCaso(banco(), CasoDaOrdem(102));    // new rows, written before the refused one
    GetParam().semear(banco());
    // Only the error message is expected; there is no end message.
    ui.expectMessages(1);
    ratearFevereiro();

    const auto& erro = ui.messages.back();
    EXPECT_EQ(TipoIconeMsg::Error, erro.kind);
    EXPECT_EQ(0u, erro.text.find(InicioDoErro)) << erro.text;
    EXPECT_NE(std::string::npos, erro.text.find("SEM_TREZE")) << "the database's reason: " << erro.text;
    EXPECT_TRUE(erro.text.ends_with(FimDoErro)) << erro.text;
    // The table is exactly as the first run left it: the rows of 101 and 106 are there, and there
    // are none of 102 or of the refused order.
    EXPECT_EQ(anteriores, LinhasGravadas(banco(), "1 = 1"));
    EXPECT_EQ("S", comp(130)) << "the reset of orders without a value is rolled back too";
}

INSTANTIATE_TEST_SUITE_P(
    RateioGeral, RateioRecusado,
    ::testing::Values(
        Recusa{"LinhaDeCheque",
               [](db::Attachment& banco) {
                   // Order 140 of entity 1: a parcel and a cheque of 13, kind 3, dated the 5th, so
                   // its cheque row is worth 13.
                   SemearCaso(banco, {"", 140, 1, nullptr, {{140, 1, "13"}}, {{1401, "13", "CH-1401", 5, 3}}, {}});
               }},
        Recusa{"LinhaDeDesconto",
               [](db::Attachment& banco) {
                   // Order 141 of entity 2: a parcel of 20 with a discount of 13 on ficha 505,
                   // paid by a cheque of 7, so the discount row is worth 13.
                   SemearCaso(banco, {"", 141, 2, nullptr, {{141, 1, "20", "13", nullptr, {}, {{505, "13"}}}},
                                      {{1411, "7", "CH-1411", 5, 3}}, {}});
               }},
        Recusa{"LinhaDeDevolucao",
               [](db::Attachment& banco) {
                   // Credit order 1, worth 13, on CX-1 and dated the 9th, is attached to
                   // commitment 142, so its refund row is worth -13.
                   banco.execute("INSERT INTO DESCON (CONTA, EMPRESA) VALUES ('CX-1', 1)");
                   banco.execute("INSERT INTO ORDCRE (ORDCRE, DTLAN, CONTA, VALOR) VALUES (1, ?, 'CX-1', 13)",
                                 {Fevereiro(9)});
                   SemearEmpenho(banco, 142, 1);
                   banco.execute("UPDATE DESPES SET ORDCRE = 1 WHERE PKEMP = 142");
               }}),
    [](const ::testing::TestParamInfo<Recusa>& info) { return std::string(info.param.nome); });

// ---- A mark that cannot be removed ----

// Whether the apportionment itself was refused (as by RateioRecusado's constraint), when the mark it
// held then cannot be removed (a trigger of the test forbids it).
struct MarcaPresa {
    const char* nome;
    bool rateioRecusado;
};

class RateioComMarcaPresa : public RateioGeralTest, public ::testing::WithParamInterface<MarcaPresa> {};

TEST_P(RateioComMarcaPresa, SaysWhetherTheApportionmentWasWrittenAndLeavesTheMarkToTheNextStart) {
    const bool recusado = GetParam().rateioRecusado;
    // MARCA_INCORP must exist before the trigger below can be put on it.
    CriaTabelaDeMarcas(banco());
    banco().execute("CREATE EXCEPTION MARCA_PRESA 'a marca do teste fica'");
    // Every DELETE on MARCA_INCORP raises MARCA_PRESA, so the run cannot remove its mark.
    banco().execute("CREATE TRIGGER TD_MARCA_PRESA FOR MARCA_INCORP BEFORE DELETE AS BEGIN EXCEPTION MARCA_PRESA; END");
    SemearCaso(banco(), CasoDaOrdem(101));
    if (recusado) {
        banco().execute("ALTER TABLE RATEIO_PAGAMENTO ADD CONSTRAINT SEM_TREZE CHECK (VALOR IS NULL OR ABS(VALOR) <> 13)");
        // The same refused order as RateioRecusado's LinhaDeCheque.
        SemearCaso(banco(), {"", 140, 1, nullptr, {{140, 1, "13"}}, {{1401, "13", "CH-1401", 5, 3}}, {}});
    }
    // In both cases a single message ends the run, and it carries an error icon.
    ui.expectMessages(1);
    ratearFevereiro();

    ASSERT_EQ(ui.messages.size(), 1u);
    const auto& fim = ui.messages.front();
    EXPECT_EQ(TipoIconeMsg::Error, fim.kind);
    EXPECT_TRUE(fim.text.starts_with(recusado ? InicioDoErro : FimDoRateio)) << fim.text;
    EXPECT_NE(fim.text.find(recusado ? "SEM_TREZE" : "\r\rO rateio foi gravado.\r\r"), std::string::npos) << fim.text;
    EXPECT_EQ(fim.text.find(recusado ? "O rateio foi gravado." : "O rateio não foi gravado."), std::string::npos)
        << fim.text;
    if (recusado) {
        EXPECT_NE(fim.text.find("\r\rO rateio não foi gravado.\r\r"), std::string::npos) << fim.text;
    }
    EXPECT_NE(fim.text.find("a marca do teste fica"), std::string::npos) << fim.text;
    EXPECT_TRUE(fim.text.ends_with("A marca do rateio será removida na próxima vez que o programa for iniciado."))
        << fim.text;
    // Order 101 keeps its rows only when the apportionment was written.
    EXPECT_EQ(linhasDaOrdem(101).empty(), recusado);

    // The next start finds the mark of an apportionment that is gone and removes it.
    banco().execute("DROP TRIGGER TD_MARCA_PRESA");
    // Without the trigger, the repair at start finds the leftover mark and deletes it.
    ReparaExecucaoInterrompida(banco(), ui);
    EXPECT_FALSE(LeMarca(banco()).has_value());
}

INSTANTIATE_TEST_SUITE_P(RateioGeral, RateioComMarcaPresa,
                         ::testing::Values(MarcaPresa{"Gravado", false}, MarcaPresa{"Recusado", true}),
                         [](const ::testing::TestParamInfo<MarcaPresa>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce::test
