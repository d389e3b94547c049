// The cached queries of an execution run on a real year database: what the preparation reads,
// the save rule shared by the routines (nothing pending writes nothing, a good group commits, a
// refused row undoes the month and tells the user, later saves do nothing), the order update and
// the cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "common/Money.h"
#include "import/execucao/BancoDaExecucao.h"
#include "import/execucao/importadores/RegistrosAuxiliares.h"

namespace tce::test {
namespace {

using execucao::ConsultasExecucao;

// What the database holds besides the seed: a commitment and an order of month 2 of the run's
// entity, and keys above the seed's in DESPES, ORDPAG and TIPO_EXTRA.
const char* const Anteriores = R"(
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, EMPRESA_INCORP, MES_INCORP)
    VALUES (300, 77, 1001, '10.02.2019', 'OR', 100, 1, '02');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (250, 90, 1001, '11.02.2019', 'OR', 5);
INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, COMP, VALOR, EMPRESA_INCORP, MES_INCORP)
    VALUES (900, 900, 1, '20.02.2019', 'N', 60, 1, '02');
INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, COMP, VALOR) VALUES (901, 901, 1, '21.03.2019', 'N', 60);
INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, COMP, VALOR, EMPRESA_INCORP, MES_INCORP)
    VALUES (902, 902, 2, '21.03.2019', 'N', 60, 2, '03');
INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO) VALUES (40, '9040', 1, 0, 0);
)";

class ConsultasExecucaoTest : public testing::Test {
protected:
    ConsultasExecucaoTest() : banco(2019, Anteriores) {}

    ConsultasExecucao& q() { return banco.consultas; }

    // A new commitment of the run on the first budget line of the seed.
    int acrescentaEmpenho(int nempg) {
        q().qDespes->append();
        q().qDespes->setField("PKEMP", ++banco.run.PK_Despes);
        q().qDespes->setField("NEMPG", nempg);
        q().qDespes->setField("FICHA", 1001);
        q().qDespes->setField("DATAE", "05/03/2019");
        q().qDespes->setField("TPEM", "OR");
        q().qDespes->setField("VADEM", "100,00");
        return banco.run.PK_Despes;
    }

    void acrescentaLiquidacao(int pkemp, std::optional<int> numsub) {
        q().qViewliq->append();
        q().qViewliq->setField("PKEMP", pkemp);
        if (numsub)
            q().qViewliq->setField("NUMSUB", *numsub);
        q().qViewliq->setField("VADEM", "40,00");
    }

    int acrescentaOrdem() {
        q().qOrdpag->append();
        q().qOrdpag->setField("ORDPG", ++banco.run.PK_Ordpag);
        q().qOrdpag->setField("ORDPGSEQ", banco.run.PK_Ordpag);
        q().qOrdpag->setField("EMPRESA", 1);
        q().qOrdpag->setField("DATAE", "18/03/2019");
        q().qOrdpag->setField("COMP", "N");
        q().qOrdpag->setField("VALOR", "1,00");
        return banco.run.PK_Ordpag;
    }

    std::int64_t doMes(const char* tabela, const char* mes = "03") {
        return banco.numero(std::string("SELECT COUNT(*) FROM ") + tabela + " WHERE EMPRESA_INCORP = 1 AND MES_INCORP = ?",
                            {mes});
    }

    // The integer of the select's first column as stored (committed), outside the run's transaction.
    std::int64_t gravado(const char* sql) {
        db::Query consulta(banco.conexao());
        consulta.open(sql);
        return consulta.currentRow().at(0).asInteger();
    }

    void salvaTudo() {
        q().salvaTabelasAuxiliares();
        q().salvaDespes();
        q().salvaLiq();
        q().salvaDessub();
        q().salvaPagamentos();
        q().salvaTransfBancaria();
        q().salvaReceita();
    }

    BancoDaExecucao banco;
};

