#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "errors/DialogKind.h"

namespace tce::errors {

// Buttons of the standard message dialogs.
enum class DialogButton { Yes, No, Ok, Cancel, Help, Abort, Retry, Ignore, All, NoToAll, YesToAll, Close, Open };

// Groups of standard texts that the window shows in Portuguese.
enum class TextGroup { MessageDialog, ButtonKind, KeyName, DirectoryDialog, LoginDialog };

// One standard text: the toolkit's English text and the Portuguese text shown instead.
struct StandardText {
    TextGroup group;
    std::string_view english;
    std::string_view portuguese;
};

// Caption of a message dialog of the given kind: "Erro", "Aviso", "Informação", "Confirme".
std::string_view dialogCaption(DialogKind kind);

// Text of a message-dialog button, with its accelerator mark: "&Sim", "&Não", "Ok", "Cancelar", ...
std::string_view dialogButtonText(DialogButton button);

// Every standard text, group by group, in a fixed order.
std::span<const StandardText> standardTexts();

// The Portuguese text of an English standard text of a group; nothing when the group lacks it.
std::optional<std::string_view> portugueseText(TextGroup group, std::string_view english);

} // namespace tce::errors
