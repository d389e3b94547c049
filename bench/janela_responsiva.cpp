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
//     loaded; in the execution month's re-run, in each of its long phases (the preparation at a
//     quarter, half and three quarters of its length, which takes in the removal of the month's
//     earlier run; the lines of EMP.CSV and OPS.CSV, between two files, the save of OPS.CSV), the
//     first after a completed run and each of the others after an earlier cancel; and on a file
//     without lines: the time until the label answers the click ("Cancelando..."), until the end's
//     dialog comes, and until the run has ended and the window takes a new one (its month undone to
//     its start behind that dialog, which takes longer the larger the month: the cancels are
//     measured again in a month of 5000 commitments);
//   - "Incorporar" answered "Não" right after a run with its apportionment and right after an
//     undo: the window's longest pause from the click to the question.
// Beside the pauses, each run prints the longest time its bar stood still per label (the bar
// counting, neither its position nor the label changing; a busy bar moves by itself).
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
#include <string_view>
#include <vector>

#include "db/Attachment.h"
#include "db/Statement.h"
#include "engine/Cancelamento.h"
#include "engine/janela/FormularioFalso.h"
#include "engine/RotinasIncorporacao.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/janela/InterfaceEntreThreads.h"
#include "engine/UserInterface.h"
#include "generator/GeradorBalancete.h"
#include "generator/GeradorExecucao.h"
#include "generator/LayoutsExecucao.h"
#include "support/AmbienteBalancete.h"
#include "support/DiscoDaBase.h"
#include "support/EstacaoDeTrabalho.h"
#include "support/FilasDaJanela.h"
#include "support/TestDatabase.h"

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

constexpr std::string_view TextoFinalizando = "Finalizando a incorporação";

// The window's side: answers "Sim" (the apportionment as told), keeps the label it shows, notes
// when a cancel is shown and presses "Cancelar" when the label first reads `cancelarEm`.
// The label with its numbers left out ("Ordem de pagamento: #"), so one phase is one text.
std::string SemNumeros(const std::string& texto) {
    std::string fase;
    for (const char c : texto)
        if (c < '0' || c > '9')
            fase += c;
        else if (fase.empty() || fase.back() != '#')
            fase += '#';
    return fase.empty() ? "(no text)" : fase;
}

// The longest time the bar stood still, per label, in the order the labels came.
struct BarraParada {
    std::vector<std::string> ordem;
    std::map<std::string, double> maior;

    void anotar(const std::string& fase, double ms) {
        if (!maior.contains(fase))
            ordem.push_back(fase);
        maior[fase] = std::max(maior[fase], ms);
    }
};

class JanelaCronometrada : public UserInterface {
public:
    std::string info;
    std::string qtd;
    // "Cancelar" is pressed `atraso` after the label followed by the count first begins with it.
    std::string cancelarEm;
    Relogio::duration atraso{};
    std::function<void()> cancelar;
    bool rateio = false;
    bool confirmar = true; // the answer to "Incorporar"'s question
    Relogio::time_point cancelada{};
    Relogio::time_point pedido{};
    Relogio::time_point perguntada{};
    Relogio::time_point oferecido{}; // the apportionment offered: the run has ended
    Relogio::time_point mensagemAposPedido{}; // the first dialog after "Cancelar"
    // "Cancelar" pressed at the first turn of the window where this holds, in place of a label.
    std::function<bool()> cancelarQuando;
    std::vector<std::string> rotulosAposPedido; // the labels shown from "Cancelar" on
    std::string ultimaMensagem;
    // The first time the label read "Finalizando a incorporação", and what it calls then.
    Relogio::time_point finalizando{};
    std::function<void()> aoFinalizar;
    std::function<void()> aoOferecer; // called when the apportionment is offered
    BarraParada parada;

