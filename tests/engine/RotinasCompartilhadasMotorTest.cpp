/*
 * Checks two shared engine routines. The first picks one field of a semicolon-separated line: a
 * position out of range gives an empty string and reaches the user as a single error dialog. The
 * second formats a revenue code with the mask read from CADCLI. The CSV tests build the engine
 * over a folder that does not exist and never touch a database.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/Attachment.h"
#include "db/Statement.h"
#include "engine/arquivos/CsvDoMotor.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/FormataCODRE.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestDatabase.h"

namespace tce {
namespace {

TEST(SplitCsvDoMotor, MissingFieldShowsOneErrorDialog) {
    test::ScriptedUserInterface ui;
    DMBaseDados base("/nonexistent/", ui);
    DMIncorporacao motor(base, ui);
    ui.expectMessage("Posição maior ou menor que o tamanho da String!\r\rPosição: 5\rTamanho: 4");
    // The line holds fields 0 to 4, the last being "D"; position 5 is out of range, so the call
    // gives an empty string.
    EXPECT_EQ(SplitCsv(motor, "10;123;;0,00;D;", 5), "");
    EXPECT_EQ(SplitCsv(motor, "10;123;;0,00;D;", 4), "D");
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
    ui.expectMessages(2);
    EXPECT_EQ(campos.field(2), "");
    EXPECT_EQ(campos.field(3), "");
}

TEST(FormataCODRE, ReadsTheMaskFromCadcli) {
    const auto banco = test::TestDatabase::yearDatabase();
    const auto conexao = banco.attach();
    db::Statement(*conexao, "DELETE FROM CADCLI").execute();
    // With no CADCLI row there is no mask, and the code comes back empty.
    EXPECT_EQ(Formata_CODRE(*conexao, "41121"), "");
    db::Statement(*conexao, "INSERT INTO CADCLI (MEXER, MASCARA_RECEITA) VALUES (2019, ?)").execute({"9.9.9.9.99.99;1;_"});
    EXPECT_EQ(LerMascaraReceita(*conexao), "9.9.9.9.99.99;1;_");
    EXPECT_EQ(Formata_CODRE(*conexao, "41121"), "4.1.1.2.10.00");
}

} // namespace
} // namespace tce
