/*
 * Repeats the field-splitting checks with the message sink taken from the engine once and passed
 * to each call, so a field out of range still reaches the user as exactly one error dialog.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/arquivos/CsvDoMotor.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "support/ScriptedUserInterface.h"

namespace tce {
namespace {

TEST(SplitCsvDoMotor, MissingFieldShowsOneErrorDialog) {
    test::ScriptedUserInterface ui;
    DMBaseDados base("/nonexistent/", ui);
    DMIncorporacao motor(base, ui);
    ui.expectMessage("Posição maior ou menor que o tamanho da String!\r\rPosição: 5\rTamanho: 4");
    const CsvMessageSink sink = csvMessageSink(motor);
    EXPECT_EQ(SplitCsv("10;123;;0,00;D;", 5, sink), "");
    EXPECT_EQ(SplitCsv("10;123;;0,00;D;", 4, sink), "D");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TipoIconeMsg::Error);
}

TEST(SplitCsvDoMotor, CsvFieldsThroughTheEngineSink) {
    test::ScriptedUserInterface ui;
    DMBaseDados base("/nonexistent/", ui);
    DMIncorporacao motor(base, ui);
    const CsvMessageSink sink = csvMessageSink(motor);
    CsvFields campos("10; 11 ", &sink);
    EXPECT_EQ(campos.field(1), "11");
    // Fields 2 and 3 lie past the two fields of the line, and each one shows its own message.
    ui.expectMessages(2);
    EXPECT_EQ(campos.field(2), "");
    EXPECT_EQ(campos.field(3), "");
}

} // namespace
} // namespace tce