    void showMessage(const std::string& text, TipoIconeMsg) override {
        ultimaMensagem = text;
        if (mensagemAposPedido == Relogio::time_point{} && pedido != Relogio::time_point{})
            mensagemAposPedido = Relogio::now();
        if (!text.starts_with("Fim da") && !text.starts_with("FIM DO RATEIO") && !text.starts_with("Desincorporação"))
            std::fprintf(stderr, "message: %.200s\n", text.c_str());
    }
    bool askYesNo(const std::string&, TipoIconeMsg) override {
        perguntada = Relogio::now();
        return confirmar;
    }
    bool askYesNoWithCaption(const std::string&, const std::string&) override {
        if (oferecido == Relogio::time_point{}) {
            oferecido = Relogio::now();
            if (aoOferecer)
                aoOferecer();
        }
        return rateio;
    }
    void setProgressMaximum(int maximo) override {
        if (maximo != maximo_)
            Moveu();
        maximo_ = maximo;
    }
    void setProgressPosition(int posicao) override {
        if (posicao != posicao_)
            Moveu();
        posicao_ = posicao;
    }
    void setLabel(ProgressLabel label, const std::string& text) override {
        if (label == ProgressLabel::Info && SemNumeros(text) != SemNumeros(info))
            Moveu(); // the still time of a label is its own
        (label == ProgressLabel::Qtd ? qtd : info) = text;
        if (label == ProgressLabel::Info && pedido != Relogio::time_point{} &&
            (rotulosAposPedido.empty() || rotulosAposPedido.back() != text))
            rotulosAposPedido.push_back(text);
        if (label == ProgressLabel::Info && text.starts_with(TextoFinalizando) && finalizando == Relogio::time_point{}) {
            finalizando = Relogio::now();
            if (aoFinalizar)
                aoFinalizar();
        }
        // Seen: the label acknowledges the click ("Cancelando...") or, where nothing was left to
        // stop, says the run stopped.
        if ((info == TextoCancelandoIncorporacao || info == "Incorporação cancelada pelo usuário!") &&
            cancelada == Relogio::time_point{})
            cancelada = Relogio::now();
        if (!cancelarEm.empty() && (info + qtd).starts_with(cancelarEm) && visto_ == Relogio::time_point{})
            visto_ = Relogio::now();
        Cancelar();
    }
    // A turn of the window: "Cancelar" when its moment has come.
    void Cancelar() {
        if (pedido != Relogio::time_point{} || !(cancelarQuando ? cancelarQuando() : MomentoDoRotulo()))
            return;
        pedido = Relogio::now();
        cancelar();
    }
    void NovoCancelamento(const std::string& quando, Relogio::duration depois) {
        cancelarEm = quando;
        atraso = depois;
        pedido = cancelada = visto_ = mensagemAposPedido = {};
        rotulosAposPedido.clear();
    }
    // A new run: nothing of the last one's end is kept.
    void NovaExecucao() {
        oferecido = finalizando = {};
        ultimaMensagem.clear();
    }
    // The bar's still time up to now, from a fresh start.
    void ZerarParada() {
        parada = {};
        desde_ = Relogio::now();
    }
    void FecharParada() { Moveu(); }

private:
    bool MomentoDoRotulo() const { return visto_ != Relogio::time_point{} && Relogio::now() - visto_ >= atraso; }
    void Moveu() {
        const auto agora = Relogio::now();
        if (maximo_ > 0)
            parada.anotar(SemNumeros(info), Ms(agora - desde_));
        desde_ = agora;
    }

    int maximo_ = 100;
    int posicao_ = 0;
    Relogio::time_point desde_ = Relogio::now();
    Relogio::time_point visto_{};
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
    std::map<std::string, double> duracao; // how long each phase lasted in all
    BarraParada parada;
    double total = 0;
    // A completed run: from the click to its end (the apportionment offered), the pages the engine
    // wrote meanwhile, and from "Finalizando…" to the end with the pages written then (-1: none).
    double execucao = -1;
    std::int64_t paginas = -1;
    double finalizando = -1;
    std::int64_t paginasFinalizando = -1;
};

