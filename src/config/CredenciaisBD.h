#pragma once
#include <string>

#include "config/IniFile.h"

namespace tce {

// The database user and password: keys UsuarioBD and SenhaBD of [TAVO] (defaults: the product's
// historical values), overridden by the environment variables ISC_USER and ISC_PASSWORD when
// they are set and not empty. Never shown, logged or put into an error text.
struct CredenciaisBD {
    std::string usuario;
    std::string senha;
};

CredenciaisBD lerCredenciaisBD(const IniFile& tavoIni);

} // namespace tce
