#include "engine/desincorporacao/Desincorporacao.h"

#include <string>

#include "db/Attachment.h"
#include "db/Transaction.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/desincorporacao/Desincorpora.h"
#include "engine/desincorporacao/RecolheMesRemovido.h"
#include "engine/FatalStartupError.h"
#include "engine/usocompartilhado/ContadorDeContas.h"
#include "engine/usocompartilhado/VerificacaoDeDireitos.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/usocompartilhado/ExecucaoInterrompida.h"
#include "engine/preparacao/Geradores.h"
#include "engine/Mes.h"
#include "engine/MesPosteriorIncorporado.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/usocompartilhado/RestauraAposErro.h"
#include "engine/preparacao/TravaEntidade.h"

namespace tce {

namespace {

constexpr const char* TravaGeral = "TRA";

bool RecusadoPorMesPosterior(DMIncorporacao& dm, int CodigoEntidade, int Mes, const std::string& nomeEntidade) {
    const auto maiorMes = [&] {
        const BarraOcupadaDurante ocupada(dm);
        return MaiorMesIncorporadoApos(dm.baseDados().ConexaoTAVO(), CodigoEntidade, Mes);
    }();
    if (!maiorMes)
        return false;
    dm.DispararMsg(TextoRecusaMesPosterior("Desincorporação", Mes, *maiorMes, nomeEntidade), TipoIconeMsg::Warning);
    return true;
}

// The month removed under the run's mark, each statement taking effect at once; the mark records,
// in the removal's own transaction, that the month was undone. False (the user told) while
// another workstation's run holds the database, or when the configured user lacks a right the
// undo needs: nothing removed, nothing switched. An error before the mark leaves as it came (this
// undo switched nothing); an error under it puts the database back first. A counter row that
// another workstation held for the whole wait is added to the end message (AvisosDoFim).
bool RemoveMes(DMIncorporacao& dm, int CodigoEntidade, int Mes) {
    if (!UsuarioPodeExecutar(dm.baseDados().ConexaoTAVO(), dm.ui(), OperacaoMarcada::Desincorporacao))
        return false;
    if (!BaseLivreParaExecucao(dm.baseDados().ConexaoTAVO(), dm.ui()))
        return false;
    CriaCamposDB(dm.baseDados()); // may reconnect: the connection is taken afterwards
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();
    const auto marca = IniciaExecucaoMarcada(conexao, dm.ui(), OperacaoMarcada::Desincorporacao, CodigoEntidade, Mes,
                                             dm.ExercicioAtual);
    if (!marca)
        return false;
    try {
        Desliga_Triggers(conexao);
        TIRA_TRAVA_ENTIDADE(conexao, TravaGeral, CodigoEntidade);
        Desincorpora(conexao, CodigoEntidade, Mes, [&](db::Transaction& t) { marca->RegistraMesGravado(t); });
        if (!AjustaGeradores(conexao, dm.ExercicioAtual, EsperaComRotulo(dm)))
            dm.AvisosDoFim.emplace_back(TextoContadorPendente);
        EncerraExecucaoMarcada(conexao, *marca);
    } catch (const FatalStartupError&) {
        throw;
    } catch (...) {
        RestauraAposErro(conexao, *marca);
        throw;
    }
    return true;
}

} // namespace

void desincorporacao(DMIncorporacao& dm, int CodigoEntidade, int Mes, const std::string& nomeEntidade) {
    // The label names the month while it is checked and removed, and is emptied afterwards.
    dm.ResetaProgresso(0);
    dm.AtualizaLabel(ProgressLabel::Info, "Desincorporando o mês de " + Mes::DoNumero(Mes).value().nome() + "...");
    const struct Limpa {
        DMIncorporacao& dm;
        ~Limpa() { dm.ResetaProgresso(0); }
    } limpa{dm};
    if (RecusadoPorMesPosterior(dm, CodigoEntidade, Mes, nomeEntidade))
        return;
    dm.EntidadeIncorporacao = CodigoEntidade;
    dm.MesIncorporacao = Mes::DoNumero(Mes).value().marcador();
    dm.AvisosDoFim.clear();
    try {
        const BarraOcupadaDurante ocupada(dm);
        if (!RemoveMes(dm, CodigoEntidade, Mes))
            return;
        RecolheMesRemovidoAoLado(dm.baseDados(), CodigoEntidade, Mes);
    } catch (const FatalStartupError&) {
        throw; // the program ends; its message has been shown
    } catch (const std::exception& erro) {
        dm.DispararMsg(std::string("Ocorreu algum erro na Desincorporação! Entre em contato com o suporte!\r\n") +
                           erro.what(),
                       TipoIconeMsg::Error);
        return;
    }
    dm.DispararFim(dm.ComAvisosDoFim("Desincorporação realizada com sucesso!"), TipoIconeMsg::Information);
}

} // namespace tce