Pausas Acompanhar(FilaDeTeste& fila, JanelaCronometrada& janela, ControladorIncorporacao& controlador) {
    Pausas pausas;
    const auto inicio = Relogio::now();
    auto anterior = inicio;
    while (controlador.emExecucao()) {
        const std::string fase = Fase(janela.info);
        fila.ProcessarUma(Ping);
        janela.Cancelar();
        const auto agora = Relogio::now();
        if (!pausas.maior.contains(fase))
            pausas.ordem.push_back(fase);
        pausas.maior[fase] = std::max(pausas.maior[fase], Ms(agora - anterior));
        pausas.duracao[fase] += Ms(agora - anterior);
        anterior = agora;
    }
    controlador.AguardarTrabalho();
    janela.FecharParada();
    pausas.parada = janela.parada;
    pausas.total = Ms(Relogio::now() - inicio);
    return pausas;
}

constexpr double ParadaNotada = 250; // ms: shorter still times are not listed

// The disk's floor of a completed run and of its "Finalizando…", when known.
void ImprimirDisco(const Pausas& pausas, const PisoDoDisco& piso) {
    if (pausas.execucao < 0)
        return;
    std::printf("  the run took %.0f ms to its end; %s\n", pausas.execucao, piso.texto(pausas.paginas).c_str());
    if (pausas.finalizando >= 0)
        std::printf("  \"Finalizando...\" to the end: %.0f ms; %s\n", pausas.finalizando,
                    piso.texto(pausas.paginasFinalizando).c_str());
}

void Imprimir(const char* titulo, const Pausas& pausas) {
    std::printf("%s: %.0f ms in all; longest pause of the window per phase:\n", titulo, pausas.total);
    for (const auto& fase : pausas.ordem)
        std::printf("  %-45s %8.1f ms\n", fase.c_str(), pausas.maior.at(fase));
    double maior = 0;
    std::printf("  longest still bar per label (%.0f ms or more):\n", ParadaNotada);
    for (const auto& fase : pausas.parada.ordem) {
        const double ms = pausas.parada.maior.at(fase);
        maior = std::max(maior, ms);
        if (ms >= ParadaNotada)
            std::printf("    %-60.60s %8.1f ms\n", fase.c_str(), ms);
    }
    std::printf("  longest still bar of the run: %.1f ms\n", maior);
}

