/*
 * Locates the configuration file in the folder camIniUsuario picks, matching its name ignoring
 * case, and loads it.
 */
#include "config/TavoIni.h"

#include "common/FileNameCase.h"
#include "config/camIniUsuario.h"

namespace tce {

IniFile lerTavoIni(const std::string& pastaPrograma) {
    return IniFile::load(findFileIgnoringCase(camIniUsuario(pastaPrograma, "TAVO.INI", false), "TAVO.INI"));
}

} // namespace tce
