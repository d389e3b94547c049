#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/AmbienteDoPrograma.h"
#include "engine/MesesIncorporados.h"
#include "db/Statement.h"
#include "engine/DMBaseDados.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

class PatchEsquema : public testing::Test {
protected:
    explicit PatchEsquema(TestDatabase banco = TestDatabase::yearDatabase()) : ambiente(std::move(banco)) {}
    // A second attachment of its own to the program's database.
    std::unique_ptr<db::Attachment> outraConexao() {
        return std::make_unique<db::Attachment>(testClient(),
                                                embeddedParams(ambiente.pastaDados() + "TAVO2019.FDB"));
    }
    // "TABLE.COLUMN TYPE(LENGTH) position" for every marker column, in table and position order.
    static std::vector<std::string> colunasMarcadoras(db::Attachment& conexao) {
        std::vector<std::string> colunas;
        for (const auto& linha :
             db::Statement(conexao,
                           "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                           "F.RDB$CHARACTER_LENGTH, R.RDB$NULL_FLAG, R.RDB$DEFAULT_SOURCE "
                           "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                           "WHERE R.RDB$FIELD_NAME IN ('MES_INCORP', 'EMPRESA_INCORP') "
                           "ORDER BY R.RDB$RELATION_NAME, R.RDB$FIELD_POSITION")
                 .fetchAll()) {
            const auto tipo = linha.at(1).asInteger();
            std::string texto = linha.at(0).asText() + (tipo == 37   ? " VARCHAR(" + linha.at(2).asText() + ")"
                                                        : tipo == 8 ? " INTEGER"
                                                                    : " type " + std::to_string(tipo));
            if (!linha.at(3).isNull() || !linha.at(4).isNull())
                texto += " NOT NULL OR DEFAULT";
            colunas.push_back(texto);
        }
        return colunas;
    }
    // Both columns of every marked table, tables in name order, MES_INCORP first.
    static std::vector<std::string> colunasEsperadas() {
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
            if (linha.at(0).asText() == anterior)
                indices.back() += ", " + linha.at(1).asText();
            else
                indices.push_back(linha.at(0).asText() + ": " + linha.at(1).asText());
            anterior = linha.at(0).asText();
        }
        return indices;
    }
    static std::vector<std::string> indicesEsperados() {
        std::vector<std::string> tabelas(TabelasMarcadas.begin(), TabelasMarcadas.end());
        std::sort(tabelas.begin(), tabelas.end());
        std::vector<std::string> indices;
        for (const std::string& tabela : tabelas)
            indices.push_back(tabela + ".IX_" + tabela + "_INCORP: EMPRESA_INCORP, MES_INCORP");
        return indices;
    }

    AmbienteDoPrograma ambiente;
    ScriptedUserInterface ui;
    DMBaseDados base{ambiente.pastaPrograma(), ui};
};

TEST_F(PatchEsquema, TheFirstRunAddsTheTwentyEightColumnsReconnectingAfterEach) {
    base.ConexaoTAVO();
    ASSERT_EQ(base.geracaoTAVO(), 1);
    EXPECT_TRUE(colunasMarcadoras(base.ConexaoTAVO()).empty());

    EXPECT_EQ(CriaCamposDB(base), 28);
    EXPECT_EQ(base.geracaoTAVO(), 29);
    auto outra = outraConexao();
    EXPECT_EQ(colunasMarcadoras(*outra), colunasEsperadas());
    EXPECT_NO_THROW(outra->execute("INSERT INTO DESPES (PKEMP, MES_INCORP, EMPRESA_INCORP) VALUES (1, '13', 2)"));
}

TEST_F(PatchEsquema, EveryMarkedTableGetsOneIndexOnTheMarkersOnceEvenWhenRunAgain) {
    CriaCamposDB(base);
    EXPECT_EQ(indicesMarcadores(base.ConexaoTAVO()), indicesEsperados());
    const int geracao = base.geracaoTAVO();
    EXPECT_EQ(CriaCamposDB(base), 0);
    EXPECT_FALSE(CriaIndiceMarcador(base.ConexaoTAVO(), "despes"));
    EXPECT_EQ(base.geracaoTAVO(), geracao);
    EXPECT_EQ(indicesMarcadores(base.ConexaoTAVO()), indicesEsperados());
    // The undo's predicate is answered by the index.
    db::Statement remocao(base.ConexaoTAVO(), "DELETE FROM DESPES A WHERE A.EMPRESA_INCORP = ? AND A.MES_INCORP = ?");
    EXPECT_NE(remocao.plan().find("IX_DESPES_INCORP"), std::string::npos) << remocao.plan();
}

TEST_F(PatchEsquema, TheIndexesOfTheReadsByKeyAreAddedOnceAndServeThem) {
    CriaCamposDB(base);
    EXPECT_EQ(CriaIndicesDeBusca(base.ConexaoTAVO()), 0);
    for (const IndiceDeBusca& indice : IndicesDeBusca) {
        db::Statement leitura(base.ConexaoTAVO(), "SELECT 1 FROM " + std::string(indice.tabela) + " WHERE " +
                                                      std::string(indice.colunas) + " IN (?, ?)");
        EXPECT_NE(leitura.plan().find(std::string(indice.nome)), std::string::npos) << leitura.plan();
    }
}

// A database that the patch was applied to.
class PatchEsquemaAplicado : public PatchEsquema {
protected:
    PatchEsquemaAplicado() : PatchEsquema(BaseAnoComMarcadores()) {}
};

TEST_F(PatchEsquemaAplicado, ADatabaseThatHasThemIsLeftAsItIsWithoutReconnecting) {
    base.ConexaoTAVO();
    const int geracao = base.geracaoTAVO();
    EXPECT_EQ(CriaCamposDB(base), 0);
    EXPECT_EQ(base.geracaoTAVO(), geracao);
    EXPECT_EQ(colunasMarcadoras(base.ConexaoTAVO()), colunasEsperadas());
    EXPECT_EQ(indicesMarcadores(base.ConexaoTAVO()), indicesEsperados());
}

TEST_F(PatchEsquema, CriaCampoComparesNamesInUpperCaseAndAddsIntegerOrText) {
    EXPECT_TRUE(CriaCampo(base, "despes", "mes_incorp", 2));
    const int geracao = base.geracaoTAVO();
    EXPECT_FALSE(CriaCampo(base, "Despes", "Mes_Incorp", 2));
    EXPECT_EQ(base.geracaoTAVO(), geracao);
    EXPECT_TRUE(CriaCampo(base, "ordpag", "empresa_incorp", 0));
    EXPECT_EQ(base.geracaoTAVO(), geracao + 1);
    EXPECT_EQ(colunasMarcadoras(base.ConexaoTAVO()),
              (std::vector<std::string>{"DESPES.MES_INCORP VARCHAR(2)", "ORDPAG.EMPRESA_INCORP INTEGER"}));
}

TEST_F(PatchEsquema, NamesThatCannotStandInTheStatementAreRefused) {
    for (const auto& [tabela, campo] : std::vector<std::pair<std::string, std::string>>{
             {"DESPES; DROP TABLE DESPES", "X"}, {"DESPES", "A B"}, {"", "X"}, {"DESPES", "\"X\""}})
        EXPECT_THROW(CriaCampo(base, tabela, campo, 0), std::invalid_argument) << tabela << " " << campo;
    EXPECT_THROW(CriaCampo(base, "DESPES", "X", -1), std::invalid_argument);
    EXPECT_TRUE(colunasMarcadoras(base.ConexaoTAVO()).empty());
}

} // namespace
} // namespace tce::test
