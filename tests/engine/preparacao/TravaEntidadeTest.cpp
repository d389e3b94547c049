/*
 * Tests TIRA_TRAVA_ENTIDADE and POE_TRAVA_ENTIDADE on the lock dates of TABEMPRESA, where the code
 * "TRA" selects TRAVA and "TDO" selects TRAVADIARIO. TIRA returns the stored date as dd/mm/yyyy
 * text and clears only that column. POE writes a d/m/yyyy date only when it is not earlier than
 * the stored one. Overloads that take a db::Transaction work inside the caller's transaction, and
 * each test inspects the table through the trava helper.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ConversionError.h"
#include "db/Attachment.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/preparacao/TravaEntidade.h"
#include "support/TestDatabase.h"

namespace tce {
namespace {

// Entity 1 has no locks; entity 2 has TRAVA 31/03/2019 and TRAVADIARIO 15/02/2019.
class TravaEntidade : public testing::Test {
protected:
    // gtest builds a fresh fixture per test, so each test gets its own year database with these
    // two entities.
    void SetUp() override {
        conexao = banco.attach();
        db::Statement(*conexao, "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura')").execute();
        db::Statement(*conexao,
                      "INSERT INTO TABEMPRESA (EMPRESA, NOME, TRAVA, TRAVADIARIO) VALUES (2, 'Câmara', ?, ?)")
            .execute({*Date::make(2019, 3, 31), *Date::make(2019, 2, 15)});
    }
    // The column name is spliced into the SQL, so it is only called with TRAVA or TRAVADIARIO; a
    // null date reads as empty text, as the expectations show.
    std::string trava(int empresa, const char* coluna = "TRAVA") {
        const std::string sql = std::string("SELECT ") + coluna + " FROM TABEMPRESA WHERE EMPRESA = ?";
        // at(0) throws for an entity with no row, so this helper only reads entities 1 and 2.
        return db::Statement(*conexao, sql).fetchAll({empresa}).at(0).at(0).asText();
    }

    // Declared before conexao so the attachment is destroyed first, before the database it points
    // at.
    test::TestDatabase banco = test::TestDatabase::yearDatabase();
    std::unique_ptr<db::Attachment> conexao;
};

TEST_F(TravaEntidade, TiraReturnsTheStoredDateAndClearsOnlyItsColumn) {
    // TIRA hands back the date it clears, and TRAVADIARIO is untouched.
    EXPECT_EQ(TIRA_TRAVA_ENTIDADE(*conexao, "TRA", 2), "31/03/2019");
    EXPECT_EQ(trava(2), "");
    EXPECT_EQ(trava(2, "TRAVADIARIO"), "15/02/2019");
    EXPECT_EQ(TIRA_TRAVA_ENTIDADE(*conexao, "TDO", 2), "15/02/2019");
    EXPECT_EQ(trava(2, "TRAVADIARIO"), "");
}

TEST_F(TravaEntidade, NullLockGivesEmptyAndPoeThenWritesAnyValidDate) {
    EXPECT_EQ(TIRA_TRAVA_ENTIDADE(*conexao, "TRA", 1), "");
    POE_TRAVA_ENTIDADE(*conexao, "TRA", 1, "31/1/2019");
    EXPECT_EQ(trava(1), "31/01/2019");
    EXPECT_EQ(trava(1, "TRAVADIARIO"), "");
}

TEST_F(TravaEntidade, TheLockDateNeverMovesBack) {
    // 28/02 is earlier than the stored 31/03, so nothing is written.
    POE_TRAVA_ENTIDADE(*conexao, "TRA", 2, "28/2/2019");
    EXPECT_EQ(trava(2), "31/03/2019");
    POE_TRAVA_ENTIDADE(*conexao, "TRA", 2, "31/3/2019"); // equal dates write
    EXPECT_EQ(trava(2), "31/03/2019");
    POE_TRAVA_ENTIDADE(*conexao, "TRA", 2, "30/4/2019");
    EXPECT_EQ(trava(2), "30/04/2019");
    // The same rule holds per column: 14/02 loses to the stored 15/02 in TRAVADIARIO.
    POE_TRAVA_ENTIDADE(*conexao, "TDO", 2, "14/2/2019");
    EXPECT_EQ(trava(2, "TRAVADIARIO"), "15/02/2019");
    POE_TRAVA_ENTIDADE(*conexao, "TDO", 2, "31/12/2019");
    EXPECT_EQ(trava(2, "TRAVADIARIO"), "31/12/2019");
    EXPECT_EQ(trava(2), "30/04/2019");
}

TEST_F(TravaEntidade, ALaterDateStoredDuringTheRunSurvives) {
    TIRA_TRAVA_ENTIDADE(*conexao, "TRA", 2);
    db::Statement(*conexao, "UPDATE TABEMPRESA SET TRAVA = ? WHERE EMPRESA = 2").execute({*Date::make(2019, 6, 30)});
    // POE compares with the value stored now, 30/06, not with the one TIRA returned, so the
    // earlier 31/01 is refused.
    POE_TRAVA_ENTIDADE(*conexao, "TRA", 2, "31/1/2019");
    EXPECT_EQ(trava(2), "30/06/2019");
}

TEST_F(TravaEntidade, UnknownEntityChangesNothing) {
    EXPECT_EQ(TIRA_TRAVA_ENTIDADE(*conexao, "TRA", 99), "");
    // An entity with no row is neither created nor an error.
    EXPECT_NO_THROW(POE_TRAVA_ENTIDADE(*conexao, "TRA", 99, "31/1/2019"));
    EXPECT_TRUE(db::Statement(*conexao, "SELECT 1 FROM TABEMPRESA WHERE EMPRESA = 99").fetchAll().empty());
}

TEST_F(TravaEntidade, OtherCodesDoNothing) {
    // Matching is exact: lowercase, the full column name, empty text and a leading space all
    // select no column.
    for (const char* tipo : {"tra", "tdo", "TRAVA", "", " TRA"}) {
        EXPECT_EQ(TIRA_TRAVA_ENTIDADE(*conexao, tipo, 2), "") << tipo;
        POE_TRAVA_ENTIDADE(*conexao, tipo, 2, "31/12/2019");
        POE_TRAVA_ENTIDADE(*conexao, tipo, 1, "31/12/2019");
        EXPECT_EQ(trava(2), "31/03/2019") << tipo;
        EXPECT_EQ(trava(2, "TRAVADIARIO"), "15/02/2019") << tipo;
        EXPECT_EQ(trava(1), "") << tipo;
    }
}

TEST_F(TravaEntidade, ImpossibleOrEmptyDateWritesNothing) {
    // Impossible days, months or text throw ConversionError and leave the column null.
    EXPECT_THROW(POE_TRAVA_ENTIDADE(*conexao, "TRA", 1, "31/13/2019"), ConversionError);
    EXPECT_THROW(POE_TRAVA_ENTIDADE(*conexao, "TRA", 1, "30/2/2019"), ConversionError);
    EXPECT_THROW(POE_TRAVA_ENTIDADE(*conexao, "TRA", 1, "amanhã"), ConversionError);
    EXPECT_EQ(trava(1), "");
    // Empty text is taken as no date: no throw and no write.
    POE_TRAVA_ENTIDADE(*conexao, "TRA", 1, "");
    EXPECT_EQ(trava(1), "");
}

TEST_F(TravaEntidade, InsideTheCallersTransaction) {
    {
        db::Transaction transacao(*conexao);
        EXPECT_EQ(TIRA_TRAVA_ENTIDADE(*conexao, transacao, "TRA", 2), "31/03/2019");
        EXPECT_EQ(trava(2), "31/03/2019"); // not seen outside before the commit
        // destroyed without commit: rolled back
    }
    EXPECT_EQ(trava(2), "31/03/2019");
    {
        db::Transaction transacao(*conexao);
        POE_TRAVA_ENTIDADE(*conexao, transacao, "TRA", 1, "31/5/2019");
        // the transaction reads its own write: an earlier date is refused inside it too
        POE_TRAVA_ENTIDADE(*conexao, transacao, "TRA", 1, "30/4/2019");
        transacao.commit();
    }
    EXPECT_EQ(trava(1), "31/05/2019");
}

} // namespace
} // namespace tce
