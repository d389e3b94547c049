#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/janela/FormularioIncorporacao.h"
#include "engine/janela/TrabalhoAoLado.h"
#include "engine/Mes.h"
#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"

namespace tce {

class DMIncorporacao;
class FilaDaJanela;
class RotinasIncorporacao;

// The first and last day of the month whose payments are apportioned, as 'DD.MM.YYYY'.
struct PeriodoRateio {
    std::string mes;      // "01" ... "12" (the year-end closing counts as December)
    std::string dataDe;   // rateio_DataDe
    std::string dataAte;  // rateio_DataAte
};

// The logic of the main window: validation of the user's choices, the ZIP name rule, the
// steps of an incorporation and of an undo. The window binds its widgets to it. The checks of the
// choices run on the window's thread; whatever reads the database runs beside the window
// (TrabalhoAoLado): the program's start once the lists are shown (PartidaDoPrograma); for an
// incorporation, the later-month check, then its questions, the run
// itself (the folder, Incorporar, the end messages, the apportionment); the undo. A click returns
// at once, the controls stay in their run states (the wait cursor showing while nothing waits for
// the user) until the work's end is back on the window's thread.
class ControladorIncorporacao {
public:
    // `pastaDadosDoAno` gives the year's data folder (CaminhoDB("D")); `fila` is the window's
    // thread. The engine's interface (dm.ui()) must pass a worker's dialogs through the same queue.
    ControladorIncorporacao(DMIncorporacao& dm, FormularioIncorporacao& form, RotinasIncorporacao& rotinas,
                            FilaDaJanela& fila, std::function<std::string()> pastaDadosDoAno);
    // Asks a run still going to stop and waits for it.
    ~ControladorIncorporacao();
    ControladorIncorporacao(const ControladorIncorporacao&) = delete;
    ControladorIncorporacao& operator=(const ControladorIncorporacao&) = delete;

    // ---- Handlers of the window ----
    void FormShow();
    bool ValidaCampos();
    void btnIncorporarClick();
    void btnDesincorporarClick();
    void btnZIPClick();
    void edtZIPExit();
    void cbTipoIncorporacaoChange();
    void btnCancelarClick();
    // False while a run, an undo or an apportionment goes: the window then stays open.
    bool podeFechar() const { return !emExecucao_; }
    void FormClose();

    bool emExecucao() const { return emExecucao_; }
    // Waits until the work beside the window has ended (its end may still be on its way to the
    // window's thread).
    void AguardarTrabalho() { trabalho_.Aguardar(); }
    // From any thread: the work beside the window has not returned yet.
    bool Trabalhando() const { return trabalho_.Trabalhando(); }
    const std::string& NomeZIP() const { return nomeZIP_; }

    // ---- Rules, open to tests ----
    // The ZIP's file name without folder, every occurrence of its extension removed.
    static std::string NomeDoZIP(std::string_view caminho);
    // Digits 8-9 and 10-13 of the name (shorter or empty when it has fewer digits).
    static std::string MesDoZIP(std::string_view nomeZIP);
    static std::string AnoDoZIP(std::string_view nomeZIP);
    // <year data folder>INCORPORACAO/<ZIP name>/
    static std::string PastaDaIncorporacao(const std::string& pastaDados, const std::string& nomeZIP);
    static PeriodoRateio PeriodoDoRateio(Mes mes, int exercicio);
    static bool ExercicioPronto(int exercicio);
    static std::string TextoConfirmacaoIncorporacao(const std::string& tipo, const std::string& entidade,
                                                    const std::string& mes, Mes mesEscolhido);
    static std::string TextoConfirmacaoDesincorporacao(const std::string& tipo, const std::string& entidade,
                                                       const std::string& mes, Mes mesEscolhido);
    static std::string TextoMesPosterior(int mes, int maiorMes, const std::string& entidade);

private:
    // The choices as the window showed them when "Incorporar" was clicked: the work beside the
    // window reads no control, and the user may change them meanwhile.
    struct EscolhasDaJanela {
        std::string tipo, entidade, mes; // the texts of the three lists
        std::string zip;                 // the ZIP's path
        std::string nomeZIP;
    };

    // The controls in their run states; `trabalho` beside the window; back to the normal states
    // on the window's thread when it has ended, then `depois` there. "Cancelar" only sets the flag
    // until the work opens its cancel (Cancelamento::Abrir), which keeps it.
    void Executar(std::function<void()> trabalho, std::function<void()> depois = {});
    // Beside the window: the later-month check of an execution run, the confirmation and the other
    // questions of a run, in the order of btnIncorporarClick, then the run.
    void ConfirmarEIncorporar(ParametrosIncorporacao parametros, const EscolhasDaJanela& escolhas,
                              const std::optional<PeriodoRateio>& rateio);
    // The steps of an incorporation after its questions, beside the window.
    void ExecutarIncorporacao(const ParametrosIncorporacao& parametros, const std::string& zip,
                              const std::string& nomeZIP, const std::optional<PeriodoRateio>& rateio);

    bool ListaEscolhida(ListaEscolha lista, const char* mensagem);
    bool ValidaMesDoZIP();
    int CodigoEntidade() const;
    bool RecusadoPorMesPosterior(int codigoEntidade, const PeriodoRateio& periodo, const std::string& entidade);
    ResultadoIncorporacao PrepararPasta(const std::string& pastaPlanilhas, const std::string& zip,
                                        const std::string& nomeZIP);
    void MostrarFimDaIncorporacao(Mes mes);
    // Where the ZIP's dialog opens when the field names no existing folder: the year's remittance
    // folder (<year data folder>INCORPORACAO/) when it exists, else the folder of the last ZIP
    // chosen in it (empty before the first).
    std::string PastaSemZIP() const;
    // A "Cancelar" pressed before the run began (while the later months were read, between the
    // questions) ends it there, cancelled, without a question more: true then.
    bool CanceladaAntesDoInicio();
    void MostrarCancelamento();
    // The error list on the LOG tab, when it holds a text.
    void MostrarLOG();
    // The tab shown, from any thread.
    void MostrarAba(AbaIncorporacao aba);
    void OferecerRateio(const PeriodoRateio& periodo);
    // A confirmation with "Sim" and "Não"; true for "Sim".
    bool Perguntar(const std::string& texto);

    DMIncorporacao& dm_;
    FormularioIncorporacao& form_;
    RotinasIncorporacao& rotinas_;
    FilaDaJanela& fila_;
    std::function<std::string()> pastaDadosDoAno_;
    std::string nomeZIP_;
    std::string ultimaPastaZIP_;
    bool emExecucao_ = false;
    TrabalhoAoLado trabalho_; // last: joined first
};

} // namespace tce
