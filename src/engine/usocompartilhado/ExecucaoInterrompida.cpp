#include "engine/usocompartilhado/ExecucaoInterrompida.h"

#include <stdexcept>

#include "db/Attachment.h"
#include "engine/Mes.h"
#include "engine/UserInterface.h"
#include "engine/preparacao/DataTrava.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/usocompartilhado/TransacaoMorta.h"
#include "engine/preparacao/TravaEntidade.h"
#include "engine/usocompartilhado/RestauraBase.h"

namespace tce {

namespace {

std::string NomeDoMes(int mes) {
    const auto doMes = Mes::DoNumero(mes);
    return doMes ? doMes->nome() : std::to_string(mes);
}

// The claimed mark of a run that is gone: the database put back, the mark removed, the user told.
// What its transaction left is swept by whoever repaired it (TransacaoMorta.h): the program's
// start beside the window, a run before it begins.
void Repara(db::Attachment& conexao, UserInterface& ui, MarcaTravada& reclamada) {
    if (reclamada.marca().operacao == OperacaoMarcada::Rateio) {
        reclamada.Remove(); // its one transaction ended with its connection; nothing was switched
        return;
    }
    RestauraEEncerra(conexao, reclamada);
    ui.showMessage(MensagemExecucaoInterrompida(reclamada.marca()), TipoIconeMsg::Warning);
}

} // namespace

std::string QualExecucao(const MarcaDeExecucao& marca) {
    return std::string(marca.operacao == OperacaoMarcada::Desincorporacao ? "desincorporação" : "incorporação") +
           " do mês de " + NomeDoMes(marca.mes) + " da entidade " + std::to_string(marca.entidade);
}

std::string ComoTerminou(const MarcaDeExecucao& marca) {
    return "A " + QualExecucao(marca) + (marca.mesGravado ? " foi concluída" : " foi interrompida");
}

std::string MensagemExecucaoInterrompida(const MarcaDeExecucao& marca) {
    if (marca.mesGravado)
        return ComoTerminou(marca) + ", mas terminou antes de restaurar o banco de dados. O banco de dados foi restaurado.";
    const bool desfazer = marca.operacao == OperacaoMarcada::Desincorporacao;
    return ComoTerminou(marca) + ". O banco de dados foi restaurado; " + (desfazer ? "desincorpore" : "incorpore") +
           " o mês novamente.";
}

std::string MensagemExecucaoEmAndamento(const MarcaDeExecucao& marca) {
    const std::string qual = marca.operacao == OperacaoMarcada::Rateio ? "Um rateio dos pagamentos"
                                                                        : "Uma " + QualExecucao(marca);
    return qual + " está em andamento em outra estação. Aguarde o seu término e tente novamente.";
}

void EncerraExecucaoMarcada(db::Attachment& conexao, MarcaTravada& marca) {
    const MarcaDeExecucao& m = marca.marca();
    LIGA_TRIGGERS(conexao);
    POE_TRAVA_ENTIDADE(conexao, "TRA", m.entidade, DataDaTrava(m.mes, m.exercicio));
    marca.Remove();
}

void RestauraEEncerra(db::Attachment& conexao, MarcaTravada& marca) {
    marca.Rele(); // whether the month's transaction committed, as the database tells
    const MarcaDeExecucao& m = marca.marca();
    RestauraBase(conexao, m.entidade, m.exercicio, DataDaTrava(m.mes, m.exercicio), m.mesGravado);
    marca.Remove();
}

void ReparaExecucaoInterrompida(db::Attachment& conexao, UserInterface& ui) {
    const Sondagem sondagem = SondaMarca(conexao);
    if (sondagem.reclamada)
        Repara(conexao, ui, *sondagem.reclamada);
}

bool BaseLivreParaExecucao(db::Attachment& conexao, UserInterface& ui) {
    const Sondagem sondagem = SondaMarca(conexao);
    if (sondagem.emAndamento()) {
        ui.showMessage(MensagemExecucaoEmAndamento(*sondagem.marca), TipoIconeMsg::Warning);
        return false;
    }
    if (sondagem.reclamada) {
        Repara(conexao, ui, *sondagem.reclamada);
        if (HaTransacaoMorta(conexao))
            VarreTransacaoMorta(conexao);
    }
    return true;
}

std::unique_ptr<MarcaTravada> IniciaExecucaoMarcada(db::Attachment& conexao, UserInterface& ui,
                                                    OperacaoMarcada operacao, int entidade, int mes, int exercicio) {
    // The mark is written first: a mark already there refuses it, and only then is probed (a run
    // in progress told, an interrupted one repaired). Twice at most: a run of another workstation
    // may write its mark between the probe and ours.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (auto marca = GravaMarca(conexao, operacao, entidade, mes, exercicio))
            return marca;
        if (!BaseLivreParaExecucao(conexao, ui))
            return nullptr;
    }
    throw std::runtime_error("a marca de execução não pôde ser gravada");
}

} // namespace tce
