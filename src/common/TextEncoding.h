#pragma once
#include <string>
#include <string_view>

namespace tce {

// Windows-1252 (the code page of a Brazilian Windows workstation) to UTF-8. The five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 ... as the
// operating system maps them.
std::string win1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. A character the code page cannot hold, and every byte that is not
// valid UTF-8, becomes '?'.
std::string utf8ToWin1252(std::string_view text);

// Appends one Unicode code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// True when every byte is below 0x80 (the text reads the same in both encodings).
bool isAscii(std::string_view text);

} // namespace tce
