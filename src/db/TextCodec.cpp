/*
 * Maps Firebird character-set ids to one of two conversions: bytes passed through unchanged, or
 * UTF-8 converted to and from WIN1252 by the common encoding helpers. The connection's character
 * set, named in the constructor, decides the conversion for NONE and for every id not listed here.
 * The field-level methods and lengthOf go through kindOf, so a field's own set wins over the
 * connection's.
 */
#include "db/TextCodec.h"

#include "common/TextEncoding.h"

namespace tce::db {

namespace {

// Character-set ids this file tells apart; any other id is treated like NONE.
constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUnicodeFss = 3;
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned CharsetWin1252 = 53;

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Upper-cases ASCII letters only; the set names compared are plain ASCII.
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// The characters of a UTF-8 text: its bytes but the continuation bytes (10xxxxxx).
std::size_t codePointsOf(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

// A connection in UTF8, UNICODE_FSS, NONE or OCTETS, in any letter case, gets raw bytes; any other
// name, the default WIN1252 included, converts to WIN1252.
TextCodec::TextCodec(std::string_view connectionCharset)
    : bytesKind_(equalsNoCase(connectionCharset, "UTF8") || equalsNoCase(connectionCharset, "UNICODE_FSS") ||
                         equalsNoCase(connectionCharset, "NONE") || equalsNoCase(connectionCharset, "OCTETS")
                     ? Kind::Raw
                     : Kind::Win1252) {}

TextCodec::Kind TextCodec::kindOf(unsigned charsetId) const {
    switch (charsetId) {
    case CharsetOctets:
    case CharsetUtf8:
    case CharsetUnicodeFss: return Kind::Raw;
    case CharsetWin1252: return Kind::Win1252;
    case CharsetNone:
    // NONE and unknown ids follow the connection's character set.
    default: return bytesKind_;
    }
}

std::string TextCodec::toDatabase(std::string_view utf8, unsigned charsetId) const {
    return encode(utf8, kindOf(charsetId));
}

std::string TextCodec::fromDatabase(std::string_view bytes, unsigned charsetId) const {
    return decode(bytes, kindOf(charsetId));
}

std::size_t TextCodec::lengthOf(std::string_view utf8, unsigned charsetId) const {
    // Multi-byte sets are measured in code points, not bytes.
    if (charsetId == CharsetUtf8 || charsetId == CharsetUnicodeFss)
        return codePointsOf(utf8);
    // Pure ASCII is one byte per character; otherwise the size of the converted bytes: one per
    // character for WIN1252, the UTF-8 bytes for a raw set.
    return isAscii(utf8) ? utf8.size() : toDatabase(utf8, charsetId).size();
}

std::size_t TextCodec::charactersIn(std::size_t bytes, unsigned charsetId) {
    switch (charsetId) {
    // Divides by the most bytes one character can take: 4 for UTF8, 3 for UNICODE_FSS, so 40 bytes
    // of UTF8 hold 10 characters; other sets hold one per byte.
    case CharsetUtf8: return bytes / 4;
    case CharsetUnicodeFss: return bytes / 3;
    default: return bytes;
    }
}

std::string TextCodec::encode(std::string_view utf8, Kind kind) {
    // Raw copies the bytes unchanged in either direction.
    return kind == Kind::Win1252 ? utf8ToWin1252(utf8) : std::string(utf8);
}

std::string TextCodec::decode(std::string_view bytes, Kind kind) {
    return kind == Kind::Win1252 ? win1252ToUtf8(bytes) : std::string(bytes);
}

} // namespace tce::db
