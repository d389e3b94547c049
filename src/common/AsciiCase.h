#pragma once
#include <string>
#include <string_view>

namespace tce {

// The text with its ASCII letters upper-cased; every other byte (accented UTF-8 letters too) kept.
inline std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

} // namespace tce