TEST_F(ConsultasExecucaoTest, ThePreparationReadsTheCountersAndOpensTheQueries) {
    banco.run.ErrosApply = 3;
    banco.prepara();
    EXPECT_EQ(banco.run.PK_Despes, 300);
    EXPECT_EQ(banco.run.MAX_Nempg, 90);
    EXPECT_EQ(banco.run.PK_Ordpag, 902);
    EXPECT_EQ(banco.run.PK_TipoExtra, 40);
    EXPECT_EQ(banco.run.ErrosApply, 0);

    for (auto* marcada : {q().qDespes.get(), q().qViewliq.get(), q().qDessub.get(), q().qOrdpag.get(),
                          q().qDescSub.get(), q().qSubOrd.get(), q().qCheqOrd.get(), q().qTransfBancaria.get(),
                          q().qReceit.get(), q().qOrdCre.get()})
        EXPECT_TRUE(marcada->isEmpty()) << marcada->tabela();
    EXPECT_EQ(q().qTabPoder->recordCount(), 2);
    EXPECT_EQ(q().qVincodigo->recordCount(), 3);
    // The entity's six extra-budgetary fichas (two kinds, three sources), each with its kind.
    EXPECT_EQ(q().qExtra->recordCount(), 6);
    EXPECT_EQ(q().qTipoExtra->recordCount(), 6);

    // A second run starts from empty queries, whatever the first left pending.
    acrescentaEmpenho(1);
    banco.prepara(4);
    EXPECT_TRUE(q().qDespes->isEmpty());
    acrescentaEmpenho(1);
    EXPECT_EQ(q().qDespes->field("MES_INCORP").asText(), "04");
}

// The saves write in the run's transaction, the registers and the order marking included, and
// commit nothing: what they wrote is seen inside it and stored only when the run commits.
TEST_F(ConsultasExecucaoTest, TheSavesWriteInTheRunsTransactionAndCommitNothing) {
    banco.prepara();
    acrescentaEmpenho(501);
    acrescentaOrdem();
    execucao::Existe_Foncodigo(q(), "77");
    salvaTudo();
    EXPECT_FALSE(q().falhou());
    EXPECT_TRUE(banco.ambiente.ui.messages.empty());
    const char* const Escritas = "SELECT (SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '03') + "
                                 "(SELECT COUNT(*) FROM ORDPAG WHERE MES_INCORP = '03' AND COMP = 'S') + "
                                 "(SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '77') FROM RDB$DATABASE";
    EXPECT_EQ(banco.numero(Escritas), 3);
    EXPECT_EQ(gravado(Escritas), 0);
    banco.transacao.commit();
    EXPECT_EQ(gravado(Escritas), 3);
}

TEST_F(ConsultasExecucaoTest, AppendedRowsAreInsertedAndEditedRowsUpdatedByKey) {
    banco.prepara();
    const int primeiro = acrescentaEmpenho(501);
    const int segundo = acrescentaEmpenho(502);
    q().salvaDespes();
    EXPECT_EQ(doMes("DESPES"), 2);
    EXPECT_EQ(q().qDespes->changeCount(), 0);
    ASSERT_EQ(q().qDespes->recordCount(), 2); // the saved rows stay in the query

    // A creditor set on a row saved by an earlier group, and a new row, in the next save.
    q().qDespes->first();
    q().qDespes->setField("CODIF", 3);
    const int terceiro = acrescentaEmpenho(503);
    q().salvaDespes();
    EXPECT_EQ(doMes("DESPES"), 3);
    EXPECT_EQ(banco.numero("SELECT CODIF FROM DESPES WHERE PKEMP = ?", {primeiro}), 3);
    EXPECT_EQ(banco.numero("SELECT COALESCE(CODIF, -1) FROM DESPES WHERE PKEMP = ?", {segundo}), -1);
    EXPECT_EQ(banco.numero("SELECT NEMPG FROM DESPES WHERE PKEMP = ?", {terceiro}), 503);
    EXPECT_EQ(banco.texto("SELECT VADEM FROM DESPES WHERE PKEMP = ?", {terceiro}), "100");

    // Keys the database gives (written as 0) come back into the saved rows.
    q().qReceit->append();
    q().qReceit->setField("NLANC", 0);
    q().qReceit->setField("FICHA", 3001);
    q().qReceit->setField("VAREC", "10,00");
    q().qOrdCre->append();
    q().qOrdCre->setField("ORDCRE", 0);
    q().qOrdCre->setField("VALOR", "10,00");
    q().salvaReceita();
    EXPECT_GT(q().qReceit->field("NLANC").asInteger(), 0);
    EXPECT_GT(q().qOrdCre->field("ORDCRE").asInteger(), 0);
    EXPECT_EQ(doMes("RECEIT") + doMes("ORDCRE"), 2);
}

