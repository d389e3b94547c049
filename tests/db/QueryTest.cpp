/*
 * Tests Query as a cursor over a fetched result: navigation with bof, eof and recNo, field lookup,
 * suffixes for repeated join columns, key searches through index fields and named indexes, locate,
 * filters, reopening, and reading inside a transaction. Rows come from insertItems, whose fixed
 * pattern lets each test work out which row a search must reach.
 */
#include <gtest/gtest.h>

#include "LayerDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce::db::testing {
namespace {

class QueryTest : public LayerDatabase {
protected:
    void insertItems(int count) {
        db().execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(count) +
                     ") DO BEGIN INSERT INTO ITEMS (ID, CODE, AMOUNT, NOTE) VALUES (:I, 'C' || MOD(:I, 100), :I * 10, "
                     "'n' || :I); I = I + 1; END END");
    }
};

TEST_F(QueryTest, NavigatesOverEveryRow) {
    insertItems(3);
    Query query(db());
    query.open("SELECT ID FROM ITEMS ORDER BY ID");
    EXPECT_EQ(query.recordCount(), 3);
    // Right after open the first row is current and bof is true.
    EXPECT_TRUE(query.bof());
    EXPECT_FALSE(query.eof());
    std::vector<std::int64_t> seen;
    for (query.first(); !query.eof(); query.next()) seen.push_back(query.field("ID").asInteger());
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(query.field("ID").asInteger(), 3);  // the last row stays current at the end
    query.last();
    // last() here sets eof, and recNo counts from 0, so the third row is 2.
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.recNo(), 2);
    query.prior();
    EXPECT_EQ(query.field("ID").asInteger(), 2);
    EXPECT_FALSE(query.bof());
    query.prior();
    // Moving before the first row sets bof and stays on row 0.
    query.prior();
    EXPECT_TRUE(query.bof());
    EXPECT_EQ(query.recNo(), 0);
}

TEST_F(QueryTest, AnEmptyResultIsAtEofAndBofWithoutCurrentRow) {
    Query query(db());
    query.open("SELECT * FROM ITEMS WHERE ID = -1");
    EXPECT_TRUE(query.isEmpty());
    EXPECT_TRUE(query.eof());
    EXPECT_TRUE(query.bof());
    // With no rows recNo is -1 and field() throws logic_error, but an unknown name throws
    // FieldNotFound and the columns are still known, as hasField shows.
    EXPECT_EQ(query.recNo(), -1);
    EXPECT_THROW(query.field("ID"), std::logic_error);
    EXPECT_THROW(query.field("NOPE"), FieldNotFound);
    EXPECT_TRUE(query.hasField("code"));
}

TEST_F(QueryTest, FieldsAreFoundIgnoringLetterCase) {
    insertItems(1);
    Query query(db());
    query.open("SELECT ID, CODE AS Code_Alias FROM ITEMS");
    EXPECT_EQ(query.field("code_alias").asText(), "C1");
    EXPECT_EQ(query.field("CODE_ALIAS").asText(), "C1");
    EXPECT_EQ(query.field("id").asInteger(), 1);
}

TEST_F(QueryTest, DuplicateColumnNamesOfAJoinGetSuffixes) {
    db().execute("INSERT INTO HEADS (CODE, NAME) VALUES (10, 'head')");
    db().execute("INSERT INTO LINES (CODE, HEAD, NAME) VALUES (1, 10, 'line')");
    Query query(db());
    query.open("SELECT A.*, B.*, B.NAME FROM LINES A INNER JOIN HEADS B ON B.CODE = A.HEAD");
    // Repeated names get _1, _2 in order of appearance: B's CODE and NAME become CODE_1 and
    // NAME_1, and the extra B.NAME becomes NAME_2.
    EXPECT_EQ(query.columns().names(),
              (std::vector<std::string>{"CODE", "HEAD", "NAME", "CODE_1", "NAME_1", "NAME_2"}));
    EXPECT_EQ(query.field("NAME").asText(), "line");
    EXPECT_EQ(query.field("name_1").asText(), "head");
    EXPECT_EQ(query.field("CODE_1").asInteger(), 10);
    // columnInfo keeps the source relation of each column, so CODE_1, at index 3, comes from
    // HEADS.
    EXPECT_EQ(query.columnInfo()[3].relation, "HEADS");
}

