#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/janela/FormularioIncorporacao.h"
#include "engine/Mes.h"
#include "engine/ResultadoIncorporacao.h"

namespace tce {

class DMIncorporacao;
class RotinasIncorporacao;

// The first and last day of the month whose payments are apportioned, as 'DD.MM.YYYY'.
struct PeriodoRateio {
    std::string mes;      // "01" ... "12" (the year-end closing counts as December)
    std::string dataDe;   // rateio_DataDe
    std::string dataAte;  // rateio_DataAte
};

// The logic of the main window: validation of the user's choices, the ZIP name rule, the
// steps of an incorporation and of an undo. The window binds its widgets to it.
class ControladorIncorporacao {
public:
    // `pastaDadosDoAno` gives the year's data folder (CaminhoDB("D")).
    ControladorIncorporacao(DMIncorporacao& dm, FormularioIncorporacao& form, RotinasIncorporacao& rotinas,
                            std::function<std::string()> pastaDadosDoAno);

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
    class Execucao;

    bool ListaEscolhida(ListaEscolha lista, const char* mensagem);
    bool ValidaMesDoZIP();
    int CodigoEntidade() const;
    bool RecusadoPorMesPosterior(int codigoEntidade, const PeriodoRateio& periodo);
    ResultadoIncorporacao PrepararPasta(const std::string& pastaPlanilhas);
    void MostrarFimDaIncorporacao(Mes mes);
    void MostrarCancelamento();
    // The error list on the LOG tab, when it holds a text.
    void MostrarLOG();
    void OferecerRateio(const PeriodoRateio& periodo);
    // A confirmation with "Sim" and "Não"; true for "Sim".
    bool Perguntar(const std::string& texto);

    DMIncorporacao& dm_;
    FormularioIncorporacao& form_;
    RotinasIncorporacao& rotinas_;
    std::function<std::string()> pastaDadosDoAno_;
    std::string nomeZIP_;
    bool emExecucao_ = false;
};

} // namespace tce
