/*
 * Checks runSqlScript on an empty TestDatabase, in the way isql reads a script. One script mixes
 * comments, quoted text, SET statements and a SET TERM switch, and must run as separate
 * statements. Other tests check that a last statement without a terminator still runs, and that
 * each statement takes effect as it runs, so COMMIT is accepted but changes nothing. A ROLLBACK is
 * refused, and a failing statement raises a DbError whose message starts with its line number.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "support/TestDatabase.h"

namespace tce::db {
namespace {

class SqlScriptTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so database_ exists before db_ attaches to it, and
    // db_ is destroyed before database_.
    test::TestDatabase database_ = test::TestDatabase::empty();
    std::unique_ptr<Attachment> db_ = database_.attach();
};

// Terminators hidden in the block comment, the line comment and the string literals must not split
// statements. After SET TERM ^ the trigger body, with its inner semicolons, is one statement that
// ends at ^. The trigger gives ID 0 the next GEN_T value and replaces a null TXT with the COALESCE
// default.
TEST_F(SqlScriptTest, RunsStatementsTriggersAndCommentsAsIsqlWould) {
    runSqlScript(*db_, R"SQL(
SET SQL DIALECT 3;
SET NAMES WIN1252;
/* a block comment; with a terminator */
CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40)); -- a line comment;
CREATE SEQUENCE GEN_T;
set term ^ ;
CREATE TRIGGER T_BI FOR T BEFORE INSERT AS
BEGIN
  IF (NEW.ID = 0) THEN NEW.ID = NEXT VALUE FOR GEN_T;
  NEW.TXT = COALESCE(NEW.TXT, 'semi;colon -- not a comment');
END^
SET TERM ; ^
INSERT INTO T (ID) VALUES (0);
INSERT INTO T (ID, TXT) VALUES (0, 'it''s; Ação /* no comment */');
COMMIT;
)SQL");
    // ORDER BY ID follows GEN_T, so the first insert, the one whose TXT came from the trigger, is
    // read first.
    Query rows(*db_);
    rows.open("SELECT TXT FROM T ORDER BY ID");
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.field("TXT").asText(), "semi;colon -- not a comment");
    rows.next();
    // The doubled quote reads back as one quote, and the comment markers inside the literal stay
    // as text.
    EXPECT_EQ(rows.field("TXT").asText(), "it's; Ação /* no comment */");
}

TEST_F(SqlScriptTest, ALastStatementWithoutTerminatorRuns) {
    // The INSERT after the last newline has no ';', yet the count of 1 shows it ran when the text
    // ended.
    runSqlScript(*db_, "CREATE TABLE T (ID INTEGER);\nINSERT INTO T VALUES (1)");
    EXPECT_EQ(Statement(*db_, "SELECT COUNT(*) FROM T").executeReturning()->at(0).asInteger(), 1);
}

TEST_F(SqlScriptTest, EveryStatementTakesEffectAsItRunsSoCommitChangesNothing) {
    runSqlScript(*db_, "CREATE TABLE T (ID INTEGER);");
    // Both COMMIT and the lower-case "commit work" are accepted between the inserts; the count of
    // 2 shows neither insert was lost.
    runSqlScript(*db_, "INSERT INTO T VALUES (1);\nCOMMIT;\nINSERT INTO T VALUES (2);\ncommit work;");
    EXPECT_EQ(Statement(*db_, "SELECT COUNT(*) FROM T").executeReturning()->at(0).asInteger(), 2);
}

TEST_F(SqlScriptTest, ARollbackThatCouldNotUndoTheStatementsBeforeItIsRefused) {
    runSqlScript(*db_, "CREATE TABLE T (ID INTEGER);");
    try {
        runSqlScript(*db_, "INSERT INTO T VALUES (1);\nROLLBACK;\nINSERT INTO T VALUES (2);");
        FAIL() << "no error";
    } catch (const DbError& error) {
        // rfind(prefix, 0) == 0 holds only when the message starts with the prefix.
        EXPECT_EQ(std::string(error.what()).rfind("SQL script, line 2: ", 0), 0u) << error.what();
    }
    EXPECT_EQ(Statement(*db_, "SELECT COUNT(*) FROM T").executeReturning()->at(0).asInteger(), 1);
}

TEST_F(SqlScriptTest, AFailingStatementNamesItsLine) {
    try {
        runSqlScript(*db_, "CREATE TABLE T (ID INTEGER);\n\n-- comment\nINSERT INTO NOPE VALUES (1);\n");
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("SQL script, line 4: ", 0), 0u) << error.what();
        // The database's own SQL code passes through the line-numbered wrapper.
        EXPECT_EQ(error.sqlCode(), -204);
    }
}

} // namespace
} // namespace tce::db
