#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/StatementCanceller.h"
#include "engine/preparacao/EstatisticasDosIndices.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

// Two tables whose indexes were made while they were empty, each filled with four keys since:
// ALHEIA of the database's owner, PROPRIA of SEM_DIREITOS, who may create tables but not alter
// those of others.
class EstatisticasDosIndices : public testing::Test {
protected:
    EstatisticasDosIndices() {
        const auto dono = banco.attach();
        dono->execute("CREATE TABLE ALHEIA (ID INTEGER)");
        dono->execute("CREATE INDEX IX_ALHEIA ON ALHEIA (ID)");
        dono->execute("GRANT CREATE TABLE TO USER SEM_DIREITOS");
        conexao->execute("CREATE TABLE PROPRIA (ID INTEGER)");
        conexao->execute("CREATE INDEX IX_PROPRIA ON PROPRIA (ID)");
        for (int chave = 1; chave <= 4; ++chave) {
            dono->execute("INSERT INTO ALHEIA (ID) VALUES (?)", {chave});
            conexao->execute("INSERT INTO PROPRIA (ID) VALUES (?)", {chave});
        }
    }
    double seletividade(std::string_view indice) {
        return db::Statement(*conexao, "SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?")
            .executeReturning({std::string(indice)})
            ->at(0)
            .asDouble();
    }
    static db::ConnectionParams semDireitos(const TestDatabase& banco) {
        db::ConnectionParams parametros = banco.params();
        parametros.user = "SEM_DIREITOS";
        return parametros;
    }

    TestDatabase banco = TestDatabase::empty();
    std::unique_ptr<db::Attachment> conexao = std::make_unique<db::Attachment>(testClient(), semDireitos(banco));
};

TEST_F(EstatisticasDosIndices, AnIndexWhoseRefreshIsRefusedKeepsItsSelectivityAndTheOthersAreRefreshed) {
    ASSERT_EQ(seletividade("IX_ALHEIA"), 0.0);
    ASSERT_EQ(seletividade("IX_PROPRIA"), 0.0);
    constexpr std::string_view tabelas[] = {"ALHEIA", "PROPRIA"};

    EXPECT_NO_THROW(AtualizaEstatisticasDosIndices(*conexao, tabelas));
    EXPECT_EQ(seletividade("IX_ALHEIA"), 0.0);
    EXPECT_EQ(seletividade("IX_PROPRIA"), 0.25); // one in four keys
}

// Only a refusal of the statement is skipped: a refresh that stops for another reason stops the
// whole refresh, its error passed on as it came, and the indexes after it keep their selectivity.
struct Interrupcao {
    const char* nome;
    // Done to the workstation's connection between the reading of the index names and the refresh.
    void (*interromper)(db::Attachment& conexao, TestDatabase& banco);
    bool cancelada;
};

class RefrescoInterrompido : public EstatisticasDosIndices, public testing::WithParamInterface<Interrupcao> {};

TEST_P(RefrescoInterrompido, IsPassedOnAndStopsTheRefresh) {
    const std::vector<std::string> indices = {"IX_PROPRIA", "IX_ALHEIA"};
    GetParam().interromper(*conexao, banco);
    try {
        AtualizaEstatisticas(*conexao, indices);
        ADD_FAILURE() << "the refresh went on";
    } catch (const db::DbError& erro) {
        EXPECT_EQ(erro.cancelled(), GetParam().cancelada) << erro.what();
    }
    conexao = std::make_unique<db::Attachment>(testClient(), semDireitos(banco)); // the interrupted one is done
    EXPECT_EQ(seletividade("IX_PROPRIA"), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Interrupcoes, RefrescoInterrompido,
    testing::Values(Interrupcao{"CancelledByTheUser",
                                [](db::Attachment& conexao, TestDatabase&) {
                                    conexao.allowCancel(true); // "Cancelar": the statement that starts stops
                                    conexao.canceller()->cancel();
                                },
                                true},
                    Interrupcao{"ConnectionLost",
                                [](db::Attachment& conexao, TestDatabase& banco) {
                                    const std::int64_t propria =
                                        db::Statement(conexao, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE")
                                            .executeReturning()
                                            ->at(0)
                                            .asInteger();
                                    banco.attach()->execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?",
                                                            {propria});
                                },
                                false}),
    [](const testing::TestParamInfo<Interrupcao>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce::test
