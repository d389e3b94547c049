/*
 * Runs the start-up repair on the TAVO connection. PartidaNaBase runs under one busy label, and
 * any failure other than FatalStartupError becomes a warning. A sweep follows under a second label
 * only when a dead transaction is found. Finally, AjustaContador runs for the exercise year.
 */
#include "engine/janela/PartidaDoPrograma.h"

#include "db/DbError.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/FatalStartupError.h"
#include "engine/usocompartilhado/PartidaNaBase.h"
#include "engine/preparacao/Geradores.h"
#include "engine/usocompartilhado/TransacaoMorta.h"
#include "errors/AppException.h"

namespace tce {

void ReparaNaPartida(DMIncorporacao& dm) {
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();
    dm.AtualizaLabel(ProgressLabel::Info, ""); // what each step's label gives way to
    {
        const EtapaOcupada etapa(dm, TextoVerificandoExecucaoInterrompida);
        try {
            PartidaNaBase(conexao, dm.ui());
        } catch (const FatalStartupError&) {
            throw; // its message was shown; the program ends
        } catch (...) {
            // Any other error becomes a warning, and the start goes on to the dead-transaction
            // check.
            dm.DispararMsg(MensagemFalhaNaPartida(std::current_exception()), TipoIconeMsg::Warning);
        }
    }
    if (HaTransacaoMorta(conexao)) {
        const EtapaOcupada etapa(dm, TextoLimpandoTransacaoMorta);
        VarreTransacaoMorta(conexao);
    }
}

void PartidaDoPrograma(DMIncorporacao& dm, int exercicio) {
    ReparaNaPartida(dm);
    try {
        // A database refusal is ignored here; exceptions of other types still reach the caller.
        AjustaContador(dm.baseDados().ConexaoTAVO(), exercicio);
    } catch (const db::DbError&) {
    }
}

std::string MensagemFalhaNaPartida(std::exception_ptr erro) {
    // When the error maps to an AppException, its text is used; otherwise classifyException
    // supplies the message.
    const auto dialogo = errors::AppException(erro);
    return "Não foi possível verificar se alguma incorporação, desincorporação ou rateio foi interrompido neste "
           "banco de dados. A incorporação, a desincorporação e o rateio verificam novamente antes de começar."
           "\r\n\r\nO seguinte erro ocorreu:\r\n" +
           (dialogo ? dialogo->text : errors::classifyException(erro).message);
}

} // namespace tce
