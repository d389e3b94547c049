/*
 * Chooses the path of the client library from a configured value. Values that cannot be used fall
 * back to the default name; absolute paths pass through; relative paths go below the program
 * folder; a bare name is used from the program folder only when that file exists there.
 */
#include "config/BibliotecaCliente.h"

#include <filesystem>
#include <system_error>

#include "common/CaixaAlta.h"
#include "common/TrimText.h"
#include "config/camIniUsuario.h"
#include "db/ClientLibrary.h"

namespace tce {

namespace {

// Upper-cases before comparing, so ".dll", ".Dll" and ".DLL" all match.
bool endsWithDll(std::string_view name) { return EmCaixaAlta(name).ends_with(".DLL"); }

bool isWindowsPath(std::string_view name) {
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return driveLetter || name.find('\\') != std::string_view::npos;
}

} // namespace

std::string bibliotecaCliente(const std::string& pastaPrograma, std::string_view DLL) {
    std::string name = trimText(DLL);
    if (name.empty() || endsWithDll(name) || isWindowsPath(name))
        name = db::ClientLibrary::DefaultName;
    // Runs after the fallback, so the default name goes through the same steps as a configured
    // one.
    if (name.front() == '/')
        return name;
    const std::string inProgramFolder = comBarraFinal(pastaPrograma) + name;
    if (name.find('/') != std::string::npos)
        return inProgramFolder;
    std::error_code ec;
    // The error_code keeps an unreadable folder from throwing; the bare name is then left to the
    // system loader.
    return std::filesystem::is_regular_file(inProgramFolder, ec) ? inProgramFolder : name;
}

} // namespace tce
