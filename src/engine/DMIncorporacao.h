#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Cancelamento.h"
#include "engine/Mes.h"
#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"
#include "engine/UserInterface.h"

namespace tce {

namespace db { class Attachment; class Query; }
class DMBaseDados;
class ModuloAno;

// The bar busy (DMIncorporacao::BarraOcupada) while it lives, empty again afterwards.
class BarraOcupadaDurante {
public:
    explicit BarraOcupadaDurante(DMIncorporacao& dm);
    ~BarraOcupadaDurante();
    BarraOcupadaDurante(const BarraOcupadaDurante&) = delete;
    BarraOcupadaDurante& operator=(const BarraOcupadaDurante&) = delete;

private:
    DMIncorporacao& dm_;
};

// While it lives, InfoInc shows `texto` and the bar is busy (the count cleared): a step of a run
// with nothing to count (the look-ups of a file); afterwards the labels and the bar are as they
// were (a label that says the run is being or was cancelled stays).
class EtapaOcupada {
public:
    EtapaOcupada(DMIncorporacao& dm, const std::string& texto);
    ~EtapaOcupada();
    EtapaOcupada(const EtapaOcupada&) = delete;
    EtapaOcupada& operator=(const EtapaOcupada&) = delete;

private:
    DMIncorporacao& dm_;
    std::string texto_;
    std::string info_;
    std::string qtd_;
    int maximo_;
    int posicao_;
};

// The engine: the state of one run, shared by the window, the drivers and the importers, the
// error list of the run, and the progress bar with its labels (through the window's interface).
// What only one kind of incorporation keeps lives with that kind's driver.
class DMIncorporacao {
public:
    // Month names, index 0-12 (index i names month i + 1; 12 is the year-end closing).
    static constexpr const std::array<std::string, 13>& Meses = tce::Meses;

    DMIncorporacao(DMBaseDados& baseDados, UserInterface& ui);
    ~DMIncorporacao();
    DMIncorporacao(const DMIncorporacao&) = delete;
    DMIncorporacao& operator=(const DMIncorporacao&) = delete;

    // ---- Run state ----
    int EntidadeIncorporacao = 0;         // the entity of the running incorporation or undo
    std::string MesIncorporacao;          // its month, "01" ... "13"
    int ExercicioAtual = 0;               // the exercise year, CADCLI.MEXER
    int ExercicioAbertura = 0;            // the opening year, ExercicioAtual - 1
    // The user asked the running incorporation to stop: set by the window's thread, read by the
    // run's.
    std::atomic<bool> CancelarInc = false;
    // "Cancelar" (the window's thread): the flag set; a run that may still be stopped has the label
    // say so at once ("Cancelando a incorporação...", kept until the run has stopped) and its
    // running statement stopped; after the month's commit the label says that the month is
    // written and the run finishing (Cancelamento).
    void PedirCancelamento();
    // The month's commit is done (the run's thread): a cancel pressed since its point of no return
    // is answered on the label.
    void MesGravado();
    // The run has ended: no cancel is taken or answered any more, and the cancel text held back
    // while a cancel was wound down is drawn.
    void EncerrarCancelamento();
    // Throws IncorporacaoCancelada when the flag is set: the run's look at it between two steps.
    void TestarCancelamento() const;
    Cancelamento& cancelamento() { return cancelamento_; }
    // What the end message of the run adds, each a sentence of its own (such as a counter row that
    // another workstation held); emptied when a run starts.
    std::vector<std::string> AvisosDoFim;
    // `fim` followed by AvisosDoFim, each on a line of its own.
    std::string ComAvisosDoFim(std::string fim) const {
        for (const std::string& aviso : AvisosDoFim)
            fim += "\r\n" + aviso;
        return fim;
    }
    // ExercicioAtual as decimal text.
    std::string ExercicioAtualStr() const { return std::to_string(ExercicioAtual); }

    // The inconsistencies of the run: each text once (letter case ignored), in the order
    // first reported.
    const std::vector<std::string>& ListaDeErros() const { return listaDeErros_; }
    void LimparListaDeErros();
    void LOG(const std::string& msg);
    // Adds the text to the error list even when an equal text is there already (the 2017
    // trial balance lists some texts once per row).
    void AdicionarErro(const std::string& msg);

