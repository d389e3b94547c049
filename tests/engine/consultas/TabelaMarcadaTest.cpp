// Marked tables on a copy of the product's year database whose fourteen tables carry the marker
// columns: the markers on every appended row, and indexes over pending and applied rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/Attachment.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/consultas/TabelaMarcada.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "support/TestDatabase.h"

namespace tce {
namespace {

// The product's year schema plus two marker columns, MES_INCORP and EMPRESA_INCORP, added to every
// table in TabelasMarcadas.
std::string EsquemaComMarcadores() {
    std::string script = test::schemaScript("tavo_year.sql");
    for (std::string_view tabela : TabelasMarcadas)
        script += "\nALTER TABLE " + std::string(tabela) + " ADD MES_INCORP VARCHAR(2), ADD EMPRESA_INCORP INTEGER;";
    return script;
}

class TabelaMarcadaTest : public testing::Test {
protected:
    // Each test builds its own database from that script, so rows written by one test never reach
    // another.
    TabelaMarcadaTest() : banco(test::TestDatabase::fromScript(EsquemaComMarcadores())), conexao(banco.attach()) {}

    test::TestDatabase banco;
    std::unique_ptr<db::Attachment> conexao;
};

class CadaTabelaMarcada : public TabelaMarcadaTest, public testing::WithParamInterface<std::string_view> {};

TEST_P(CadaTabelaMarcada, StampsTheRunOnEveryAppendedRow) {
    const std::string tabela(GetParam());
    TabelaMarcada q(*conexao, tabela, 7, 3);
    // The filter 1 = 0 opens the query empty, so every row seen is an appended one.
    q.open("SELECT A.* FROM " + tabela + " A WHERE 1 = 0");
    for (int i = 0; i < 2; ++i) {
        q.append();
        EXPECT_EQ(q.field("EMPRESA_INCORP").asInteger(), 7) << tabela;
        // Month 3 is stamped as the two-character text "03".
        EXPECT_EQ(q.field("MES_INCORP").asText(), "03") << tabela;
    }
    EXPECT_EQ(q.changeCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(TabelasMarcadas, CadaTabelaMarcada, testing::ValuesIn(TabelasMarcadas),
                         [](const testing::TestParamInfo<std::string_view>& info) { return std::string(info.param); });

TEST_F(TabelaMarcadaTest, TheMarkersReachTheDatabaseWithTheRow) {
    // The table name is accepted in lower case, and month 13 is stamped as "13".
    TabelaMarcada viewliq(*conexao, "viewliq", 2, 13);
    viewliq.open("SELECT A.* FROM VIEWLIQ A WHERE A.PKEMP = -1");
    viewliq.append();
    viewliq.setField("PKEMP", 5);
    viewliq.setField("NUMSUB", 1);
    db::Transaction transacao(*conexao);
    // applyUpdates returns 0 on success; on failure the assertion prints the text of
    // lastApplyError.
    ASSERT_EQ(viewliq.applyUpdates(transacao), 0) << viewliq.lastApplyError();
    transacao.commit();
    const auto linha =
        db::Statement(*conexao, "SELECT EMPRESA_INCORP, MES_INCORP FROM VIEWLIQ WHERE PKEMP = 5").executeReturning();
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->at(0).asInteger(), 2);
    EXPECT_EQ(linha->at(1).asText(), "13");
}

TEST_F(TabelaMarcadaTest, InAJoinOnlyTheFirstTableIsMarked) {
    TabelaMarcada tipos(*conexao, "TIPO_EXTRA", 1, 12);
    tipos.open("SELECT * FROM TIPO_EXTRA A INNER JOIN EXTRA B ON B.COD_TIPOEXTRA = A.CODIGO WHERE B.EMPRESA = ?", {1});
    tipos.append();
    EXPECT_EQ(tipos.field("EMPRESA_INCORP").asInteger(), 1);
    EXPECT_EQ(tipos.field("MES_INCORP").asText(), "12");
    // The second table's columns of the same name come back with the suffix _1 and are left null.
    EXPECT_TRUE(tipos.field("EMPRESA_INCORP_1").isNull()); // EXTRA's own marker
    EXPECT_TRUE(tipos.field("MES_INCORP_1").isNull());
}

TEST_F(TabelaMarcadaTest, KeysAreProbedAcrossAppliedAndPendingRows) {
    TabelaMarcada viewliq(*conexao, "VIEWLIQ", 1, 5);
    viewliq.open("SELECT A.* FROM VIEWLIQ A WHERE A.PKEMP = -1");
    // The index covers two fields, named in one string and separated by a semicolon.
    viewliq.addIndex("liquidação", "PKEMP;NUMSUB");
    auto acrescenta = [&](int pkemp, int numsub) {
        viewliq.append();
        viewliq.setField("PKEMP", pkemp);
        viewliq.setField("NUMSUB", numsub);
    };
    acrescenta(5, 1);
    {
        db::Transaction transacao(*conexao);
        ASSERT_EQ(viewliq.applyUpdates(transacao), 0);
        transacao.commit();
    }
    acrescenta(5, 2);
    EXPECT_TRUE(viewliq.containsKey("liquidação", {5, 1}));  // applied
    EXPECT_TRUE(viewliq.containsKey("liquidação", {5, 2}));  // pending
    EXPECT_FALSE(viewliq.containsKey("liquidação", {5, 3}));
    // setField edits the current row, here the pending one appended last, so the index must follow
    // the new value.
    viewliq.setField("NUMSUB", 3);  // the pending row, edited
    EXPECT_FALSE(viewliq.containsKey("liquidação", {5, 2}));
    // Keys given as text match the integer columns.
    EXPECT_TRUE(viewliq.containsKey("liquidação", {"5", "3"}));
    // findKey moves to the applied row, so the next setField edits that row.
    ASSERT_TRUE(viewliq.findKey("liquidação", {5, 1}));
    viewliq.setField("NUMSUB", 4);  // the applied row, edited
    EXPECT_FALSE(viewliq.containsKey("liquidação", {5, 1}));
    EXPECT_TRUE(viewliq.containsKey("liquidação", {5, 4}));
    db::Transaction transacao(*conexao);
    ASSERT_EQ(viewliq.applyUpdates(transacao), 0) << viewliq.lastApplyError();
    transacao.commit();
    // Both rows reach the table with their edited values, and no row with NUMSUB 1 or 2 is left,
    // so editing an applied row becomes an update of it.
    const auto linhas = db::Statement(*conexao, "SELECT NUMSUB FROM VIEWLIQ WHERE PKEMP = 5 ORDER BY NUMSUB").fetchAll();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].at(0).asInteger(), 3);
    EXPECT_EQ(linhas[1].at(0).asInteger(), 4);
}

TEST_F(TabelaMarcadaTest, RefusesWhatItCannotMark) {
    // CONDIA_TCE is refused by the constructor, and months outside 1 to 13 are refused too, as 0
    // and 14 show.
    EXPECT_THROW(TabelaMarcada(*conexao, "CONDIA_TCE", 1, 1), std::invalid_argument);
    EXPECT_THROW(TabelaMarcada(*conexao, "DESPES", 1, 0), std::invalid_argument);
    EXPECT_THROW(TabelaMarcada(*conexao, "DESPES", 1, 14), std::invalid_argument);
    EXPECT_EQ(TabelaMarcada(*conexao, "despes", 1, 1).mesMarcador(), "01");

    TabelaMarcada semMarcadores(*conexao, "DESPES", 1, 1);
    // The select lacks the marker columns, so append throws before any row is added.
    semMarcadores.open("SELECT PKEMP, NEMPG FROM DESPES WHERE PKEMP = -1");
    EXPECT_THROW(semMarcadores.append(), std::logic_error);
    EXPECT_EQ(semMarcadores.changeCount(), 0); // no unmarked row was added
    TabelaMarcada outraTabela(*conexao, "DESPES", 1, 1);
    // DESPES is joined second; the first table of the select is VIEWLIQ, so append is refused.
    outraTabela.open("SELECT * FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP WHERE 1 = 0");
    EXPECT_THROW(outraTabela.append(), std::logic_error);
    EXPECT_EQ(outraTabela.changeCount(), 0);
}

} // namespace
} // namespace tce