// A refused row stops every later save of the run; the run's transaction, which the run then
// rolls back, takes the whole month with it: what earlier groups saved and the good rows of the
// refused apply, the registers included. Month 2 stays.
TEST_F(ConsultasExecucaoTest, ARefusedRowStopsEveryLaterSaveAndTheRollbackKeepsTheMonthAsItWas) {
    banco.prepara();
    const int pkemp = acrescentaEmpenho(601);
    q().salvaDespes();
    execucao::Existe_Foncodigo(q(), "77");
    q().salvaTabelasAuxiliares();
    ASSERT_EQ(doMes("DESPES"), 1);

    banco.ambiente.ui.expectMessages(1);
    acrescentaLiquidacao(pkemp, 1);
    acrescentaLiquidacao(pkemp, std::nullopt); // NUMSUB is required
    acrescentaLiquidacao(pkemp, std::nullopt);
    q().salvaLiq();

    // Every row was tried.
    EXPECT_EQ(banco.run.ErrosApply, 2);
    EXPECT_TRUE(q().falhou());

    // The user is told which table refused its rows and why, and that the month was kept; the LOG
    // has the same line.
    ASSERT_EQ(banco.ambiente.ui.messages.size(), 1u);
    const auto& mensagem = banco.ambiente.ui.messages.front();
    EXPECT_EQ(mensagem.kind, TipoIconeMsg::Error);
    const auto& erros = banco.ambiente.dm.ListaDeErros();
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros.front().rfind("O banco de dados recusou 2 registros da tabela VIEWLIQ: ", 0), 0u) << erros.front();
    EXPECT_NE(erros.front().find("NUMSUB"), std::string::npos) << erros.front(); // the database's reason
    EXPECT_EQ(mensagem.text, "Ocorreu um erro ao gravar a incorporação no banco de dados. A incorporação não foi "
                             "realizada!\r\r" + erros.front() +
                                 "\r\rO mês foi mantido como estava antes da incorporação.\r\rPor favor entre em "
                                 "contato com o suporte.");

    // Nothing of the run is written any more.
    acrescentaEmpenho(602);
    acrescentaOrdem();
    execucao::Existe_Foncodigo(q(), "78");
    salvaTudo();
    EXPECT_EQ(doMes("DESPES"), 1);
    EXPECT_EQ(doMes("ORDPAG"), 0);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '78'"), 0);
    EXPECT_EQ(banco.ambiente.ui.messages.size(), 1u);

    // The run's end rolls its transaction back: nothing of the month is stored.
    banco.transacao.rollback();
    EXPECT_EQ(gravado("SELECT COUNT(*) FROM DESPES WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '03'"), 0);
    EXPECT_EQ(gravado("SELECT COUNT(*) FROM DESPES WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '02'"), 1);
    EXPECT_EQ(gravado("SELECT COUNT(*) FROM VIEWLIQ"), 0);
    EXPECT_EQ(gravado("SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '77'"), 0);
}

TEST_F(ConsultasExecucaoTest, ARefusalInALaterQueryOfARoutineStopsTheRoutine) {
    banco.prepara();
    banco.ambiente.ui.expectMessages(1);
    execucao::Existe_Foninduso(q(), "7");
    execucao::Existe_Fongrupo(q(), "123"); // longer than FONGRUPO's two characters
    execucao::Existe_Foncodigo(q(), "79");
    q().salvaFonte_CodAplicacao();
    EXPECT_TRUE(q().falhou());
    EXPECT_EQ(banco.run.ErrosApply, 1);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '79'"), 0); // after the refusal
    ASSERT_EQ(banco.ambiente.dm.ListaDeErros().size(), 1u);
    EXPECT_EQ(banco.ambiente.dm.ListaDeErros().front().rfind("O banco de dados recusou 1 registro da tabela FONGRUPO: ", 0),
              0u);
}

