#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/DbError.h"
#include "db/Row.h"

namespace tce::db {
namespace {

// Wide results (a product table selected with "*") keep every name findable in any letter case,
// and repeated names get the suffixes _1, _2, ... in the order they come.
TEST(Columns, FindsEveryNameIgnoringLetterCaseInWideResults) {
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) names.push_back("COL_" + std::to_string(i));
    names.insert(names.end(), {"NAME", "name", "Name", "NAME_1", "X@", "X`"});
    const Columns columns(names);
    ASSERT_EQ(columns.size(), names.size());
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(columns.find("col_" + std::to_string(i)), static_cast<std::size_t>(i));
        EXPECT_EQ(columns.at("COL_" + std::to_string(i)), static_cast<std::size_t>(i));
    }
    EXPECT_EQ(columns.name(151), "name_1");
    EXPECT_EQ(columns.name(152), "Name_2");
    EXPECT_EQ(columns.name(153), "NAME_1_1");
    EXPECT_EQ(columns.find("nAmE"), 150u);
    EXPECT_EQ(columns.find("NAME_2"), 152u);
    EXPECT_EQ(columns.find("X@"), 154u);
    EXPECT_EQ(columns.find("X`"), 155u);
    EXPECT_EQ(columns.find("COL_150"), Columns::npos);
    EXPECT_EQ(columns.find(""), Columns::npos);
    EXPECT_THROW(columns.at("NOPE"), FieldNotFound);
    EXPECT_EQ(Columns().find("A"), Columns::npos);
}

} // namespace
} // namespace tce::db
