// Look-up sets on a real database: typed keys, several indexes over one read, and a refresh that
// reads again only after a write on the connection.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/consultas/ConjuntoConsulta.h"
#include "support/TestDatabase.h"

namespace tce {
namespace {

constexpr const char* Esquema = R"SQL(
CREATE TABLE CONTAS (
  ID INTEGER NOT NULL PRIMARY KEY, CONTA VARCHAR(10), FONTE VARCHAR(3), NUMERO INTEGER,
  VALOR NUMERIC(15,2), DATA DATE, MOMENTO TIMESTAMP);
INSERT INTO CONTAS VALUES (1, '007', '100', 7, 12.50, '2019-01-31', '2019-01-31 10:30:00');
INSERT INTO CONTAS VALUES (2, '7', '101', 70, 3, '2019-02-28', NULL);
INSERT INTO CONTAS VALUES (3, '007', '102', NULL, NULL, NULL, NULL);
INSERT INTO CONTAS VALUES (4, '8', '100', 8, 0, '2019-12-31', NULL);
CREATE TABLE LANCAMENTOS (
  ID INTEGER NOT NULL PRIMARY KEY, CONTA VARCHAR(10), EMPRESA INTEGER, EMPRESA_INCORP INTEGER, MES_INCORP VARCHAR(2));
INSERT INTO LANCAMENTOS VALUES (10, 'A', 1, 1, '02');
INSERT INTO LANCAMENTOS VALUES (20, 'B', 1, NULL, NULL);
INSERT INTO LANCAMENTOS VALUES (30, 'C', 2, 2, '03');
COMMIT;
)SQL";

class ConjuntoConsultaTest : public testing::Test {
protected:
    ConjuntoConsultaTest() : banco(test::TestDatabase::fromScript(Esquema)), conexao(banco.attach()) {}

    // The ID of the row found, or nothing.
    static std::optional<std::int64_t> id(const db::Row* linha) {
        if (!linha)
            return std::nullopt;
        return (*linha)["ID"].asInteger();
    }

