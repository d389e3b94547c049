#include <gtest/gtest.h>

#include "LayerDatabase.h"
#include "db/Generators.h"
#include "db/Statement.h"

namespace tce::db::testing {
namespace {

using GeneratorsTest = LayerDatabase;

std::int64_t nextValue(Attachment& db) {
    return Statement(db, "SELECT NEXT VALUE FOR GEN_AUTO FROM RDB$DATABASE").executeReturning()->at(0).asInteger();
}

TEST_F(GeneratorsTest, GeneratorValueReadsWithoutChangingIt) {
    EXPECT_EQ(generatorValue(db(), "GEN_AUTO"), 0);
    EXPECT_EQ(nextValue(db()), 1);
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

TEST_F(GeneratorsTest, ANameThatIsNoPlainIdentifierIsRefused) {
    for (const char* name : {"", "GEN AUTO", "GEN_AUTO; DROP TABLE ITEMS", "1GEN", "\"GEN_AUTO\"", "GEN-AUTO"}) {
        EXPECT_THROW(restartGenerator(db(), name, 1), std::invalid_argument) << name;
        EXPECT_THROW(generatorValue(db(), name), std::invalid_argument) << name;
    }
}

} // namespace
} // namespace tce::db::testing
