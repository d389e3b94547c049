#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/UserInterface.h"

namespace tce {

namespace db { class Attachment; class Query; }
class DMBaseDados;
class ModuloAno;

// The engine: the state of one run, shared by the window, the drivers and the importers,
// and the routines that talk to the window (messages, error list, progress).
class DMIncorporacao {
public:
    // Month names, index 0-12 (index i names month i + 1; 12 is the year-end closing).
    static const std::array<std::string, 13> Meses;

    DMIncorporacao(DMBaseDados& baseDados, UserInterface& ui);
    ~DMIncorporacao();
    DMIncorporacao(const DMIncorporacao&) = delete;
    DMIncorporacao& operator=(const DMIncorporacao&) = delete;

    // ---- Run state ----
    int EntidadeIncorporacao = 0;
    std::string MesIncorporacao;          // "01" ... "13"
    int ExercicioAtual = 0;
    std::string ExercicioAtualStr;
    int ExercicioAbertura = 0;
    bool AberturaPelo13Ant = false;
    bool CancelarInc = false;
    int ErrosApply = 0;
    int PK_Despes = 0;
    int MAX_Nempg = 0;
    int PK_Ordpag = 0;
    int PK_TipoExtra = 0;
    std::string cnpjEntidadeIncorporacao;
    std::string filtroOrdpg;

    // The inconsistencies of the run: each text once (letter case ignored), in the order
    // first reported.
    const std::vector<std::string>& ListaDeErros() const { return listaDeErros_; }
    void LimparListaDeErros();
    void LOG(const std::string& msg);
    // Adds the text to the error list even when an equal text is there already (the 2017
    // trial balance lists some texts once per row).
    void AdicionarErro(const std::string& msg);

    // ---- Messages and progress (through the window) ----
    void DispararMsg(const std::string& texto, TipoIconeMsg tipo);
    bool Perguntar(const std::string& texto, TipoIconeMsg tipo = TipoIconeMsg::Confirmation);
    void AtualizaLabel(ProgressLabel label, const std::string& texto);
    void AtualizaMaxBarra(int vlrMax);
    // Advances the bar by one; it never goes past its maximum.
    void AtualizaPositionBarra();
    int BarraMax() const { return barraMax_; }
    int BarraPostion() const { return barraPosition_; }
    // Position 0; with maxBarra > 0 the maximum becomes maxBarra, Info empty and Qtd
    // "0 de <maxBarra>"; otherwise the maximum is 100 and both labels are empty.
    void ResetaProgresso(int maxBarra);
    void ProcessarEventos();

    // ---- The lists of the main window (the window fills its combo boxes with them) ----
    // One item per row of TABEMPRESA: EMPRESA, " - ", NOME.
    std::vector<std::string> CarregarEntidades();
    // The kinds of incorporation of the exercise year, from its year module (empty for a year
    // without one).
    std::vector<std::string> CarregarTipoIncorporacao(int exercicio) const;
    // The text before the first "-", trimmed; empty when there is no "-".
    static std::string PegaCodigoEntidade(std::string_view cbEntidadeText);

    // ---- Text files ----
    // Number of text lines of the file, or -1 after a message.
    int QuantidadeDeLinhas(const std::string& arquivo);
    // The file's text lines (UTF-8); empty after a message when it cannot be read whole.
    std::vector<std::string> CsvToStringList(const std::string& arquivoCSV);
    // The folder of the program file, with a trailing separator.
    static std::string PathApp();

    UserInterface& ui() { return ui_; }
    DMBaseDados& baseDados() { return baseDados_; }
    // The product connection (ConexaoTAVO), connected on first use.
    db::Attachment& conexaoTAVO();
    // "SELECT * FROM CADCLI", opened anew by every call: the product's client row.
    db::Query& AbrirCadcli();

    // ---- The entry of a run and the year modules (Incorporar.cpp) ----
    // Registers a year module (DMIncorporacao_2017, _2018, _2019); done once at start-up.
    void RegistrarModuloAno(ModuloAno& modulo);
    // The year module of `ano`, or nullptr when the year has none.
    ModuloAno* ModuloDoAno(int ano) const;
    // The single entry of an incorporation: records the run's entity and month and calls the
    // driver of the kind (0 trial balance, 1 budget execution) of the exercise year's module.
    // `IncorporarMes` is the month list index 0-12. An error of the trial-balance kind leaves it.
    void Incorporar(int CodigoEntidade, int AnoAbertura, int AnoAtual, int IncorporarMes,
                    int TipoIncorporacao, std::string PastaPlanilhas, bool RefazerAbertura);

private:
    DMBaseDados& baseDados_;
    UserInterface& ui_;
    std::vector<std::string> listaDeErros_;
    std::unordered_set<std::string> listaDeErrosChaves_; // upper-cased texts
    int barraMax_ = 100;
    int barraPosition_ = 0;
    std::unique_ptr<db::Query> qCadcli_;
    int qCadcliGeracao_ = -1;
    std::vector<ModuloAno*> modulosAno_;
};

} // namespace tce
