#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tce::db {

// Converts text between the program (UTF-8) and the bytes of a Firebird character set: the
// connection's character set, or the one a message field declares.
class TextCodec {
public:
    explicit TextCodec(std::string_view connectionCharset = "WIN1252");

    // For the connection's character set.
    std::string toDatabase(std::string_view utf8) const { return encode(utf8, bytesKind_); }
    std::string fromDatabase(std::string_view bytes) const { return decode(bytes, bytesKind_); }

    // For a field with the Firebird character-set id `charsetId` (OCTETS stays raw bytes,
    // UTF8/UNICODE_FSS stay UTF-8, NONE follows the connection).
    std::string toDatabase(std::string_view utf8, unsigned charsetId) const;
    std::string fromDatabase(std::string_view bytes, unsigned charsetId) const;

    // The length of `utf8` as the server measures a text of the character set `charsetId`: in
    // characters (bytes for OCTETS), each one the character set cannot hold counted as the '?'
    // that replaces it.
    std::size_t lengthOf(std::string_view utf8, unsigned charsetId) const;
    // How many characters a text field of `bytes` bytes of that character set holds.
    static std::size_t charactersIn(std::size_t bytes, unsigned charsetId);

private:
    enum class Kind { Win1252, Raw };
    Kind kindOf(unsigned charsetId) const;
    static std::string encode(std::string_view utf8, Kind kind);
    static std::string decode(std::string_view bytes, Kind kind);
    Kind bytesKind_;
};

} // namespace tce::db