    test::TestDatabase banco;
    std::unique_ptr<db::Attachment> conexao;
};

// ---- Typed keys ----

struct ChaveTipada {
    const char* nome;
    const char* campos;
    db::Params chave;
    std::optional<std::int64_t> encontrado;
};

class ChavesTipadas : public ConjuntoConsultaTest, public testing::WithParamInterface<ChaveTipada> {};

TEST_P(ChavesTipadas, CompareByTheKindOfTheirColumn) {
    ConjuntoConsulta conjunto(*conexao, "SELECT * FROM CONTAS ORDER BY ID");
    conjunto.indice("chave", GetParam().campos);
    conjunto.ler();
    EXPECT_EQ(id(conjunto.procurar("chave", GetParam().chave)), GetParam().encontrado);
}

INSTANTIATE_TEST_SUITE_P(
    ConjuntoConsulta, ChavesTipadas,
    testing::Values(
        ChaveTipada{"IntegerByValueFromText", "NUMERO", {"007"}, 1},
        ChaveTipada{"IntegerByValue", "NUMERO", {7}, 1},
        ChaveTipada{"IntegerIsNotItsDigitsElsewhere", "NUMERO", {"0070"}, 2},
        ChaveTipada{"MoneyByValue", "VALOR", {"12,5"}, 1},
        ChaveTipada{"MoneyZero", "VALOR", {0}, 4},
        ChaveTipada{"TextExactly", "CONTA", {"007"}, 1},
        ChaveTipada{"TextIsNoNumber", "CONTA", {"7"}, 2},
        ChaveTipada{"TextWithABlankIsAnotherText", "CONTA", {"7 "}, std::nullopt},
        ChaveTipada{"TextFromAnInteger", "CONTA", {8}, 4},
        ChaveTipada{"DateFromText", "DATA", {"28/02/2019"}, 2},
        ChaveTipada{"DateFromADate", "DATA", {*Date::make(2019, 12, 31)}, 4},
        ChaveTipada{"TimestampToTheSecond", "MOMENTO", {"31/01/2019 10:30"}, 1},
        ChaveTipada{"TimestampAtAnotherTime", "MOMENTO", {"31/01/2019"}, std::nullopt},
        ChaveTipada{"NullFindsNull", "NUMERO", {db::Value()}, 3},
        ChaveTipada{"SeveralFields", "CONTA;FONTE", {"007", "102"}, 3},
        ChaveTipada{"SeveralFieldsOneWrong", "CONTA;FONTE", {"007", "101"}, std::nullopt}),
    [](const testing::TestParamInfo<ChaveTipada>& info) { return std::string(info.param.nome); });

// ---- Indexes ----

TEST_F(ConjuntoConsultaTest, TwoIndexesServeOneReadOfTheRows) {
    ConjuntoConsulta conjunto(*conexao, "SELECT * FROM CONTAS WHERE ID < ? ORDER BY ID", {4});
    conjunto.indice("conta e fonte", "CONTA;FONTE");
    conjunto.indice("conta", "conta");
    conjunto.ler();
    ASSERT_EQ(conjunto.linhas().size(), 3u);
    const db::Row* porContaEFonte = conjunto.procurar("conta e fonte", {"007", "102"});
    const db::Row* porConta = conjunto.procurar("conta", {"007"});
    ASSERT_NE(porContaEFonte, nullptr);
    EXPECT_EQ(porConta, &conjunto.linhas()[0]); // the first of the rows with the key
    EXPECT_EQ(porContaEFonte, &conjunto.linhas()[2]); // rows of the one read
    EXPECT_NE(conjunto.procurar("conta", {"7"}), nullptr);
    EXPECT_EQ(conjunto.procurar("conta", {"8"}), nullptr); // outside the select
}

TEST_F(ConjuntoConsultaTest, MisuseIsRefused) {
    ConjuntoConsulta conjunto(*conexao, "SELECT * FROM CONTAS");
    conjunto.indice("conta", "CONTA");
    EXPECT_THROW(conjunto.procurar("conta", {"7"}), std::logic_error); // not read yet
    conjunto.ler();
    EXPECT_THROW(conjunto.procurar("fonte", {"100"}), std::invalid_argument);
    EXPECT_THROW(conjunto.procurar("conta", {"7", "100"}), std::invalid_argument);
    EXPECT_THROW(conjunto.indice("nada", "NADA"), db::FieldNotFound);
    EXPECT_NO_THROW(conjunto.atualizar()); // the refused index left nothing behind
}

// ---- Refresh ----

TEST_F(ConjuntoConsultaTest, RefreshReadsAgainOnlyAfterAWriteOnTheConnection) {
    ConjuntoConsulta conjunto(*conexao, "SELECT * FROM CONTAS");
    conjunto.indice("id", "ID");
    EXPECT_TRUE(conjunto.atualizar()); // never read: reads
    EXPECT_FALSE(conjunto.atualizar());

    // Another connection's write is not this connection's: no read, the row stays unseen.
    auto outra = banco.attach();
    outra->execute("INSERT INTO CONTAS (ID, CONTA) VALUES (10, 'outra')");
    db::Statement(*conexao, "SELECT COUNT(*) FROM CONTAS").fetchAll(); // reading writes nothing
    EXPECT_FALSE(conjunto.atualizar());
    EXPECT_EQ(conjunto.procurar("id", {10}), nullptr);

    conexao->execute("INSERT INTO CONTAS (ID, CONTA) VALUES (11, 'esta')");
    EXPECT_TRUE(conjunto.atualizar());
    EXPECT_NE(conjunto.procurar("id", {11}), nullptr);
    EXPECT_NE(conjunto.procurar("id", {10}), nullptr); // a read sees everything committed
    EXPECT_FALSE(conjunto.atualizar());
}

TEST_F(ConjuntoConsultaTest, ATransactionsRowsAreSeenAfterItsCommit) {
    ConjuntoConsulta conjunto(*conexao, "SELECT * FROM CONTAS");
    conjunto.indice("id", "ID");
    conjunto.ler();
    db::Transaction transacao(*conexao);
    conexao->execute(transacao, "INSERT INTO CONTAS (ID) VALUES (20)");
    EXPECT_TRUE(conjunto.atualizar()); // the write counts at once; the row is not committed yet
    EXPECT_EQ(conjunto.procurar("id", {20}), nullptr);
    EXPECT_FALSE(conjunto.atualizar());
    transacao.commit();
    EXPECT_TRUE(conjunto.atualizar());
    EXPECT_NE(conjunto.procurar("id", {20}), nullptr);
}

TEST_F(ConjuntoConsultaTest, ReadingAlwaysReadsAndKeepsTheIndexes) {
    ConjuntoConsulta conjunto(*conexao, "SELECT * FROM CONTAS WHERE FONTE = ?", {"100"});
    conjunto.indice("conta", "CONTA");
    conjunto.ler();
    auto outra = banco.attach();
    outra->execute("INSERT INTO CONTAS (ID, CONTA, FONTE) VALUES (30, '9', '100')");
    conjunto.ler();
    EXPECT_EQ(id(conjunto.procurar("conta", {"9"})), 30);
    EXPECT_EQ(conjunto.linhas().size(), 3u);
}

// ---- A set that grows with an execution run ----

TEST_F(ConjuntoConsultaTest, ASetThatGrowsWithTheRunReadsAgainOnlyTheRunsRows) {
    ConjuntoConsulta conjunto(*conexao, "SELECT L.* FROM LANCAMENTOS L WHERE L.EMPRESA = ? ORDER BY L.ID", {1});
    conjunto.indice("conta", "CONTA");
    conjunto.ler();
    conjunto.crescerComAExecucao({"L"}, 1, "03");
    ASSERT_EQ(conjunto.linhas().size(), 2u);

    // The run writes rows of its month (one with a key below the rows before it, one with a
    // searched key they hold already); another month's row is not the run's.
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (5, 'D', 1, 1, '03')");
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (40, 'A', 1, 1, '03')");
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (50, 'E', 1, 1, '04')");
    conexao->execute("UPDATE LANCAMENTOS SET CONTA = 'Z' WHERE ID = 20"); // not the run's: not read again
    EXPECT_TRUE(conjunto.atualizar());
    std::vector<std::int64_t> ids;
    for (const db::Row& linha : conjunto.linhas())
        ids.push_back(linha["ID"].asInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{10, 20, 5, 40})); // the run's rows after the others
    EXPECT_EQ(id(conjunto.procurar("conta", {"A"})), 10);      // a row before the run wins a tie
    EXPECT_EQ(id(conjunto.procurar("conta", {"B"})), 20);
    EXPECT_EQ(id(conjunto.procurar("conta", {"E"})), std::nullopt);

