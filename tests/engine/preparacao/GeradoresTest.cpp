#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Date.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/MesesIncorporados.h"
#include "engine/preparacao/Geradores.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

// Each generator the re-alignment restarts and the key column it follows.
struct Chave {
    const char* gerador;
    const char* tabela;
    const char* coluna;
};
const std::vector<Chave> kChaves = {
    {"GEN_DESPES", "DESPES", "PKEMP"},        {"GEN_DESSUB", "DESPES", "PKEMP"},
    {"GEN_ORDPAG", "ORDPAG", "ORDPG"},        {"GEN_CHEQORD", "CHEQORD", "CHEQORD"},
    {"GEN_ORDCRE", "ORDCRE", "ORDCRE"},       {"GEN_ORDCAI", "ORDCAI", "REG"},
    {"GEN_RECEIT", "RECEIT", "NLANC"},        {"GEN_TIPO_EXTRA_ID", "TIPO_EXTRA", "CODIGO"},
    {"GEN_TRANSFERENCIA", "TRANSFERENCIA", "NTRANSF"}, {"GEN_DESCON_DETALHE", "DESCON_DETALHE", "CONTAD"},
};

class Geradores : public testing::Test {
protected:
    explicit Geradores(TestDatabase base = TestDatabase::yearDatabase()) : banco(std::move(base)) {}
    db::Attachment& conexao() { return *conexao_; }
    std::int64_t valor(const std::string& sql) {
        return db::Statement(conexao(), sql).executeReturning()->at(0).asInteger();
    }
    std::int64_t proximo(const std::string& gerador) {
        return valor("SELECT NEXT VALUE FOR " + gerador + " FROM RDB$DATABASE");
    }
    std::vector<std::vector<std::int64_t>> contador() {
        std::vector<std::vector<std::int64_t>> linhas;
        for (const auto& linha :
             db::Statement(conexao(), "SELECT NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK FROM GEN_ID_CONTAS").fetchAll())
            linhas.push_back({linha.at(0).asInteger(), linha.at(1).asInteger(), linha.at(2).asInteger(),
                              linha.at(3).asInteger(), linha.at(4).asInteger()});
        return linhas;
    }
    void empenho(int pkemp, int nempg, const char* tpem, int ficha, int ano) {
        conexao().execute("INSERT INTO DESPES (PKEMP, NEMPG, TPEM, FICHA, DATAE) VALUES (?, ?, ?, ?, ?)",
                          {pkemp, nempg, tpem, ficha, *Date::make(ano, 6, 1)});
    }

    TestDatabase banco;
    std::unique_ptr<db::Attachment> conexao_ = banco.attach();
};

TEST_F(Geradores, ThisServerGivesTheRestartValuePlusOneAsTheNextValue) {
    db::restartGenerator(conexao(), "GEN_DESPES", 41);
    EXPECT_EQ(proximo("GEN_DESPES"), 42);
    db::restartGenerator(conexao(), "GEN_DESPES", 0);
    EXPECT_EQ(proximo("GEN_DESPES"), 1);
}

TEST_F(Geradores, TheRestoreOfEmptyTablesRestartsEveryGeneratorAtZeroAndOrdcreAtOne) {
    for (const auto& chave : kChaves)
        db::restartGenerator(conexao(), chave.gerador, 500);
    conexao().execute("INSERT INTO GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) VALUES (7, 7, 7, 7, 7)");
    conexao().execute("INSERT INTO GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) VALUES (8, 8, 8, 8, 8)");

    RestauraGeradores(conexao(), 2019);

    for (const auto& chave : kChaves)
        EXPECT_EQ(db::generatorValue(conexao(), chave.gerador), std::string(chave.gerador) == "GEN_ORDCRE" ? 1 : 0)
            << chave.gerador;
    EXPECT_EQ(contador(), (std::vector<std::vector<std::int64_t>>{{0, 0, 0, 0, 0}}));
}

// Other workstations may hold values the generators and the counter row gave before: the
// re-alignment of a run or an undo moves them up to the keys, never back.
TEST_F(Geradores, TheReAlignmentNeverTakesBackWhatOtherWorkstationsMayHold) {
    empenho(40, 3, "OR", 10, 2019);
    conexao().execute("INSERT INTO ORDPAG (ORDPG) VALUES (700)");
    for (const auto& chave : kChaves)
        db::restartGenerator(conexao(), chave.gerador, 500);
    conexao().execute("INSERT INTO GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) VALUES (7, 8, 9, 4, 9)");

    AjustaGeradores(conexao(), 2019);

    for (const auto& chave : kChaves)
        EXPECT_EQ(db::generatorValue(conexao(), chave.gerador), std::string(chave.gerador) == "GEN_ORDPAG" ? 700 : 500)
            << chave.gerador;
    EXPECT_EQ(contador(), (std::vector<std::vector<std::int64_t>>{{7, 700, 9, 4, 700}}));

    db::Transaction transacao(conexao());
    AjustaGeradores(conexao(), transacao, 2019);
    EXPECT_EQ(db::generatorValue(conexao(), "GEN_DESPES"), 500);
}

