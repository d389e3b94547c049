#include "engine/usocompartilhado/PartidaNaBase.h"

#include "db/DbError.h"
#include "engine/UserInterface.h"
#include "engine/usocompartilhado/ConcessaoDaMarca.h"
#include "engine/usocompartilhado/DireitosNecessarios.h"
#include "engine/usocompartilhado/ExecucaoInterrompida.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "engine/usocompartilhado/MensagensDeDireito.h"
#include "engine/usocompartilhado/PrivilegiosNoCatalogo.h"
#include "engine/usocompartilhado/VerificacaoDeDireitos.h"

namespace tce {

void PartidaNaBase(db::Attachment& conexao, UserInterface& ui) {
    try {
        ConcedeTabelasDaMarca(conexao);
    } catch (const db::DbError&) {
        // Refused (the table held by another workstation's statement): the next start tries again,
        // and the check below tells this user whether it can go on meanwhile.
    }
    const UsuarioConectado usuario = UsuarioDaConexao(conexao);
    if (!usuario.administrador()) { // an administrator lacks no right: only the repair is left
        if (const auto falta = DireitoQueFalta(conexao, usuario, DireitosDaMarca(conexao))) {
            ui.showMessage(MensagemMarcaInacessivel(usuario, *falta), TipoIconeMsg::Warning);
            return;
        }
        // A mark in an earlier build's table is probed once the table is completed.
        if (const auto falta =
                HaMarca(conexao) ? DireitoQueFalta(conexao, usuario, DireitosDaConclusao(conexao)) : std::nullopt) {
            ui.showMessage(MensagemSemDireito(usuario, *falta, "o reparo de uma execução interrompida"),
                           TipoIconeMsg::Warning);
            return;
        }
        if (const auto reparo = ReparoSemDireito(conexao, usuario)) {
            ui.showMessage(MensagemReparoSemDireito(usuario, reparo->second, reparo->first), TipoIconeMsg::Warning);
            return;
        }
    }
    ReparaExecucaoInterrompida(conexao, ui);
}

} // namespace tce
