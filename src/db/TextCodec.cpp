#include "db/TextCodec.h"

#include "common/TextEncoding.h"

namespace tce::db {

namespace {

constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUnicodeFss = 3;
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned CharsetWin1252 = 53;

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

} // namespace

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
    default: return bytesKind_;
    }
}

std::string TextCodec::toDatabase(std::string_view utf8, unsigned charsetId) const {
    return encode(utf8, kindOf(charsetId));
}

std::string TextCodec::fromDatabase(std::string_view bytes, unsigned charsetId) const {
    return decode(bytes, kindOf(charsetId));
}

std::string TextCodec::encode(std::string_view utf8, Kind kind) {
    return kind == Kind::Win1252 ? utf8ToWin1252(utf8) : std::string(utf8);
}

std::string TextCodec::decode(std::string_view bytes, Kind kind) {
    return kind == Kind::Win1252 ? win1252ToUtf8(bytes) : std::string(bytes);
}

} // namespace tce::db
