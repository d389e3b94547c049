/*
 * Checks the SQL text helpers: finding the first table after FROM, telling plain identifiers from
 * those that need quotes, and building a list of parameter marks.
 */
#include <gtest/gtest.h>

#include "db/SqlText.h"

namespace tce::db {
namespace {

// A FROM inside a string, a quoted name, a comment, EXTRACT, SUBSTRING or a subquery is skipped.
// An unquoted name comes back in upper case, a quoted one keeps its case, and a query with no FROM
// gives an empty result.
TEST(SqlText, TheFirstTableIsTheFirstNameAfterFrom) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT A.* FROM DESPES A WHERE A.PKEMP = -1", "DESPES"},
        {"select * from tipo_extra a inner join extra b on b.cod_tipoextra = a.codigo", "TIPO_EXTRA"},
        {"SELECT 'FROM X' AS T, \"FROM\" FROM\n  ITEMS", "ITEMS"},
        {"SELECT /* FROM NOPE */ * -- FROM NOPE\nFROM /* c */ \"Mixed Case\" M", "Mixed Case"},
        {"SELECT EXTRACT(MONTH FROM DATAE) FROM CONDIA_TCE", "CONDIA_TCE"},
        {"SELECT (SELECT MAX(X) FROM OTHER), SUBSTRING(A FROM 2 FOR 1) FROM MAIN", "MAIN"},
        {"SELECT 1", ""},
    };
    for (const auto& [sql, table] : cases) EXPECT_EQ(firstTableOfSelect(sql), table) << sql;
}

// "_GEN", a space and a name of 64 letters are all rejected. quoteIdentifier leaves DESPES as it
// is, quotes a name with lower-case letters, and doubles an inner quote: A"B becomes "A""B".
TEST(SqlText, PlainIdentifiersAndQuoting) {
    EXPECT_TRUE(isPlainIdentifier("GEN_CONDIA_TCE"));
    EXPECT_TRUE(isPlainIdentifier("gen$1"));
    EXPECT_FALSE(isPlainIdentifier("_GEN"));
    EXPECT_FALSE(isPlainIdentifier("A B"));
    EXPECT_FALSE(isPlainIdentifier(std::string(64, 'A')));
    EXPECT_EQ(quoteIdentifier("DESPES"), "DESPES");
    EXPECT_EQ(quoteIdentifier("Mixed"), "\"Mixed\"");
    EXPECT_EQ(quoteIdentifier("A\"B"), "\"A\"\"B\"");
}

// n marks are joined by ", " inside parentheses, and zero gives an empty "()".
TEST(SqlText, AParameterListHasOneMarkPerParameter) {
    EXPECT_EQ(parameterList(0), "()");
    EXPECT_EQ(parameterList(1), "(?)");
    EXPECT_EQ(parameterList(3), "(?, ?, ?)");
}

} // namespace
} // namespace tce::db
