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

} // namespace
} // namespace tce