// One workstation seen through its window; the window's thread is the caller's, and the engine of
// `estacao` reaches it through `fila`.
struct Posto {
    Posto(EstacaoDeTrabalho& estacao, JanelaCronometrada& janela, FilaDeTeste& fila, const std::filesystem::path& zip,
          int tipo)
        : janela_(janela), fila_(fila), rotinas(RotinasDoMotor(estacao.dm)),
          controlador(estacao.dm, form, *rotinas, fila, [zip] { return zip.parent_path().string() + "/"; }) {
        estacao.ligaEscritasForcadas(); // a year database as a product's
        controlador.FormShow();
        fila.ProcessarAte([this] { return !controlador.emExecucao(); }); // the start's work beside the window
        // The window's own look at the database (the disk's work, the month's mark), on its thread.
        observador_ = std::make_unique<db::Attachment>(testClient(), embeddedParams(estacao.arquivoAno()));
        piso = ApresentaODisco(*observador_, estacao.arquivoAno().parent_path());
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
        janela_.ZerarParada();
        janela_.NovaExecucao();
        const std::int64_t antes = Paginas();
        std::int64_t aoFinalizar = -1;
        std::int64_t aoFim = -1;
        janela_.aoFinalizar = [&] { aoFinalizar = Paginas(); };
        janela_.aoOferecer = [&] { aoFim = Paginas(); };
        const auto clique = Relogio::now();
        controlador.btnIncorporarClick();
        Pausas pausas = Acompanhar(fila_, janela_, controlador);
        janela_.aoFinalizar = janela_.aoOferecer = nullptr;
        const bool oferecido = janela_.oferecido != Relogio::time_point{};
        pausas.execucao = oferecido ? Ms(janela_.oferecido - clique) : pausas.total;
        pausas.paginas = (oferecido ? aoFim : Paginas()) - antes;
        if (oferecido && janela_.finalizando != Relogio::time_point{}) {
            pausas.finalizando = Ms(janela_.oferecido - janela_.finalizando);
            pausas.paginasFinalizando = aoFim - aoFinalizar;
        }
        return pausas;
    }
    // The pages the engine has written to the year database.
    std::int64_t Paginas() { return PaginasEscritas(*observador_); }
    // Whether the running month has been committed: its mark records it in the month's own
    // transaction, and is removed only after that commit (asked once the run is finishing).
    bool MesGravado() {
        if (!leituraDaMarca_)
            leituraDaMarca_ = std::make_unique<db::Statement>(*observador_, "SELECT MES_GRAVADO FROM MARCA_INCORP");
        const std::vector<db::Row> marcas = leituraDaMarca_->fetchAll();
        return marcas.empty() || marcas.front().at(0).asText() == "S";
    }
    Pausas Desincorporar() {
        janela_.ZerarParada();
        const std::int64_t antes = Paginas();
        controlador.btnDesincorporarClick();
        Pausas pausas = Acompanhar(fila_, janela_, controlador);
        pausas.paginas = Paginas() - antes;
        return pausas;
    }
    // "Incorporar" answered "Não": the window's longest pause from the click (the click itself
    // included) to the question, in ms.
    double PausaAtePergunta() {
        janela_.confirmar = false;
        janela_.perguntada = {};
        auto anterior = Relogio::now();
        controlador.btnIncorporarClick();
        double maior = Ms(Relogio::now() - anterior);
        anterior = Relogio::now();
        while (janela_.perguntada == Relogio::time_point{} && controlador.emExecucao()) {
            fila_.ProcessarUma(Ping);
            const auto agora = Relogio::now();
            maior = std::max(maior, Ms(agora - anterior));
            anterior = agora;
        }
        Acompanhar(fila_, janela_, controlador);
        janela_.confirmar = true;
        return maior;
    }
    // The run with "Cancelar" pressed when the label followed by the count first begins with
    // `quando`: the times from the click until the label answers it and until the run
    // has ended, in ms (-1: not seen), and the window's longest pause.
    struct Cancelamento {
        double visto = -1;
        double dialogo = -1; // the end's dialog
        double fim = -1;
        double maiorPausa = 0;
        std::vector<std::string> rotulos; // the labels shown from the click on
        std::string mensagem;             // the end's dialog
    };
    Cancelamento Cancelar(const std::string& quando, Relogio::duration depois = {}) {
        janela_.NovoCancelamento(quando, depois);
        const Pausas pausas = Incorporar();
        const auto fim = Relogio::now();
        janela_.cancelarEm.clear();
        Cancelamento medido;
        medido.rotulos = janela_.rotulosAposPedido;
        medido.mensagem = janela_.ultimaMensagem;
        for (const auto& [fase, pausa] : pausas.maior)
            medido.maiorPausa = std::max(medido.maiorPausa, pausa);
        if (janela_.pedido == Relogio::time_point{})
            return medido;
        medido.fim = Ms(fim - janela_.pedido);
        if (janela_.mensagemAposPedido != Relogio::time_point{})
            medido.dialogo = Ms(janela_.mensagemAposPedido - janela_.pedido);
        if (janela_.cancelada != Relogio::time_point{})
            medido.visto = Ms(janela_.cancelada - janela_.pedido);
        return medido;
    }
    // The run with "Cancelar" pressed as soon as the window sees its month committed.
    Cancelamento CancelarAposOCommit() {
        janela_.cancelarQuando = [this] { return janela_.finalizando != Relogio::time_point{} && MesGravado(); };
        Cancelamento medido = Cancelar("");
        janela_.cancelarQuando = nullptr;
        return medido;
    }

    JanelaCronometrada& janela_;
    FilaDeTeste& fila_;
    std::unique_ptr<db::Attachment> observador_;
    std::unique_ptr<db::Statement> leituraDaMarca_;
    PisoDoDisco piso;
    FormularioFalso form;
    std::unique_ptr<RotinasIncorporacao> rotinas;
    ControladorIncorporacao controlador;
};

