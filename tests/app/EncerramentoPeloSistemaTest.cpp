// The program ends when the system asks it to, or when its display goes. The real program is
// started in a second process on a workstation of the test (its databases opened by the embedded
// engine) and operated by the test's operator plugin (tests/ferramentas/operador), which tells
// where it is. Then it gets a real SIGTERM, at idle and in the middle of an execution run, with
// the window offscreen: each time it must end by itself, as "Fechar" ends it, with its connections
// closed; the run is cancelled and undone, so the month is as it was and the next start finds
// nothing to repair. Last, the X server of its window is stopped in the middle of a run: the
// process must end, and leave the database as a run cancelled leaves it.
#include <QtTest>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/EstadoDoEsquema.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "generator/GeradorExecucao.h"
#include "generator/MesExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/ProcessoFilho.h"

namespace tce::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for the program to end even after undoing a month: only a hang waits this long.
constexpr auto LimiteParaTerminar = 120s;

class EncerramentoPeloSistemaTest : public QObject {
    Q_OBJECT

    // The workstation's program folder gets the program, which reads its TAVO.INI from there; the
    // operator is asked for, with the remittance to run (none: the program is left idle).
    static std::unique_ptr<ProcessoFilho> Iniciar(AmbienteExecucao& estacao, const std::optional<fs::path>& zip,
                                                  const std::string& tela = "offscreen") {
        const fs::path programa = estacao.raiz() / "programa" / "incorporacao";
        fs::copy_file(TCE_INCORPORACAO, programa, fs::copy_options::overwrite_existing);
        estacao.base.desconectar(); // the embedded engine opens a database for one process at a time
        ::setenv("QT_PLUGIN_PATH", TCE_PLUGINS_DE_TESTE, 1);
        ::setenv("QT_QPA_GENERIC_PLUGINS", "operadorincorporacao", 1);
        ::setenv("QT_QPA_PLATFORM", tela.c_str(), 1);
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

    // The program started on June's remittance, its run interrupted by `interromper` once it has
    // begun its first file; the program must then end with `codigo`, the month as before the run,
    // the database as a cancelled run leaves it.
    void InterromperUmaIncorporacao(const std::function<void(ProcessoFilho&)>& interromper, int codigo,
                                    const std::string& tela = "offscreen") {
        const MesExecucao mes = mesExecucaoDeTamanho(2019, 6, 2000, 1);
        AmbienteExecucao estacao(mes);
        fs::create_directories(estacao.raiz() / "remessas");
        const fs::path zip = remessaExecucao(estacao.raiz() / "remessas", mes);
        const std::int64_t empenhosAntes = estacao.contar("SELECT COUNT(*) FROM DESPES");
        const auto programa = Iniciar(estacao, zip, tela);
        QVERIFY(programa->ate("pronto", 60s));
        const std::string arquivo = programa->linha(60s); // the run has started its first file
        QVERIFY2(arquivo.ends_with(".CSV"), arquivo.c_str());
        interromper(*programa);
        const std::optional<int> fim = programa->esperarAte(LimiteParaTerminar);
        QVERIFY2(fim.has_value(), "the program did not end");
        QCOMPARE(*fim, codigo);

        // The program closed its connections: the database opens here, as it was before the run.
        db::Attachment& conexao = estacao.conexao();
        QCOMPARE(estacao.contar("SELECT COUNT(*) FROM DESPES"), empenhosAntes);
        QVERIFY(!LeMarca(conexao).has_value());
        QCOMPARE(NomesInativos(conexao), std::vector<std::string>{}); // as a run's end leaves them
        estacao.partida(); // nothing to repair: no message
        QVERIFY(estacao.ui.messages.empty());
    }

    void aSignalDuringARunUndoesTheMonthAndEndsTheProgram() {
        InterromperUmaIncorporacao([](ProcessoFilho& programa) { programa.sinalizar(SIGTERM); }, 0);
    }

    // Qt ends a program whose X server went with exit(1); the program first stops its run.
    void aLostDisplayDuringARunUndoesTheMonthAndEndsTheProgram() {
        // An X server of the test's own; it writes the number of the display it took.
        ProcessoFilho servidorX({"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        const std::string numero = servidorX.linha(60s);
        QVERIFY2(!numero.empty(), "Xvfb did not start");
        ::setenv("DISPLAY", (":" + numero).c_str(), 1);
        InterromperUmaIncorporacao([&](ProcessoFilho&) { servidorX.matar(); }, 1, "xcb");
    }
};

} // namespace tce::test

QTEST_GUILESS_MAIN(tce::test::EncerramentoPeloSistemaTest)
#include "EncerramentoPeloSistemaTest.moc"
