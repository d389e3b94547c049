#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "LayerDatabase.h"
#include "db/CachedTable.h"
#include "db/DbError.h"
#include "db/StatementCanceller.h"
#include "db/Transaction.h"

namespace tce::db::testing {
namespace {

using namespace std::chrono_literals;

// A statement that runs for minutes unless it is stopped.
constexpr const char* Demorado =
    "EXECUTE BLOCK AS DECLARE N BIGINT = 0; BEGIN WHILE (N < 100000000000) DO N = N + 1; END";

// One that runs for a second or so.
constexpr const char* Curto = "EXECUTE BLOCK AS DECLARE N BIGINT = 0; BEGIN WHILE (N < 3000000) DO N = N + 1; END";

using StatementCancellerTest = LayerDatabase;

// The error of a statement as `f` runs it: empty when it ran through.
template <class F>
std::optional<DbError> ErroDe(F&& f) {
    try {
        f();
    } catch (const DbError& erro) {
        return erro;
    }
    return std::nullopt;
}

TEST_F(StatementCancellerTest, StopsTheStatementRunningOnAnotherThreadAndTheTransactionGoesOn) {
    Transaction transaction(db());
    db().execute(transaction, "INSERT INTO ITEMS (ID, CODE) VALUES (1, 'A')");
    db().allowCancel(true);
    std::thread janela([canceller = db().canceller()] {
        std::this_thread::sleep_for(300ms);
        canceller->cancel();
    });
    const auto inicio = std::chrono::steady_clock::now();
    const auto erro = ErroDe([&] { db().execute(transaction, Demorado); });
    janela.join();
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->cancelled()) << erro->what();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 60s);
    db().allowCancel(false);
    db().execute(transaction, "INSERT INTO ITEMS (ID, CODE) VALUES (2, 'B')");
    transaction.rollback();
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
}

// A cancel that comes between two statements stops every statement started afterwards, until the
// stretch is closed; a new stretch starts without it.
TEST_F(StatementCancellerTest, ACancelBetweenStatementsStopsTheNextOnesUntilTheStretchCloses) {
    db().allowCancel(true);
    db().canceller()->cancel();
    for (const char* sql : {"UPDATE ITEMS SET CODE = 'X'", "SELECT COUNT(*) FROM ITEMS"}) {
        const auto erro = ErroDe([&] { db().execute(sql); });
        ASSERT_TRUE(erro.has_value()) << sql;
        EXPECT_TRUE(erro->cancelled()) << erro->what();
    }
    db().allowCancel(false);
    EXPECT_FALSE(ErroDe([&] { db().execute("UPDATE ITEMS SET CODE = 'Y'"); }).has_value());
    db().allowCancel(true);
    EXPECT_FALSE(ErroDe([&] { db().execute("UPDATE ITEMS SET CODE = 'Z'"); }).has_value());
    db().allowCancel(false);
}

// Outside a stretch, before the first one or once it is closed, a cancel stops nothing: the
// statement runs to its end.
TEST_F(StatementCancellerTest, NoCancelIsTakenOutsideAStretch) {
    for (const bool aberto : {false, true}) {
        SCOPED_TRACE(aberto);
        if (aberto) {
            db().allowCancel(true);
            db().allowCancel(false);
        }
        std::atomic<bool> parar = false;
        std::thread janela([&, canceller = db().canceller()] {
            while (!parar) {
                canceller->cancel();
                std::this_thread::sleep_for(20ms);
            }
        });
        const auto erro = ErroDe([&] { db().execute(Curto); });
        parar = true;
        janela.join();
        EXPECT_FALSE(erro.has_value()) << erro->what();
    }
}

TEST_F(StatementCancellerTest, IsHarmlessOnceTheAttachmentIsGone) {
    auto other = database().attach();
    const auto canceller = other->canceller();
    other.reset();
    EXPECT_NO_THROW(canceller->cancel());
}

// A cancelled apply is no refusal: the error passes, no row counts as refused, and the rows not yet
// written stay pending, to be written by the next apply. Each insert takes a while (a trigger
// counts), so that the cancel finds one running.
TEST_F(StatementCancellerTest, ACancelledApplyPassesTheErrorAndKeepsItsRowsPending) {
    db().execute("CREATE TRIGGER ITEMS_DEVAGAR FOR ITEMS BEFORE INSERT AS DECLARE N INTEGER = 0; "
                 "BEGIN WHILE (N < 300000) DO N = N + 1; END");
    constexpr int Linhas = 60;
    CachedTable items(db());
    items.open("SELECT A.* FROM ITEMS A WHERE A.ID = -1");
    for (int i = 1; i <= Linhas; ++i) {
        items.append();
        items.setField("ID", i);
    }
    Transaction transaction(db());
    db().allowCancel(true);
    std::atomic<int> gravadas = 0;
    std::thread janela([&, canceller = db().canceller()] {
        while (gravadas < 1)
            std::this_thread::sleep_for(1ms);
        canceller->cancel();
    });
    const auto erro = ErroDe([&] { items.applyUpdates(transaction, [&](int feitas, int) { gravadas = feitas; }, 1); });
    janela.join();
    db().allowCancel(false);
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->cancelled()) << erro->what();
    EXPECT_GT(items.changeCount(), 0);
    EXPECT_LT(items.changeCount(), Linhas);
    EXPECT_EQ(items.lastApplyError(), "");
    EXPECT_EQ(items.applyUpdates(transaction), 0);
    transaction.commit();
    EXPECT_EQ(countFromOutside("ITEMS"), Linhas);
}

} // namespace
} // namespace tce::db::testing
