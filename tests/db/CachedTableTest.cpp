/*
 * Tests CachedTable. It opens a query, keeps the rows in memory, records appended and edited rows
 * as pending changes, and writes them with applyUpdates inside a caller's transaction.
 * applyUpdates returns how many rows were refused and keeps those rows pending, with the reason in
 * lastApplyError. Applied rows become saved rows, so later edits update them by primary key. The
 * tests also cover conversion of assigned values to column types, the key index used by findKey,
 * locate, cancelUpdates, reopening and the progress callback.
 */
#include <gtest/gtest.h>

#include "LayerDatabase.h"
#include "db/CachedTable.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce::db::testing {
namespace {

class CachedTableTest : public LayerDatabase {
protected:
    // Runs a query and returns its first row; when the query yields nothing, it records a test
    // failure and returns an empty Row.
    Row rowOf(const std::string& sql, const Params& params = {}) {
        auto row = Statement(db(), sql).executeReturning(params);
        EXPECT_TRUE(row.has_value()) << sql;
        return row ? *row : Row();
    }
};

TEST_F(CachedTableTest, AppliesAThousandRowsWithOneDuplicateKey) {
    CachedTable items(db());
    // A WHERE that matches nothing opens the table empty but with all the columns of ITEMS.
    items.open("SELECT A.* FROM ITEMS A WHERE A.ID = -1");
    for (int i = 1; i <= 1000; ++i) {
        items.append();
        // Row 500 reuses ID 499, so exactly one of the thousand inserts hits the primary key.
        items.setField("ID", i == 500 ? 499 : i);
        items.setField("CODE", "C" + std::to_string(i));
        items.setField("AMOUNT", Money::fromScaled(i));
    }
    EXPECT_EQ(items.changeCount(), 1000);
    Transaction transaction(db());
    // The result counts refused rows: one, while the other 999 are inserted in the same
    // transaction.
    EXPECT_EQ(items.applyUpdates(transaction), 1);
    EXPECT_NE(items.lastApplyError().find("violation of PRIMARY or UNIQUE KEY"), std::string::npos);
    EXPECT_EQ(items.changeCount(), 1);  // the refused row stays pending
    transaction.commit();
    EXPECT_EQ(countFromOutside("ITEMS"), 999);
    // The first row with ID 499 is kept; the duplicate from row 500 is the one refused.
    EXPECT_EQ(rowOf("SELECT CODE FROM ITEMS WHERE ID = 499").at(0).asText(), "C499");
}

TEST_F(CachedTableTest, OnlyAssignedFieldsAreInsertedSoDefaultsApply) {
    CachedTable items(db());
    items.open("SELECT A.* FROM ITEMS A WHERE A.ID = -1");
    items.append();
    // Row 1 assigns only ID, and row 2 also sets STATE and an explicit null NOTE. Unassigned
    // columns are left out of the INSERT, so row 1's STATE takes the column default.
    items.setField("ID", 1);
    items.append();
    items.setField("ID", 2);
    items.setField("STATE", "S");
    items.setField("NOTE", Value());
    Transaction transaction(db());
    EXPECT_EQ(items.applyUpdates(transaction), 0);
    transaction.commit();
    EXPECT_EQ(rowOf("SELECT STATE FROM ITEMS WHERE ID = 1").at(0).asText(), "N");
    EXPECT_EQ(rowOf("SELECT STATE FROM ITEMS WHERE ID = 2").at(0).asText(), "S");
    EXPECT_EQ(items.changeCount(), 0);
    EXPECT_EQ(items.recordCount(), 2);  // applied rows stay as saved rows
}

TEST_F(CachedTableTest, FieldsSetByPositionAreWrittenAsByName) {
    CachedTable items(db());
    items.open("SELECT A.* FROM ITEMS A WHERE A.ID = -1");
    // fieldIndex ignores letter case and throws FieldNotFound for an unknown name; an index at or
    // past the column count throws out_of_range.
    const std::size_t id = items.fieldIndex("id");
    const std::size_t code = items.fieldIndex("CODE");
    EXPECT_THROW(items.fieldIndex("NO_SUCH_COLUMN"), FieldNotFound);
    items.append();
    items.setField(id, 7);
    items.setField(code, 12345);  // converted to the column's text as by name
    EXPECT_THROW(items.setField(items.columns().size(), Value(1)), std::out_of_range);
    EXPECT_EQ(items.field("CODE").asText(), "12345");
    Transaction transaction(db());
    EXPECT_EQ(items.applyUpdates(transaction), 0);
    transaction.commit();
    EXPECT_EQ(rowOf("SELECT CODE, STATE FROM ITEMS WHERE ID = 7").at(0).asText(), "12345");
    EXPECT_EQ(rowOf("SELECT CODE, STATE FROM ITEMS WHERE ID = 7").at(1).asText(), "N");  // default applied
}

TEST_F(CachedTableTest, KeysGivenByBeforeInsertLogicAreReadBack) {
    CachedTable autoKeyed(db());
    autoKeyed.open("SELECT * FROM AUTO_KEYED WHERE ID = -1");
    // The index on ID lets findKey look rows up by the keys the database handed back.
    autoKeyed.setIndexFields("ID");
    for (const char* name : {"first", "second"}) {
        autoKeyed.append();
        // An ID of 0 and an ID never assigned both let the table's insert logic pick the key, here
        // 1, 2 and 3 in order; ID 100 is kept as given.
        autoKeyed.setField("ID", 0);
        autoKeyed.setField("NAME", name);
    }
    autoKeyed.append();
    autoKeyed.setField("NAME", "third");  // the key not assigned at all
    autoKeyed.append();
    autoKeyed.setField("ID", 100);
    autoKeyed.setField("NAME", "own key");
    Transaction transaction(db());
    ASSERT_EQ(autoKeyed.applyUpdates(transaction), 0);
    transaction.commit();
    // The row the database keyed 2 is the one appended second.
    ASSERT_TRUE(autoKeyed.findKey({2}));
    EXPECT_EQ(autoKeyed.field("NAME").asText(), "second");
    EXPECT_EQ(autoKeyed.field("KIND").asText(), "");  // defaults are not read back, only keys
    ASSERT_TRUE(autoKeyed.findKey({3}));
    EXPECT_EQ(autoKeyed.field("NAME").asText(), "third");
    ASSERT_TRUE(autoKeyed.findKey({100}));
    // rowOf reads the database, where KIND got its default, while the cached row left it empty.
    EXPECT_EQ(rowOf("SELECT NAME, KIND FROM AUTO_KEYED WHERE ID = 1").at(0).asText(), "first");
    EXPECT_EQ(rowOf("SELECT NAME, KIND FROM AUTO_KEYED WHERE ID = 1").at(1).asText(), "XX");
}

TEST_F(CachedTableTest, EditedSavedRowsAreUpdatedByTheirPrimaryKey) {
    db().execute("INSERT INTO PAIRS (A, B, V) VALUES (1, 'x', 10)");
    db().execute("INSERT INTO PAIRS (A, B, V) VALUES (1, 'y', 20)");
    CachedTable pairs(db());
    pairs.open("SELECT * FROM PAIRS ORDER BY A, B");
    // locate takes field names separated by semicolons and one value for each.
    ASSERT_TRUE(pairs.locate("A;B", {1, "y"}));
    pairs.setField("V", 21);
    pairs.setField("B", "z");  // the key itself changes: the row is found by its old key
    // Two assignments to the same row still make a single pending change.
    EXPECT_EQ(pairs.changeCount(), 1);
    Transaction transaction(db());
    EXPECT_EQ(pairs.applyUpdates(transaction), 0);
    transaction.commit();
    EXPECT_EQ(rowOf("SELECT V FROM PAIRS WHERE A = 1 AND B = 'z'").at(0).asInteger(), 21);
    // The other row with the same A is untouched, and no row was added.
    EXPECT_EQ(rowOf("SELECT V FROM PAIRS WHERE A = 1 AND B = 'x'").at(0).asInteger(), 10);
    EXPECT_EQ(countFromOutside("PAIRS"), 2);
}

TEST_F(CachedTableTest, AnEditOfARowDeletedMeanwhileIsRefused) {
    db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (1, 'A')");
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS");
    items.setField("CODE", "B");
    // The row is deleted outside the cache, so the update by key finds nothing; the apply counts
    // that as a refusal with its own message.
    db().execute("DELETE FROM ITEMS");
    Transaction transaction(db());
    EXPECT_EQ(items.applyUpdates(transaction), 1);
    EXPECT_EQ(items.lastApplyError(), "Record/Key deleted");
}

TEST_F(CachedTableTest, AJoinWritesOnlyTheColumnsOfItsFirstTable) {
    db().execute("INSERT INTO HEADS (CODE, NAME) VALUES (10, 'head')");
    CachedTable lines(db());
    // With the join, the repeated NAME of HEADS becomes NAME_1. Only the columns of LINES, the
    // first table, are written.
    lines.open("SELECT * FROM LINES A INNER JOIN HEADS B ON B.CODE = A.HEAD WHERE B.CODE = ?", {10});
    lines.append();
    lines.setField("CODE", 1);
    lines.setField("HEAD", 10);
    lines.setField("NAME", "line");
    lines.setField("NAME_1", "ignored: a column of HEADS");
    Transaction transaction(db());
    EXPECT_EQ(lines.applyUpdates(transaction), 0);
    transaction.commit();
    EXPECT_EQ(rowOf("SELECT NAME FROM LINES WHERE CODE = 1").at(0).asText(), "line");
    EXPECT_EQ(rowOf("SELECT NAME FROM HEADS WHERE CODE = 10").at(0).asText(), "head");
}

TEST_F(CachedTableTest, CancelUpdatesRemovesAppendedRowsAndRestoresEditedOnes) {
    db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (1, 'A')");
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS");
    // The index on CODE lets findKey show what cancelUpdates restores: the appended row is gone
    // and the edited row has its read value again.
    items.setIndexFields("CODE");
    items.setField("CODE", "B");
    items.append();
    items.setField("ID", 2);
    items.setField("CODE", "C");
    EXPECT_EQ(items.changeCount(), 2);
    EXPECT_TRUE(items.findKey({"C"}));
    items.cancelUpdates();
    EXPECT_EQ(items.changeCount(), 0);
    EXPECT_EQ(items.recordCount(), 1);
    EXPECT_FALSE(items.findKey({"C"}));
    EXPECT_FALSE(items.findKey({"B"}));
    EXPECT_TRUE(items.findKey({"A"}));
}

TEST_F(CachedTableTest, TheIndexFollowsAppendedAndEditedRows) {
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS WHERE ID = -1");
    items.setIndexFields("CODE;ID");
    items.append();
    items.setField("CODE", "X");
    items.setField("ID", 7);
    EXPECT_TRUE(items.findKey({"X", 7}));
    // Editing a key field moves the row in the index, and the text "8" still matches the integer
    // ID 8.
    items.setField("ID", 8);
    EXPECT_FALSE(items.findKey({"X", 7}));
    EXPECT_TRUE(items.findKey({"X", "8"}));
}

TEST_F(CachedTableTest, FieldsAreConvertedToTheColumnTypeWhenAssigned) {
    CachedTable types(db());
    types.open("SELECT * FROM TYPES WHERE ID = -1");
    types.append();
    types.setField("ID", "5");
    types.setField("INT_V", "");
    // Assignments are converted at once, by column type: "5" to an integer, an empty string to
    // null, comma-decimal text to money or a date, and a number to text.
    types.setField("CENTS_V", "1,005");
    types.setField("DATE_V", "31/01/2019");
    types.setField("TEXT_V", 42);
    types.setField("MONEY_V", "2,00004999");  // rounded once, at the column's decimals
    EXPECT_EQ(types.field("ID"), Value(std::int64_t{5}));
    EXPECT_TRUE(types.field("INT_V").isNull());
    EXPECT_EQ(types.field("CENTS_V"), Value(*Money::parse("1,01")));
    EXPECT_EQ(types.field("DATE_V"), Value(*Date::make(2019, 1, 31)));
    EXPECT_EQ(types.field("TEXT_V"), Value("42"));
    EXPECT_EQ(types.field("MONEY_V"), Value(*Money::parse("2,0000")));
    // 1,00499 rounds to 1,00 while 1,005 gave 1,01, so a half rounds up at the column's two
    // decimals.
    types.setField("CENTS_V", "1,00499");
    EXPECT_EQ(types.field("CENTS_V"), Value(*Money::parse("1,00")));
    // Unparsable text and an impossible date throw ConversionError; an unknown column throws
    // FieldNotFound.
    EXPECT_THROW(types.setField("INT_V", "x1"), ConversionError);
    EXPECT_THROW(types.setField("DATE_V", "32/01/2019"), ConversionError);
    EXPECT_THROW(types.setField("NOPE", 1), FieldNotFound);
}

TEST_F(CachedTableTest, ApplyNeedsAnActiveTransactionOfItsOwnConnection) {
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS WHERE ID = -1");
    items.append();
    items.setField("ID", 1);
    Transaction ended(db());
    ended.commit();
    // A committed transaction and one on another connection both throw logic_error before any row
    // is tried, as the unchanged changeCount shows.
    EXPECT_THROW(items.applyUpdates(ended), std::logic_error);
    auto other = database().attach();
    Transaction ofAnotherConnection(*other);
    EXPECT_THROW(items.applyUpdates(ofAnotherConnection), std::logic_error);
    EXPECT_EQ(items.changeCount(), 1);  // nothing was tried
    Transaction transaction(db());
    EXPECT_EQ(items.applyUpdates(transaction), 0);
    transaction.commit();
    EXPECT_EQ(countFromOutside("ITEMS"), 1);
}

TEST_F(CachedTableTest, AnApplyWithNothingPendingWritesNothing) {
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS WHERE ID = -1");
    Transaction transaction(db());
    EXPECT_EQ(items.applyUpdates(transaction), 0);
}

TEST_F(CachedTableTest, ReopeningDiscardsPendingRows) {
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS WHERE ID = -1");
    items.append();
    items.setField("ID", 1);
    // Opening again drops the pending row along with the cached rows.
    items.open("SELECT * FROM ITEMS WHERE ID = -1");
    EXPECT_EQ(items.changeCount(), 0);
    EXPECT_EQ(items.recordCount(), 0);
}

TEST_F(CachedTableTest, SeveralAppliesReuseTheTableAndAddOnlyNewRows) {
    CachedTable items(db());
    items.open("SELECT A.* FROM ITEMS A WHERE A.ID = -1");
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= 10; ++i) {
            items.append();
            items.setField("ID", round * 10 + i);
            // Odd rows also assign NOTE, giving two sets of assigned columns per round. IDs 1 to
            // 30 never clash, because rows applied in an earlier round are not inserted again.
            if (i % 2) items.setField("NOTE", "odd");  // two sets of assigned fields
        }
        Transaction transaction(db());
        EXPECT_EQ(items.applyUpdates(transaction), 0);
        transaction.commit();
    }
    EXPECT_EQ(countFromOutside("ITEMS"), 30);
    EXPECT_EQ(rowOf("SELECT COUNT(*) FROM ITEMS WHERE NOTE = 'odd'").at(0).asInteger(), 15);
}

