// Explicit transactions: handed to what runs in them, rolled back when left uncommitted,
// independent of each other and of the autocommitted statements around them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "LayerDatabase.h"
#include "db/CachedTable.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce::db::testing {
namespace {

using TransactionTest = LayerDatabase;

// Two parameters, ID and CODE, which each test binds with its own values.
constexpr const char* InsertItem = "INSERT INTO ITEMS (ID, CODE) VALUES (?, ?)";

// Unwinding destroys the uncommitted transaction, and the count of 0 shows that undid its insert.
TEST_F(TransactionTest, LeftByAnExceptionItRollsBack) {
    try {
        Transaction transaction(db());
        db().execute(transaction, InsertItem, {1, "A"});
        throw std::runtime_error("unwinding");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
}

// Commit makes both rows visible at once and ends the transaction.
TEST_F(TransactionTest, ItsWorkIsSeenOutsideOnlyAfterTheCommit) {
    Transaction transaction(db());
    db().execute(transaction, InsertItem, {1, "A"});
    db().execute(transaction, InsertItem, {2, "B"});
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
    transaction.commit();
    EXPECT_FALSE(transaction.active());
    EXPECT_EQ(countFromOutside("ITEMS"), 2);
}

// After an end, a second rollback is a no-op, while commit and execute throw std::logic_error.
TEST_F(TransactionTest, AnEndedTransactionCannotCommitOrRunStatementsAndRollsBackNothing) {
    Transaction transaction(db());
    db().execute(transaction, InsertItem, {1, "A"});
    transaction.rollback();
    EXPECT_FALSE(transaction.active());
    EXPECT_NO_THROW(transaction.rollback());
    EXPECT_THROW(transaction.commit(), std::logic_error);
    EXPECT_THROW(db().execute(transaction, InsertItem, {2, "B"}), std::logic_error);
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
}

// The read through second sees only its own row, not the one first wrote. After first rolls back
// and second commits, only "second" remains.
TEST_F(TransactionTest, TwoTransactionsOnOneConnectionAreIndependent) {
    Transaction first(db());
    Transaction second(db());
    db().execute(first, InsertItem, {1, "first"});
    db().execute(second, InsertItem, {2, "second"});
    // Neither sees what the other has not committed; an autocommitted read sees neither.
    EXPECT_EQ(Statement(db(), "SELECT COUNT(*) FROM ITEMS").executeReturning(second)->at(0).asInteger(), 1);
    EXPECT_EQ(Statement(db(), "SELECT COUNT(*) FROM ITEMS").executeReturning()->at(0).asInteger(), 0);
    first.rollback();
    second.commit();
    const auto rows = Statement(db(), "SELECT CODE FROM ITEMS").fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).asText(), "second");
}

// The autocommitted insert commits on its own, so rolling back the transaction removes only its
// row.
TEST_F(TransactionTest, AnAutocommittedStatementDoesNotJoinAnOpenTransaction) {
    Transaction transaction(db());
    db().execute(transaction, InsertItem, {1, "in the transaction"});
    db().execute(InsertItem, {2, "autocommitted"});
    transaction.rollback();
    const auto rows = Statement(db(), "SELECT CODE FROM ITEMS").fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).asText(), "autocommitted");
}

// The repeated ID 1 throws DbError, but the transaction stays active, and both good rows commit
// for a count of 2.
TEST_F(TransactionTest, AStatementThatFailsInsideLeavesItUsable) {
    Transaction transaction(db());
    db().execute(transaction, InsertItem, {1, "A"});
    EXPECT_THROW(db().execute(transaction, InsertItem, {1, "again"}), DbError);
    db().execute(transaction, InsertItem, {2, "B"});
    transaction.commit();
    EXPECT_EQ(countFromOutside("ITEMS"), 2);
}

