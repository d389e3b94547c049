#pragma once
#include <string>
#include <string_view>

namespace tce {

// The maker's own Windows domain: a user of it gets the name of the folder above the program's
// folder in the per-user folder.
inline constexpr std::string_view DominioFabricante = "VARNHELM";

// The folder, with a trailing "/", from which the configuration file `arqIni` is read.
//
// `pastaPrograma` is the folder of the running program (with or without a trailing "/").
// Normally that folder. When TERMINAL_SERVICES (read from the program folder's TAVO.INI, trimmed)
// is "S", every user reads a private copy in the per-user folder
//     <base>/Varnhelm/[<folder above the program's folder>/]TAVO_8/
// where <base> is APPDATA when set, else XDG_CONFIG_HOME, else $HOME/.config; the parent-folder
// part only when USERDOMAIN (trimmed, upper case) is DominioFabricante. The copy is made when
// missing (or when `substituir`), with the folder created 0700 and the file 0600, never
// overwriting an existing file; whenever the per-user copy cannot be had, the program folder.
// Installs the global exception handler (verificaAppException) on every call.
std::string camIniUsuario(const std::string& pastaPrograma, std::string_view arqIni, bool substituir);

// The per-user folder for `pastaPrograma` (empty when no base folder is known).
std::string pastaIniUsuario(const std::string& pastaPrograma);

// `folder` with a trailing "/".
std::string comBarraFinal(std::string folder);

} // namespace tce
