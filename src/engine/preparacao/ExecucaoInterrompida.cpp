/*
 * Decides what happens to a run's mark at the program's start and before a run or an undo writes,
 * and builds the texts the user sees. A mark whose connection is alive and not this one is another
 * workstation's run in progress and is left alone. Any other mark is repaired: the base is
 * restored for its entity and year with its month's lock date, the mark is removed, and the user
 * is warned.
 */
#include "engine/preparacao/ExecucaoInterrompida.h"

#include <stdexcept>

#include "db/Attachment.h"
#include "engine/Mes.h"
#include "engine/janela/UserInterface.h"
#include "engine/preparacao/DataTrava.h"
#include "engine/preparacao/RestauraBase.h"

namespace tce {

namespace {

// A mark written by this very connection is not in progress elsewhere, so it is repaired like a
// dead one.
bool EmAndamentoEmOutraEstacao(const MarcaDeExecucao& marca) { return marca.conexaoViva && !marca.destaConexao; }

std::string NomeDoMes(int mes) {
    const auto doMes = Mes::DoNumero(mes);
    // A number that Mes does not know is shown as its digits, so 14 gives "14".
    return doMes ? doMes->nome() : std::to_string(mes);
}

// "incorporação do mês de Junho da entidade 1"
std::string QualExecucao(const MarcaDeExecucao& marca) {
    return std::string(marca.operacao == OperacaoMarcada::Desincorporacao ? "desincorporação" : "incorporação") +
           " do mês de " + NomeDoMes(marca.mes) + " da entidade " + std::to_string(marca.entidade);
}

void Repara(db::Attachment& conexao, UserInterface& ui, const MarcaDeExecucao& marca) {
    // Restores before removing the mark: if the restore throws, the mark stays and the next start
    // repairs it again.
    RestauraBaseAposErro(conexao, marca.entidade, marca.exercicio, DataDaTrava(marca.mes, marca.exercicio));
    ApagaMarca(conexao, marca.conexao);
    ui.showMessage(MensagemExecucaoInterrompida(marca), TipoIconeMsg::Warning);
}

} // namespace

std::string MensagemExecucaoInterrompida(const MarcaDeExecucao& marca) {
    const bool desfazer = marca.operacao == OperacaoMarcada::Desincorporacao;
    return "A " + QualExecucao(marca) + " foi interrompida. O banco de dados foi restaurado; " +
           (desfazer ? "desincorpore" : "incorpore") + " o mês novamente.";
}

std::string MensagemExecucaoEmAndamento(const MarcaDeExecucao& marca) {
    return "Uma " + QualExecucao(marca) +
           " está em andamento em outra estação. Aguarde o seu término e tente novamente.";
}

void ReparaExecucaoInterrompida(db::Attachment& conexao, UserInterface& ui) {
    const auto marca = LeMarca(conexao);
    if (marca && !EmAndamentoEmOutraEstacao(*marca))
        Repara(conexao, ui, *marca);
}

bool IniciaExecucaoMarcada(db::Attachment& conexao, UserInterface& ui, OperacaoMarcada operacao, int entidade,
                           int mes, int exercicio) {
    // Twice at most: a run of another workstation may write its mark between the look and ours.
    for (int tentativa = 0;; ++tentativa) {
        const auto marca = LeMarca(conexao);
        if (marca && EmAndamentoEmOutraEstacao(*marca)) {
            ui.showMessage(MensagemExecucaoEmAndamento(*marca), TipoIconeMsg::Warning);
            return false;
        }
        if (marca)
            Repara(conexao, ui, *marca);
        if (GravaMarca(conexao, operacao, entidade, mes, exercicio))
            return true;
        // The first refused write loops back to read the mark that won (tentativa 0). A second
        // refusal (tentativa 1) throws.
        if (tentativa > 0)
            throw std::runtime_error("a marca de execução não pôde ser gravada");
    }
}

void EncerraExecucaoMarcada(db::Attachment& conexao) { ApagaMarcaDestaConexao(conexao); }

} // namespace tce
