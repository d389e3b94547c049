/*
 * Tests MessageChars, which measures text in characters rather than bytes. Positions start at 1, a
 * failed search gives 0, and copies are clamped to the text instead of failing.
 */
#include <gtest/gtest.h>

#include "errors/MessageChars.h"

namespace tce::errors {
namespace {

TEST(MessageChars, PositionsCountCharactersFromOne) {
    // "ação" is four characters but six UTF-8 bytes, so a length of 11 and "Field" at 7 show
    // counting by characters.
    const MessageChars m("ação: Field");
    EXPECT_EQ(m.length(), 11u);
    EXPECT_EQ(m.pos("Field"), 7u);
    EXPECT_EQ(m.pos("nothing"), 0u);
    EXPECT_EQ(m.posAnyCase("FIELD"), 7u);
    EXPECT_EQ(m.pos("FIELD"), 0u);
}

TEST(MessageChars, SearchFromAPosition) {
    const MessageChars m("to and to");
    EXPECT_EQ(m.pos("to"), 1u);
    // Searching from 2 skips the match at 1 and finds the one at 8.
    EXPECT_EQ(m.pos("to", 2), 8u);
}

TEST(MessageChars, CopyStaysWithinTheText) {
    const MessageChars m("ABCçE");
    EXPECT_EQ(m.copy(1, 3), "ABC");
    EXPECT_EQ(m.copy(4, 1), "ç");
    // A start below 1 reads from the first character, giving "AB".
    EXPECT_EQ(m.copy(-5, 2), "AB");
    EXPECT_EQ(m.copy(4, 100), "çE");
    EXPECT_EQ(m.copy(6, 1), "");
    EXPECT_EQ(m.copy(2, 0), "");
    EXPECT_EQ(m.copy(2, -3), "");
}

TEST(MessageChars, CopyUntilAStopOrTheEnd) {
    const MessageChars m("a'bc'd");
    EXPECT_EQ(m.copyUntil(3, U'\''), "bc");
    EXPECT_EQ(m.copyUntil(6, U'\''), "d");
    // The third argument limits the copy to one character even before the stop.
    EXPECT_EQ(m.copyUntil(3, U'\'', 1), "b");
    EXPECT_EQ(m.copyUntil(9, U'\''), "");
}

TEST(MessageChars, InvalidUtf8DoesNotFail) {
    // The byte 0xFF counts as one character, so "b" stays at position 3.
    const MessageChars m(std::string("a\xff" "b"));
    EXPECT_EQ(m.length(), 3u);
    EXPECT_EQ(m.copy(3, 1), "b");
}

} // namespace
} // namespace tce::errors
