#pragma once
#include <string>

#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "engine/usocompartilhado/PrivilegiosNoCatalogo.h"

namespace tce {

// What a user without a right is told: the right it lacks (DescricaoDoDireito), and which user to
// configure, and where. `usuario` names the configured user (never its password); `operacao` is
// what needs the right ("a incorporação").
std::string MensagemSemDireito(const UsuarioConectado& usuario, const Direito& direito, const std::string& operacao);
std::string MensagemMarcaInacessivel(const UsuarioConectado& usuario, const Direito& direito);
std::string MensagemReparoSemDireito(const UsuarioConectado& usuario, const Direito& direito,
                                     const MarcaDeExecucao& marca);

} // namespace tce
