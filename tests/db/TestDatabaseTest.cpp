/*
 * Checks TestDatabase: each fromScript database is a separate copy in its own folder, and the
 * folder is removed when the object goes. The schema databases are built only when their scripts
 * are found.
 */
#include <gtest/gtest.h>

#include "db/Statement.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

// The row inserted into first is not seen in second. The folder is captured inside the block and
// must be gone once both objects are destroyed at its end.
TEST(TestDatabase, EachTestGetsAFreshCopyInItsOwnFolderRemovedAtTheEnd) {
    const char* script = "CREATE TABLE T (ID INTEGER);";
    std::filesystem::path folder;
    {
        auto first = TestDatabase::fromScript(script);
        auto second = TestDatabase::fromScript(script);
        EXPECT_NE(first.path(), second.path());
        first.attach()->execute("INSERT INTO T VALUES (1)");
        auto other = second.attach();
        EXPECT_EQ(db::Statement(*other, "SELECT COUNT(*) FROM T").executeReturning()->at(0).asInteger(), 0);
        folder = first.folder();
        EXPECT_TRUE(std::filesystem::exists(first.path()));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(TestDatabase, TheSchemaDatabasesOpenWhenTheirScriptsExist) {
    for (const char* file : {"tavo_year.sql", "tce_pcasp.sql"}) {
        // An empty path from schemaScript means the script is absent, so that database is skipped
        // rather than failed.
        if (schemaScript(file).empty()) continue;
        auto database = std::string(file) == "tavo_year.sql" ? TestDatabase::yearDatabase()
                                                             : TestDatabase::chartDatabase();
        auto attachment = database.attach();
        // Rows of RDB$RELATIONS with a system flag of 0 (or null) are user tables, so a positive
        // count shows the script created some.
        const auto tables = db::Statement(*attachment, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                                       "COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                                .executeReturning();
        EXPECT_GT(tables->at(0).asInteger(), 0) << file;
    }
}

} // namespace
} // namespace tce::test