    // ---- Messages and progress ----
    // The modal message dialog of the kind, with the single button OK.
    void DispararMsg(const std::string& texto, TipoIconeMsg tipo);
    // While an answer to "Cancelar" holds InfoInc (Cancelamento), its texts are not drawn.
    void AtualizaLabel(ProgressLabel label, const std::string& texto);
    // The text the engine last gave InfoInc.
    const std::string& InfoAtual() const { return infoAtual_; }
    // The text the engine last gave QtdInc.
    const std::string& QtdAtual() const { return qtdAtual_; }
    void AtualizaMaxBarra(int vlrMax);
    // Advances the bar by one; it never goes past its maximum.
    void AtualizaPositionBarra();
    // Moves the bar to `posicao`, kept within 0 and its maximum.
    void DefinePosicaoBarra(int posicao);
    int BarraMax() const { return barraMax_; }
    int BarraPostion() const { return barraPosition_; }
    // Position 0; with maxBarra > 0 the maximum becomes maxBarra, Info empty and Qtd
    // "0 de <maxBarra>"; otherwise the maximum is 100 and both labels are empty.
    void ResetaProgresso(int maxBarra);
    // The same, Info left as it is.
    void ResetaContagem(int maxBarra);
    // Info shows "Incorporação cancelada pelo usuário!"; while a cancel is wound down ("Cancelando
    // a incorporação..." showing), only once the run has stopped: after the undo of its month
    // (DesfazMes), or at its end (EncerrarCancelamento).
    void MostrarCancelamento();
    // The bar as a busy bar (a maximum of 0), for work with nothing to count: no count beside it.
    void BarraOcupada();
    // The end of a run or of an undo: `texto` in its dialog, its first line on
    // InfoInc behind it, the count cleared.
    void DispararFim(const std::string& texto, TipoIconeMsg tipo);
    // A cancelled run's end shown while its month is still being undone (DesfazMes): `texto` in
    // its dialog at once, its first line on InfoInc behind it. When the dialog is closed before
    // the undo is done, InfoInc shows `textoDesfazendo` until DesfazerConcluido puts the end's line
    // back. The run's end (DispararFim with the same text) then only waits for the dialog; any
    // other dialog comes after it is closed.
    void MostrarFimAntesDeDesfazer(const std::string& texto, const std::string& textoDesfazendo);
    void DesfazerConcluido();
    // Returns once the dialog of MostrarFimAntesDeDesfazer has been closed (at once when none is
    // open).
    void AguardarFimMostrado();
    // `feitas` of `total` on the bar (its maximum `total`) and on QtdInc ("<feitas> de <total>").
    void MostrarContagem(int feitas, int total);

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
    // The file's text lines (UTF-8), or nothing after a message when it is missing or cannot be
    // read whole. `aCadaPasso` runs while it loads (LinhasDoArquivo); what it throws passes.
    std::optional<std::vector<std::string>> CarregarArquivo(const std::string& arquivoCSV,
                                                            const std::function<void()>& aCadaPasso = {});
    // The folder of the program file, with a trailing separator.
    static std::string PathApp();

    UserInterface& ui() { return ui_; }
    // The program's two connections (ConexaoTAVO, ConexaoPCASP).
    DMBaseDados& baseDados() { return baseDados_; }
    // "SELECT * FROM CADCLI", opened anew by every call: the product's client row.
    db::Query& AbrirCadcli();

    // ---- The entry of a run and the year modules (Incorporar.cpp) ----
    // Registers a year module (DMIncorporacao_2017, _2018, _2019); done once at start-up.
    void RegistrarModuloAno(ModuloAno& modulo);
    // The year module of `ano`, or nullptr when the year has none.
    ModuloAno* ModuloDoAno(int ano) const;
    // The single entry of an incorporation: records the run's entity and month and hands the run to
    // the driver of its kind in the module of `AnoAtual`. Falhou, with nothing done and nothing
    // shown, for a year without module or a kind the year does not offer (ModuloAno::Incorporar
    // says what each kind does); an error the trial-balance driver does not catch (a conversion
    // error) leaves it. A cancelled run ends its cancel (EncerrarCancelamento): the label says
    // that it was cancelled.
    ResultadoIncorporacao Incorporar(ParametrosIncorporacao parametros);

private:
    struct FimMostrado;

    void MostrarMesJaGravado();
    // The end's first line on InfoInc, the count cleared; no cancel is taken any more.
    void MostrarFimNoRotulo(const std::string& texto);

    DMBaseDados& baseDados_;
    UserInterface& ui_;
    Cancelamento cancelamento_{CancelarInc};
    std::vector<std::string> listaDeErros_;
    std::unordered_set<std::string> listaDeErrosChaves_; // upper-cased texts
    std::string infoAtual_;
    std::string qtdAtual_;
    bool cancelamentoPendente_ = false; // MostrarCancelamento held back by a cancel's answer
    int barraMax_ = 100;
    int barraPosition_ = 0;
    std::unique_ptr<db::Query> qCadcli_;
    int qCadcliGeracao_ = -1;
    std::vector<ModuloAno*> modulosAno_;
    std::shared_ptr<FimMostrado> fimMostrado_; // MostrarFimAntesDeDesfazer's, until awaited
};

} // namespace tce
