/*
 * Builds the list of rights an operation needs, asks the catalog for the first one missing and
 * turns it into a warning for the user. For an apportionment it also checks that a waiting mark of
 * an interrupted run is one this user could repair.
 */
#include "engine/usocompartilhado/VerificacaoDeDireitos.h"

#include <vector>

#include "engine/UserInterface.h"
#include "engine/usocompartilhado/DireitosNecessarios.h"
#include "engine/usocompartilhado/MensagensDeDireito.h"
#include "engine/usocompartilhado/TabelasDasOperacoes.h"

namespace tce {

namespace {

std::string NomeDaOperacao(OperacaoMarcada operacao) {
    switch (operacao) {
    case OperacaoMarcada::Incorporacao: return "a incorporação";
    case OperacaoMarcada::Desincorporacao: return "a desincorporação";
    case OperacaoMarcada::Rateio: return "o rateio dos pagamentos";
    }
    // Reached only for a value outside the enum; it falls back to the run's name.
    return "a incorporação";
}

void Acrescenta(std::vector<Direito>& direitos, const std::vector<Direito>& outros) {
    direitos.insert(direitos.end(), outros.begin(), outros.end());
}

} // namespace

std::optional<std::pair<MarcaDeExecucao, Direito>> ReparoSemDireito(db::Attachment& conexao,
                                                                    const UsuarioConectado& usuario) {
    if (!HaMarca(conexao))
        return std::nullopt;
    // The rights are checked before the probe: when the user lacks nothing, SondaMarca is never
    // called.
    const auto falta = DireitoQueFalta(conexao, usuario, DireitosDaRestauracao(conexao));
    if (!falta)
        return std::nullopt;
    const Sondagem sondagem = SondaMarca(conexao);
    // A mark left by an apportionment is never returned, whatever the rights.
    if (!sondagem.reclamada || sondagem.marca->operacao == OperacaoMarcada::Rateio)
        return std::nullopt; // its run is alive on another workstation, or it is gone
    return std::make_pair(*sondagem.marca, *falta);
}

bool UsuarioPodeExecutar(db::Attachment& conexao, UserInterface& ui, OperacaoMarcada operacao) {
    const UsuarioConectado usuario = UsuarioDaConexao(conexao);
    if (usuario.administrador())
        return true; // one query: the lists below need not be read
    // DireitoQueFalta reports in list order, so the right shown is the first missing one among the
    // mark's rights, then the conclusion's, then the patch and restore rights, then the
    // operation's tables.
    std::vector<Direito> necessarios = DireitosDaMarca(conexao);
    Acrescenta(necessarios, DireitosDaConclusao(conexao));
    // For an apportionment the patch and restore rights are not required up front; the restore's
    // are asked below only when a mark waits for repair.
    if (operacao != OperacaoMarcada::Rateio) {
        Acrescenta(necessarios, DireitosDoPatch(conexao));
        Acrescenta(necessarios, DireitosDaRestauracao(conexao));
    }
    Acrescenta(necessarios, DireitosDasTabelas(conexao, TabelasDaOperacao(operacao)));
    if (const auto falta = DireitoQueFalta(conexao, usuario, necessarios)) {
        ui.showMessage(MensagemSemDireito(usuario, *falta, NomeDaOperacao(operacao)), TipoIconeMsg::Warning);
        return false;
    }
    // A run or an undo already required the restore rights above, so only an apportionment needs
    // this check. It refuses when an interrupted run's mark waits that this user could not repair.
    if (operacao == OperacaoMarcada::Rateio) {
        if (const auto reparo = ReparoSemDireito(conexao, usuario)) {
            ui.showMessage(MensagemReparoSemDireito(usuario, reparo->second, reparo->first), TipoIconeMsg::Warning);
            return false;
        }
    }
    return true;
}

} // namespace tce
