#pragma once
#include <exception>
#include <optional>
#include <string>

#include "errors/ErrorDialog.h"

namespace tce::errors {

// Classes of error that the global handler tells apart, tested in this order.
enum class ErrorClass {
    Database,        // tce::db::DbError, FieldNotFound, ClientLibraryError
    Conversion,      // tce::ConversionError (also as tce::db::ConversionError), with its place in a file
    AccessViolation, // tce::errors::AccessViolation
    Other            // any other exception, also one that is no std::exception
};

struct CaughtError {
    ErrorClass errorClass = ErrorClass::Other;
    std::string message;
};

// Class and message text of a caught exception (an unknown exception has an empty message).
CaughtError classifyException(std::exception_ptr error);

// The global handler: the message box for an error that no routine caught, or nothing when
// the error shows none. Never throws.
std::optional<ErrorDialog> AppException(const CaughtError& error, bool debuggerAttached);
std::optional<ErrorDialog> AppException(std::exception_ptr error);

// True while a debugger is attached to this process.
bool isDebuggerAttached();

} // namespace tce::errors
