/*
 * Builds the database user and password from the configuration keys, each replaced by its
 * environment variable when that variable holds a non-empty value.
 */
#include "config/CredenciaisBD.h"

#include "config/GetEnvVarValue.h"
#include "config/TavoIni.h"

namespace tce {

namespace {
constexpr const char* UsuarioPadrao = "PBLMKGF4";
constexpr const char* SenhaPadrao = "vlxr";

// An empty variable counts as unset, so the configured value, or its default, is kept.
std::string envOr(const char* name, std::string value) {
    std::string env = GetEnvVarValue(name);
    return env.empty() ? value : env;
}
} // namespace

CredenciaisBD lerCredenciaisBD(const IniFile& tavoIni) {
    return {envOr("ISC_USER", tavoIni.read(SecaoTavo, "UsuarioBD", UsuarioPadrao)),
            envOr("ISC_PASSWORD", tavoIni.read(SecaoTavo, "SenhaBD", SenhaPadrao))};
}

} // namespace tce
