#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/MesesIncorporados.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "engine/desincorporacao/Desincorpora.h"

namespace tce::test {
namespace {

class Desincorpora : public testing::Test {
protected:
    void SetUp() override { SemearMesesIncorporados(conexao()); }
    db::Attachment& conexao() { return *conexao_; }
    std::map<std::string, std::vector<int>> chaves() {
        std::map<std::string, std::vector<int>> todas;
        for (const auto& t : TabelasSemeadas())
            todas[t.tabela] = ChavesDe(conexao(), t);
        return todas;
    }
    std::string valor(const std::string& sql) {
        const auto linha = db::Statement(conexao(), sql).executeReturning();
        return linha->at(0).isNull() ? "<null>" : linha->at(0).asText();
    }

    TestDatabase banco = BaseAnoComMarcadores();
    std::unique_ptr<db::Attachment> conexao_ = banco.attach();
};

TEST_F(Desincorpora, RemovesExactlyTheMarkedRowsOfOneEntityAndMonth) {
    tce::Desincorpora(conexao(), 1, 2);

    const std::vector<int> restantes = {11, 13, 21, 22, 23, 99};
    for (const auto& [tabela, chavesDaTabela] : chaves()) {
        SCOPED_TRACE(tabela);
        // The two kept exceptions: the deposit tied to the month's order and the revenue entry of
        // the month's revenue ficha go, although entered by hand.
        EXPECT_EQ(chavesDaTabela, restantes);
    }
    // Links to removed rows are cleared; other links stay.
    EXPECT_EQ(valor("SELECT PKEMPA FROM DESPES WHERE PKEMP = 13"), "<null>");
    EXPECT_EQ(valor("SELECT PKEMPA FROM DESPES WHERE PKEMP = 99"), "<null>");
    EXPECT_EQ(valor("SELECT PKEMPA FROM DESPES WHERE PKEMP = 21"), "11");
    EXPECT_EQ(valor("SELECT COD_TIPOEXTRA FROM EXTRA WHERE EXTRA = 21"), "<null>");
    EXPECT_EQ(valor("SELECT COD_TIPOEXTRA FROM EXTRA WHERE EXTRA = 99"), "<null>");
    EXPECT_EQ(valor("SELECT COD_TIPOEXTRA FROM EXTRA WHERE EXTRA = 23"), "22");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORDPAG WHERE COMP = 'S'"), "6");
}

TEST_F(Desincorpora, AMonthWithoutTheRowsOthersAreTiedToStillLosesItsOwnRows) {
    // Month 2 of entity 1 keeps no order, commitment, revenue ficha or extra-budgetary type: the
    // rows tied to those (the deposit and revenue entry 98, the links to 12) are not the month's.
    for (const char* tabela : {"ORDPAG", "DESPES", "RECDIS", "TIPO_EXTRA"})
        conexao().execute(std::string("DELETE FROM ") + tabela + " WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '02'");

    tce::Desincorpora(conexao(), 1, 2);

    for (const auto& [tabela, chavesDaTabela] : chaves()) {
        SCOPED_TRACE(tabela);
        std::vector<int> restantes = {11, 13, 21, 22, 23, 99};
        if (tabela == "ORDCRE" || tabela == "RECEIT")
            restantes.insert(restantes.end() - 1, 98);
        EXPECT_EQ(chavesDaTabela, restantes);
    }
    EXPECT_EQ(valor("SELECT PKEMPA FROM DESPES WHERE PKEMP = 13"), "12");
    EXPECT_EQ(valor("SELECT COD_TIPOEXTRA FROM EXTRA WHERE EXTRA = 21"), "12");
}

TEST_F(Desincorpora, AMonthHoldingNothingOfTheProgramChangesNothing) {
    const auto antes = RetratoDasTabelas(conexao());
    tce::Desincorpora(conexao(), 1, 4);
    tce::Desincorpora(conexao(), 3, 2);
    tce::Desincorpora(conexao(), 1, 13);
    EXPECT_EQ(RetratoDasTabelas(conexao()), antes);
}

TEST_F(Desincorpora, TheYearEndClosingIsMonth13) {
    conexao().execute("INSERT INTO DESPES (PKEMP, EMPRESA_INCORP, MES_INCORP) VALUES (113, 1, '13')");
    tce::Desincorpora(conexao(), 1, 13);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DESPES WHERE PKEMP = 113"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DESPES"), "7");
}

TEST_F(Desincorpora, AnErrorInTheMiddleLeavesEveryRowAsItWas) {
    // A row the commitments' delete (statement 12) cannot remove, after eleven statements ran.
    conexao().execute("CREATE TABLE BLOQUEIO (PKEMP INTEGER REFERENCES DESPES (PKEMP))");
    conexao().execute("INSERT INTO BLOQUEIO (PKEMP) VALUES (12)");
    const auto antes = RetratoDasTabelas(conexao());

    EXPECT_THROW(tce::Desincorpora(conexao(), 1, 2), db::DbError);
    EXPECT_EQ(RetratoDasTabelas(conexao()), antes);

    conexao().execute("DELETE FROM BLOQUEIO");
    tce::Desincorpora(conexao(), 1, 2); // nothing left open: it runs again
    EXPECT_EQ(ChavesDe(conexao(), {"DESPES", "PKEMP"}), (std::vector<int>{11, 13, 21, 22, 23, 99}));
}

} // namespace
} // namespace tce::test
