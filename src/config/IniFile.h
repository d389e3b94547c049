#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace tce {

// A configuration file read by the rules of the Windows INI reader:
// - section and key names ignore letter case; the first occurrence wins: of a key within its
//   section, and of a section (a section that appears again is ignored);
// - a value is the text after the first "=", trimmed, with one pair of matching outer quotes
//   ("..." or '...') removed;
// - lines whose first non-blank character is ";" are comments; lines without "=" and keys
//   before the first section are ignored;
// - lines end with CRLF or LF; a byte-order mark is honoured, else the file is Windows-1252.
// A file that does not exist or cannot be read has no keys: every read gives its default.
class IniFile {
public:
    IniFile() = default;
    static IniFile load(const std::string& path);
    static IniFile parse(std::string_view utf8Text);

    // The value of `key` in `section`, or `defaultValue` when it is absent.
    std::string read(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
    bool has(std::string_view section, std::string_view key) const;

private:
    static std::string entryKey(std::string_view section, std::string_view key);
    std::unordered_map<std::string, std::string> values_; // "SECTION\nKEY" (upper case) -> value
};

} // namespace tce