TEST_F(QueryTest, FindKeyOnAHundredThousandRows) {
    insertItems(100000);
    Query query(db());
    query.open("SELECT * FROM ITEMS");
    ASSERT_EQ(query.recordCount(), 100000);
    // Index fields are separated by semicolons, and findKey takes its values in the same order.
    // Row 99907 has CODE C7 because 99907 mod 100 is 7.
    query.setIndexFields("CODE;ID");
    EXPECT_TRUE(query.findKey({"C7", 99907}));
    EXPECT_EQ(query.field("NOTE").asText(), "n99907");
    EXPECT_TRUE(query.findKey({"C0", "100000"}));  // a number as text finds the numeric key
    EXPECT_EQ(query.field("ID").asInteger(), 100000);
    // No row has C8 with ID 99907, since that ID carries C7.
    EXPECT_FALSE(query.findKey({"C8", 99907}));
    EXPECT_EQ(query.field("ID").asInteger(), 100000);  // a failed search keeps the current row
    query.setIndexFields("AMOUNT");
    // AMOUNT is ID * 10, so 123450 finds row 12345 and the integer 20 finds row 2; a Money key and
    // an integer key both match the numeric column.
    EXPECT_TRUE(query.findKey({*Money::parse("123450")}));
    EXPECT_EQ(query.field("ID").asInteger(), 12345);
    EXPECT_TRUE(query.findKey({std::int64_t{20}}));
    EXPECT_EQ(query.field("ID").asInteger(), 2);
    // Two values against one index field are refused.
    EXPECT_THROW(query.findKey({1, 2}), std::invalid_argument);
}

TEST_F(QueryTest, FindKeyGivesTheFirstOfDuplicateKeys) {
    insertItems(300);
    Query query(db());
    // Index fields set before open take effect once open has fetched the rows.
    query.setIndexFields("code");
    query.open("SELECT * FROM ITEMS ORDER BY ID DESC");
    // Rows come in descending ID, so the first row in fetch order with C5 is 205, the highest ID
    // ending in 5 up to 300.
    EXPECT_TRUE(query.findKey({"C5"}));
    EXPECT_EQ(query.field("ID").asInteger(), 205);
    // An empty field list leaves no index, and findKey then throws logic_error.
    query.setIndexFields("");
    EXPECT_THROW(query.findKey({"C5"}), std::logic_error);
}

TEST_F(QueryTest, TextKeysCompareAsText) {
    db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (1, '01')");
    Query query(db());
    query.open("SELECT * FROM ITEMS");
    query.setIndexFields("CODE");
    // The integer 1 does not match the text '01', so a text column is not compared as a number.
    EXPECT_FALSE(query.findKey({1}));
    EXPECT_TRUE(query.findKey({"01"}));
}

TEST_F(QueryTest, LocateFindsTheFirstVisibleRowMatchingSeveralFields) {
    insertItems(250);
    Query query(db());
    query.open("SELECT * FROM ITEMS ORDER BY ID");
    // ID 50 also has C50, but its AMOUNT is 500; ID 150 is the first row with both C50 and 1500.
    EXPECT_TRUE(query.locate("CODE;AMOUNT", {"C50", Money::fromUnits(1500)}));
    EXPECT_EQ(query.field("ID").asInteger(), 150);
    // A failed locate leaves the current row unchanged.
    EXPECT_FALSE(query.locate("CODE;AMOUNT", {"C50", Money::fromUnits(1510)}));
    EXPECT_EQ(query.field("ID").asInteger(), 150);
    EXPECT_THROW(query.locate("CODE;NOPE", {"C50", 1}), FieldNotFound);
}

TEST_F(QueryTest, AFilterHidesRowsFromNavigationAndLocateButNotFromFindKey) {
    insertItems(10);
    Query query(db());
    query.open("SELECT * FROM ITEMS ORDER BY ID");
    query.setIndexFields("ID");
    // The filter shows only even IDs, and recordCount counts only the rows it shows.
    query.setFilter([](const Row& row) { return row["ID"].asInteger() % 2 == 0; });
    EXPECT_EQ(query.recordCount(), 5);
    std::vector<std::int64_t> seen;
    for (query.first(); !query.eof(); query.next()) seen.push_back(query.field("ID").asInteger());
    EXPECT_EQ(seen, (std::vector<std::int64_t>{2, 4, 6, 8, 10}));
    EXPECT_FALSE(query.locate("ID", {3}));
    // findKey searches every fetched row, so hidden row 3 is found. recNo is -1 because that row
    // has no place among the visible ones, and next then moves to the following visible row, 4, at
    // position 1.
    EXPECT_TRUE(query.findKey({3}));
    EXPECT_EQ(query.recNo(), -1);
    query.next();
    EXPECT_EQ(query.field("ID").asInteger(), 4);
    EXPECT_EQ(query.recNo(), 1);
    // An empty function removes the filter.
    query.setFilter({});
    EXPECT_EQ(query.recordCount(), 10);
}

