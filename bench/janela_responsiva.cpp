// How long the window goes without handling its events while the engine works beside it, phase by
// phase, and how long a "Cancelar" takes to be seen. The window's thread is this program's main
// thread: it handles what the run posts (dialogs, labels, the bar, the LOG) and otherwise wakes
// every 10 ms, as a window manager's ping would; a pause is the time between two of its turns. The
// phase is the text the window's label shows at that moment (up to its first ":").
//
// Runs, each through the window's logic (ControladorIncorporacao) as the user starts it:
//   - the trial balance of a large generated remittance;
//   - a generated execution month (commitments with their liquidations, payments, revenue...),
//     with the apportionment of its payments; the same month again (its re-run); its undo;
//   - "Cancelar" pressed while the lines of the trial balance are read and while its file is
//     loaded; in the execution month's re-run, in each of its long phases (the preparation, the
//     lines of EMP.CSV and OPS.CSV, between two files, the save of OPS.CSV): the time until the
//     label says the run stopped, and until the run has ended (its month rolled back).
//
//   janela_responsiva [accounts [commitments]]   (default 200000 accounts, about 300000 lines, and
//                                                 20000 commitments)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/janela/FormularioFalso.h"
#include "engine/RotinasIncorporacao.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/janela/InterfaceEntreThreads.h"
#include "engine/janela/UserInterface.h"
#include "generator/GeradorBalancete.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteBalancete.h"
#include "support/EstacaoDeTrabalho.h"
#include "support/FilasDaJanela.h"

using namespace tce;
using namespace tce::test;
using Relogio = std::chrono::steady_clock;

namespace {

constexpr int Ano = 2019;
constexpr int MesDaRemessa = 6;
constexpr int TipoBalancete = 0;
constexpr int TipoExecucao = 1;
constexpr auto Ping = std::chrono::milliseconds(10);

double Ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The window's side: answers "Sim" (the apportionment as told), keeps the label it shows, notes
// when a cancel is shown and presses "Cancelar" when the label first reads `cancelarEm`.
class JanelaCronometrada : public UserInterface {
public:
    std::string info;
    std::string qtd;
    // "Cancelar" is pressed when the label followed by the count first begins with it.
    std::string cancelarEm;
    std::function<void()> cancelar;
    bool rateio = false;
    Relogio::time_point cancelada{};
    Relogio::time_point pedido{};

    void showMessage(const std::string& text, TipoIconeMsg) override {
        if (!text.starts_with("Fim da") && !text.starts_with("FIM DO RATEIO") && !text.starts_with("Desincorporação"))
            std::fprintf(stderr, "message: %.200s\n", text.c_str());
    }
    bool askYesNo(const std::string&, TipoIconeMsg) override { return true; }
    bool askYesNoWithCaption(const std::string&, const std::string&) override { return rateio; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void setLabel(ProgressLabel label, const std::string& text) override {
        (label == ProgressLabel::Qtd ? qtd : info) = text;
        if (info == "Incorporação cancelada pelo usuário!" && cancelada == Relogio::time_point{})
            cancelada = Relogio::now();
        if (!cancelarEm.empty() && (info + qtd).starts_with(cancelarEm) && pedido == Relogio::time_point{}) {
            pedido = Relogio::now();
            cancelar();
        }
    }
};

std::string Fase(const std::string& info) {
    if (info.empty())
        return "(no text)";
    return info.substr(0, info.find(':'));
}

// The window's turns until the work has ended: the longest pause per phase, in the order the
// phases came.
struct Pausas {
    std::vector<std::string> ordem;
    std::map<std::string, double> maior;
    double total = 0;
};

Pausas Acompanhar(FilaDeTeste& fila, JanelaCronometrada& janela, ControladorIncorporacao& controlador) {
    Pausas pausas;
    const auto inicio = Relogio::now();
    auto anterior = inicio;
    while (controlador.emExecucao()) {
        const std::string fase = Fase(janela.info);
        fila.ProcessarUma(Ping);
        const auto agora = Relogio::now();
        if (!pausas.maior.contains(fase))
            pausas.ordem.push_back(fase);
        pausas.maior[fase] = std::max(pausas.maior[fase], Ms(agora - anterior));
        anterior = agora;
    }
    controlador.AguardarTrabalho();
    pausas.total = Ms(Relogio::now() - inicio);
    return pausas;
}

void Imprimir(const char* titulo, const Pausas& pausas) {
    std::printf("%s: %.0f ms in all; longest pause of the window per phase:\n", titulo, pausas.total);
    for (const auto& fase : pausas.ordem)
        std::printf("  %-45s %8.1f ms\n", fase.c_str(), pausas.maior.at(fase));
}

// One workstation seen through its window; the window's thread is the caller's, and the engine of
// `estacao` reaches it through `fila`.
struct Posto {
    Posto(EstacaoDeTrabalho& estacao, JanelaCronometrada& janela, FilaDeTeste& fila, const std::filesystem::path& zip,
          int tipo)
        : janela_(janela), fila_(fila), rotinas(RotinasDoMotor(estacao.dm)),
          controlador(estacao.dm, form, *rotinas, fila, [zip] { return zip.parent_path().string() + "/"; }) {
        controlador.FormShow();
        std::vector<std::string> meses;
        for (int m = 1; m <= 13; ++m)
            meses.push_back(Mes::DoNumero(m)->itemDaLista());
        form.itens[static_cast<std::size_t>(ListaEscolha::Mes)] = meses;
        form.selecionar(ListaEscolha::Mes, MesDaRemessa - 1);
        form.selecionar(ListaEscolha::Entidade, 0);
        form.selecionar(ListaEscolha::TipoIncorporacao, tipo);
        form.definirTextoZIP(zip.string());
        controlador.edtZIPExit();
        janela.cancelar = [this] { controlador.btnCancelarClick(); };
    }

