#pragma once
#include <optional>
#include <utility>

#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "engine/usocompartilhado/PrivilegiosNoCatalogo.h"

namespace tce {

namespace db { class Attachment; }
class UserInterface;

// Before a run (Incorporacao), an undo (Desincorporacao) or an apportionment (Rateio) changes
// anything, its schema patch and its mark included: whether the configured user has every right
// it needs. False, after telling the user the first right missing, the user to configure and
// where, when it has not; then nothing has been written.
bool UsuarioPodeExecutar(db::Attachment& conexao, UserInterface& ui, OperacaoMarcada operacao);

// An interrupted run's mark (its run is gone) that the connected user (`usuario`) may not
// repair, with the right it lacks (DireitosDaRestauracao). The probe's claim is released on
// return: the mark stays for a user that may. The table of marks must be complete, or the user
// must be able to complete it.
std::optional<std::pair<MarcaDeExecucao, Direito>> ReparoSemDireito(db::Attachment& conexao,
                                                                    const UsuarioConectado& usuario);

} // namespace tce
