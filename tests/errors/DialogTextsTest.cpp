/*
 * Checks the Portuguese texts of dialogs: the caption for each dialog kind, the text of each
 * button, and portugueseText, which looks up an English text within one text group and returns an
 * optional. The same English text may map differently in each group, and a text a group lacks
 * gives no value. The last tests check the whole standardTexts table: no (group, English) pair
 * twice, and a fixed entry count.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "errors/DialogTexts.h"

namespace tce::errors {
namespace {

TEST(DialogTexts, CaptionPerKind) {
    EXPECT_EQ(dialogCaption(DialogKind::Error), "Erro");
    EXPECT_EQ(dialogCaption(DialogKind::Warning), "Aviso");
    EXPECT_EQ(dialogCaption(DialogKind::Information), "Informação");
    EXPECT_EQ(dialogCaption(DialogKind::Confirmation), "Confirme");
}

TEST(DialogTexts, ButtonTexts) {
    // Each button is checked against its exact text, "&" included, so a moved or dropped "&" fails
    // the test just as a changed word would.
    const std::pair<DialogButton, const char*> cases[] = {
        {DialogButton::Yes, "&Sim"},          {DialogButton::No, "&Não"},
        {DialogButton::Ok, "Ok"},             {DialogButton::Cancel, "Cancelar"},
        {DialogButton::Help, "&Ajuda"},       {DialogButton::Abort, "&Abortar"},
        {DialogButton::Retry, "&Repetir"},    {DialogButton::Ignore, "&Ignorar"},
        {DialogButton::All, "&Todos"},        {DialogButton::NoToAll, "N&ão para Todos"},
        {DialogButton::YesToAll, "Sim para &Todos"}, {DialogButton::Close, "&Fechar"},
        {DialogButton::Open, "Abrir"},
    };
    for (const auto& [button, text] : cases)
        EXPECT_EQ(dialogButtonText(button), text);
}

TEST(DialogTexts, SameEnglishTextPerGroup) {
    // The lookup is keyed by group and English text together, so "OK" gives "Ok" here, stays "OK"
    // in ButtonKind, and finds nothing in KeyName.
    EXPECT_EQ(portugueseText(TextGroup::MessageDialog, "OK"), "Ok");
    EXPECT_EQ(portugueseText(TextGroup::ButtonKind, "OK"), "OK");
    EXPECT_EQ(portugueseText(TextGroup::MessageDialog, "&Abort"), "&Abortar");
    EXPECT_EQ(portugueseText(TextGroup::ButtonKind, "Abort"), "Abortar");
    EXPECT_FALSE(portugueseText(TextGroup::KeyName, "OK").has_value());
}

TEST(DialogTexts, KeyNames) {
    EXPECT_EQ(portugueseText(TextGroup::KeyName, "Space"), "Espaço");
    EXPECT_EQ(portugueseText(TextGroup::KeyName, "(Unknown)"), "(Desconhecido)");
    EXPECT_EQ(portugueseText(TextGroup::KeyName, "Home"), "Início");
}

TEST(DialogTexts, TableHasNoDuplicateKeysWithinAGroup) {
    std::set<std::pair<TextGroup, std::string_view>> seen;
    // emplace returns false as second when the pair is already in the set; the English text is
    // streamed so a failure names the duplicate.
    for (const auto& text : standardTexts())
        EXPECT_TRUE(seen.emplace(text.group, text.english).second) << text.english;
    // The table must hold exactly 62 entries, written as a sum of five counts; adding or removing
    // an entry needs this sum changed.
    EXPECT_EQ(standardTexts().size(), 19u + 10u + 20u + 7u + 6u);
}

TEST(DialogTexts, DirectoryAndLoginDialogs) {
    EXPECT_EQ(portugueseText(TextGroup::DirectoryDialog, "The specified directory does not exist. Create it?"),
              "O diretório informado não existe. Deseja criá-lo?");
    EXPECT_EQ(portugueseText(TextGroup::LoginDialog, "&Password"), "&Senha");
}

} // namespace
} // namespace tce::errors
