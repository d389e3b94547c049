/*
 * Checks how DMIncorporacao::Incorporar hands a run to the module registered for its year.
 * ModuloFalso stands in for a year: it records each run's parameters, counts file checks and
 * returns a result the test sets. Parametros builds the parameters the way the window does, with
 * the month and the kind given as list indexes. The fixture registers modules for 2017 and 2019
 * only. The engine chooses the module by the parameters' current year and runs nothing when the
 * year has no module or does not offer the chosen kind; in that case it returns Falhou without
 * showing a message.
 */
#include <gtest/gtest.h>

#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/RotinasIncorporacao.h"
#include "engine/ModuloAno.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

// A year module that records the runs it receives.
class ModuloFalso : public ModuloAno {
public:
    explicit ModuloFalso(int ano) : ano_(ano) {}
    struct Chamada {
        TipoIncorporacao tipo;
        int CodigoEntidade, ExercicioAbertura, ExercicioAtual, IncorporarMes;
        std::string PastaPlanilhas;
        bool RefazerAbertura, AberturaPelo13Ant;
    };
    std::vector<Chamada> chamadas;
    int verificacoes = 0;

    // Ano is the year under which the engine files this module when it is registered.
    int Ano() const override { return ano_; }
    // 2017 offers the trial balance only; later years also the execution kind.
    std::vector<std::string> PreencherTiposIncorporacao() const override {
        // The kind index picks from this list, so index 1 exists only for years after 2017.
        return ano_ > 2017 ? std::vector<std::string>{"balancete", "execucao"} : std::vector<std::string>{"balancete"};
    }
    bool VerificaArquivos(TipoIncorporacao, const std::string&) override {
        // The counter lets a test show that the engine never checked files for a run it refused.
        ++verificacoes;
        return true;
    }
    ResultadoIncorporacao Incorporar(TipoIncorporacao tipo, const ParametrosIncorporacao& p) override {
        // The parameters' opening and current years are stored under the engine's names, and the
        // month is stored by its number from 1 to 13, not by its index.
        chamadas.push_back({tipo, p.CodigoEntidade, p.AnoAbertura, p.AnoAtual, p.IncorporarMes.numero(),
                            p.PastaPlanilhas, p.RefazerAbertura, p.AberturaPelo13Ant});
        return resultado;
    }
    ResultadoIncorporacao resultado = ResultadoIncorporacao::Concluida;

private:
    int ano_;
};

// The window's call: the month as its list index, the kind as its index.
ParametrosIncorporacao Parametros(int CodigoEntidade, int AnoAbertura, int AnoAtual, int IncorporarMes,
                                  int Tipo, std::string PastaPlanilhas, bool RefazerAbertura) {
    ParametrosIncorporacao p;
    p.CodigoEntidade = CodigoEntidade;
    p.AnoAbertura = AnoAbertura;
    p.AnoAtual = AnoAtual;
    // Indexes 0 to 12 map to months 1 to 13. Any other index leaves the optional empty, and
    // value() then throws std::bad_optional_access.
    p.IncorporarMes = Mes::DoIndice(IncorporarMes).value();
    // As these tests use it, kind 0 is Balancete and kind 1 is Execucao.
    p.Tipo = static_cast<TipoIncorporacao>(Tipo);
    p.PastaPlanilhas = std::move(PastaPlanilhas);
    p.RefazerAbertura = RefazerAbertura;
    return p;
}

class Incorporar : public testing::Test {
protected:
    void SetUp() override {
        // These run-state years differ from some parameters below, which shows which source
        // reaches the module.
        dm.ExercicioAtual = 2019;
        dm.ExercicioAbertura = 2018;
        // Registration keeps each module's address, which ModuloDoAno later returns.
        dm.RegistrarModuloAno(m2017);
        dm.RegistrarModuloAno(m2019);
    }
    ScriptedUserInterface ui;
    DMBaseDados base{"/nonexistent/", ui};
    DMIncorporacao dm{base, ui};
    ModuloFalso m2017{2017};
    ModuloFalso m2019{2019};
};

TEST_F(Incorporar, TrialBalanceReachesTheYearsDriverWithTheMonth1To13) {
    // Index 0 is month 1 and index 12 is month 13. The first folder lacks a trailing separator and
    // both runs receive it with one; the rebuild flag reaches the module only for January.
    dm.Incorporar(Parametros(7, 2018, 2019, 0, 0, "/tmp/remessa", true));
    dm.Incorporar(Parametros(7, 2018, 2019, 12, 0, "/tmp/remessa/", true));
    ASSERT_EQ(m2019.chamadas.size(), 2u);
    const auto& janeiro = m2019.chamadas[0];
    EXPECT_EQ(janeiro.tipo, TipoIncorporacao::Balancete);
    EXPECT_EQ(janeiro.CodigoEntidade, 7);
    EXPECT_EQ(janeiro.ExercicioAbertura, 2018);
    EXPECT_EQ(janeiro.ExercicioAtual, 2019);
    EXPECT_EQ(janeiro.IncorporarMes, 1);
    EXPECT_EQ(janeiro.PastaPlanilhas, "/tmp/remessa/"); // a trailing separator is added
    EXPECT_TRUE(janeiro.RefazerAbertura);
    EXPECT_EQ(m2019.chamadas[1].IncorporarMes, 13);
    EXPECT_FALSE(m2019.chamadas[1].RefazerAbertura); // the question concerns January only
    EXPECT_EQ(m2019.chamadas[1].PastaPlanilhas, "/tmp/remessa/");
    // MesIncorporacao and EntidadeIncorporacao hold the last run's month marker and entity.
    EXPECT_EQ(dm.MesIncorporacao, "13");
    EXPECT_EQ(dm.EntidadeIncorporacao, 7);
    EXPECT_TRUE(m2017.chamadas.empty());
}