    // The run's rows are read again as they stand: changed, removed.
    conexao->execute("UPDATE LANCAMENTOS SET CONTA = 'F' WHERE ID = 5");
    conexao->execute("DELETE FROM LANCAMENTOS WHERE ID = 40");
    EXPECT_TRUE(conjunto.atualizar());
    EXPECT_EQ(conjunto.linhas().size(), 3u);
    EXPECT_EQ(id(conjunto.procurar("conta", {"F"})), 5);
    EXPECT_EQ(id(conjunto.procurar("conta", {"D"})), std::nullopt);
    EXPECT_FALSE(conjunto.atualizar());

    // A read reads everything again, the run's rows last, and keeps growing from there.
    conjunto.ler();
    ids.clear();
    for (const db::Row& linha : conjunto.linhas())
        ids.push_back(linha["ID"].asInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{10, 20, 50, 5}));
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (60, 'G', 1, 1, '03')");
    EXPECT_TRUE(conjunto.atualizar());
    EXPECT_EQ(conjunto.linhas().size(), 5u);
    EXPECT_EQ(id(conjunto.procurar("conta", {"G"})), 60);
}

TEST_F(ConjuntoConsultaTest, ASetRestrictedToKeysHoldsTheEarlierRowsOfTheKeysToldBeforeTheRunsRows) {
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (15, 'A', 1, NULL, NULL)");
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (25, 'C', 1, 1, '01')");
    ConjuntoConsulta conjunto(*conexao, "SELECT L.* FROM LANCAMENTOS L WHERE L.EMPRESA = ? ORDER BY L.ID", {1});
    conjunto.indice("conta", "CONTA");
    conjunto.crescerComAExecucao({"L"}, 1, "03");
    conjunto.restringirAChaves("L.CONTA");
    conjunto.ler();
    EXPECT_TRUE(conjunto.linhas().empty()); // no key told: none of the earlier rows
    auto ids = [&] {
        std::vector<std::int64_t> lidos;
        for (const db::Row& linha : conjunto.linhas())
            lidos.push_back(linha["ID"].asInteger());
        return lidos;
    };

    conexao->execute("INSERT INTO LANCAMENTOS VALUES (5, 'A', 1, 1, '03')"); // the run's
    EXPECT_TRUE(conjunto.atualizar());
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{5}));

    // The keys' earlier rows in the select's order, before the run's; a key told twice is read once.
    conjunto.lerChaves({"A", "Q", "A"});
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{10, 15, 5}));
    EXPECT_EQ(id(conjunto.procurar("conta", {"A"})), 10); // an earlier row wins a tie with the run's
    EXPECT_EQ(id(conjunto.procurar("conta", {"C"})), std::nullopt);
    conjunto.lerChaves({"C", "A"});
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{10, 15, 25, 5}));
    EXPECT_EQ(id(conjunto.procurar("conta", {"C"})), 25); // 30 is another entity's

    // Read again: the keys told so far, then the run's rows.
    conjunto.ler();
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{10, 15, 25, 5}));
}

