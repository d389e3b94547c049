/*
 * Finds a file whose name differs from the asked one only in letter case, trying the exact path
 * first and then scanning the folder.
 */
#include "common/FileNameCase.h"

#include <filesystem>
#include <system_error>

#include "common/CaixaAlta.h"

namespace tce {

std::string findFileIgnoringCase(const std::string& folder, std::string_view name) {
    namespace fs = std::filesystem;
    const std::string exact = folder + std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = EmCaixaAlta(name);
    // An unreadable folder sets ec and ends the scan, and the result falls back to folder + name.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EmCaixaAlta(entry) == wanted)
            return folder + entry;
    }
    return exact;
}

} // namespace tce
