/*
 * A test double for the incorporation window and the engine's routines. FormularioFalso keeps each
 * control as a public field that a test sets before a call and reads after it, and records focus
 * changes, list openings and file dialogs as strings in `eventos`. The three lists live in arrays
 * of size 3 indexed by the ListaEscolha value, so that enum's values must run from 0 to 2.
 * RotinasFalsas records each engine call, runs `durante` inside it so a test can act mid-run, and
 * returns the scripted `resultado`.
 */
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/janela/FormularioIncorporacao.h"
#include "engine/RotinasIncorporacao.h"

namespace tce::test {

// Gives the control name used in the event strings, such as "abrir cbEntidade"; a value outside
// the three cases yields "?".
inline const char* nomeLista(ListaEscolha lista) {
    switch (lista) {
    case ListaEscolha::Mes: return "cbMes";
    case ListaEscolha::Entidade: return "cbEntidade";
    case ListaEscolha::TipoIncorporacao: return "cbTipoIncorporacao";
    }
    return "?";
}

// The main window's controls as plain values; every focus, dialog and tab change is recorded.
class FormularioFalso : public FormularioIncorporacao {
public:
    std::array<std::vector<std::string>, 3> itens;
    // -1 stands for no selection: textoLista then returns an empty string instead of indexing
    // `itens`.
    std::array<int, 3> indices{-1, -1, -1};
    std::string zip;
    bool abertura13 = false;
    bool abertura13Visivel = true;
    std::string legendaAbertura13;
    bool zipHabilitado = true;
    std::optional<std::string> arquivoDoDialogo;   // what the open-file dialog gives
    std::vector<std::string> pastasDoDialogo;      // the folder without a ZIP of each dialog
    bool desincorporarHabilitado = false;
    bool emExecucao = false;
    // Every value passed is appended, repeats included, so a test can check the whole sequence,
    // for example {true, false} for one run.
    std::vector<bool> mudancasDeExecucao;
    std::vector<std::string> log;
    AbaIncorporacao aba = AbaIncorporacao::Incorporacao;
    std::vector<std::string> eventos;

    void selecionar(ListaEscolha lista, int indice) { indices[pos(lista)] = indice; }

    int indiceSelecionado(ListaEscolha lista) const override { return indices[pos(lista)]; }
    std::string textoLista(ListaEscolha lista) const override {
        const int i = indices[pos(lista)];
        // `at` throws std::out_of_range when selecionar set an index past the items filled in.
        return i >= 0 ? itens[pos(lista)].at(static_cast<std::size_t>(i)) : std::string();
    }
    std::string textoZIP() const override { return zip; }
    void definirTextoZIP(const std::string& caminho) override { zip = caminho; }
    bool aberturaPelo13Marcada() const override { return abertura13; }
    void preencherLista(ListaEscolha lista, const std::vector<std::string>& novos) override {
        itens[pos(lista)] = novos;
        // Refilling resets the selection to -1, so a test must call selecionar after
        // preencherLista, not before.
        indices[pos(lista)] = -1;
    }
    void limparSelecao(ListaEscolha lista) override { indices[pos(lista)] = -1; }
    void focarEAbrirLista(ListaEscolha lista) override { eventos.push_back(std::string("abrir ") + nomeLista(lista)); }
    void focarMes() override { eventos.push_back("foco cbMes"); }
    bool botaoZIPHabilitado() const override { return zipHabilitado; }
    void focarBotaoZIP() override { eventos.push_back("foco btnZIP"); }
    // Each call records the folder it was given and returns the same `arquivoDoDialogo`; that
    // stays empty unless the test sets it.
    std::optional<std::string> escolherArquivoZIP(const std::string& pastaSemZIP) override {
        eventos.push_back("selecionaZIP");
        pastasDoDialogo.push_back(pastaSemZIP);
        return arquivoDoDialogo;
    }
    void configurarAberturaPelo13(bool visivel, const std::string& legenda) override {
        abertura13Visivel = visivel;
        legendaAbertura13 = legenda;
    }
    void habilitarDesincorporar(bool habilitado) override { desincorporarHabilitado = habilitado; }
    void mostrarAba(AbaIncorporacao nova) override { aba = nova; }
    void definirLOG(const std::vector<std::string>& linhas) override { log = linhas; }
    void definirEmExecucao(bool valor) override {
        emExecucao = valor;
        mudancasDeExecucao.push_back(valor);
    }

private:
    // Turns the enum into the array slot; the value 0, 1 or 2 is used directly as the index.
    static std::size_t pos(ListaEscolha lista) { return static_cast<std::size_t>(lista); }
};

// The engine's routines, recorded; `durante` runs inside each call (a click mid-run, LOG texts).
// The later-month check asks `mesPosterior` (none: no later month).
class RotinasFalsas : public RotinasIncorporacao {
public:
    std::function<std::optional<int>(int CodigoEntidade, int Mes)> mesPosterior;

    std::optional<int> MesPosteriorIncorporado(int CodigoEntidade, int Mes) override {
        return mesPosterior ? mesPosterior(CodigoEntidade, Mes) : std::nullopt;
    }
    // A call as loose values: IncorporarMes the month list index 0-12, TipoIncorporacao the kind's index.
    struct ChamadaIncorporar {
        int CodigoEntidade, AnoAbertura, AnoAtual, IncorporarMes, TipoIncorporacao;
        std::string PastaPlanilhas;
        bool RefazerAbertura, AberturaPelo13Ant;
    };
    std::vector<ChamadaIncorporar> incorporar;
    std::vector<std::string> chamadas; // "desincorporacao(1,5,...)", "RATEIO_GERAL(...)"
    std::function<void()> durante;
    // Returned by every call to Incorporar, so a test sets it before the run to steer the window's
    // handling of the outcome.
    ResultadoIncorporacao resultado = ResultadoIncorporacao::Concluida; // what Incorporar gives

    ResultadoIncorporacao Incorporar(const ParametrosIncorporacao& p) override {
        // The month is stored as its list index and the kind as its enum value cast to int, so
        // tests compare plain ints.
        incorporar.push_back({p.CodigoEntidade, p.AnoAbertura, p.AnoAtual, p.IncorporarMes.indice(),
                              static_cast<int>(p.Tipo), p.PastaPlanilhas, p.RefazerAbertura,
                              p.AberturaPelo13Ant});
        // The call is recorded before `durante` runs, so code inside `durante` already sees it in
        // `incorporar`.
        if (durante) durante();
        return resultado;
    }
    void desincorporacao(int CodigoEntidade, int Mes, const std::string& nomeEntidade) override {
        // The arguments are joined without spaces, for example "desincorporacao(1,5,1 -
        // PREFEITURA)", and tests match that exact text.
        chamadas.push_back("desincorporacao(" + std::to_string(CodigoEntidade) + "," + std::to_string(Mes) + "," +
                           nomeEntidade + ")");
        if (durante) durante();
    }
    void RATEIO_GERAL(const std::string& DTI, const std::string& DTF) override {
        chamadas.push_back("RATEIO_GERAL(" + DTI + "," + DTF + ")");
        if (durante) durante();
    }
};

} // namespace tce::test
