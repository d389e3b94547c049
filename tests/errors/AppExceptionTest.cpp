/*
 * Tests that AppException turns a caught exception into an optional Portuguese dialog with a text,
 * a caption and an icon, and that the helpers it relies on behave as expected. Database errors are
 * checked against a table of English phrases in a parameterised suite. databaseErrorDialog is also
 * called directly to check which phrase wins and how names are cut out of short messages.
 * Conversion errors, access violations and other exceptions each get their own cases, and
 * classifyException is checked for its mapping from exception types to ErrorClass and for keeping
 * the message. An empty database message, an empty exception_ptr and an access violation with no
 * debugger each give no dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/ConversionError.h"
#include "db/DbError.h"
#include "errors/AccessViolation.h"
#include "errors/AppException.h"
#include "errors/AppExceptionTexts.h"

namespace tce::errors {
namespace {

// Shared middle part of the structure-error texts, with "\r" as the line break. The FieldNotFound,
// TableUnknown and ColumnUnknown expectations each put their own opening before it and their own
// closing sentence after it.
const std::string kStructureTail1 =
    "\rAtualize a estrutura dos arquivos!!!"
    "\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r";

// One row of the database table. name becomes the test-name suffix through the lambda, so it must
// contain only letters, digits and underscores and must be unique in the suite. message is handed
// to DbError, and the other fields are the expected dialog.
struct DatabaseCase {
    const char* name;
    std::string message;
    std::string caption;
    std::string text;
    DialogKind icon;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const DatabaseCase& caso, std::ostream* os) { *os << caso.name; }

// The two expected captions: structure errors use kEstrutura, and every other database message
// uses kAtencao.
const std::string kAtencao = "Atenção";
const std::string kEstrutura = "ERRO DE ESTRUTURA";

class DatabaseMessage : public testing::TestWithParam<DatabaseCase> {};

// Every row wraps its message in a DbError with the same two numeric codes, so the rows differ
// only in the message text.
TEST_P(DatabaseMessage, ShowsItsPortugueseText) {
    const DatabaseCase& c = GetParam();
    const auto dialog = AppException(std::make_exception_ptr(db::DbError(c.message, -999, 335544569)));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->text, c.text);
    EXPECT_EQ(dialog->caption, c.caption);
    EXPECT_EQ(dialog->icon, c.icon);
}

// The rows show how matching works. "Key violation" and "Key violation." give different texts and
// icons, so the bare phrase is matched exactly. "NOT Found" still matches, and with no "name:"
// prefix the table name comes out empty. In the range rows, PercConsumo and PercPerda are replaced
// by Portuguese labels while Desconto is kept, and "%" is added after the value and the upper
// bound. Unmatched messages, including "Table unknown", come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    EveryPhrase, DatabaseMessage,
    testing::Values(
        DatabaseCase{"FieldNotFound", "qDespes: Field 'VALOR' not found", kEstrutura,
                     "O Campo \"VALOR\" não foi encontrado na tabela qDespes!! " + kStructureTail1 +
                         "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                         "\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.",
                     DialogKind::Information},
        DatabaseCase{"FieldNotFoundAnyCaseWithoutDataset", "Field 'NOME' NOT Found", kEstrutura,
                     "O Campo \"NOME\" não foi encontrado na tabela !! " + kStructureTail1 +
                         "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                         "\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.",
                     DialogKind::Information},
        DatabaseCase{"FieldType", "qCondiaTCE: Field 'IE' is not of the expected type", kEstrutura,
                     "O Tipo do Campo \"IE\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!"
                     "\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                     "\"Correção da Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a "
                     "\"Definição das tabelas\" pela internet no site.",
                     DialogKind::Information},
        DatabaseCase{"KeyViolationExactly", "Key violation", kAtencao,
                     "Não foi possível inserir este Registro. Violação de Chave!!", DialogKind::Warning},
        DatabaseCase{"MasterHasDetail", "Master has detail records. Cannot delete or modify.", kAtencao,
                     "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s)."
                     "\r\rVerifique e tente novamente...",
                     DialogKind::Information},
        DatabaseCase{"ValidDate", "'32/01/2019' is not a valid date", kAtencao, "Data inválida, favor redigitá-la.",
                     DialogKind::Information},
        DatabaseCase{"MustHaveAValue", "Field 'NOME' must have a value", kAtencao,
                     "O Campo 'NOME' deve ser preenchido!!", DialogKind::Information},
        DatabaseCase{"RecordLocked", "Record locked by another user.", kAtencao,
                     "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou "
                     "tente mais tarde.",
                     DialogKind::Information},
        DatabaseCase{"RecordDeleted", "Record/Key deleted", kAtencao, "Este registro foi excluído por outro usuário!!",
                     DialogKind::Information},
        DatabaseCase{"FieldValueRequired", "Field value required. Field: NOME", kAtencao,
                     "O Campo NOME deve ser preenchido!!", DialogKind::Information},
        DatabaseCase{"ClosedDataset", "Cannot perform this operation on a closed dataset", kAtencao,
                     "Um Arquivo utilizado por esta janela não está Aberto!!", DialogKind::Information},
        DatabaseCase{"NoPrinter", "There is no default printer currently selected", kAtencao,
                     "ATENÇÃO! Não existe impressora instala ou definida como padrão.", DialogKind::Information},
        DatabaseCase{"TableDoesNotExist", "Table does not exist. File: DESPES.DB", kAtencao,
                     "O Arquivo não existe. -> DESPES.DB", DialogKind::Information},
        DatabaseCase{"NotInEditMode", "qDespes: Dataset not in edit or insert mode", kAtencao,
                     "O Arquivo não está em modo edição ou inserção!!", DialogKind::Information},
        DatabaseCase{"CannotFocus", "Cannot focus a disabled or invisible window", kAtencao,
                     "Não é possível focar uma janela invisível ou inexistente!!", DialogKind::Information},
        DatabaseCase{"EmptyDataset", "Cannot perform this operation on an empty dataset", kAtencao,
                     "Operação inválida em uma tabela vazia!!", DialogKind::Information},
        DatabaseCase{"CircularDatalinks", "Circular datalinks are not allowed", kAtencao,
                     "Ocorreu um Circular Datalink!!", DialogKind::Information},
        DatabaseCase{"FloatingPoint", "'1,2,3' is not a valid floating point value", kAtencao,
                     "Número inválido favor redigitá-lo!", DialogKind::Information},
        DatabaseCase{"KeyViolationWithFullStop", "Key violation.", kAtencao,
                     "Violação de chave primária! Código já existe! Verifique! \rKey violation.",
                     DialogKind::Information},
        DatabaseCase{"InvalidInputValue", "Invalid input value.  Use escape key to abandon changes", kAtencao,
                     "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo "
                     "anterior",
                     DialogKind::Information},
        DatabaseCase{"OutOfRange", "12.5 is not a valid value for field 'Desconto'. The allowed range is 0 to 10",
                     kAtencao,
                     "O Valor Informado de: <12.5%> é Inválido!!  O Valor do Campo  <Desconto>  deve estar entre  "
                     "<0>  e  <10%>",
                     DialogKind::Information},
        DatabaseCase{"OutOfRangePercConsumo",
                     "150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100", kAtencao,
                     "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve "
                     "estar entre  <0>  e  <100%>",
                     DialogKind::Information},
        DatabaseCase{"OutOfRangePercPerda",
                     "-1 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100", kAtencao,
                     "O Valor Informado de: <-1%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar "
                     "entre  <0>  e  <100%>",
                     DialogKind::Information},
        DatabaseCase{"UnableToComplete",
                     "Unable to complete network request to host \"srv\".\n-Failed to establish a connection.",
                     kAtencao,
                     "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\".\n"
                     "-Failed to establish a connection.",
                     DialogKind::Information},
        DatabaseCase{"AnyOtherMessage",
                     "violation of PRIMARY or UNIQUE KEY constraint \"PK_DESPES\" on table \"DESPES\"", kAtencao,
                     "violation of PRIMARY or UNIQUE KEY constraint \"PK_DESPES\" on table \"DESPES\"",
                     DialogKind::Information},
        DatabaseCase{"TableUnknownIsNoStructureMessageForDatabaseErrors",
                     "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-CONDIA_TCE", kAtencao,
                     "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-CONDIA_TCE",
                     DialogKind::Information}),
    [](const testing::TestParamInfo<DatabaseCase>& info) { return std::string(info.param.name); });

// Only an empty message gives no dialog; a non-empty unmatched message is still shown as it is.
TEST(DatabaseMessage, EmptyMessageShowsNothing) {
    EXPECT_FALSE(AppException(std::make_exception_ptr(db::DbError("", 0, 0))).has_value());
}

// databaseErrorDialog takes the raw message, so the precedence can be tested without building a
// DbError. Only the caption is checked, because the extracted field name here would be the quoted
// "Key violation".
TEST(DatabaseMessage, EarlierPhraseWins) {
    // Holds "Field" + "not found" and "Key violation": the structure message comes first.
    const auto dialog = databaseErrorDialog("qX: Field 'Key violation' not found");
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->caption, "ERRO DE ESTRUTURA");
}

TEST(DatabaseMessage, NamesCutOutStayWithinTheMessage) {
    // Phrases without the name parts around them give empty or shorter names, never a failure.
    EXPECT_EQ(databaseErrorDialog("must have a value")->text, "O Campo  deve ser preenchido!!");
    // Without "Field:" the name starts at the seventh character.
    EXPECT_EQ(databaseErrorDialog("Field value required")->text, "O Campo value required deve ser preenchido!!");
    // With no "File: " part, the arrow is followed by an empty file name.
    EXPECT_EQ(databaseErrorDialog("Table does not exist")->text, "O Arquivo não existe. -> ");
    // The value before " is not" is kept, but the missing quoted field and range give an empty
    // label and empty bounds, while the "%" marks are still added.
    EXPECT_EQ(databaseErrorDialog("x is not a valid value for field")->text,
              "O Valor Informado de: <x%> é Inválido!!  O Valor do Campo  <>  deve estar entre  <>  e  <%>");
    // With no closing quote the name runs to the end of the message, so the quoted name is
    // "SEM_ASPA not found" and fills exactly the first 28 characters.
    EXPECT_EQ(databaseErrorDialog("Field 'SEM_ASPA not found")->text.substr(0, 28), "O Campo \"SEM_ASPA not found\"");
}

// The table and field names contain multibyte UTF-8 letters. The text up to the first "!!" must
// hold both names whole, so no cut may fall inside a letter.
TEST(DatabaseMessage, NamesCountCharactersNotBytes) {
    const auto dialog = databaseErrorDialog("qAção: Field 'DESCRIÇÃO' not found");
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->text.substr(0, dialog->text.find("!!")), "O Campo \"DESCRIÇÃO\" não foi encontrado na tabela qAção");
}

// Both ConversionError classes, ours built by invalidInteger and the database layer's built from
// the full message, must give the same text. The prefix therefore depends on the error class, not
// on which type was thrown, and invalidInteger("abc") must produce "'abc' is not a valid integer
// value".
TEST(ConversionMessage, PrefixesTheMessage) {
    const std::string expected = "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                                 "permitida! O seguinte Erro Ocorreu:'abc' is not a valid integer value";
    for (const auto& error : {std::make_exception_ptr(ConversionError::invalidInteger("abc")),
                              std::make_exception_ptr(db::ConversionError("'abc' is not a valid integer value"))}) {
        const auto dialog = AppException(error);
        ASSERT_TRUE(dialog.has_value());
        EXPECT_EQ(dialog->text, expected);
        EXPECT_EQ(dialog->caption, "Atenção");
        EXPECT_EQ(dialog->icon, DialogKind::Information);
    }
}

// After definirLugar, the file name and line number are added after two "\r" breaks as "Arquivo:"
// and "Linha:" lines.
TEST(ConversionMessage, ThePlaceInTheFileFollowsTheMessage) {
    ConversionError erro("'abc' is not a valid floating point value");
    erro.definirLugar("BALANCETE.CSV", 12);
    const auto dialog = AppException(std::make_exception_ptr(erro));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->text, "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                            "permitida! O seguinte Erro Ocorreu:'abc' is not a valid floating point value"
                            "\r\rArquivo: BALANCETE.CSV\rLinha: 12");
}

// The invalidDate message would match the "not a valid date" phrase if it were a database error.
// As a conversion error it gets the conversion prefix instead, so the class is decided before any
// phrase is checked.
TEST(ConversionMessage, DateConversionIsNoDatabaseError) {
    const auto dialog = AppException(std::make_exception_ptr(ConversionError::invalidDate("31/13/2019")));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_TRUE(dialog->text.starts_with("Data ou Número Inválido.\r"));
}

// This overload takes an already classified CaughtError and an explicit debugger flag. With false
// there is no dialog; with true a fixed text is shown, followed by two breaks and the original
// message.
TEST(AccessViolationMessage, ShownOnlyUnderADebugger) {
    const CaughtError error{ErrorClass::AccessViolation, "at address 0"};
    EXPECT_FALSE(AppException(error, false).has_value());
    const auto dialog = AppException(error, true);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->text, "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o "
                            "módulo que você está operando\r e contate seu representante...\r\rat address 0");
    EXPECT_EQ(dialog->caption, "Atenção");
}

// Like DatabaseCase but without an icon, since every row of this suite expects Information.
struct OtherCase {
    const char* name;
    std::string message;
    std::string caption;
    std::string text;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const OtherCase& caso, std::ostream* os) { *os << caso.name; }

class OtherMessage : public testing::TestWithParam<OtherCase> {};

TEST_P(OtherMessage, ShowsItsPortugueseText) {
    const OtherCase& c = GetParam();
    // A std::runtime_error is not one of the database, conversion or access-violation types, so it
    // takes the path for other errors, which has its own phrase list.
    const auto dialog = AppException(std::make_exception_ptr(std::runtime_error(c.message)));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->text, c.text);
    EXPECT_EQ(dialog->caption, c.caption);
    EXPECT_EQ(dialog->icon, DialogKind::Information);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPhrase, OtherMessage,
    testing::Values(
        OtherCase{"TableUnknown", "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-CONDIA_TCE\n-At line 1",
                  kEstrutura,
                  "A Tabela \"-CONDIA_TCE\" não foi encontrada no banco de dados !! " + kStructureTail1 +
                      "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                      "pelo atualizador automático ou pela internet no site. "},
        OtherCase{"ColumnUnknown", "column unknown\nNOME", kEstrutura,
                  "O Campo \"NOME\" não foi encontrado na tabela !! " + kStructureTail1 +
                      "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                      "através do módulo \"atualizador automático via internet\" ou pelo site."},
        OtherCase{"UnableToComplete", "unable to complete network request", kAtencao,
                  "FALHA DE CONEXÃO. TENTE NOVAMENTE!!unable to complete network request"},
        OtherCase{"AnyOtherMessage", "Não foi possível criar a pasta", kAtencao,
                  "O seguinte erro ocorreu...\rErro:Não foi possível criar a pasta"},
        OtherCase{"DatabasePhraseIsNotTestedForOtherErrors", "Key violation", kAtencao,
                  "O seguinte erro ocorreu...\rErro:Key violation"}),
    [](const testing::TestParamInfo<OtherCase>& info) { return std::string(info.param.name); });

// Also shows that "COLUMN UNKNOWN" in capitals is matched. With 25000 X's, the quoted name in the
// text holds exactly 19999 of them, so the extracted name is capped at that length.
TEST(OtherMessage, ColumnNameStopsAfter19999Characters) {
    const std::string name(25000, 'X');
    const auto dialog = otherErrorDialog("COLUMN UNKNOWN\n" + name);
    EXPECT_NE(dialog.text.find("\"" + std::string(19999, 'X') + "\""), std::string::npos);
}

// FieldNotFound and ClientLibraryError count as database errors like DbError. Both ConversionError
// types count as conversion errors. Standard exceptions such as logic_error and filesystem_error,
// and a thrown int, all fall to Other.
TEST(ClassifyException, MapsOurExceptionClasses) {
    struct Case {
        std::exception_ptr error;
        ErrorClass expected;
    };
    const Case cases[] = {
        {std::make_exception_ptr(db::DbError("x", -1, 1)), ErrorClass::Database},
        {std::make_exception_ptr(db::FieldNotFound("Field 'X' not found")), ErrorClass::Database},
        {std::make_exception_ptr(db::ClientLibraryError("x")), ErrorClass::Database},
        {std::make_exception_ptr(db::ConversionError("x")), ErrorClass::Conversion},
        {std::make_exception_ptr(ConversionError("x")), ErrorClass::Conversion},
        {std::make_exception_ptr(AccessViolation("x")), ErrorClass::AccessViolation},
        {std::make_exception_ptr(std::logic_error("x")), ErrorClass::Other},
        {std::make_exception_ptr(std::filesystem::filesystem_error(
             "x", std::make_error_code(std::errc::permission_denied))),
         ErrorClass::Other},
        {std::make_exception_ptr(42), ErrorClass::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyException(c.error).errorClass, c.expected);
}

TEST(ClassifyException, KeepsTheMessage) {
    // The message is kept as the exception's own text, without codes. A thrown value that is not a
    // std::exception, such as 42, gives an empty message.
    EXPECT_EQ(classifyException(std::make_exception_ptr(db::DbError("lock conflict", -913, 335544345))).message,
              "lock conflict");
    EXPECT_EQ(classifyException(std::make_exception_ptr(42)).message, "");
}

// An unknown thrown value still gives a dialog: the general prefix followed by its empty message.
TEST(AppException, UnknownExceptionShowsTheGeneralText) {
    const auto dialog = AppException(std::make_exception_ptr(42));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->text, "O seguinte erro ocorreu...\rErro:");
}

// A null exception_ptr means nothing was caught, so no dialog is returned.
TEST(AppException, NoExceptionShowsNothing) { EXPECT_FALSE(AppException(std::exception_ptr()).has_value()); }

// The database layer's own FieldNotFound type gets the same structure caption and the same name
// extraction as a DbError with that message.
TEST(AppException, FieldNotFoundOfTheDatabaseLayerIsAStructureError) {
    const auto dialog = AppException(std::make_exception_ptr(db::FieldNotFound("Field 'MES_INCORP' not found")));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->caption, "ERRO DE ESTRUTURA");
    EXPECT_EQ(dialog->text.substr(0, 22), "O Campo \"MES_INCORP\" n");
}

// The access-violation check passes the debugger flag explicitly. This test only asserts that the
// test run itself reports no attached debugger.
TEST(AppException, NoDebuggerUnderTest) { EXPECT_FALSE(isDebuggerAttached()); }

} // namespace
} // namespace tce::errors
