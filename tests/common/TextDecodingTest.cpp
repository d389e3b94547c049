#include <gtest/gtest.h>

#include <string>

#include "common/TextDecoding.h"

namespace tce {
namespace {

TEST(DecodeTextBytes, ByteOrderMarksAndWindows1252) {
    EXPECT_EQ(decodeTextBytes("\xEF\xBB\xBF" "Ação"), "Ação");
    EXPECT_EQ(decodeTextBytes(std::string("\xFF\xFE" "A\0\xE7\0", 6)), "Aç");
    EXPECT_EQ(decodeTextBytes(std::string("\xFE\xFF" "\0A\0\xE7", 6)), "Aç");
    EXPECT_EQ(decodeTextBytes(std::string("\xFF\xFE" "\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80"); // surrogate pair
    EXPECT_EQ(decodeTextBytes("A\xE7\xE3o"), "Ação");                                              // no mark: 1252
    EXPECT_EQ(decodeTextBytes("\x80"), "€");
    EXPECT_EQ(decodeTextBytes(""), "");
}

// Decoded block by block, a large file gives the same text as decoded whole, also where a
// character or a surrogate pair straddles the end of a block (1 MiB).
TEST(DecodeTextBytes, BlockByBlockGivesTheSameText) {
    constexpr std::size_t MiB = 1 << 20;
    std::string win1252(3 * MiB + 5, 'a');
    win1252[MiB - 1] = '\xE7';
    win1252[MiB] = '\x80';
    // UTF-16 LE: the mark, then units; a pair whose high surrogate is the last unit of the first block.
    std::string utf16le = "\xFF\xFE";
    for (std::size_t i = 0; i < (MiB - 2) / 2; ++i)
        utf16le += std::string("A\0", 2);
    utf16le += std::string("\x3D\xD8\x00\xDE", 4);
    for (int i = 0; i < 1000; ++i)
        utf16le += std::string("\xE7\0", 2);
    utf16le += "Z"; // an odd last byte
    std::string utf16be = "\xFE\xFF";
    for (std::size_t i = 2; i + 1 < utf16le.size(); i += 2)
        utf16be += std::string{utf16le[i + 1], utf16le[i]};
    const std::string utf8 = "\xEF\xBB\xBF" + std::string(2 * MiB, 'b');

    for (const std::string* bytes : std::initializer_list<const std::string*>{&win1252, &utf16le, &utf16be}) {
        int blocos = 0;
        const std::string emBlocos = decodeTextBytes(*bytes, [&] { ++blocos; });
        EXPECT_EQ(emBlocos, decodeTextBytes(*bytes));
        EXPECT_GE(blocos, 2);
    }
    EXPECT_EQ(decodeTextBytes(utf8, [] {}), decodeTextBytes(utf8));
    EXPECT_NE(decodeTextBytes(utf16le, [] {}).find("\xF0\x9F\x98\x80"), std::string::npos);
}

} // namespace
} // namespace tce