TEST_F(ConsultasExecucaoTest, TwoThousandOrdersAreMarkedPaid) {
    banco.prepara();
    const int primeira = banco.run.PK_Ordpag + 1;
    for (int i = 0; i < 2000; ++i)
        acrescentaOrdem();
    q().salvaPagamentos();
    ASSERT_FALSE(q().falhou());
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ORDPAG WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '03' "
                           "AND COMP = 'S' AND DTPAG = DATAE"),
              2000);
    // Orders of another month, of another entity and entered by hand stay open.
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ORDPAG WHERE ORDPG IN (900, 901, 902) AND COMP = 'N'"), 3);
    EXPECT_EQ(q().qOrdpag->field("ORDPG").asInteger(), primeira + 1999); // the last row is current

    // An order of the run opened again after its save is written paid again by the next save.
    ASSERT_TRUE(q().qOrdpag->locate("ORDPG", {primeira}));
    q().qOrdpag->setField("COMP", "N");
    q().qOrdpag->setField("DATAE", "19/03/2019");
    const int nova = acrescentaOrdem();
    q().salvaPagamentos();
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ORDPAG WHERE ORDPG IN (?, ?) AND COMP = 'S' AND DTPAG = DATAE",
                           {primeira, nova}),
              2);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ORDPAG WHERE ORDPG = ? AND DTPAG = '19.03.2019'", {primeira}), 1);
    EXPECT_EQ(q().qOrdpag->field("ORDPG").asInteger(), nova); // the last row is current
}

TEST_F(ConsultasExecucaoTest, ANewExtraBudgetaryKindGoesToTipoExtraOnly) {
    banco.prepara();
    const int extras = static_cast<int>(banco.numero("SELECT COUNT(*) FROM EXTRA"));
    q().qTipoExtra->append();
    q().qTipoExtra->setField("CODIGO", ++banco.run.PK_TipoExtra);
    q().qTipoExtra->setField("CODIGO_TCE", "1050");
    q().qTipoExtra->setField("CODTIPO", 1);
    q().salvaTipoExtra();
    ASSERT_FALSE(q().falhou());
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM TIPO_EXTRA WHERE CODIGO = 41 AND CODIGO_TCE = '1050' "
                           "AND EMPRESA_INCORP = 1 AND MES_INCORP = '03'"),
              1);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM EXTRA"), extras);

    // Bound to no ficha yet, the kind is not among the entity's once the set is read again.
    EXPECT_EQ(q().qTipoExtra->recordCount(), 7);
    q().releTipoExtra();
    EXPECT_EQ(q().qTipoExtra->recordCount(), 6);
}

TEST_F(ConsultasExecucaoTest, ACancelForgetsThePendingRowsAndKeepsTheSavedOnes) {
    banco.prepara();
    acrescentaEmpenho(701);
    q().salvaDespes();
    acrescentaEmpenho(702);
    acrescentaOrdem();
    execucao::Existe_vingrupo(q(), "099");
    q().CancelarPendentes();
    EXPECT_EQ(q().qDespes->recordCount(), 1);
    EXPECT_EQ(q().qDespes->changeCount() + q().qOrdpag->changeCount() + q().qVingrupo->changeCount(), 0);
    salvaTudo();
    EXPECT_EQ(doMes("DESPES"), 1);
    EXPECT_EQ(doMes("ORDPAG"), 0);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '099'"), 0);
}

TEST_F(ConsultasExecucaoTest, TheLiquidationAndParcelQueriesKeepTheNumsubIndexOverEveryRow) {
    banco.prepara();
    const int pkemp = acrescentaEmpenho(801);
    q().salvaDespes();
    acrescentaLiquidacao(pkemp, 1);
    q().salvaLiq();
    acrescentaLiquidacao(pkemp, 2);
    for (db::Query* cache : {static_cast<db::Query*>(q().qViewliq.get()), static_cast<db::Query*>(q().qDessub.get())})
        ASSERT_TRUE(cache->hasIndex(ConsultasExecucao::IndiceNumsub));
    EXPECT_TRUE(q().qViewliq->containsKey(ConsultasExecucao::IndiceNumsub, {pkemp, 1})); // applied
    EXPECT_TRUE(q().qViewliq->containsKey(ConsultasExecucao::IndiceNumsub, {pkemp, 2})); // pending
    EXPECT_FALSE(q().qViewliq->containsKey(ConsultasExecucao::IndiceNumsub, {pkemp, 3}));
}

} // namespace
} // namespace tce::test
