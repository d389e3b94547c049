// The program ends when the system asks it to. The real program is started in a second process on
// a workstation of the test (its databases opened by the embedded engine, the window offscreen) and
// operated by the test's operator plugin (tests/ferramentas/operador), which tells where it is;
// then it gets a real SIGTERM: at idle, and in the middle of an execution run. Each time it must
// end by itself, as "Fechar" ends it, with its connections closed: the run is cancelled and undone,
// so the month is as it was, and the next start finds nothing to repair.
#include <QtTest>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/EstadoDoEsquema.h"
#include "engine/preparacao/MarcaDeExecucao.h"
#include "generator/GeradorExecucao.h"
#include "generator/MesExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/ProcessoFilho.h"

namespace tce::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for the program to end even after undoing a month: only a hang waits this long.
constexpr auto LimiteParaTerminar = 120s;

class EncerramentoPorSinalTest : public QObject {
    Q_OBJECT

    // The workstation's program folder gets the program, which reads its TAVO.INI from there; the
    // operator is asked for, with the remittance to run (none: the program is left idle).
    static std::unique_ptr<ProcessoFilho> Iniciar(AmbienteExecucao& estacao, const std::optional<fs::path>& zip) {
        const fs::path programa = estacao.raiz() / "programa" / "incorporacao";
        fs::copy_file(TCE_INCORPORACAO, programa, fs::copy_options::overwrite_existing);
        estacao.base.desconectar(); // the embedded engine opens a database for one process at a time
        ::setenv("QT_PLUGIN_PATH", TCE_PLUGINS_DE_TESTE, 1);
        ::setenv("QT_QPA_GENERIC_PLUGINS", "operadorincorporacao", 1);
        if (zip)
            ::setenv("TCE_OPERADOR_ZIP", zip->c_str(), 1);
        else
            ::unsetenv("TCE_OPERADOR_ZIP");
        return std::make_unique<ProcessoFilho>(std::vector<std::string>{programa.string()});
    }

private slots:
    void atIdleTheProgramEndsAtOnce() {
        AmbienteExecucao estacao(2019);
        const auto programa = Iniciar(estacao, std::nullopt);
        QVERIFY(programa->ate("pronto", 60s));
        programa->sinalizar(SIGTERM);
        const std::optional<int> fim = programa->esperarAte(LimiteParaTerminar);
        QVERIFY2(fim.has_value(), "the program did not end");
        QCOMPARE(*fim, 0);
    }

    void aSignalDuringARunUndoesTheMonthAndEndsTheProgram() {
        const MesExecucao mes = mesExecucaoDeTamanho(2019, 6, 2000, 1);
        AmbienteExecucao estacao(mes);
        fs::create_directories(estacao.raiz() / "remessas");
        const fs::path zip = remessaExecucao(estacao.raiz() / "remessas", mes);
        const std::int64_t empenhosAntes = estacao.contar("SELECT COUNT(*) FROM DESPES");
        const auto programa = Iniciar(estacao, zip);
        QVERIFY(programa->ate("pronto", 60s));
        const std::string arquivo = programa->linha(60s); // the run has started its first file
        QVERIFY2(arquivo.ends_with(".CSV"), arquivo.c_str());
        programa->sinalizar(SIGTERM);
        const std::optional<int> fim = programa->esperarAte(LimiteParaTerminar);
        QVERIFY2(fim.has_value(), "the program did not end");
        QCOMPARE(*fim, 0);

        // The program closed its connections: the database opens here, as it was before the run.
        db::Attachment& conexao = estacao.conexao();
        QCOMPARE(estacao.contar("SELECT COUNT(*) FROM DESPES"), empenhosAntes);
        QVERIFY(!LeMarca(conexao).has_value());
        QCOMPARE(NomesInativos(conexao), std::vector<std::string>{}); // as a run's end leaves them
        estacao.partida(); // nothing to repair: no message
        QVERIFY(estacao.ui.messages.empty());
    }
};

} // namespace tce::test

QTEST_GUILESS_MAIN(tce::test::EncerramentoPorSinalTest)
#include "EncerramentoPorSinalTest.moc"