    Pausas Incorporar() {
        controlador.btnIncorporarClick();
        return Acompanhar(fila_, janela_, controlador);
    }
    Pausas Desincorporar() {
        controlador.btnDesincorporarClick();
        return Acompanhar(fila_, janela_, controlador);
    }
    // The run with "Cancelar" pressed when the label followed by the count first begins with
    // `quando`: the times from the click until the label says the run stopped and until the run
    // has ended, in ms (-1: not seen), and the window's longest pause.
    struct Cancelamento {
        double visto = -1;
        double fim = -1;
        double maiorPausa = 0;
    };
    Cancelamento Cancelar(const std::string& quando) {
        janela_.cancelarEm = quando;
        janela_.pedido = janela_.cancelada = {};
        const Pausas pausas = Incorporar();
        const auto fim = Relogio::now();
        janela_.cancelarEm.clear();
        Cancelamento medido;
        for (const auto& [fase, pausa] : pausas.maior)
            medido.maiorPausa = std::max(medido.maiorPausa, pausa);
        if (janela_.pedido == Relogio::time_point{})
            return medido;
        medido.fim = Ms(fim - janela_.pedido);
        if (janela_.cancelada != Relogio::time_point{})
            medido.visto = Ms(janela_.cancelada - janela_.pedido);
        return medido;
    }

    JanelaCronometrada& janela_;
    FilaDeTeste& fila_;
    FormularioFalso form;
    std::unique_ptr<RotinasIncorporacao> rotinas;
    ControladorIncorporacao controlador;
};

void ImprimirCancelamento(const char* quando, const Posto::Cancelamento& medido) {
    std::printf("cancel pressed %-36s seen after %8.1f ms, run ended after %8.1f ms, longest pause %6.1f ms\n",
                quando, medido.visto, medido.fim, medido.maiorPausa);
}

std::filesystem::path Remessas(const EstacaoDeTrabalho& estacao) {
    const auto pasta = std::filesystem::path(estacao.pastaPlanilhas()).parent_path().parent_path() / "dados";
    std::filesystem::create_directories(pasta / "remessas");
    return pasta / "remessas";
}

void Balancete(int contas) {
    JanelaCronometrada janela;
    FilaDeTeste fila;
    InterfaceEntreThreads motor(janela, fila);
    AmbienteBalancete ambiente(Ano, motor);
    const auto linhas = balanceteDeTamanho(contas, Ano, 2024);
    const auto zip = remessaBalancete(Remessas(ambiente), MesDaRemessa, Ano, linhas);
    Posto posto(ambiente, janela, fila, zip, TipoBalancete);
    std::printf("== trial balance, %zu lines\n", linhas.size());
    Imprimir("Incorporar", posto.Incorporar());
    ImprimirCancelamento("while the file is loaded", posto.Cancelar("Arquivo Atual: BALANCETE.CSV"));
    ImprimirCancelamento("while the lines are read", posto.Cancelar("Arquivo Atual: BALANCETE.CSV - 1"));
}

void Execucao(int empenhos) {
    JanelaCronometrada janela;
    FilaDeTeste fila;
    InterfaceEntreThreads motor(janela, fila);
    const MesExecucao mes = mesExecucaoDeTamanho(Ano, MesDaRemessa, empenhos);
    EstacaoDeTrabalho estacao(Ano, motor, sqlSemente(mes.semente));
    const auto zip = remessaExecucao(Remessas(estacao), mes);
    Posto posto(estacao, janela, fila, zip, TipoExecucao);
    std::printf("== execution month, %d commitments\n", empenhos);
    janela.rateio = true;
    Imprimir("Incorporar, then the apportionment", posto.Incorporar());
    janela.rateio = false;
    Imprimir("Incorporar again (re-run)", posto.Incorporar());
    Imprimir("Desincorporar", posto.Desincorporar());
    // Each over the month incorporated by the re-run before (the undo left it empty: one run more).
    posto.Incorporar();
    const struct {
        const char* fase;
        const char* rotulo;
    } fases[] = {
        {"in the preparation", "Preparando o banco de dados"},
        {"while the commitments are read", "Arquivo Atual: EMP.CSV - 1"},
        {"between two files", "Arquivo Atual: OPS.CSV - 0 de"},
        {"while the payment orders are read", "Arquivo Atual: OPS.CSV - 1"},
        {"while the payment orders are saved", "Gravando no banco de dados: OPS.CSV"},
    };
    for (const auto& fase : fases)
        ImprimirCancelamento(fase.fase, posto.Cancelar(fase.rotulo));
}

} // namespace

int main(int argc, char** argv) {
    const int contas = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int empenhos = argc > 2 ? std::atoi(argv[2]) : 20000;
    Balancete(contas);
    Execucao(empenhos);
    return 0;
}