// A transaction belongs to its attachment; handing another attachment's one to execute or to
// Query::open throws std::logic_error.
TEST_F(TransactionTest, ATransactionOfAnotherConnectionIsRefused) {
    auto other = database().attach();
    Transaction foreign(*other);
    EXPECT_THROW(db().execute(foreign, InsertItem, {1, "A"}), std::logic_error);
    Query query(db());
    EXPECT_THROW(query.open(foreign, "SELECT * FROM ITEMS"), std::logic_error);
}

// Detaching rolls back both open transactions at once and marks each inactive.
TEST_F(TransactionTest, DetachingRollsBackTheOpenTransactionsAndEndsThem) {
    auto other = database().attach();
    Transaction first(*other);
    Transaction second(*other);
    other->execute(first, InsertItem, {1, "A"});
    other->execute(second, InsertItem, {2, "B"});
    other->detach();
    EXPECT_FALSE(first.active());
    EXPECT_FALSE(second.active());
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
}

// With its attachment destroyed first, the transaction is inactive, its destructor does nothing
// harmful, and its insert is gone.
TEST_F(TransactionTest, DestroyingTheConnectionFirstLeavesTheTransactionHarmless) {
    auto other = database().attach();
    auto transaction = std::make_unique<Transaction>(*other);
    other->execute(*transaction, InsertItem, {1, "A"});
    other.reset();
    EXPECT_FALSE(transaction->active());
    EXPECT_NO_THROW(transaction.reset());
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
}

// A table reserved for a transaction's writes: the start waits for the transactions that wrote it
// (or, without waiting, is refused while one is open) and then sees what they committed; while it
// lasts, no other transaction writes the table.
TEST_F(TransactionTest, AProtectedTableWaitsForItsWritersAndKeepsOthersFromWritingIt) {
    // writer on the other attachment holds an uncommitted update of ID 1, so ITEMS has an open
    // writer.
    auto other = database().attach();
    db().execute(InsertItem, {1, "A"});
    Transaction writer(*other);
    other->execute(writer, "UPDATE ITEMS SET CODE = 'B' WHERE ID = 1");
    try {
        // The first field 0 reserves without waiting, so the start fails at once with the lock
        // conflict checked below.
        Transaction refused(db(), {0, {"ITEMS"}});
        ADD_FAILURE() << "reserved while another transaction writes the table";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.has(335544345)) << error.what(); // lock conflict on no wait transaction
    }

    // writer commits after 200 ms, while the reservation below is still waiting.
    std::thread commits([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        writer.commit();
    });
    // The 30 lets this reservation wait for writer's commit instead of failing, and it then reads
    // the committed "B".
    Transaction reserved(db(), {30, {"ITEMS"}});
    commits.join();
    EXPECT_EQ(Statement(db(), "SELECT CODE FROM ITEMS WHERE ID = 1").executeReturning(reserved)->at(0).asText(), "B");
    // While the reservation lasts, an autocommitted write from the other attachment is refused;
    // after its commit the same write passes.
    EXPECT_THROW(other->execute("UPDATE ITEMS SET CODE = 'C' WHERE ID = 1"), DbError);
    db().execute(reserved, "UPDATE ITEMS SET CODE = 'D' WHERE ID = 1");
    reserved.commit();
    EXPECT_NO_THROW(other->execute("UPDATE ITEMS SET CODE = 'E' WHERE ID = 1"));
}

// Every way of running SQL takes the transaction it is handed: rolled back, nothing stays.
struct WayToRun {
    const char* name;
    // Writes the row with ID 1 through one way of running SQL, inside the transaction it is given.
    std::function<void(Attachment&, Transaction&)> insertOneRow;
};

class EveryWayToRun : public LayerDatabase, public ::testing::WithParamInterface<WayToRun> {};

