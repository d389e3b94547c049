// A transaction undone to its start (Transaction::Undo::ToStart): however it ends uncommitted,
// after much writing it leaves the tables as they were, no record version of it on their pages
// and no dead transaction holding the oldest interesting one back; Firebird's own rollback of as
// much work does leave both, which is why the kind exists.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <string>

#include "LayerDatabase.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/StatementCanceller.h"
#include "db/Transaction.h"
#include "support/SobrasDeTransacao.h"

namespace tce::db::testing {
namespace {

// Beyond what the engine keeps in a transaction's own undo log: its rollback marks it dead.
constexpr int LinhasNovas = 150000;
constexpr int LinhasAntigas = 2000;

// Much writing: new rows inserted, old rows changed and removed.
void EscreveMuito(Attachment& conexao, Transaction& transacao) {
    conexao.execute(transacao, "EXECUTE BLOCK AS DECLARE I INTEGER = 100000; BEGIN "
                               "WHILE (I < " + std::to_string(100000 + LinhasNovas) + ") DO BEGIN "
                               "INSERT INTO ITEMS (ID, CODE) VALUES (:I, 'novo'); I = I + 1; END END");
    conexao.execute(transacao, "UPDATE ITEMS SET CODE = 'mudado' WHERE ID < 1000");
    conexao.execute(transacao, "DELETE FROM ITEMS WHERE ID >= 1000 AND ID < 2000");
}

struct Fim {
    const char* nome;
    // Ends the transaction uncommitted, its connection then closed.
    std::function<void(std::unique_ptr<Attachment>&, std::unique_ptr<Transaction>&)> encerra;
};

const Fim Fins[] = {
    {"Rollback", [](auto& conexao, auto& transacao) { transacao->rollback(); conexao.reset(); }},
    {"Destructor", [](auto& conexao, auto& transacao) { transacao.reset(); conexao.reset(); }},
    {"Detach", [](auto& conexao, auto&) { conexao->detach(); }},
    // A cancel that lands in the undo fails the call it lands in: the call is made again.
    {"CancelLandingInTheUndo", [](auto& conexao, auto& transacao) {
         conexao->allowCancel(true);
         std::thread janela([canceller = conexao->canceller()] {
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             canceller->cancel();
         });
         EXPECT_NO_THROW(transacao->rollback()); // the undo takes half a second or more
         janela.join();
         conexao.reset();
     }},
};

struct Caso {
    Transaction::Undo desfazer;
    Fim fim;
};

class DesfeitaAoInicio : public LayerDatabase, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        db().execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(LinhasAntigas) +
                     ") DO BEGIN INSERT INTO ITEMS (ID, CODE) VALUES (:I, 'antigo'); I = I + 1; END END");
        conteudo_ = Conteudo();
    }

    std::string Conteudo() {
        const auto linha = Statement(db(), "SELECT COUNT(*), LIST(DISTINCT CODE) FROM ITEMS").executeReturning().value();
        return linha.at(0).asText() + " " + linha.at(1).asText();
    }

    std::string conteudo_;
};

TEST_P(DesfeitaAoInicio, LeavesTheTablesAsTheyWereAndNoDeadTransaction) {
    const auto [desfazer, fim] = GetParam();
    auto conexao = database().attach();
    const test::SobrasDeTransacao sobras(database().params(), {"ITEMS"});
    auto transacao = std::make_unique<Transaction>(*conexao, desfazer);
    EscreveMuito(*conexao, *transacao);
    fim.encerra(conexao, transacao);
    EXPECT_FALSE(transacao && transacao->active());

    EXPECT_EQ(Conteudo(), conteudo_);
    if (desfazer == Transaction::Undo::ToStart)
        EXPECT_EQ(sobras.deixadas(), "");
    else
        EXPECT_NE(sobras.deixadas(), "") << "the work fits the engine's own undo log: the test shows nothing";
}

std::vector<Caso> Casos() {
    std::vector<Caso> casos;
    for (const Fim& fim : Fins)
        casos.push_back({Transaction::Undo::ToStart, fim});
    casos.push_back({Transaction::Undo::Rollback, Fins[0]});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Fins, DesfeitaAoInicio, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.desfazer == Transaction::Undo::ToStart ? "ToStart_"
                                                                                                 : "Rollback_") +
                                    info.param.fim.nome;
                         });

using DesfeitaAoInicioTest = LayerDatabase;

// A connection the server shut refuses the undo: the transaction ends all the same, nothing of it
// kept.
TEST_F(DesfeitaAoInicioTest, AConnectionCutOffEndsTheTransactionWithNothingKept) {
    auto conexao = database().attach();
    Transaction transacao(*conexao, Transaction::Undo::ToStart);
    conexao->execute(transacao, "INSERT INTO ITEMS (ID, CODE) VALUES (1, 'A')");
    db().execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    EXPECT_THROW(transacao.rollback(), DbError);
    EXPECT_FALSE(transacao.active());
    EXPECT_EQ(countFromOutside("ITEMS"), 0);
}

} // namespace
} // namespace tce::db::testing