TEST_F(ConjuntoConsultaTest, ASetRestrictedToKeysWithoutEarlierRowsReadsNoKey) {
    ConjuntoConsulta conjunto(*conexao, "SELECT L.* FROM LANCAMENTOS L WHERE L.EMPRESA = ? ORDER BY L.ID", {7});
    conjunto.indice("conta", "CONTA");
    conjunto.crescerComAExecucao({"L"}, 7, "03");
    conjunto.restringirAChaves("L.CONTA");
    conjunto.ler(); // entity 7 has no row
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (71, 'A', 7, 7, '03')"); // the run's: no earlier row
    EXPECT_FALSE(conjunto.leAnterioresPorChave());
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (70, 'A', 7, NULL, NULL)"); // once asked, the answer stays
    conjunto.lerChaves({"A"});
    ASSERT_EQ(conjunto.linhas().size(), 1u);
    EXPECT_EQ(id(conjunto.procurar("conta", {"A"})), 71);
}

// ---- Keys no row can hold ----

// Keys told to a set restricted to keys of `coluna`, and the earlier rows (IDs) read for them: a key
// that the column cannot hold is no row's, and the others of its list are read as without it.
struct ChavesDaColuna {
    const char* nome;
    const char* coluna;
    std::vector<std::string> chaves;
    std::vector<std::int64_t> lidos;
};

class ChavesQueNenhumaLinhaGuarda : public ConjuntoConsultaTest,
                                    public testing::WithParamInterface<ChavesDaColuna> {};

TEST_P(ChavesQueNenhumaLinhaGuarda, AreLeftOutOfTheRead) {
    const ChavesDaColuna& caso = GetParam();
    // Ten characters, twenty bytes of UTF-8: the column's length counts characters.
    conexao->execute("INSERT INTO LANCAMENTOS VALUES (40, ?, 1, NULL, NULL)", {"AÇÃOÉÊÍÓÚÀ"});
    ConjuntoConsulta conjunto(*conexao, "SELECT L.* FROM LANCAMENTOS L WHERE L.EMPRESA = ? ORDER BY L.ID", {1});
    conjunto.crescerComAExecucao({"L"}, 1, "03");
    conjunto.restringirAChaves(caso.coluna);
    conjunto.ler();
    conjunto.lerChaves(caso.chaves);
    std::vector<std::int64_t> lidos;
    for (const db::Row& linha : conjunto.linhas())
        lidos.push_back(linha["ID"].asInteger());
    EXPECT_EQ(lidos, caso.lidos);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ChavesQueNenhumaLinhaGuarda,
    testing::Values(
        ChavesDaColuna{"TextoMaisLongoQueAColuna", "L.CONTA", {"ABCDEFGHIJK", "B"}, {20}},
        ChavesDaColuna{"SoTextosMaisLongos", "L.CONTA", {"ABCDEFGHIJK", std::string(37, '9')}, {}},
        ChavesDaColuna{"AcentosContamUmCaractereCada", "L.CONTA", {"AÇÃOÉÊÍÓÚÀ", "AÇÃOÉÊÍÓÚÀÕ"}, {40}},
        ChavesDaColuna{"BrancosAoFimNaoContam", "L.CONTA", {"B" + std::string(20, ' ')}, {20}},
        ChavesDaColuna{"NumeroAlemDoInteiro", "L.ID", {"99999999999", "20", "-2147483649"}, {20}},
        ChavesDaColuna{"NumeroAlemDeTodoInteiro", "L.ID", {std::string(37, '9'), "40"}, {40}},
        ChavesDaColuna{"TextoQueNaoENumero", "L.ID", {"A", "10"}, {10}},
        // 19,5 would be bound as 20: the key names no row, never another key's.
        ChavesDaColuna{"NumeroQueAColunaArredondaria", "L.ID", {"19,5", "10"}, {10}},
        ChavesDaColuna{"NumeroComPontoQueAColunaArredondaria", "L.ID", {"39.6"}, {}},
        ChavesDaColuna{"DecimaisZeroNaoMudamONumero", "L.ID", {"20,00"}, {20}}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce
