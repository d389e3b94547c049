// The attachment's write counter: what moves it and what does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LayerDatabase.h"
#include "db/CachedTable.h"
#include "db/DbError.h"
#include "db/Generators.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce::db::testing {
namespace {

// One action on the test's connection, paired with whether it must raise that connection's
// writeCount.
struct CounterCase {
    const char* name;
    std::function<void(Attachment&)> action;
    bool moves;
};

class WriteCounter : public LayerDatabase, public ::testing::WithParamInterface<CounterCase> {
protected:
    // Row ID 1 exists before each case, so RefusedInsert collides with it and the reads have a row
    // to fetch.
    void SetUp() override { db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (1, 'A')"); }
};

// The counter only has to rise, by no set amount. A case that must not move it has to leave it
// exactly equal.
TEST_P(WriteCounter, MovesOnlyWhenSomethingMayHaveBeenWritten) {
    const std::uint64_t before = db().writeCount();
    GetParam().action(db());
    if (GetParam().moves) EXPECT_GT(db().writeCount(), before);
    else EXPECT_EQ(db().writeCount(), before);
}

// The query matches no row (ID = -1), so the only pending changes are the appended rows. With rows
// = 0, nothing is pending when applyUpdates runs.
void appendAndApply(Attachment& db, int rows) {
    CachedTable items(db);
    items.open("SELECT * FROM ITEMS WHERE ID = -1");
    for (int i = 0; i < rows; ++i) {
        items.append();
        items.setField("ID", 10 + i);
    }
    Transaction transaction(db);
    // On failure, ASSERT_EQ returns from this helper and skips the commit. The result must be 0.
    ASSERT_EQ(items.applyUpdates(transaction), 0);
    transaction.commit();
}

// UpdateOfNoRow moves the counter even though no row matches, because a statement that may write
// counts, not its effect. RefusedInsert and the commit of a read-only transaction leave the
// counter where it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteCounter,
    ::testing::Values(
        CounterCase{"Select", [](Attachment& db) { Statement(db, "SELECT * FROM ITEMS").fetchAll(); }, false},
        CounterCase{"QueryOpen", [](Attachment& db) { Query(db).open("SELECT * FROM ITEMS"); }, false},
        CounterCase{"GeneratorRead", [](Attachment& db) { generatorValue(db, "GEN_AUTO"); }, false},
        CounterCase{"Insert", [](Attachment& db) { db.execute("INSERT INTO ITEMS (ID) VALUES (2)"); }, true},
        CounterCase{"UpdateOfNoRow", [](Attachment& db) { db.execute("UPDATE ITEMS SET CODE = 'x' WHERE ID = -5"); },
                    true},
        CounterCase{"Delete", [](Attachment& db) { db.execute("DELETE FROM ITEMS"); }, true},
        CounterCase{"ExecuteBlock",
                    [](Attachment& db) { db.execute("EXECUTE BLOCK AS BEGIN UPDATE ITEMS SET NOTE = 'n'; END"); },
                    true},
        CounterCase{"DataDefinition", [](Attachment& db) { db.execute("CREATE TABLE EXTRA_T (ID INTEGER)"); }, true},
        CounterCase{"RefusedInsert",
                    [](Attachment& db) {
                        EXPECT_THROW(db.execute("INSERT INTO ITEMS (ID) VALUES (1)"), DbError);
                    },
                    false},
        CounterCase{"ReadOnlyTransactionCommitted",
                    [](Attachment& db) {
                        Transaction transaction(db);
                        Statement(db, "SELECT * FROM ITEMS").fetchAll(transaction);
                        transaction.commit();
                    },
                    false},
        CounterCase{"ApplyWithNothingPending", [](Attachment& db) { appendAndApply(db, 0); }, false},
        CounterCase{"ApplyOfAppendedRows", [](Attachment& db) { appendAndApply(db, 3); }, true}),
    [](const ::testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

using WriteCounterAround = LayerDatabase;

// A read between a write in a transaction and its end sees the old rows (autocommit) or rows that
// may still be undone (inside): the end of that transaction moves the counter again.
TEST_F(WriteCounterAround, TheEndOfATransactionThatWroteMovesTheCounterAgain) {
    // Both ends are tried. Each pass inserts a different ID, so the row committed in the first
    // pass does not clash with the second.
    for (const bool commit : {true, false}) {
        Transaction transaction(db());
        db().execute(transaction, "INSERT INTO ITEMS (ID) VALUES (?)", {commit ? 1 : 2});
        // Taken after the insert, so only the commit or rollback can raise the counter past this
        // point.
        const std::uint64_t afterTheWrite = db().writeCount();
        if (commit) transaction.commit();
        else transaction.rollback();
        EXPECT_GT(db().writeCount(), afterTheWrite) << (commit ? "commit" : "rollback");
    }
}

// Each connection keeps its own counter, so the other connection's insert raises only its own
// count.
TEST_F(WriteCounterAround, WritesOfAnotherConnectionDoNotMoveThisOne) {
    const std::uint64_t before = db().writeCount();
    auto other = database().attach();
    other->execute("INSERT INTO ITEMS (ID) VALUES (1)");
    EXPECT_GT(other->writeCount(), 0u);
    EXPECT_EQ(db().writeCount(), before);
}

} // namespace
} // namespace tce::db::testing
