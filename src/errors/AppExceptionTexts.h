#pragma once
#include <optional>
#include <string_view>

#include "errors/ErrorDialog.h"

namespace tce::errors {

// The Portuguese message of the global error handler for an error of each class, chosen by
// phrases of the error's message. Nothing (no message box) where the class shows nothing.
std::optional<ErrorDialog> databaseErrorDialog(std::string_view message);
ErrorDialog conversionErrorDialog(std::string_view message);
std::optional<ErrorDialog> accessViolationDialog(std::string_view message, bool debuggerAttached);
ErrorDialog otherErrorDialog(std::string_view message);

} // namespace tce::errors
