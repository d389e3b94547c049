#pragma once
#include <string>

#include "config/IniFile.h"

namespace tce {

// The section of the product's configuration file that the system reads.
inline constexpr const char* SecaoTavo = "TAVO";

// The product's configuration file TAVO.INI, read anew from the folder camIniUsuario gives
// (its name matched ignoring letter case).
IniFile lerTavoIni(const std::string& pastaPrograma);

} // namespace tce