TEST_F(CachedTableTest, AppendedRowsAreInsertedAndEditedOnesUpdatedAlsoAfterAnEarlierApply) {
    db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (1, 'read')");
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS ORDER BY ID");
    items.append();
    items.setField("ID", 2);
    items.setField("CODE", "appended");
    {
        Transaction transaction(db());
        ASSERT_EQ(items.applyUpdates(transaction), 0);
        transaction.commit();
    }
    // The row applied before is now a saved row: edited, it is updated (an insert would be
    // refused on its key), its key too; a new row beside it is inserted.
    ASSERT_TRUE(items.locate("ID", {2}));
    items.setField("CODE", "edited after apply");
    items.setField("ID", 20);
    ASSERT_TRUE(items.locate("ID", {1}));
    items.setField("CODE", "edited");
    items.append();
    items.setField("ID", 3);
    // Three pending changes: the edit of row 2, whose key moves to 20, the edit of row 1, and the
    // new row 3.
    EXPECT_EQ(items.changeCount(), 3);
    Transaction transaction(db());
    EXPECT_EQ(items.applyUpdates(transaction), 0) << items.lastApplyError();
    transaction.commit();

    const auto rows = Statement(db(), "SELECT ID, CODE FROM ITEMS ORDER BY ID").fetchAll();
    std::vector<std::string> stored;
    for (const Row& row : rows) stored.push_back(row.at(0).asText() + "=" + row.at(1).asText());
    // Row 3 never assigned CODE, so its CODE reads as empty text.
    EXPECT_EQ(stored, (std::vector<std::string>{"1=edited", "3=", "20=edited after apply"}));
}

