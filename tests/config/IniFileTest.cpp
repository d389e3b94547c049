/*
 * Checks the reading rules of IniFile: text parsed in memory with parse, and files loaded from
 * disk with load, in three encodings or absent altogether. Reads take a section, a key and an
 * optional default, and has tells a present but empty key from an absent one.
 */
#include <gtest/gtest.h>

#include "config/IniFile.h"
#include "support/ConfigFixture.h"

namespace tce {
namespace {

TEST(IniFile, WindowsReadingRules) {
    // One parse covers every rule: mixed CRLF and LF endings, a key before any section, a repeated
    // key, a commented key, quoted values, and a section repeated under other letter case.
    const IniFile ini = IniFile::parse(
        "; a comment\r\n"
        "Orphan=before any section\r\n"
        "[Outra]\r\n"
        "Ano=1999\r\n"
        "[tavo]\r\n"
        "  ano = 2019  \r\n"
        "ANO=2020\r\n"
        "   ;Servidor=commented\r\n"
        "Quoted=\"  with blanks  \"\r\n"
        "Single='x'\n"
        "Mismatched=\"x'\n"
        "OnlyOneQuote=\"\n"
        "Equals=a=b\n"
        "Empty=\n"
        "no equals sign\n"
        "[TAVO]\n"
        "Ano=2021\n"
        "Later=yes\n");
    EXPECT_EQ(ini.read("TAVO", "Ano", "d"), "2019");        // section and key ignore case; first wins
    EXPECT_EQ(ini.read("Tavo", "ANO", "d"), "2019");
    EXPECT_EQ(ini.read("OUTRA", "ano"), "1999");
    EXPECT_EQ(ini.read("TAVO", "Servidor", "d"), "d");     // comment
    EXPECT_EQ(ini.read("TAVO", "Quoted"), "  with blanks  ");
    EXPECT_EQ(ini.read("TAVO", "Single"), "x");
    // Quotes are stripped only when both ends carry the same kind; a mismatched pair or a lone
    // quote is kept verbatim.
    EXPECT_EQ(ini.read("TAVO", "Mismatched"), "\"x'");
    EXPECT_EQ(ini.read("TAVO", "OnlyOneQuote"), "\"");
    EXPECT_EQ(ini.read("TAVO", "Equals"), "a=b");         // after the first "="
    EXPECT_EQ(ini.read("TAVO", "Empty", "d"), "");         // present but empty: not the default
    EXPECT_TRUE(ini.has("TAVO", "Empty"));
    EXPECT_EQ(ini.read("TAVO", "Later", "d"), "d");        // a repeated section is ignored
    // A key before the first section belongs to no section, so it is not found under TAVO.
    EXPECT_EQ(ini.read("TAVO", "Orphan", "d"), "d");
    EXPECT_EQ(ini.read("TAVO", "Absent", "padrão"), "padrão");
}

class IniFileOnDisk : public test::ConfigFixture {};

TEST_F(IniFileOnDisk, EncodingsOfTheFile) {
    // The first two files hold the same value, in Windows-1252 and in UTF-8 with a byte-order
    // mark, and both read back as the same UTF-8 text.
    write(root, "w1252.ini", "[TAVO]\r\nCaminho=C:\\A\xE7\xE3o\\\r\n");
    write(root, "utf8.ini", "\xEF\xBB\xBF[TAVO]\nCaminho=C:\\Ação\\\n");
    // UTF-16 little-endian with its FF FE mark; the explicit lengths keep the embedded zero bytes
    // that a C string would cut off.
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("[\0T\0]\0\n\0K\0=\0\xE7\0", 14);
    write(root, "utf16.ini", utf16);
    EXPECT_EQ(IniFile::load(root + "w1252.ini").read("TAVO", "Caminho"), "C:\\Ação\\");
    EXPECT_EQ(IniFile::load(root + "utf8.ini").read("TAVO", "Caminho"), "C:\\Ação\\");
    EXPECT_EQ(IniFile::load(root + "utf16.ini").read("T", "K"), "ç");
}

TEST_F(IniFileOnDisk, MissingFileGivesTheDefaults) {
    // A missing file is not an error: every read returns its default.
    EXPECT_EQ(IniFile::load(root + "nothing.ini").read("TAVO", "Ano", "2019"), "2019");
}

} // namespace
} // namespace tce
