#pragma once
#include <string>
#include <string_view>

namespace tce {

// Removes leading and trailing blanks and control characters (every byte up to ' ').
// UTF-8 text is safe: no byte of a multi-byte character is at or below ' '.
inline constexpr bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

inline std::string_view trimView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

inline std::string trimText(std::string_view text) { return std::string(trimView(text)); }

// Removes leading and trailing spaces, tabs, CRs and LFs only (number and date texts).
inline std::string_view trimBlanksView(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace tce
