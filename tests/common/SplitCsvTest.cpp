/*
 * Tests SplitCsv, which returns one field of a ';'-separated line by zero-based position, and
 * CsvFields, which splits a line once and then serves its fields by index. Both report an
 * out-of-range position through an optional CsvMessageSink. The parameterised cases check that the
 * two agree on every valid position and report nothing there. The single tests pin the exact
 * report text, show that each bad read reports once, and show that without a sink a missing field
 * is just empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SplitCsv.h"

namespace tce {
namespace {

// Collects the texts SplitCsv reports.
struct Mensagens {
    std::vector<std::string> textos;
    // The lambda keeps the address of the object it was made in, so a copy of Mensagens would
    // still append to the original's textos.
    CsvMessageSink sink = [this](const std::string& t) { textos.push_back(t); };
};

struct CasoCampos {
    const char* linha;
    // Expected fields in order; their count must equal CsvFields::count().
    std::vector<std::string> campos;
};

// Names the case by its line instead of dumping its bytes.
void PrintTo(const CasoCampos& caso, std::ostream* os) { *os << '"' << caso.linha << '"'; }

class CamposDaLinha : public testing::TestWithParam<CasoCampos> {};

// Each field is read both ways, through the object and through the free function, so any
// difference between them shows up in the failure.
TEST_P(CamposDaLinha, SplitCsvAndCsvFieldsAgree) {
    const auto& caso = GetParam();
    Mensagens msgs;
    const CsvFields campos(caso.linha, &msgs.sink);
    ASSERT_EQ(campos.count(), static_cast<int>(caso.campos.size()));
    for (int i = 0; i < campos.count(); ++i) {
        EXPECT_EQ(campos.field(i), caso.campos[static_cast<std::size_t>(i)]) << "field " << i;
        EXPECT_EQ(SplitCsv(caso.linha, i, msgs.sink), caso.campos[static_cast<std::size_t>(i)]) << "field " << i;
    }
    EXPECT_TRUE(msgs.textos.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Linhas, CamposDaLinha,
    testing::Values(CasoCampos{"a;b;", {"a", "b"}}, CasoCampos{"a;;b", {"a", "", "b"}}, CasoCampos{";", {""}},
                    CasoCampos{"", {}}, CasoCampos{"a", {"a"}}, CasoCampos{";;", {"", ""}},
                    CasoCampos{"10;123;;0,00;D;", {"10", "123", "", "0,00", "D"}},
                    CasoCampos{"10; 11 ;\tx\r;", {"10", "11", "x"}},
                    CasoCampos{"a;b; ", {"a", "b", ""}},
                    CasoCampos{"Ação; São Paulo ;", {"Ação", "São Paulo"}}));

TEST(SplitCsv, PositionPastTheEndShowsItsMessageOnceAndGivesEmpty) {
    Mensagens msgs;
    EXPECT_EQ(SplitCsv("10;123;;0,00;D;", 5, msgs.sink), "");
    ASSERT_EQ(msgs.textos.size(), 1u);
    // The line has five fields, so Tamanho reports 4, the highest valid index, and position 5 is
    // one past it.
    EXPECT_EQ(msgs.textos[0], "Posição maior ou menor que o tamanho da String!\r\rPosição: 5\rTamanho: 4");
}

TEST(SplitCsv, EmptyFieldInsideTheLineGivesNoMessage) {
    Mensagens msgs;
    // An empty field at a valid position is a normal result, not an out-of-range one.
    EXPECT_EQ(SplitCsv("10;123;;0,00;D;", 2, msgs.sink), "");
    EXPECT_TRUE(msgs.textos.empty());
}

TEST(SplitCsv, NegativePositionAlwaysShowsTheMessage) {
    Mensagens msgs;
    EXPECT_EQ(SplitCsv("10;123;;0,00;D;", -1, msgs.sink), "");
    EXPECT_EQ(SplitCsv("", -1, msgs.sink), "");
    ASSERT_EQ(msgs.textos.size(), 2u);
    EXPECT_EQ(msgs.textos[0], "Posição maior ou menor que o tamanho da String!\r\rPosição: -1\rTamanho: 4");
    // A line with no fields reports Tamanho as -1, zero fields minus one, and a negative position
    // is reported even then.
    EXPECT_EQ(msgs.textos[1], "Posição maior ou menor que o tamanho da String!\r\rPosição: -1\rTamanho: -1");
}

TEST(SplitCsv, EachMissingFieldReadShowsItsOwnMessage) {
    Mensagens msgs;
    CsvFields campos("10;20", &msgs.sink);
    EXPECT_EQ(campos.field(2), "");
    EXPECT_EQ(campos.field(3), "");
    EXPECT_EQ(campos.field(1), "20");
    ASSERT_EQ(msgs.textos.size(), 2u);
    // Only the second report is checked: two fields give Tamanho 1, and the read at 3 reports
    // separately from the read at 2.
    EXPECT_EQ(msgs.textos[1], "Posição maior ou menor que o tamanho da String!\r\rPosição: 3\rTamanho: 1");
}

TEST(SplitCsv, WithoutSinkAMissingFieldIsJustEmpty) {
    const CsvFields campos("10;20");
    EXPECT_EQ(campos.field(7), "");
    // An empty std::function as the sink means there is nothing to report to.
    EXPECT_EQ(SplitCsv("10", 3, CsvMessageSink{}), "");
}

TEST(CsvFields, AssignReusesTheObjectForTheNextLine) {
    CsvFields campos("1;2;3;4");
    // assign replaces the earlier fields, so count drops from 4 to 2.
    campos.assign("x;y");
    EXPECT_EQ(campos.count(), 2);
    EXPECT_EQ(campos.text(1), "y");
}

} // namespace
} // namespace tce