TEST_F(Geradores, TheProductsNextKeysLieAboveEveryStoredKey) {
    empenho(500, 1, "OR", 10, 2019);
    conexao().execute("INSERT INTO DESSUB (PKEMP, NUMSUB) VALUES (900, 1)"); // GEN_DESSUB follows DESPES
    conexao().execute("INSERT INTO ORDPAG (ORDPG) VALUES (70)");
    conexao().execute("INSERT INTO CHEQORD (CHEQORD) VALUES (33)");
    conexao().execute("INSERT INTO ORDCRE (ORDCRE) VALUES (12)");
    conexao().execute("INSERT INTO ORDCAI (REG) VALUES (9)");
    conexao().execute("INSERT INTO RECEIT (NLANC) VALUES (44)");
    conexao().execute("INSERT INTO TIPO_EXTRA (CODIGO) VALUES (5)");
    conexao().execute("INSERT INTO TRANSFERENCIA (NTRANSF) VALUES (8)");
    conexao().execute("INSERT INTO DESCON_DETALHE (CONTAD, CONTA) VALUES (6, '1')");

    AjustaGeradores(conexao(), 2019);

    const std::map<std::string, std::int64_t> esperados = {
        {"GEN_DESPES", 501}, {"GEN_DESSUB", 501}, {"GEN_ORDPAG", 71},        {"GEN_CHEQORD", 34},
        {"GEN_ORDCRE", 14},  {"GEN_ORDCAI", 10},  {"GEN_RECEIT", 45},        {"GEN_TIPO_EXTRA_ID", 6},
        {"GEN_TRANSFERENCIA", 9}, {"GEN_DESCON_DETALHE", 7}};
    for (const auto& chave : kChaves) {
        const std::int64_t maior =
            valor(std::string("SELECT MAX(") + chave.coluna + ") FROM " + chave.tabela);
        const std::int64_t seguinte = proximo(chave.gerador);
        EXPECT_GT(seguinte, maior) << chave.gerador;
        EXPECT_EQ(seguinte, esperados.at(chave.gerador)) << chave.gerador;
    }
    // The product's own inserts (TB_DESPES, TB_ORDPAG) find free keys.
    EXPECT_NO_THROW(conexao().execute("INSERT INTO DESPES (PKEMP) VALUES (0)"));
    EXPECT_NO_THROW(conexao().execute("INSERT INTO ORDPAG (ORDPG) VALUES (0)"));
}

TEST_F(Geradores, TheCounterRowLimitsTheCommitmentNumbersToTheExerciseYear) {
    empenho(1, 40, "OR", 10, 2019);
    empenho(2, 90, "OR", 10, 2018);     // another year
    empenho(3, 15, "EX", 9001, 2019);
    empenho(4, 70, "EX", 12, 2019);     // not a ficha 9___
    empenho(5, 80, "EX", 90011, 2019);  // five characters
    empenho(6, 60, "EX", 9002, 2018);   // another year
    empenho(7, 65, "ES", 9003, 2019);   // budgetary
    conexao().execute("INSERT INTO ORDPAG (ORDPG) VALUES (23)");

    AjustaGeradores(conexao(), 2019);
    EXPECT_EQ(contador(), (std::vector<std::vector<std::int64_t>>{{65, 23, 15, 0, 23}}));
    AjustaGeradores(conexao(), 2018);
    EXPECT_EQ(contador(), (std::vector<std::vector<std::int64_t>>{{90, 23, 60, 0, 23}}));

    // The execution run's commitment counter follows every commitment, of any year and kind.
    db::Transaction transacao(conexao());
    const MaioresChaves maiores = AjustaGeradores(conexao(), transacao, 2019);
    EXPECT_EQ(maiores.nempg, 90);
    EXPECT_EQ(maiores.pkemp, 7);
    EXPECT_EQ(maiores.empenhoOrcamentario, 65);
    EXPECT_EQ(maiores.empenhoExtra, 15);
}

// Another workstation adds the counter row while this one finds none: this one waits for it and
// moves that row up, never adding a second.
TEST_F(Geradores, AWorkstationThatFindsNoCounterRowWhileAnotherAddsOneLeavesOneRow) {
    empenho(1, 40, "OR", 10, 2019);
    conexao().execute("DELETE FROM GEN_ID_CONTAS");
    const auto outra = banco.attach();
    db::Transaction insercao(*outra);
    outra->execute(insercao, "INSERT INTO GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) VALUES (50, 0, 0, 3, 0)");
    bool esperou = false;
    const EsperaPeloContador espera{EsperaPeloContador::SegundosPadrao,
                                    [&] {
                                        esperou = true;
                                        insercao.commit();
                                    },
                                    {}};
    const bool movido = AjustaGeradores(conexao(), 2019, espera);
    EXPECT_TRUE(movido);
    EXPECT_TRUE(esperou);
    EXPECT_EQ(contador(), (std::vector<std::vector<std::int64_t>>{{50, 0, 0, 3, 0}}));

    // Below the keys, it is moved up column by column, NEMPGRE kept.
    outra->execute("UPDATE GEN_ID_CONTAS SET NEMPG = 20");
    EXPECT_TRUE(AjustaGeradores(conexao(), 2019));
    EXPECT_EQ(contador(), (std::vector<std::vector<std::int64_t>>{{40, 0, 0, 3, 0}}));
}