TEST_F(CachedTableTest, ARowWhoseKeyTheDatabaseGaveIsUpdatedByThatKeyWhenEditedLater) {
    CachedTable autoKeyed(db());
    autoKeyed.open("SELECT * FROM AUTO_KEYED WHERE ID = -1");
    for (const char* name : {"one", "two"}) {
        autoKeyed.append();
        // Both keys come from the database on the first apply. The later edit of the first row
        // must update by the returned key 1, not by the 0 that was assigned.
        autoKeyed.setField("ID", 0);
        autoKeyed.setField("NAME", name);
    }
    {
        Transaction transaction(db());
        ASSERT_EQ(autoKeyed.applyUpdates(transaction), 0);
        transaction.commit();
    }
    autoKeyed.first();
    autoKeyed.setField("NAME", "one, renamed");
    Transaction transaction(db());
    EXPECT_EQ(autoKeyed.applyUpdates(transaction), 0) << autoKeyed.lastApplyError();
    transaction.commit();
    EXPECT_EQ(rowOf("SELECT NAME FROM AUTO_KEYED WHERE ID = 1").at(0).asText(), "one, renamed");
    EXPECT_EQ(rowOf("SELECT NAME FROM AUTO_KEYED WHERE ID = 2").at(0).asText(), "two");
    EXPECT_EQ(countFromOutside("AUTO_KEYED"), 2);
}

