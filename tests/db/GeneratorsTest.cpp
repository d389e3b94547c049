/*
 * Exercises the generator helpers against GEN_AUTO of the layer schema. generatorValue reads
 * without consuming, and restartGenerator to N makes the next value N + 1. advanceGeneratorTo
 * returns the larger of the current and wanted values and is not undone by a rollback. Every
 * helper refuses a name that is not a plain identifier by throwing invalid_argument.
 */
#include <gtest/gtest.h>

#include "LayerDatabase.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce::db::testing {
namespace {

using GeneratorsTest = LayerDatabase;

// Consumes one value: NEXT VALUE FOR increments GEN_AUTO and returns the new value, unlike
// generatorValue.
std::int64_t nextValue(Attachment& db) {
    return Statement(db, "SELECT NEXT VALUE FOR GEN_AUTO FROM RDB$DATABASE").executeReturning()->at(0).asInteger();
}

TEST_F(GeneratorsTest, GeneratorValueReadsWithoutChangingIt) {
    EXPECT_EQ(generatorValue(db(), "GEN_AUTO"), 0);
    EXPECT_EQ(nextValue(db()), 1);
    // The lower-case name reads the same generator, so names are matched without regard to case.
    EXPECT_EQ(generatorValue(db(), "gen_auto"), 1);
    EXPECT_EQ(generatorValue(db(), "GEN_AUTO"), 1);
}

TEST_F(GeneratorsTest, AfterRestartWithNTheNextValueIsNPlusOne) {
    restartGenerator(db(), "GEN_AUTO", 41);
    EXPECT_EQ(generatorValue(db(), "GEN_AUTO"), 41);
    EXPECT_EQ(nextValue(db()), 42);
    restartGenerator(db(), "GEN_AUTO", 0);
    EXPECT_EQ(nextValue(db()), 1);
}

struct Advance {
    std::int64_t current;
    std::int64_t wanted;
    std::int64_t after;
};

TEST_F(GeneratorsTest, AdvanceMovesUpToTheValueAndNeverDown) {
    // The cases are below, above, equal, a negative start and a wanted value past the 32-bit
    // range; each ends at the larger of the two values.
    for (const Advance& c : {Advance{0, 5, 5}, Advance{10, 5, 10}, Advance{7, 7, 7}, Advance{-3, 2, 2},
                             Advance{100, 2147483648LL, 2147483648LL}}) {
        restartGenerator(db(), "GEN_AUTO", c.current);
        EXPECT_EQ(advanceGeneratorTo(db(), "GEN_AUTO", c.wanted), c.after) << c.current << " to " << c.wanted;
        EXPECT_EQ(generatorValue(db(), "GEN_AUTO"), c.after) << c.current << " to " << c.wanted;
    }
}

TEST_F(GeneratorsTest, AnAdvanceStaysWhenTheTransactionAroundItRollsBack) {
    {
        Transaction transaction(db());
        db().execute(transaction, "INSERT INTO ITEMS (ID) VALUES (1)");
        // The transaction is destroyed without a commit, so the insert is rolled back, yet the
        // generator keeps 40.
        advanceGeneratorTo(db(), "GEN_AUTO", 40);
    }
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
    EXPECT_EQ(generatorValue(db(), "GEN_AUTO"), 40);
    EXPECT_EQ(nextValue(db()), 41);
}

TEST_F(GeneratorsTest, ANameThatIsNoPlainIdentifierIsRefused) {
    // The names are empty, hold a space, a statement separator, a leading digit, quotes and a
    // hyphen.
    for (const char* name : {"", "GEN AUTO", "GEN_AUTO; DROP TABLE ITEMS", "1GEN", "\"GEN_AUTO\"", "GEN-AUTO"}) {
        EXPECT_THROW(restartGenerator(db(), name, 1), std::invalid_argument) << name;
        EXPECT_THROW(generatorValue(db(), name), std::invalid_argument) << name;
        EXPECT_THROW(advanceGeneratorTo(db(), name, 1), std::invalid_argument) << name;
    }
}

} // namespace
} // namespace tce::db::testing