// `empenhos`: the month's size in commitments (0: a trial balance).
void ImprimirCancelamento(int empenhos, const std::string& quando, const Posto::Cancelamento& medido) {
    const std::string mes = empenhos > 0 ? std::to_string(empenhos) + " commitments" : "trial balance";
    std::printf("%-17s cancel pressed %-52s seen after %8.1f ms, end dialog after %8.1f ms, run ended after %8.1f ms, "
                "longest pause %6.1f ms\n",
                mes.c_str(), quando.c_str(), medido.visto, medido.dialogo, medido.fim, medido.maiorPausa);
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
    std::printf("== trial balance, %zu lines\n", linhas.size());
    Posto posto(ambiente, janela, fila, zip, TipoBalancete);
    const Pausas execucao = posto.Incorporar();
    Imprimir("Incorporar", execucao);
    ImprimirDisco(execucao, posto.piso);
    ImprimirCancelamento(0, "while the file is loaded", posto.Cancelar("Arquivo Atual: BALANCETE.CSV"));
    ImprimirCancelamento(0, "while the lines are read", posto.Cancelar("Arquivo Atual: BALANCETE.CSV - 1"));
}

constexpr const char* Preparando = "Preparando o banco de dados";

// The month with its last file emptied (its lines gone, the file still there), as a file without
// lines of a real remittance.
MesExecucao ComArquivoSemLinhas(MesExecucao mes, std::string_view arquivo) {
    mes.arquivo(arquivo).registros.clear();
    return mes;
}

// How long the preparation of the re-run `reexecucao` took, in ms.
double DuracaoDoPreparo(const Pausas& reexecucao) {
    double preparo = 0;
    for (const auto& [fase, ms] : reexecucao.duracao)
        if (fase.starts_with(Preparando))
            preparo += ms;
    return preparo;
}

// A workstation with a generated execution month of `empenhos` commitments chosen in its window.
struct EstacaoComMes {
    explicit EstacaoComMes(int empenhos)
        : empenhos(empenhos), motor(janela, fila), mes(mesExecucaoDeTamanho(Ano, MesDaRemessa, empenhos)),
          estacao(Ano, motor, sqlSemente(mes.semente)),
          posto((std::printf("== execution month, %d commitments\n", empenhos), estacao), janela, fila,
                remessaExecucao(Remessas(estacao), mes), TipoExecucao) {}

    // A completed run of the month (`titulo`), its pauses and its disk's floor printed.
    Pausas Completa(const char* titulo) {
        const Pausas pausas = posto.Incorporar();
        Imprimir(titulo, pausas);
        ImprimirDisco(pausas, posto.piso);
        return pausas;
    }

    // The completed re-run (over the month's earlier run) against a first run of the month.
    void ReexecucaoContraPrimeira(const Pausas& primeira, const Pausas& reexecucao) const {
        std::printf("%d commitments: the completed re-run took %.0f ms against the first run's %.0f ms: ratio %.2f\n",
                    empenhos, reexecucao.execucao, primeira.execucao, reexecucao.execucao / primeira.execucao);
    }

