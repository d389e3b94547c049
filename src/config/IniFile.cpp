/*
 * Parses configuration text into one map keyed by upper-case section and key, and read and has
 * answer from that map. load reads the whole file as bytes, decodes them and hands the text to
 * parse; any open or read failure yields a file with no keys. parse walks the text line by line,
 * tracking the current section and whether it is the first of its name, and keeps the first value
 * of each key.
 */
#include "config/IniFile.h"

#include <fstream>
#include <iterator>
#include <unordered_set>

#include "common/CaixaAlta.h"
#include "common/TextDecoding.h"
#include "common/TrimText.h"

namespace tce {

namespace {

// A value such as "abc" or 'abc' loses its outer pair; "abc' or a lone quote stays as it is.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

// Trimming and upper case make " tavo " with "Dll" and "TAVO" with "DLL" the same entry; the
// newline joins the two names.
std::string IniFile::entryKey(std::string_view section, std::string_view key) {
    return EmCaixaAlta(trimView(section)) + '\n' + EmCaixaAlta(trimView(key));
}

IniFile IniFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return {};
    return parse(decodeTextBytes(bytes));
}

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    std::string section;
    bool inSection = false;
    std::unordered_set<std::string> sectionsSeen; // upper case
    std::size_t start = 0;
    // The <= lets a last line without a final newline be read; a text ending in a newline yields
    // one more empty line, which is skipped.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimView(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header without "]" takes the rest of the line as its name.
            section = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            // Only the first section of a name counts.
            inSection = sectionsSeen.insert(entryKey(section, "")).second;
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        // try_emplace leaves an earlier value of the same key in place; the key is the text before
        // the first "=", so "a=b=c" gives key a and value b=c.
        ini.values_.try_emplace(entryKey(section, line.substr(0, equals)),
                                std::string(unquote(trimView(line.substr(equals + 1)))));
    }
    return ini;
}

std::string IniFile::read(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(entryKey(section, key));
    return found != values_.end() ? found->second : std::string(defaultValue);
}

bool IniFile::has(std::string_view section, std::string_view key) const {
    return values_.contains(entryKey(section, key));
}

} // namespace tce
