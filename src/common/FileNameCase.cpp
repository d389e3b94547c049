#include "common/FileNameCase.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tce {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

} // namespace

std::string findFileIgnoringCase(const std::string& folder, std::string_view name) {
    namespace fs = std::filesystem;
    const std::string exact = folder + std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalIgnoringCase(entry, name))
            return folder + entry;
    }
    return exact;
}

} // namespace tce