    // "Cancelar" at each moment of a run of the month over its earlier run, `preparo` the
    // preparation's length, from the removal of the earlier run to "Finalizando...", then once
    // the month is committed.
    void Cancelamentos(double preparo) {
        std::printf("cancels in a month of %d commitments, from the click to the end's dialog and to the run's end:\n",
                    empenhos);
        const auto noPreparo = [&](double fracao) {
            return std::chrono::duration_cast<Relogio::duration>(
                std::chrono::duration<double, std::milli>(preparo * fracao));
        };
        const std::string depoisDoCompleto = " (after a completed run)";
        const std::string depoisDoCancelado = " (after an earlier cancel)";
        ImprimirCancelamento(empenhos, "at the preparation's start" + depoisDoCompleto, posto.Cancelar(Preparando));
        const struct {
            const char* fase;
            const char* rotulo;
            double fracao;
        } fases[] = {
            {"at a quarter of the preparation", Preparando, 0.25},
            {"at half the preparation", Preparando, 0.5},
            {"at three quarters of the preparation", Preparando, 0.75},
            {"while the commitments are read", "Arquivo Atual: EMP.CSV - 1", 0},
            {"between two files (OPS.CSV's keys looked up)",
             "Buscando no banco de dados os registros citados em OPS.CSV", 0},
            {"while the payment orders are read", "Arquivo Atual: OPS.CSV - 1", 0},
            {"while the payment orders are saved", "Gravando no banco de dados: OPS.CSV", 0},
            {"at \"Finalizando...\"", TextoFinalizando.data(), 0},
        };
        for (const auto& fase : fases)
            ImprimirCancelamento(empenhos, fase.fase + depoisDoCancelado,
                                 posto.Cancelar(fase.rotulo, noPreparo(fase.fracao)));

        // The last file without lines.
        const std::string vazio = arquivosRemessaExecucao().back();
        const auto pastaVazio = Remessas(estacao) / "sem_linhas";
        std::filesystem::create_directories(pastaVazio);
        posto.form.definirTextoZIP(remessaExecucao(pastaVazio, ComArquivoSemLinhas(mes, vazio)).string());
        posto.controlador.edtZIPExit();
        ImprimirCancelamento(empenhos, "on " + vazio + ", a file without lines" + depoisDoCancelado,
                             posto.Cancelar("Arquivo Atual: " + vazio));
        posto.form.definirTextoZIP(remessaExecucao(Remessas(estacao), mes).string());
        posto.controlador.edtZIPExit();

        // After the commit: the month is written; the labels the window shows from the click on.
        const Posto::Cancelamento aposOCommit = posto.CancelarAposOCommit();
        ImprimirCancelamento(empenhos, "once the month is committed", aposOCommit);
        std::string rotulos;
        for (const std::string& rotulo : aposOCommit.rotulos)
            rotulos += (rotulos.empty() ? "\"" : ", \"") + rotulo + "\"";
        std::printf("  the labels from that click on: %s; the end's dialog: \"%.80s\"\n",
                    rotulos.empty() ? "(none)" : rotulos.c_str(), aposOCommit.mensagem.c_str());
    }

    const int empenhos;
    JanelaCronometrada janela;
    FilaDeTeste fila;
    InterfaceEntreThreads motor;
    const MesExecucao mes;
    EstacaoDeTrabalho estacao;
    Posto posto;
};

void Execucao(int empenhos) {
    EstacaoComMes m(empenhos);
    Posto& posto = m.posto;
    m.janela.rateio = true;
    const Pausas primeira = m.Completa("Incorporar, then the apportionment");
    m.janela.rateio = false;
    std::printf("click on Incorporar to its question, after a run and its apportionment: longest pause %.1f ms\n",
                posto.PausaAtePergunta());
    const Pausas reexecucao = m.Completa("Incorporar again (re-run)");
    m.ReexecucaoContraPrimeira(primeira, reexecucao);
    const Pausas desfeito = posto.Desincorporar();
    Imprimir("Desincorporar", desfeito);
    std::printf("  %s\n", posto.piso.texto(desfeito.paginas).c_str());
    std::printf("click on Incorporar to its question, after an undo: longest pause %.1f ms\n",
                posto.PausaAtePergunta());
    // Each over the month incorporated by the run before it (the undo left it empty: one run more).
    m.Completa("Incorporar after the undo");
    const double preparo = DuracaoDoPreparo(reexecucao);
    std::printf("the re-run's preparation (the removal of the month's earlier run included) took %.0f ms\n", preparo);
    m.Cancelamentos(preparo);
}

// The cancels again in a month of `empenhos` commitments, one whose writing is undone within the
// time a cancel should take.
void CancelamentosEmMesMenor(int empenhos) {
    EstacaoComMes m(empenhos);
    const Pausas primeira = m.Completa("Incorporar");
    const Pausas reexecucao = m.Completa("Incorporar again (re-run)");
    m.ReexecucaoContraPrimeira(primeira, reexecucao);
    const double preparo = DuracaoDoPreparo(reexecucao);
    std::printf("the re-run's preparation took %.0f ms\n", preparo);
    m.Cancelamentos(preparo);
}

// The month of the cancels that should end within a second.
constexpr int EmpenhosDeUmCancelamentoBreve = 5000;

} // namespace

int main(int argc, char** argv) {
    const int contas = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int empenhos = argc > 2 ? std::atoi(argv[2]) : 20000;
    Balancete(contas);
    Execucao(empenhos);
    if (empenhos > EmpenhosDeUmCancelamentoBreve)
        CancelamentosEmMesMenor(EmpenhosDeUmCancelamentoBreve);
    return 0;
}
