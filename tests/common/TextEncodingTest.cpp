/*
 * Checks utf8ToWin1252 and win1252ToUtf8 in both directions over ASCII, Portuguese accented
 * letters and the 0x80–0x9F punctuation block. It also round-trips every non-zero byte and shows
 * that anything the code page cannot hold becomes '?'.
 */
#include <gtest/gtest.h>

#include "common/TextEncoding.h"

namespace tce {
namespace {

struct EncodingCase {
    const char* utf8;
    const char* win1252;
};

TEST(TextEncoding, ConvertsBothWaysEveryCharacterOfTheCodePage) {
    const EncodingCase cases[] = {
        {"", ""},
        {"plain ASCII; 123", "plain ASCII; 123"},
        {"Ação", "A\xE7\xE3o"},
        {"ÁÉÍÓÚ áéíóú ÂÊÔ ÃÕ Ç ü", "\xC1\xC9\xCD\xD3\xDA \xE1\xE9\xED\xF3\xFA \xC2\xCA\xD4 \xC3\xD5 \xC7 \xFC"},
        {"€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž", "\x80 \x82 \x83 \x84 \x85 \x86 \x87 \x88 \x89 \x8A \x8B \x8C \x8E"},
        {"‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ", "\x91 \x92 \x93 \x94 \x95 \x96 \x97 \x98 \x99 \x9A \x9B \x9C \x9E \x9F"},
        {"\u00A0ª°º¿ÿ", "\xA0\xAA\xB0\xBA\xBF\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToWin1252(c.utf8), c.win1252) << c.utf8;
        EXPECT_EQ(win1252ToUtf8(c.win1252), c.utf8) << c.utf8;
    }
}

TEST(TextEncoding, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Bytes 1 to 255. These include 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the table above leaves
    // out, so they must also survive the round trip.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToWin1252(win1252ToUtf8(all)), all);
}

TEST(TextEncoding, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    const EncodingCase cases[] = {
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"Ω≈", "??"},
        {"\xC3", "?"},              // a sequence cut short
        {"x\xFF" "y", "x?y"},         // no UTF-8 at all
        {"\xC0\xAF", "??"},         // an overlong form
        {"\xED\xA0\x80", "???"},    // a surrogate
    };
    // The counts differ by case: a valid four-byte emoji gives one '?', while a cut-short sequence
    // gives one per byte, an overlong form two and an encoded surrogate three.
    for (const auto& c : cases) EXPECT_EQ(utf8ToWin1252(c.utf8), c.win1252) << c.utf8;
}

} // namespace
} // namespace tce
