#pragma once

namespace tce::errors {

// Kinds of modal dialog, in the order of the engine's message kinds (error, warning,
// information, confirmation); the window maps one onto the other one to one.
enum class DialogKind { Error, Warning, Information, Confirmation };

} // namespace tce::errors
