/*
 * Converts between Windows-1252 and UTF-8 through one table for the bytes 0x80 to 0x9F; every
 * other byte maps to the code point of the same value. Both directions return pure ASCII text
 * unchanged. Otherwise win1252ToUtf8 writes each byte's code point with appendUtf8, and
 * utf8ToWin1252 reads one UTF-8 sequence at a time with decodeUtf8 and looks the code point up in
 * reverse.
 */
#include "common/TextEncoding.h"

#include <array>
#include <cstdint>

namespace tce {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The table is indexed by byte minus 0x80, so 0x80 reads the first entry.
char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return HighControlBlock[byte - 0x80];
    return byte;
}

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte; the rest are searched in the
// table (0x20AC gives 0x80). Anything else, including a C1 control other than the five the table
// keeps, gives '?'.
char win1252ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < HighControlBlock.size(); ++i) {
        if (HighControlBlock[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Decodes one UTF-8 sequence at `pos`; returns false for an invalid one (pos then moves by one).
bool decodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t min = 0;
    // An ASCII byte is a complete sequence and needs no checks.
    if (lead < 0x80) { cp = lead; ++pos; return true; }
    // The lead byte's high bits give the length and its low bits start the code point; min is the
    // smallest value that needs that length, so overlong forms fail the range check.
    if ((lead & 0xE0) == 0xC0) { length = 2; cp = lead & 0x1F; min = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; cp = lead & 0x0F; min = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; cp = lead & 0x07; min = 0x10000; }
    else { ++pos; return false; }
    // A sequence cut off by the end of the text is invalid; only its lead is skipped, so the
    // following bytes are read again.
    if (pos + length > text.size()) { ++pos; return false; }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        // On a bad continuation byte only the lead is consumed, so that byte is tried next as a
        // new lead.
        if ((next & 0xC0) != 0x80) { ++pos; return false; }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values above U+10FFFF and UTF-16
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return false; }
    pos += length;
    return true;
}

} // namespace

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::string win1252ToUtf8(std::string_view text) {
    // ASCII text is the same in both encodings and is copied as it is.
    if (isAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToWin1252(std::string_view text) {
    if (isAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        // Each invalid byte yields exactly one '?', because decodeUtf8 then advances by one byte.
        out.push_back(decodeUtf8(text, pos, cp) ? win1252ByteOf(cp) : '?');
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Uses one to four bytes depending on the range of the code point: U+00E9 gives C3 A9 and
    // U+20AC gives E2 82 AC.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace tce
