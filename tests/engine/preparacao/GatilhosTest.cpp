/*
 * Tests Desliga_Triggers and LIGA_TRIGGERS against a fresh year database. The trigger lists must
 * cover the schema's triggers whose names do not begin with KEY_. Switching off leaves the listed
 * triggers and those created inactive inactive, and drops the value constraints; switching on
 * reactivates every trigger and restores the constraints. Both switches must stand repetition,
 * dropped triggers and stored rows that break the constraints. Each test gets its own database and
 * connection from the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/EstadoDoEsquema.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "engine/preparacao/Gatilhos.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

class Gatilhos : public testing::Test {
protected:
    db::Attachment& conexao() { return *conexao_; }
    // Reads the first column of the first row as an integer, for COUNT queries.
    std::int64_t contar(const std::string& sql) {
        return db::Statement(conexao(), sql).executeReturning()->at(0).asInteger();
    }

    TestDatabase banco = TestDatabase::yearDatabase();
    // Declared after `banco`, so the database exists before this connection is made and is
    // destroyed after it.
    std::unique_ptr<db::Attachment> conexao_ = banco.attach();
};

TEST_F(Gatilhos, TheListsNameTheTwentyThreeTriggersOfTheYearSchemaAndSwitchEveryOneBackOn) {
    std::set<std::string> doEsquema;
    // GatilhosInativos maps each trigger name to whether it is inactive. rfind at position 0 tests
    // for the KEY_ prefix, and those triggers are left out of the comparison.
    for (const auto& [nome, inativo] : GatilhosInativos(conexao()))
        if (nome.rfind("KEY_", 0) != 0)
            doEsquema.insert(nome);
    const std::set<std::string> ligados(GatilhosLigados.begin(), GatilhosLigados.end());
    EXPECT_EQ(doEsquema, ligados);
    EXPECT_EQ(ligados.size(), 23u);
    // A name switched off but missing from the switched-on list would never be reactivated.
    for (std::string_view nome : GatilhosDesligados)
        EXPECT_TRUE(ligados.count(std::string(nome))) << nome << " would stay off";
}

TEST_F(Gatilhos, OffBetweenTheSwitchesAndAllActiveAfter) {
    EXPECT_EQ(NomesInativos(conexao()), GatilhosCriadosInativos());
    EXPECT_EQ(RestricoesDeValor(conexao()), RestricoesDoProduto());

    Desliga_Triggers(conexao());
    std::vector<std::string> esperados(GatilhosDesligados.begin(), GatilhosDesligados.end());
    esperados.insert(esperados.end(), GatilhosCriadosInativos().begin(), GatilhosCriadosInativos().end());
    // The expected names are sorted, so the comparison only holds if NomesInativos returns its
    // names in sorted order.
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(NomesInativos(conexao()), esperados); // the key triggers stay active
    EXPECT_TRUE(RestricoesDeValor(conexao()).empty());

    LIGA_TRIGGERS(conexao());
    EXPECT_TRUE(NomesInativos(conexao()).empty()); // TD_DESALD_SALDOFICHA included
    EXPECT_EQ(RestricoesDeValor(conexao()), RestricoesDoProduto());
}

TEST_F(Gatilhos, TheSwitchesTakeEffectAtOnceOnTheSameConnection) {
    Desliga_Triggers(conexao());
    // TB_DESPES off: the key written is kept; the constraint dropped: a cancellation above the value passes.
    conexao().execute("INSERT INTO DESPES (PKEMP) VALUES (0)");
    conexao().execute("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, VADEM, ANULA) VALUES (1, 1, 10, 5)");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DESPES WHERE PKEMP = 0"), 1);

    LIGA_TRIGGERS(conexao());
    conexao().execute("INSERT INTO DESPES (PKEMP) VALUES (0)"); // the product's key logic again
    // The 0 inserted earlier stays, so exactly one row with a nonzero key shows that the
    // reactivated trigger replaced the new row's 0.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DESPES WHERE PKEMP <> 0"), 1);
    // ANULA 10 above VADEM 5 must now be refused in both VIEWLIQ and DESSUB, the two tables whose
    // constraints were restored.
    EXPECT_THROW(conexao().execute("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, VADEM, ANULA) VALUES (1, 2, 5, 10)"),
                 db::DbError);
    EXPECT_THROW(conexao().execute("INSERT INTO DESSUB (PKEMP, NUMSUB, VADEM, ANULA) VALUES (1, 2, 5, 10)"),
                 db::DbError);
}

TEST_F(Gatilhos, RepeatedSwitchesIgnoreTheMissingOrExistingConstraints) {
    Desliga_Triggers(conexao());
    EXPECT_NO_THROW(Desliga_Triggers(conexao()));
    LIGA_TRIGGERS(conexao());
    EXPECT_NO_THROW(LIGA_TRIGGERS(conexao()));
    EXPECT_TRUE(NomesInativos(conexao()).empty());
    EXPECT_EQ(RestricoesDeValor(conexao()), RestricoesDoProduto());
}

TEST_F(Gatilhos, AMissingTriggerNameChangesNothingAndRaisesNothing) {
    conexao().execute("DROP TRIGGER TU_RESERVA");       // in both lists
    conexao().execute("DROP TRIGGER TI_TRANSFENTIDADE"); // switched on only
    EXPECT_NO_THROW(Desliga_Triggers(conexao()));
    // The triggers that remain are still switched off despite the two missing names.
    EXPECT_TRUE(GatilhosInativos(conexao()).at("TB_ORDPAG"));
    EXPECT_NO_THROW(LIGA_TRIGGERS(conexao()));
    EXPECT_TRUE(NomesInativos(conexao()).empty());
    // The dropped trigger is not recreated by either switch.
    EXPECT_EQ(GatilhosInativos(conexao()).count("TU_RESERVA"), 0u);
}

TEST_F(Gatilhos, AStoredRowThatBreaksAConstraintRaisesNothingWhenItIsAddedAgain) {
    Desliga_Triggers(conexao());
    // With the constraints dropped, these rows store ANULA 10 above VADEM 5, which the restored
    // constraints would refuse.
    conexao().execute("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, VADEM, ANULA) VALUES (1, 1, 5, 10)");
    conexao().execute("INSERT INTO DESSUB (PKEMP, NUMSUB, VADEM, ANULA) VALUES (1, 1, 5, 10)");
    EXPECT_NO_THROW(LIGA_TRIGGERS(conexao()));
    EXPECT_TRUE(NomesInativos(conexao()).empty());
    // This server adds a check constraint without testing the stored rows: both are back, and
    // they hold for new rows.
    EXPECT_EQ(RestricoesDeValor(conexao()), RestricoesDoProduto());
    EXPECT_THROW(conexao().execute("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, VADEM, ANULA) VALUES (2, 1, 5, 10)"),
                 db::DbError);
}

} // namespace
} // namespace tce::test