TEST_F(QueryTest, ReopeningReplacesTheRowsAndRebuildsTheIndex) {
    insertItems(5);
    Query query(db());
    query.open("SELECT * FROM ITEMS WHERE ID <= ?", {2});
    query.setIndexFields("ID");
    // The first open fetched only IDs 1 and 2.
    EXPECT_FALSE(query.findKey({4}));
    query.open("SELECT * FROM ITEMS WHERE ID >= ?", {4});
    // The index fields survive the reopen, and the index is built again from the new rows.
    EXPECT_EQ(query.indexFields(), "ID");
    EXPECT_TRUE(query.findKey({4}));
    EXPECT_FALSE(query.findKey({1}));
    query.close();
    EXPECT_FALSE(query.active());
    // After close the query is inactive and reports no rows.
    EXPECT_EQ(query.recordCount(), 0);
}

TEST_F(QueryTest, NamedIndexesSearchOneFetchByDifferentFields) {
    insertItems(300);
    Query query(db());
    query.addIndex("by code", "CODE");  // declared before the open: built by it
    query.open("SELECT * FROM ITEMS ORDER BY ID");
    // An index added after open is built from the rows already fetched, and its field names are
    // matched without regard to case.
    query.addIndex("by code and note", "code;NOTE");
    query.setIndexFields("ID");
    EXPECT_TRUE(query.hasIndex("by code"));
    EXPECT_FALSE(query.hasIndex("by note"));

    EXPECT_TRUE(query.findKey("by code", {"C7"}));
    EXPECT_EQ(query.field("ID").asInteger(), 7);  // the first of the duplicates
    EXPECT_TRUE(query.findKey("by code and note", {"C7", "n207"}));
    EXPECT_EQ(query.field("ID").asInteger(), 207);
    EXPECT_TRUE(query.findKey({107}));  // the index fields are still there beside them
    EXPECT_EQ(query.field("NOTE").asText(), "n107");

    EXPECT_TRUE(query.containsKey("by code", {"C99"}));
    // No row pairs C99 with n100: row 100 has C0.
    EXPECT_FALSE(query.containsKey("by code and note", {"C99", "n100"}));
    EXPECT_EQ(query.field("ID").asInteger(), 107);  // probing leaves the current row
    // An unknown index name and a wrong number of values throw invalid_argument, while an index
    // over an unknown field throws FieldNotFound as it is added.
    EXPECT_THROW(query.findKey("by note", {"n1"}), std::invalid_argument);
    EXPECT_THROW(query.findKey("by code", {"C1", "n1"}), std::invalid_argument);
    EXPECT_THROW(query.addIndex("by nothing", "NOPE"), FieldNotFound);

    query.open("SELECT * FROM ITEMS WHERE ID > ? ORDER BY ID", {250});  // every index is rebuilt
    // Only IDs 251 to 300 remain, so C7 is gone and C60 first appears at 260.
    EXPECT_FALSE(query.findKey("by code", {"C7"}));
    EXPECT_TRUE(query.findKey("by code", {"C60"}));
    EXPECT_EQ(query.field("ID").asInteger(), 260);
}

TEST_F(QueryTest, AQueryOpenedInATransactionSeesItsUncommittedRowsAndOnlyThen) {
    Transaction transaction(db());
    db().execute(transaction, "INSERT INTO ITEMS (ID) VALUES (1)");
    Query query(db());
    // Opened with the transaction, the query reads through it and sees its uncommitted insert;
    // opened without it, the query does not see the insert.
    query.open(transaction, "SELECT * FROM ITEMS");
    EXPECT_EQ(query.recordCount(), 1);
    query.open("SELECT * FROM ITEMS");
    EXPECT_EQ(query.recordCount(), 0);
}

} // namespace
} // namespace tce::db::testing