// The progress of an apply: after every N rows tried, and once after the last.
struct ProgressCase {
    const char* name;
    // Number of rows appended before the apply.
    int rows;
    int refusedAt;  // 0: none; else the ID given twice
    // The N passed to applyUpdates; any value below one means a call after every row.
    int every;
    // Expected (done, total) pairs, in call order.
    std::vector<std::pair<int, int>> calls;
};

class ApplyProgressTest : public LayerDatabase, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ApplyProgressTest, IsToldAfterEveryNRowsAndAtTheEnd) {
    const ProgressCase& c = GetParam();
    CachedTable items(db());
    items.open("SELECT * FROM ITEMS WHERE ID = -1");
    for (int i = 1; i <= c.rows; ++i) {
        items.append();
        // Row refusedAt+1 takes the ID refusedAt and duplicates the row before it. With refusedAt
        // 0, the first row gets ID 0, which repeats nothing.
        items.setField("ID", i == c.refusedAt + 1 ? c.refusedAt : i);
    }
    std::vector<std::pair<int, int>> calls;
    Transaction transaction(db());
    // The callback receives the rows tried so far and the total pending.
    items.applyUpdates(transaction, [&](int done, int total) { calls.emplace_back(done, total); }, c.every);
    EXPECT_EQ(calls, c.calls);
}

// LastBlockShort traced: with 5 rows and N of 2, calls come after rows 2 and 4, then once more for
// row 5. LastBlockFull ends on a full block, so nothing follows the call at row 4.
INSTANTIATE_TEST_SUITE_P(
    CachedTable, ApplyProgressTest,
    ::testing::Values(ProgressCase{"NothingPending", 0, 0, 2, {}},
                      ProgressCase{"LastBlockShort", 5, 0, 2, {{2, 5}, {4, 5}, {5, 5}}},
                      ProgressCase{"LastBlockFull", 4, 0, 2, {{2, 4}, {4, 4}}},
                      ProgressCase{"FewerRowsThanABlock", 3, 0, 1000, {{3, 3}}},
                      ProgressCase{"EveryRowWhenNIsBelowOne", 2, 0, 0, {{1, 2}, {2, 2}}},
                      ProgressCase{"RefusedRowsCountAsTried", 4, 2, 2, {{2, 4}, {4, 4}}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tce::db::testing
