/*
 * Maps the English texts of standard dialogs, buttons, key names, the folder picker and the login
 * box to Portuguese. All entries live in one constant table tagged by TextGroup, and
 * portugueseText scans it for a group and an English text. dialogCaption and dialogButtonText
 * first turn an enum value into its English key by position, then look that key up among the
 * message-dialog texts, keeping the English when none is listed.
 */
#include "errors/DialogTexts.h"

#include <array>

namespace tce::errors {
namespace {

using G = TextGroup;

// The same English text can map to different Portuguese in different groups: OK is "Ok" in message
// dialogs but stays "OK" as a button kind, and "&Abort" there becomes "Abort" here, without the
// accelerator.
constexpr std::array kStandardTexts{
    StandardText{G::MessageDialog, "&Yes", "&Sim"},
    StandardText{G::MessageDialog, "OK", "Ok"},
    StandardText{G::MessageDialog, "Cancel", "Cancelar"},
    StandardText{G::MessageDialog, "&No", "&Não"},
    StandardText{G::MessageDialog, "Warning", "Aviso"},
    StandardText{G::MessageDialog, "Error", "Erro"},
    StandardText{G::MessageDialog, "Information", "Informação"},
    StandardText{G::MessageDialog, "Confirm", "Confirme"},
    StandardText{G::MessageDialog, "&Help", "&Ajuda"},
    StandardText{G::MessageDialog, "No help available", "Não há arquivo de ajuda"},
    StandardText{G::MessageDialog, "Help", "Ajuda"},
    StandardText{G::MessageDialog, "&Abort", "&Abortar"},
    StandardText{G::MessageDialog, "&Retry", "&Repetir"},
    StandardText{G::MessageDialog, "&Ignore", "&Ignorar"},
    StandardText{G::MessageDialog, "&All", "&Todos"},
    StandardText{G::MessageDialog, "N&o to All", "N&ão para Todos"},
    StandardText{G::MessageDialog, "Yes to &All", "Sim para &Todos"},
    StandardText{G::MessageDialog, "&Close", "&Fechar"},
    StandardText{G::MessageDialog, "Open", "Abrir"},

    StandardText{G::ButtonKind, "OK", "OK"},
    StandardText{G::ButtonKind, "Cancel", "Cancelar"},
    StandardText{G::ButtonKind, "&Yes", "&Sim"},
    StandardText{G::ButtonKind, "&No", "&Não"},
    StandardText{G::ButtonKind, "&Help", "&Ajuda"},
    StandardText{G::ButtonKind, "&Close", "&Fechar"},
    StandardText{G::ButtonKind, "&Ignore", "&Ignorar"},
    StandardText{G::ButtonKind, "&Retry", "&Repetir"},
    StandardText{G::ButtonKind, "Abort", "Abortar"},
    StandardText{G::ButtonKind, "&All", "&Todos"},

    StandardText{G::KeyName, "BkSp", "BkSp"},
    StandardText{G::KeyName, "Tab", "Tab"},
    StandardText{G::KeyName, "Esc", "Esc"},
    StandardText{G::KeyName, "Enter", "Enter"},
    StandardText{G::KeyName, "Space", "Espaço"},
    StandardText{G::KeyName, "PgUp", "PgUp"},
    StandardText{G::KeyName, "PgDn", "PgDn"},
    StandardText{G::KeyName, "End", "Fim"},
    StandardText{G::KeyName, "Home", "Início"},
    StandardText{G::KeyName, "Left", "Esquerda"},
    StandardText{G::KeyName, "Up", "Cima"},
    StandardText{G::KeyName, "Right", "Direita"},
    StandardText{G::KeyName, "Down", "Baixo"},
    StandardText{G::KeyName, "Ins", "Ins"},
    StandardText{G::KeyName, "Del", "Del"},
    StandardText{G::KeyName, "Shift+", "Shift+"},
    StandardText{G::KeyName, "Ctrl+", "Ctrl+"},
    StandardText{G::KeyName, "Alt+", "Alt+"},
    StandardText{G::KeyName, "(Unknown)", "(Desconhecido)"},
    StandardText{G::KeyName, "(None)", "(Nenhum)"},

    StandardText{G::DirectoryDialog, "The specified directory does not exist. Create it?",
                 "O diretório informado não existe. Deseja criá-lo?"},
    StandardText{G::DirectoryDialog, "Select Directory", "Selecione um diretório"},
    StandardText{G::DirectoryDialog, "Directory &Name:", "Nome do &diretório:"},
    StandardText{G::DirectoryDialog, "D&rives:", "D&rives:"},
    StandardText{G::DirectoryDialog, "&Directories:", "&Diretórios:"},
    StandardText{G::DirectoryDialog, "&Files: (*.*)", "&Arquivos: (*.*)"},
    StandardText{G::DirectoryDialog, "Ne&twork...", "Ne&twork..."},

    StandardText{G::LoginDialog, "&Username", "&Nome de usuário"},
    StandardText{G::LoginDialog, "&Password", "&Senha"},
    StandardText{G::LoginDialog, "&Domain", "&Domínio"},
    StandardText{G::LoginDialog, "Login", "Login"},
    StandardText{G::LoginDialog, "Key", "Chave"},
    StandardText{G::LoginDialog, "Value", "Valor"},
};

// The English message-dialog text behind each button, in the order of DialogButton.
constexpr std::array<std::string_view, 13> kButtonKeys{
    "&Yes", "&No", "OK", "Cancel", "&Help", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All",
    "&Close", "Open"};

// The English caption behind each dialog kind, in the order of DialogKind.
constexpr std::array<std::string_view, 4> kCaptionKeys{"Error", "Warning", "Information", "Confirm"};

// Falls back to the English it was given, and the view returned then points to the caller's text,
// which in this file is one of the static keys.
std::string_view messageDialogText(std::string_view english) {
    return portugueseText(TextGroup::MessageDialog, english).value_or(english);
}

} // namespace

// The enum value is used as an index, so the order of DialogKind must match kCaptionKeys; at()
// throws std::out_of_range for a value outside the four. Confirmation looks up "Confirm" and shows
// "Confirme".
std::string_view dialogCaption(DialogKind kind) {
    return messageDialogText(kCaptionKeys.at(static_cast<std::size_t>(kind)));
}

// Same indexing over the 13 button keys. Each of them has a message-dialog entry, so none of them
// falls back to English.
std::string_view dialogButtonText(DialogButton button) {
    return messageDialogText(kButtonKeys.at(static_cast<std::size_t>(button)));
}

// A view over the static table, valid for the whole run, with every group and every repeated
// English text included.
std::span<const StandardText> standardTexts() { return kStandardTexts; }

// Linear search returning the first entry whose group and English text both match exactly, letter
// case and "&" included; the view returned points into a string literal.
std::optional<std::string_view> portugueseText(TextGroup group, std::string_view english) {
    for (const auto& text : kStandardTexts)
        if (text.group == group && text.english == english) return text.portuguese;
    return std::nullopt;
}

} // namespace tce::errors