// The first block ends without commit, so the transaction rolls back while the Query inside it
// still saw its own row. The second block commits, and the row is then seen outside.
TEST_P(EveryWayToRun, RunsInTheTransactionItIsHanded) {
    {
        Transaction transaction(db());
        GetParam().insertOneRow(db(), transaction);
        Query inside(db());
        inside.open(transaction, "SELECT * FROM ITEMS");
        EXPECT_EQ(inside.recordCount(), 1);  // the transaction sees its own row
        EXPECT_EQ(countFromOutside("ITEMS"), 0);
    }
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
    {
        Transaction transaction(db());
        GetParam().insertOneRow(db(), transaction);
        transaction.commit();
    }
    EXPECT_EQ(countFromOutside("ITEMS"), 1);
}

// Each instance is named by its name field, so a failure shows which way of running broke.
INSTANTIATE_TEST_SUITE_P(
    Transactions, EveryWayToRun,
    ::testing::Values(
        WayToRun{"AttachmentExecute", [](Attachment& db, Transaction& t) { db.execute(t, InsertItem, {1, "A"}); }},
        WayToRun{"StatementExecute",
                 [](Attachment& db, Transaction& t) { Statement(db, InsertItem).execute(t, {1, "A"}); }},
        WayToRun{"ExecuteReturning",
                 [](Attachment& db, Transaction& t) {
                     // An ASSERT inside the lambda records the failure and returns only from the
                     // lambda.
                     const auto row = Statement(db, "INSERT INTO ITEMS (ID) VALUES (?) RETURNING ID")
                                          .executeReturning(t, {1});
                     ASSERT_TRUE(row.has_value());
                 }},
        WayToRun{"FetchAll",
                 [](Attachment& db, Transaction& t) {
                     // The row that fetchAll returns is discarded; only the insert it makes
                     // matters.
                     Statement(db, "INSERT INTO ITEMS (ID) VALUES (1) RETURNING ID").fetchAll(t);
                 }},
        WayToRun{"ExecuteBound",
                 [](Attachment& db, Transaction& t) {
                     Statement insert(db, InsertItem);
                     insert.setParameter(0, 1);
                     insert.setParameter(1, "A");
                     insert.executeBound(t);
                 }},
        WayToRun{"ExecuteBoundReturning",
                 [](Attachment& db, Transaction& t) {
                     Statement insert(db, "INSERT INTO ITEMS (ID) VALUES (?) RETURNING ID");
                     insert.setParameter(0, 1);
                     ASSERT_TRUE(insert.executeBoundReturning(t).has_value());
                 }},
        WayToRun{"CachedTableApply",
                 [](Attachment& db, Transaction& t) {
                     CachedTable items(db);
                     // ID = -1 opens an empty set with ITEMS's columns, ready for append.
                     items.open("SELECT * FROM ITEMS WHERE ID = -1");
                     items.append();
                     items.setField("ID", 1);
                     // The one appended row is written into t, and applyUpdates gives 0.
                     ASSERT_EQ(items.applyUpdates(t), 0);
                 }}),
    [](const ::testing::TestParamInfo<WayToRun>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tce::db::testing

namespace tce::db::testing {
namespace {

// The forms that take a Transaction* run in the transaction pointed to, or autocommitted for
// nullptr: a caller that may hold a transaction hands over what it holds.
struct FormWithAPointer {
    const char* name;
    // Writes the row with ID 1 through the form, in the transaction pointed to or autocommitted
    // for nullptr.
    std::function<void(Attachment&, Transaction*)> insertOneRow;
    // The number of ITEMS rows the form reads.
    std::function<std::int64_t(Attachment&, Transaction*)> countItems;
};

class EveryFormWithAPointer : public LayerDatabase, public ::testing::WithParamInterface<FormWithAPointer> {};

// The open transaction is rolled back after the nullptr insert, and the count of 1 shows that
// insert committed on its own.
TEST_P(EveryFormWithAPointer, WritesInTheTransactionPointedToOrAutocommittedForNull) {
    {
        Transaction transaction(db());
        GetParam().insertOneRow(db(), &transaction);
        EXPECT_EQ(countFromOutside("ITEMS"), 0);
    } // rolled back
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
    Transaction open(db()); // an open transaction of the connection is not joined
    GetParam().insertOneRow(db(), nullptr);
    open.rollback();
    EXPECT_EQ(countFromOutside("ITEMS"), 1);
}

// The uncommitted row counts as 1 through the pointer and 0 for nullptr, which sees only committed
// rows.
TEST_P(EveryFormWithAPointer, ReadsInTheTransactionPointedToOrWhatIsCommittedForNull) {
    Transaction transaction(db());
    db().execute(transaction, InsertItem, {1, "uncommitted"});
    EXPECT_EQ(GetParam().countItems(db(), &transaction), 1);
    EXPECT_EQ(GetParam().countItems(db(), nullptr), 0);
}

// Runs with no parameters and takes the first column of the first row.
std::int64_t CountOf(Statement& count, Transaction* transaction) {
    return count.fetchAll(transaction, {}).at(0).at(0).asInteger();
}

// The number of rows the query holds in memory.
std::int64_t RowsOf(const Query& query) { return static_cast<std::int64_t>(query.allRows().size()); }

INSTANTIATE_TEST_SUITE_P(
    Transactions, EveryFormWithAPointer,
    ::testing::Values(
        FormWithAPointer{
            "StatementExecuteAndFetchAll",
            [](Attachment& db, Transaction* t) { Statement(db, InsertItem).execute(t, {1, "A"}); },
            [](Attachment& db, Transaction* t) {
                Statement count(db, "SELECT COUNT(*) FROM ITEMS");
                return CountOf(count, t);
            }},
        FormWithAPointer{
            "StatementExecuteReturning",
            [](Attachment& db, Transaction* t) {
                // The optional returned by executeReturning is tested in a boolean context, so an
                // empty result fails here.
                ASSERT_TRUE(Statement(db, "INSERT INTO ITEMS (ID) VALUES (?) RETURNING ID").executeReturning(t, {1}));
            },
            [](Attachment& db, Transaction* t) {
                return Statement(db, "SELECT COUNT(*) FROM ITEMS").executeReturning(t, {})->at(0).asInteger();
            }},
        FormWithAPointer{
            "QueryOpenAndReplaceRowsFromSql",
            [](Attachment& db, Transaction* t) {
                Query query(db);
                // Opening a Query on INSERT ... RETURNING runs the insert and keeps its returned
                // row.
                query.open(t, "INSERT INTO ITEMS (ID) VALUES (1) RETURNING ID");
            },
            [](Attachment& db, Transaction* t) {
                Query query(db);
                query.open(t, "SELECT ID FROM ITEMS");
                const std::int64_t opened = RowsOf(query);
                // Reloading in the same transaction must find as many rows as the open did.
                query.replaceRowsFrom(t, 0, "SELECT ID FROM ITEMS");
                EXPECT_EQ(RowsOf(query), opened);
                return opened;
            }},
        FormWithAPointer{
            "QueryReplaceRowsFromAStatement",
            [](Attachment& db, Transaction* t) {
                Query query(db);
                // The query is first opened autocommitted; only the statement handed to
                // replaceRowsFrom writes, and it runs in t.
                query.open("SELECT ID FROM ITEMS");
                Statement insert(db, "INSERT INTO ITEMS (ID) VALUES (1) RETURNING ID");
                query.replaceRowsFrom(t, 0, insert);
            },
            [](Attachment& db, Transaction* t) {
                Query query(db);
                // ID < 0 opens an empty set, so every row counted comes from the replace.
                query.open("SELECT ID FROM ITEMS WHERE ID < 0");
                Statement select(db, "SELECT ID FROM ITEMS");
                query.replaceRowsFrom(t, 0, select);
                return RowsOf(query);
            }}),
    [](const ::testing::TestParamInfo<FormWithAPointer>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tce::db::testing
