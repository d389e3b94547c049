#pragma once
#include <string>

#include "errors/DialogKind.h"

namespace tce::errors {

// Captions of the global error handler's message box.
inline constexpr const char* kCaptionAtencao = "Atenção";
inline constexpr const char* kCaptionErroEstrutura = "ERRO DE ESTRUTURA";

// The message box that the global error handler shows: one "OK" button, this caption, text and icon.
struct ErrorDialog {
    std::string caption;
    std::string text;
    DialogKind icon = DialogKind::Information;

    bool operator==(const ErrorDialog&) const = default;
};

} // namespace tce::errors