// The restore after a rolled-back run gives back the numbers that lie above the keys stored. A row
// that lies nowhere above them has none to give back: it is only moved up, and another workstation
// that holds it meanwhile (a document being typed) is not waited for.
TEST_F(Geradores, TheRestoreRewritesTheCounterRowOnlyWhenItHoldsNumbersToGiveBack) {
    using Linhas = std::vector<std::vector<std::int64_t>>;
    empenho(1, 40, "OR", 10, 2019);
    conexao().execute("INSERT INTO ORDPAG (ORDPG) VALUES (60)");
    conexao().execute("DELETE FROM GEN_ID_CONTAS");
    conexao().execute("INSERT INTO GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) VALUES (40, 60, 0, 3, 60)");
    const auto outra = banco.attach();
    {
        db::Transaction documento(*outra);
        outra->execute(documento, "UPDATE GEN_ID_CONTAS SET NEMPGRE = NEMPGRE + 1");
        EXPECT_TRUE(RestauraGeradores(conexao(), 2019));
        documento.commit();
    }
    EXPECT_EQ(contador(), (Linhas{{40, 60, 0, 4, 60}}));

    // Numbers above the keys, as a rolled-back run leaves them: the row set back to the keys, its
    // NEMPGRE (the product's own) kept as the move up keeps it.
    conexao().execute("UPDATE GEN_ID_CONTAS SET ORDPG = 90, ORDPGPK = 90");
    EXPECT_TRUE(RestauraGeradores(conexao(), 2019));
    EXPECT_EQ(contador(), (Linhas{{40, 60, 0, 4, 60}}));
}

// A database with the marker columns, for the re-alignment after a run.
class GeradoresAposExecucao : public Geradores {
protected:
    GeradoresAposExecucao() : Geradores(BaseAnoComMarcadores()) {}
    // Every generator's value and the counter row.
    std::vector<std::int64_t> estado() {
        std::vector<std::int64_t> valores;
        for (const auto& chave : kChaves)
            valores.push_back(db::generatorValue(conexao(), chave.gerador));
        for (const auto& linha : contador())
            valores.insert(valores.end(), linha.begin(), linha.end());
        return valores;
    }
};

TEST_F(GeradoresAposExecucao, TheRunsOwnRowsAndTheKeysSeenBeforeItGiveWhatTheWholeTablesGive) {
    // Rows before the run: by hand, and of another month.
    empenho(500, 40, "OR", 10, 2019);
    empenho(20, 15, "EX", 9001, 2019);
    conexao().execute("INSERT INTO ORDPAG (ORDPG, EMPRESA_INCORP, MES_INCORP) VALUES (70, 1, '02')");
    conexao().execute("INSERT INTO ORDCAI (REG) VALUES (9)");
    conexao().execute("INSERT INTO RECEIT (NLANC) VALUES (44)");
    for (int caso = 0; caso < 2; ++caso) {
        MaioresChaves antes;
        {
            db::Transaction transacao(conexao());
            antes = AjustaGeradores(conexao(), transacao, 2019);
            transacao.commit();
        }
        db::Transaction transacao(conexao());
        // The run's rows: some above the keys before it, some below.
        const int base = caso * 1000;
        conexao().execute(transacao,
                          "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, FICHA, DATAE, EMPRESA_INCORP, MES_INCORP) "
                          "VALUES (?, ?, 'OR', 10, '2019-03-01', 1, '03')",
                          {600 + base, 50 + base});
        conexao().execute(transacao,
                          "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, FICHA, DATAE, EMPRESA_INCORP, MES_INCORP) "
                          "VALUES (?, ?, 'EX', 9002, '2019-03-01', 1, '03')",
                          {10 + base, 30 + base});
        conexao().execute(transacao, "INSERT INTO ORDPAG (ORDPG, EMPRESA_INCORP, MES_INCORP) VALUES (?, 1, '03')",
                          {60 + base});
        conexao().execute(transacao, "INSERT INTO ORDCRE (ORDCRE, EMPRESA_INCORP, MES_INCORP) VALUES (?, 1, '03')",
                          {5 + base});
        AjustaGeradoresAposExecucao(conexao(), transacao, 2019, antes, {1, "03"});
        transacao.commit();
        const std::vector<std::int64_t> aposExecucao = estado();
        AjustaGeradores(conexao(), 2019);
        EXPECT_EQ(aposExecucao, estado()) << "run " << caso;
    }
    db::Statement maior(conexao(),
                        "SELECT COALESCE(MAX(PKEMP),0) AS PKEMP FROM DESPES WHERE EMPRESA_INCORP = ? AND MES_INCORP = ?");
    EXPECT_NE(maior.plan().find("IX_DESPES_INCORP"), std::string::npos) << maior.plan();
}

} // namespace
} // namespace tce::test