// The years are the window's: the engine's run state does not replace them.
TEST_F(Incorporar, TheYearsAndTheMonth13OptionReachTheModuleAsGiven) {
    // With the engine's years zeroed, the module still receives 2018 and 2019 from the parameters.
    dm.ExercicioAtual = 0;
    dm.ExercicioAbertura = 0;
    ParametrosIncorporacao p = Parametros(7, 2018, 2019, 0, 0, "/tmp/r/", false);
    p.AberturaPelo13Ant = true;
    dm.Incorporar(p);
    ASSERT_EQ(m2019.chamadas.size(), 1u);
    EXPECT_EQ(m2019.chamadas[0].ExercicioAbertura, 2018);
    EXPECT_EQ(m2019.chamadas[0].ExercicioAtual, 2019);
    EXPECT_TRUE(m2019.chamadas[0].AberturaPelo13Ant);
}

TEST_F(Incorporar, RecordsTheMonthAsTwoDigits) {
    dm.Incorporar(Parametros(3, 2018, 2019, 0, 0, "/tmp/r/", false));
    EXPECT_EQ(dm.MesIncorporacao, "01");
    // Index 8 is month 9, recorded as "09".
    dm.Incorporar(Parametros(3, 2018, 2019, 8, 0, "/tmp/r/", false));
    EXPECT_EQ(dm.MesIncorporacao, "09");
}

TEST_F(Incorporar, AYearWithoutModuleDoesNothingAndShowsNothing) {
    // 2020 has no module, and 2017 has a module but no kind 1, so neither runs. The month marker
    // is still set from the last call: index 4 gives "05".
    dm.Incorporar(Parametros(1, 2019, 2020, 4, 0, "/tmp/r/", false));
    dm.Incorporar(Parametros(1, 2016, 2017, 4, 1, "/tmp/r/", false)); // 2017 has no execution kind
    EXPECT_TRUE(m2019.chamadas.empty());
    EXPECT_TRUE(m2017.chamadas.empty());
    EXPECT_EQ(m2017.verificacoes, 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(dm.MesIncorporacao, "05"); // the common start still ran
}

// The execution frame runs inside the year module, on the product database (tests/import/execucao).
TEST_F(Incorporar, TheExecutionKindReachesTheYearModuleUntouchedByTheDatabase) {
    EXPECT_EQ(dm.Incorporar(Parametros(1, 2018, 2019, 4, 1, "/tmp/r", false)), ResultadoIncorporacao::Concluida);
    ASSERT_EQ(m2019.chamadas.size(), 1u);
    EXPECT_EQ(m2019.chamadas[0].tipo, TipoIncorporacao::Execucao);
    EXPECT_EQ(m2019.chamadas[0].IncorporarMes, 5);
    EXPECT_EQ(m2019.chamadas[0].PastaPlanilhas, "/tmp/r/");
    // conectadoTAVO stays false, so Incorporar opened no database connection for this run.
    EXPECT_FALSE(base.conectadoTAVO()); // the engine itself touched nothing of the database
    EXPECT_EQ(dm.EntidadeIncorporacao, 1);
    EXPECT_EQ(dm.MesIncorporacao, "05");
}

TEST_F(Incorporar, TheDriversResultReachesTheCaller) {
    // Each result the module returns is passed back unchanged.
    for (const auto resultado : {ResultadoIncorporacao::Concluida, ResultadoIncorporacao::Cancelada,
                                 ResultadoIncorporacao::Falhou}) {
        m2019.resultado = resultado;
        EXPECT_EQ(dm.Incorporar(Parametros(1, 2018, 2019, 4, 0, "/tmp/r/", false)), resultado);
    }
    // Nothing to run: no module for the year, or a kind the year does not offer.
    EXPECT_EQ(dm.Incorporar(Parametros(1, 2019, 2020, 4, 0, "/tmp/r/", false)), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(dm.Incorporar(Parametros(1, 2016, 2017, 4, 1, "/tmp/r/", false)), ResultadoIncorporacao::Falhou);
}

TEST_F(Incorporar, ALaterModuleOfTheSameYearReplacesTheEarlierOne) {
    // A second module for 2019 takes the place of the first; other years keep theirs, and an
    // unregistered year gives nullptr.
    ModuloFalso outro{2019};
    dm.RegistrarModuloAno(outro);
    EXPECT_EQ(dm.ModuloDoAno(2019), &outro);
    EXPECT_EQ(dm.ModuloDoAno(2017), &m2017);
    EXPECT_EQ(dm.ModuloDoAno(2018), nullptr);
}

} // namespace
} // namespace tce::test
