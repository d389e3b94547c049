/*
 * Tests the schema patch that adds the marker columns MES_INCORP and EMPRESA_INCORP to every table
 * of TabelasMarcadas, one index over both markers per table, and the indexes of IndicesEsperados
 * for reads by key and highest-key lookups. Each test opens the year database through DMBaseDados
 * and runs CriaCamposDB, CriaIndiceMarcador, CriaIndicesDeBusca or CriaCampo. It then reads the
 * Firebird system tables back into sorted text lists and compares them with lists built from the
 * expectations. The generation count geracaoTAVO shows reconnection: tests expect it to rise by
 * one per column added and to stay put when nothing changes. Parameterized suites cover indexes
 * refused by a lock or by missing rights, and existing indexes that serve instead of a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "db/SqlText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/AmbienteDoPrograma.h"
#include "engine/DMBaseDados.h"
#include "engine/MesesIncorporados.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "support/ConfigFixture.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

// The indexes by which a run reads by key and finds the highest keys, as the patch must add them.
struct IndiceEsperado {
    // Name the index is created with and looked for in RDB$INDICES and in query plans.
    const char* nome;
    const char* tabela;
    // One column name in every entry, spliced as is into the probe query of the key-read test.
    const char* colunas;
    // True for the highest-key indexes; their probe is a MAX instead of an IN lookup.
    bool descendente = false;
};
// Listed in no particular order; indicesDeBuscaSem sorts before anything is compared.
const IndiceEsperado IndicesEsperados[] = {
    {"IX_DESPES_NEMPG", "DESPES", "NEMPG"},
    {"IX_ORDPAG_ORDPG_TCE", "ORDPAG", "ORDPG_TCE"},
    {"IX_SUBORD_ORDPG", "SUBORD", "ORDPG"},
    {"IX_CHEQORD_ORDPG", "CHEQORD", "ORDPG"},
    {"IX_ORDPAG_ORDPG_DESC", "ORDPAG", "ORDPG", true},
    {"IX_CHEQORD_CHEQORD_DESC", "CHEQORD", "CHEQORD", true},
};

class PatchEsquema : public testing::Test {
protected:
    // Taking the database as an argument lets PatchEsquemaAplicado start from an already patched
    // one.
    explicit PatchEsquema(TestDatabase banco = TestDatabase::yearDatabase()) : ambiente(std::move(banco)) {}
    // A second attachment of its own to the program's database.
    std::unique_ptr<db::Attachment> outraConexao() {
        // A separate attachment to TAVO2019.FDB, apart from the one DMBaseDados holds, so a check
        // shows what another connection sees.
        return std::make_unique<db::Attachment>(testClient(),
                                                embeddedParams(ambiente.pastaDados() + "TAVO2019.FDB"));
    }
    // The names of IndicesEsperados that the database has active, in name order.
    static std::vector<std::string> indicesDeBusca(db::Attachment& conexao) {
        // The names go in as parameters, one placeholder each from parameterList, never spliced
        // into the text.
        db::Params nomes;
        for (const IndiceEsperado& indice : IndicesEsperados)
            nomes.emplace_back(std::string(indice.nome));
        std::vector<std::string> presentes;
        // TRIM drops the padding of system names; COALESCE takes a null RDB$INDEX_INACTIVE as
        // active, so an inactive index is left out of the result.
        for (const auto& linha : db::Statement(conexao, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE "
                                                        "RDB$INDEX_NAME IN " + db::parameterList(nomes.size()) +
                                                        " AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 ORDER BY RDB$INDEX_NAME")
                                     .fetchAll(nomes))
            presentes.push_back(linha.at(0).asText());
        return presentes;
    }
    // The names of IndicesEsperados but `fora`, in name order.
    static std::vector<std::string> indicesDeBuscaSem(const std::vector<std::string>& fora) {
        std::vector<std::string> nomes;
        for (const IndiceEsperado& indice : IndicesEsperados)
            if (std::find(fora.begin(), fora.end(), indice.nome) == fora.end())
                nomes.emplace_back(indice.nome);
        // The sort matches the ORDER BY of indicesDeBusca, since vector equality depends on order.
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }
    // "TABLE.COLUMN TYPE(LENGTH) position" for every marker column, in table and position order.
    static std::vector<std::string> colunasMarcadoras(db::Attachment& conexao) {
        // Reads every column named MES_INCORP or EMPRESA_INCORP in any table, so a marker column
        // added to a table outside TabelasMarcadas also shows up and fails the comparison.
        std::vector<std::string> colunas;
        for (const auto& linha :
             db::Statement(conexao,
                           "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                           "F.RDB$CHARACTER_LENGTH, R.RDB$NULL_FLAG, R.RDB$DEFAULT_SOURCE "
                           "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                           "WHERE R.RDB$FIELD_NAME IN ('MES_INCORP', 'EMPRESA_INCORP') "
                           "ORDER BY R.RDB$RELATION_NAME, R.RDB$FIELD_POSITION")
                 .fetchAll()) {
            // RDB$FIELD_TYPE as the code writes it: 37 with its RDB$CHARACTER_LENGTH as VARCHAR, 8
            // as INTEGER, any other code as its number.
            const auto tipo = linha.at(1).asInteger();
            std::string texto = linha.at(0).asText() + (tipo == 37   ? " VARCHAR(" + linha.at(2).asText() + ")"
                                                        : tipo == 8 ? " INTEGER"
                                                                    : " type " + std::to_string(tipo));
            // A null flag or a default source adds a suffix that colunasEsperadas never has, so a
            // marker column made NOT NULL or given a default breaks the equality.
            if (!linha.at(3).isNull() || !linha.at(4).isNull())
                texto += " NOT NULL OR DEFAULT";
            colunas.push_back(texto);
        }
        return colunas;
    }
    // Both columns of every marked table, tables in name order, MES_INCORP first.
    static std::vector<std::string> colunasEsperadas() {
        // Sorted to match ORDER BY RDB$RELATION_NAME; MES_INCORP is listed first because the query
        // orders by field position within a table.
        std::vector<std::string> tabelas(TabelasMarcadas.begin(), TabelasMarcadas.end());
        std::sort(tabelas.begin(), tabelas.end());
        std::vector<std::string> colunas;
        for (const std::string& tabela : tabelas) {
            colunas.push_back(tabela + ".MES_INCORP VARCHAR(2)");
            colunas.push_back(tabela + ".EMPRESA_INCORP INTEGER");
        }
        return colunas;
    }

    // "TABLE.INDEX: COLUMN, COLUMN" for every index on the marker columns, in table order.
    static std::vector<std::string> indicesMarcadores(db::Attachment& conexao) {
        // Tracks the previous TABLE.INDEX so consecutive segment rows of one index fold into one
        // entry.
        std::vector<std::string> indices;
        std::string anterior;
        for (const auto& linha :
             db::Statement(conexao,
                           "SELECT TRIM(I.RDB$RELATION_NAME) || '.' || TRIM(I.RDB$INDEX_NAME), TRIM(S.RDB$FIELD_NAME) "
                           "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                           "WHERE I.RDB$INDEX_NAME IN (SELECT RDB$INDEX_NAME FROM RDB$INDEX_SEGMENTS "
                           "WHERE RDB$FIELD_NAME IN ('MES_INCORP', 'EMPRESA_INCORP')) "
                           "ORDER BY I.RDB$RELATION_NAME, I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")
                 .fetchAll()) {
            // Rows come one per segment, so a repeat of the name extends the last entry; two
            // segments give e.g. "DESPES.IX_DESPES_INCORP: EMPRESA_INCORP, MES_INCORP".
            if (linha.at(0).asText() == anterior)
                indices.back() += ", " + linha.at(1).asText();
            else
                indices.push_back(linha.at(0).asText() + ": " + linha.at(1).asText());
            anterior = linha.at(0).asText();
        }
        return indices;
    }
    // One entry per marked table, named IX_<table>_INCORP, with EMPRESA_INCORP as the leading
    // segment, sorted like indicesMarcadores' output.
    static std::vector<std::string> indicesEsperados() {
        std::vector<std::string> tabelas(TabelasMarcadas.begin(), TabelasMarcadas.end());
        std::sort(tabelas.begin(), tabelas.end());
        std::vector<std::string> indices;
        for (const std::string& tabela : tabelas)
            indices.push_back(tabela + ".IX_" + tabela + "_INCORP: EMPRESA_INCORP, MES_INCORP");
        return indices;
    }

    // Declared before ui and base, and ui before base, because the initializer of base uses both;
    // reordering these members would hand base unconstructed objects.
    AmbienteDoPrograma ambiente;
    ScriptedUserInterface ui;
    DMBaseDados base{ambiente.pastaPrograma(), ui};
};

TEST_F(PatchEsquema, TheFirstRunAddsTheTwentyEightColumnsReconnectingAfterEach) {
    // The first ConexaoTAVO call opens the connection, which puts the generation at 1.
    base.ConexaoTAVO();
    ASSERT_EQ(base.geracaoTAVO(), 1);
    EXPECT_TRUE(colunasMarcadoras(base.ConexaoTAVO()).empty());

    // 28 columns added take the generation from 1 to 29, one reconnection per column.
    EXPECT_EQ(CriaCamposDB(base), 28);
    EXPECT_EQ(base.geracaoTAVO(), 29);
    auto outra = outraConexao();
    EXPECT_EQ(colunasMarcadoras(*outra), colunasEsperadas());
    // Inserting the text '13' and the integer 2 from another attachment shows the columns are
    // committed and take those types.
    EXPECT_NO_THROW(outra->execute("INSERT INTO DESPES (PKEMP, MES_INCORP, EMPRESA_INCORP) VALUES (1, '13', 2)"));
}

TEST_F(PatchEsquema, EveryMarkedTableGetsOneIndexOnTheMarkersOnceEvenWhenRunAgain) {
    CriaCamposDB(base);
    EXPECT_EQ(indicesMarcadores(base.ConexaoTAVO()), indicesEsperados());
    const int geracao = base.geracaoTAVO();
    // A second run adds nothing, and the lowercase table name still finds the existing marker
    // index, so names are matched regardless of case.
    EXPECT_EQ(CriaCamposDB(base), 0);
    EXPECT_FALSE(CriaIndiceMarcador(base.ConexaoTAVO(), "despes"));
    EXPECT_EQ(base.geracaoTAVO(), geracao);
    EXPECT_EQ(indicesMarcadores(base.ConexaoTAVO()), indicesEsperados());
    // The undo's predicate is answered by the index.
    db::Statement remocao(base.ConexaoTAVO(), "DELETE FROM DESPES A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?");
    // The plan text must name the marker index; a plan that scans DESPES fails here and prints the
    // plan.
    EXPECT_NE(remocao.plan().find("IX_DESPES_INCORP"), std::string::npos) << remocao.plan();
}

TEST_F(PatchEsquema, TheIndexesOfTheReadsByKeyAreAddedOnceAndServeThem) {
    CriaCamposDB(base);
    // Zero means CriaCamposDB already created every index of the reads by key.
    EXPECT_EQ(CriaIndicesDeBusca(base.ConexaoTAVO()), 0);
    for (const IndiceEsperado& indice : IndicesEsperados) {
        // A descending index gives the highest key; the others find keys.
        const std::string tabela(indice.tabela);
        const std::string colunas(indice.colunas);
        // The descending index must answer MAX of its column; the others must answer an IN lookup
        // on theirs.
        db::Statement leitura(base.ConexaoTAVO(), indice.descendente
                                                      ? "SELECT COALESCE(MAX(" + colunas + "), 0) FROM " + tabela
                                                      : "SELECT 1 FROM " + tabela + " WHERE " + colunas + " IN (?, ?)");
        EXPECT_NE(leitura.plan().find(std::string(indice.nome)), std::string::npos) << leitura.plan();
    }
}

// A database that the patch was applied to.
class PatchEsquemaAplicado : public PatchEsquema {
protected:
    // Starts from BaseAnoComMarcadores instead of the plain year database.
    PatchEsquemaAplicado() : PatchEsquema(BaseAnoComMarcadores()) {}
};

TEST_F(PatchEsquemaAplicado, ADatabaseThatHasThemIsLeftAsItIsWithoutReconnecting) {
    base.ConexaoTAVO();
    const int geracao = base.geracaoTAVO();
    // Zero columns and an unchanged generation: a patched database triggers no reconnection.
    EXPECT_EQ(CriaCamposDB(base), 0);
    EXPECT_EQ(base.geracaoTAVO(), geracao);
    EXPECT_EQ(colunasMarcadoras(base.ConexaoTAVO()), colunasEsperadas());
    EXPECT_EQ(indicesMarcadores(base.ConexaoTAVO()), indicesEsperados());
}

// An inactive index of the marker index's name serves no removal of a run's rows: it is made active.
TEST_F(PatchEsquemaAplicado, AnInactiveMarkerIndexIsMadeActiveAgain) {
    // Deactivated through the program's own connection before the patch runs.
    base.ConexaoTAVO().execute("ALTER INDEX IX_DESPES_INCORP INACTIVE");
    EXPECT_EQ(CriaCamposDB(base), 0);
    db::Statement remocao(base.ConexaoTAVO(), "DELETE FROM DESPES A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?");
    EXPECT_NE(remocao.plan().find("IX_DESPES_INCORP"), std::string::npos) << remocao.plan();
    // False: after reactivation the index exists, so nothing is created.
    EXPECT_FALSE(CriaIndiceMarcador(base.ConexaoTAVO(), "DESPES"));
}

// A database that refuses some indexes of the reads by key for now.
struct RecusaDeIndice {
    const char* nome;
    // Set as ISC_USER for the test's scope.
    const char* usuario;     // of the program's connection
    const char* tabelaEmUso; // that another workstation holds uncommitted writes on; nullptr for none
    // Indexes expected missing after the first run and created by the second, which runs through
    // the owner's attachment.
    std::vector<std::string> recusados;
};

class PatchEsquemaRecusado : public PatchEsquemaAplicado, public testing::WithParamInterface<RecusaDeIndice> {};

TEST_P(PatchEsquemaRecusado, TheRunGoesOnWithoutTheRefusedIndexesAndTheNextOneAddsThem) {
    const RecusaDeIndice& caso = GetParam();
    // ScopedEnv limits the ISC_USER change to this test.
    ScopedEnv ambienteDoUsuario;
    ambienteDoUsuario.set("ISC_USER", caso.usuario);
    auto outraEstacao = outraConexao();
    // Leaves the database patched except for the indexes of the reads by key, so CriaCamposDB has
    // those to create.
    CriaTabelaDeMarcas(*outraEstacao); // applied but for the indexes of the reads by key
    // OPERADOR reads and writes every table but owns none, so may alter none.
    for (const auto& tabela : db::Statement(*outraEstacao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                                  .fetchAll())
        outraEstacao->execute("GRANT ALL ON " + db::quoteIdentifier(tabela.at(0).asText()) + " TO USER OPERADOR");
    // Left open until the rollback; its uncommitted row on tabelaEmUso is what gets the index on
    // that table refused in the first case.
    db::Transaction escritas(*outraEstacao);
    if (caso.tabelaEmUso)
        outraEstacao->execute(escritas, "INSERT INTO " + std::string(caso.tabelaEmUso) + " (ORDPG) VALUES (1)");

    // A refused index must not stop the patch: CriaCamposDB completes and the rest are created.
    EXPECT_NO_THROW(CriaCamposDB(base));
    EXPECT_EQ(indicesDeBusca(*outraEstacao), indicesDeBuscaSem(caso.recusados));

    // With the writes rolled back, the call through outraEstacao adds exactly as many indexes as
    // were refused.
    escritas.rollback();
    EXPECT_EQ(CriaIndicesDeBusca(*outraEstacao), static_cast<int>(caso.recusados.size()));
    EXPECT_EQ(indicesDeBusca(*outraEstacao), indicesDeBuscaSem({}));
}

// SYSDBA with SUBORD in use loses only the SUBORD index; OPERADOR, owning no table, loses all six.
INSTANTIATE_TEST_SUITE_P(
    Recusas, PatchEsquemaRecusado,
    testing::Values(RecusaDeIndice{"AnotherWorkstationWritesSUBORD", "SYSDBA", "SUBORD", {"IX_SUBORD_ORDPG"}},
                    RecusaDeIndice{"AUserWithoutTheRight",
                                   "OPERADOR",
                                   nullptr,
                                   {"IX_DESPES_NEMPG", "IX_ORDPAG_ORDPG_TCE", "IX_SUBORD_ORDPG", "IX_CHEQORD_ORDPG",
                                    "IX_ORDPAG_ORDPG_DESC", "IX_CHEQORD_CHEQORD_DESC"}}),
    [](const testing::TestParamInfo<RecusaDeIndice>& info) { return std::string(info.param.nome); });

// An index the database has before the patch, and whether the patch still adds `indice`.
struct IndiceAnterior {
    const char* nome;
    std::vector<std::string> comandos;
    const char* indice;
    // Whether `indice` is active after the run and counted among those created.
    bool adicionado;
};

class PatchEsquemaComIndice : public PatchEsquema, public testing::WithParamInterface<IndiceAnterior> {};

TEST_P(PatchEsquemaComIndice, AnActiveIndexThatLeadsWithTheColumnsInTheSameDirectionServesInsteadOfANewOne) {
    const IndiceAnterior& caso = GetParam();
    for (const std::string& comando : caso.comandos)
        base.ConexaoTAVO().execute(comando);

    // All six are created unless the existing index serves for one, which leaves five.
    EXPECT_EQ(CriaIndicesDeBusca(base.ConexaoTAVO()), static_cast<int>(std::size(IndicesEsperados)) - (caso.adicionado ? 0 : 1));
    const auto presentes = indicesDeBusca(base.ConexaoTAVO());
    EXPECT_EQ(std::find(presentes.begin(), presentes.end(), caso.indice) != presentes.end(), caso.adicionado);
}

// Firebird backs a foreign key with an ascending index on its columns, so the first case serves
// like an index led by ORDPG; an inactive index, one of the other direction, or one whose leading
// column differs does not serve.
INSTANTIATE_TEST_SUITE_P(
    Indices, PatchEsquemaComIndice,
    testing::Values(
        IndiceAnterior{"AForeignKey",
                       {"ALTER TABLE SUBORD ADD CONSTRAINT FK_SUBORD_ORDPAG FOREIGN KEY (ORDPG) REFERENCES ORDPAG"},
                       "IX_SUBORD_ORDPG", false},
        IndiceAnterior{"AnIndexOfTheColumnAndMore", {"CREATE INDEX SUBORD_ORDPG_PKEMP ON SUBORD (ORDPG, PKEMP)"},
                       "IX_SUBORD_ORDPG", false},
        IndiceAnterior{"ADescendingOneOfTheHighestKey", {"CREATE DESCENDING INDEX CHEQORD_MAIOR ON CHEQORD (CHEQORD)"},
                       "IX_CHEQORD_CHEQORD_DESC", false},
        IndiceAnterior{"AnInactiveOne",
                       {"CREATE INDEX SUBORD_ORDPG ON SUBORD (ORDPG)", "ALTER INDEX SUBORD_ORDPG INACTIVE"},
                       "IX_SUBORD_ORDPG", true},
        IndiceAnterior{"AnInactiveOneOfItsName",
                       {"CREATE INDEX IX_SUBORD_ORDPG ON SUBORD (ORDPG)", "ALTER INDEX IX_SUBORD_ORDPG INACTIVE"},
                       "IX_SUBORD_ORDPG", true},
        IndiceAnterior{"ADescendingOne", {"CREATE DESCENDING INDEX SUBORD_ORDPG ON SUBORD (ORDPG)"},
                       "IX_SUBORD_ORDPG", true},
        IndiceAnterior{"OneWhereTheColumnComesSecond", {"CREATE INDEX SUBORD_PKEMP_ORDPG ON SUBORD (PKEMP, ORDPG)"},
                       "IX_SUBORD_ORDPG", true},
        // The primary key of ORDPAG is ascending on ORDPG: of another table for SUBORD (ORDPG), of
        // the other direction for the highest order key.
        IndiceAnterior{"OnlyThoseOfTheSchema", {}, "IX_ORDPAG_ORDPG_DESC", true}),
    [](const testing::TestParamInfo<IndiceAnterior>& info) { return std::string(info.param.nome); });

TEST_F(PatchEsquema, CriaCampoComparesNamesInUpperCaseAndAddsIntegerOrText) {
    // Lowercase names are upper-cased before use; a length of 2 gives VARCHAR(2).
    EXPECT_TRUE(CriaCampo(base, "despes", "mes_incorp", 2));
    const int geracao = base.geracaoTAVO();
    // Mixed case matches the column just added, so it returns false and the generation stays put.
    EXPECT_FALSE(CriaCampo(base, "Despes", "Mes_Incorp", 2));
    EXPECT_EQ(base.geracaoTAVO(), geracao);
    // A length of 0 gives INTEGER, and each added column costs one reconnection.
    EXPECT_TRUE(CriaCampo(base, "ordpag", "empresa_incorp", 0));
    EXPECT_EQ(base.geracaoTAVO(), geracao + 1);
    EXPECT_EQ(colunasMarcadoras(base.ConexaoTAVO()),
              (std::vector<std::string>{"DESPES.MES_INCORP VARCHAR(2)", "ORDPAG.EMPRESA_INCORP INTEGER"}));
}

TEST_F(PatchEsquema, NamesThatCannotStandInTheStatementAreRefused) {
    // A semicolon, a space, an empty name or quotes must each raise invalid_argument before any
    // statement runs.
    for (const auto& [tabela, campo] : std::vector<std::pair<std::string, std::string>>{
             {"DESPES; DROP TABLE DESPES", "X"}, {"DESPES", "A B"}, {"", "X"}, {"DESPES", "\"X\""}})
        EXPECT_THROW(CriaCampo(base, tabela, campo, 0), std::invalid_argument) << tabela << " " << campo;
    // A negative length is refused the same way.
    EXPECT_THROW(CriaCampo(base, "DESPES", "X", -1), std::invalid_argument);
    // None of the refused calls left a marker column behind.
    EXPECT_TRUE(colunasMarcadoras(base.ConexaoTAVO()).empty());
}

} // namespace
} // namespace tce::test
