// How long the window goes without handling its events during "Incorporar" of a large trial
// balance, phase by phase: preparing the folder and loading the file (before the first line), the
// lines, and saving (after the last line). The engine lets the events through at most every 50 ms
// where it can; a long pause shows work that does not.
//
//   janela_responsiva [accounts]      (default 200000 accounts, about 300000 lines)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/janela/ControladorIncorporacao.h"
#include "engine/janela/FormularioFalso.h"
#include "engine/RotinasIncorporacao.h"
#include "engine/janela/UserInterface.h"
#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"

using namespace tce;
using namespace tce::test;
using Relogio = std::chrono::steady_clock;

namespace {

constexpr int Ano = 2019;
constexpr int MesDaRemessa = 5;

// A window that answers "Sim", keeps quiet and notes when it got to handle its events.
class JanelaCronometrada : public UserInterface {
public:
    std::vector<Relogio::time_point> passagens;
    Relogio::time_point primeiraLinha{};
    Relogio::time_point fim{};

    void showMessage(const std::string& text, TipoIconeMsg) override {
        if (text.starts_with("Fim da incorporação") || text.starts_with("Ocorreu"))
            fim = Relogio::now();
        if (!text.starts_with("Fim da incorporação"))
            std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    bool askYesNo(const std::string&, TipoIconeMsg) override { return true; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void setLabel(ProgressLabel label, const std::string& text) override {
        if (label == ProgressLabel::Info && text.starts_with("Arquivo Atual") && primeiraLinha == Relogio::time_point{})
            primeiraLinha = Relogio::now();
    }
    void processEvents() override { passagens.push_back(Relogio::now()); }
};

double Ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The longest pause between `de` and `ate`, the passes in between included.
double MaiorPausa(const std::vector<Relogio::time_point>& passagens, Relogio::time_point de, Relogio::time_point ate) {
    double maior = 0;
    Relogio::time_point anterior = de;
    for (const auto& passagem : passagens) {
        if (passagem <= de || passagem >= ate)
            continue;
        maior = std::max(maior, Ms(passagem - anterior));
        anterior = passagem;
    }
    return std::max(maior, Ms(ate - anterior));
}

} // namespace

int main(int argc, char** argv) {
    const int contas = argc > 1 ? std::atoi(argv[1]) : 200000;
    JanelaCronometrada janela;
    AmbienteBalancete ambiente(Ano, janela);
    const auto linhas = balanceteDeTamanho(contas, Ano, 2024);
    const std::filesystem::path pastaDados =
        std::filesystem::path(ambiente.pastaPlanilhas()).parent_path().parent_path() / "dados";
    std::filesystem::create_directories(pastaDados / "remessas");
    const auto zip = remessaBalancete(pastaDados / "remessas", MesDaRemessa, Ano, linhas);

    FormularioFalso form;
    auto rotinas = RotinasDoMotor(ambiente.dm);
    ControladorIncorporacao controlador(ambiente.dm, form, *rotinas,
                                        [pastaDados] { return pastaDados.string() + "/"; });
    controlador.FormShow();
    form.itens[static_cast<std::size_t>(ListaEscolha::Mes)] = {"01", "02", "03", "04", "05 - Maio"};
    form.selecionar(ListaEscolha::Mes, MesDaRemessa - 1);
    form.selecionar(ListaEscolha::Entidade, 0);
    form.selecionar(ListaEscolha::TipoIncorporacao, 0);
    form.definirTextoZIP(zip.string());
    controlador.edtZIPExit();

    const auto inicio = Relogio::now();
    controlador.btnIncorporarClick();
    if (janela.primeiraLinha == Relogio::time_point{} || janela.fim == Relogio::time_point{}) {
        std::fprintf(stderr, "the run did not reach its lines or its end\n");
        return 1;
    }
    Relogio::time_point ultimaLinha = janela.primeiraLinha;
    for (const auto& passagem : janela.passagens)
        if (passagem < janela.fim)
            ultimaLinha = std::max(ultimaLinha, passagem);

    std::printf("%zu lines, %zu event passes, %.0f ms in all\n", linhas.size(), janela.passagens.size(),
                Ms(janela.fim - inicio));
    std::printf("longest pause before the first line (folder, extraction, loading): %7.1f ms\n",
                MaiorPausa(janela.passagens, inicio, janela.primeiraLinha));
    std::printf("longest pause during the lines:                                 %7.1f ms\n",
                MaiorPausa(janela.passagens, janela.primeiraLinha, ultimaLinha));
    std::printf("pause from the last pass to the end message (the save):         %7.1f ms\n",
                Ms(janela.fim - ultimaLinha));
    if (std::getenv("JANELA_DETALHE"))
        for (std::size_t i = 1; i < janela.passagens.size(); ++i)
            std::printf("  pass %zu at %8.1f ms, %7.1f ms after the previous\n", i, Ms(janela.passagens[i] - inicio),
                        Ms(janela.passagens[i] - janela.passagens[i - 1]));
    return 0;
}
