/*
 * Chooses the folder a configuration file is read from, making a private per-user copy when
 * terminal services are switched on. camIniUsuario reads the switch from the program folder and
 * builds the per-user folder with pastaIniUsuario. It then creates that folder and copies the file
 * with POSIX calls that give the owner alone access. At any failed step it falls back to the
 * program folder. comBarraFinal gives each folder a trailing "/" before a name is appended.
 */
#include "config/camIniUsuario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "common/CaixaAlta.h"
#include "common/FileNameCase.h"
#include "common/TrimText.h"
#include "config/ExceptionHandlerHook.h"
#include "config/GetEnvVarValue.h"
#include "config/IniFile.h"

namespace tce {

namespace {

constexpr char Barra = '/';

std::string baseFolder() {
    // The first variable that is set and not blank after trimming wins; with none, HOME plus
    // "/.config" is used, and the result is empty when HOME is unset too.
    for (const char* name : {"APPDATA", "XDG_CONFIG_HOME"}) {
        const std::string value = trimText(GetEnvVarValue(name));
        if (!value.empty())
            return value;
    }
    const std::string home = trimText(GetEnvVarValue("HOME"));
    return home.empty() ? std::string() : home + "/.config";
}

// The name of the folder above the program's folder, blanks turned into "_"; empty when the
// program lies in the root folder.
std::string parentFolderName(const std::string& pastaPrograma) {
    std::string path = pastaPrograma;
    for (char& c : path)
        if (c == ' ')
            c = '_';
    path = trimText(path);
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const auto separator = path.find(Barra, start);
        // Example: "/opt/Meu Sistema/prog/" splits into "", "opt", "Meu_Sistema", "prog", ""; the
        // trailing "/" gives the last empty name, so the third name from the end, "Meu_Sistema",
        // is the parent.
        names.push_back(path.substr(start, separator == std::string::npos ? std::string::npos : separator - start));
        if (separator == std::string::npos)
            break;
        start = separator + 1;
    }
    // "/prog/" gives three names and returns the empty first one; fewer than three names return
    // empty at once.
    if (names.size() <= 2)
        return {};
    return trimText(names[names.size() - 3]);
}

bool terminalServicesOn(const std::string& pastaPrograma) {
    // Reads the program folder's file directly rather than through camIniUsuario, which calls this
    // function. Only a value of exactly "S" after trimming counts; "s" or a missing key does not.
    const IniFile ini = IniFile::load(findFileIgnoringCase(pastaPrograma, "TAVO.INI"));
    return trimView(ini.read("TAVO", "TERMINAL_SERVICES", "N")) == "S";
}

// Creates the folder and its missing parents, each new level readable by the user only.
bool createPrivateFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path partial;
    for (const auto& part : std::filesystem::path(folder)) {
        partial /= part;
        // Levels that already exist are skipped and keep their permissions; an empty part comes
        // from a trailing separator.
        if (part.empty() || std::filesystem::is_directory(partial, ec))
            continue;
        // EEXIST is tolerated because another process may create the level in the meantime; the
        // final check still fails when that name is not a folder. The umask can only remove bits
        // from 0700.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return std::filesystem::is_directory(folder, ec);
}

// Copies `from` to `to`, failing when `to` exists; the copy is readable by the user only.
bool copyPrivateFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    // The whole source is read into memory before the target is created, so a read failure leaves
    // no target behind.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // O_EXCL makes the open fail when the target already exists; O_CLOEXEC keeps the descriptor
    // out of programs started later with exec.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is retried; a short write continues from where it
        // stopped.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(to.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // A failed close also discards the copy, since its data may not all have been written.
    if (::close(fd) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

bool fileExists(const std::string& folder, std::string_view name) {
    std::error_code ec;
    // An empty folder never counts as holding the file.
    return !folder.empty() && std::filesystem::exists(findFileIgnoringCase(folder, name), ec);
}

} // namespace

std::string comBarraFinal(std::string folder) {
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != Barra)
        folder.push_back(Barra);
    return folder;
}

std::string pastaIniUsuario(const std::string& pastaPrograma) {
    const std::string base = baseFolder();
    if (base.empty())
        return {};
    std::string folder = base + Barra + "Varnhelm" + Barra;
    // Example: with APPDATA "/u/cfg", the program in "/opt/sis/prog" and a user of the maker's
    // domain, the folder is the base, the maker folder, "sis" and the product folder, each
    // followed by "/".
    if (EmCaixaAlta(trimView(GetEnvVarValue("USERDOMAIN"))) == DominioFabricante) {
        const std::string parent = parentFolderName(comBarraFinal(pastaPrograma));
        if (!parent.empty())
            folder += parent + Barra;
    }
    return folder + "TAVO_8" + Barra;
}

std::string camIniUsuario(const std::string& pastaPrograma, std::string_view arqIni, bool substituir) {
    // Runs first, so the handler is installed even when the program folder is returned.
    verificaAppException();
    const std::string programa = comBarraFinal(pastaPrograma);
    if (!terminalServicesOn(programa))
        return programa;

    const std::string usuario = pastaIniUsuario(programa);
    if (usuario.empty())
        return programa;
    if (!fileExists(usuario, arqIni) || substituir) {
        if (!createPrivateFolder(usuario))
            return programa;
        // The copy comes from the program folder's file matched ignoring case, and is stored under
        // arqIni exactly as given.
        if (!copyPrivateFile(findFileIgnoringCase(programa, arqIni), usuario + std::string(arqIni)))
            return programa;
    }
    // Confirms the copy is really there before the per-user folder is returned.
    return fileExists(usuario, arqIni) ? usuario : programa;
}

} // namespace tce
