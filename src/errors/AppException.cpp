/*
 * Decides what the global handler shows for an exception that no routine caught. classifyException
 * rethrows it to sort it into an ErrorClass with its text, and AppException then hands that text
 * to the dialog builder of that class. The debugger check runs only for access violations, whose
 * box appears only while a debugger is attached.
 */
#include "errors/AppException.h"

#include <fstream>
#include <string_view>

#include "common/ConversionError.h"
#include "db/DbError.h"
#include "errors/AccessViolation.h"
#include "errors/AppExceptionTexts.h"

namespace tce::errors {

CaughtError classifyException(std::exception_ptr error) {
    if (!error) return {ErrorClass::Other, {}};
    // Rethrowing is the only way to look inside an exception_ptr. The handlers are tried top to
    // bottom, so AccessViolation, a std::runtime_error, must be caught before the std::exception
    // handler.
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        return {ErrorClass::Database, e.what()};
    } catch (const db::FieldNotFound& e) {
        return {ErrorClass::Database, e.what()};
    } catch (const db::ClientLibraryError& e) {
        return {ErrorClass::Database, e.what()};
    } catch (const tce::ConversionError& e) {
        // Takes the message together with its place in a file, not what().
        return {ErrorClass::Conversion, e.mensagemComLugar()};
    } catch (const AccessViolation& e) {
        return {ErrorClass::AccessViolation, e.what()};
    } catch (const std::exception& e) {
        return {ErrorClass::Other, e.what()};
    } catch (...) {
        return {ErrorClass::Other, {}};
    }
}

std::optional<ErrorDialog> AppException(const CaughtError& error, bool debuggerAttached) {
    switch (error.errorClass) {
    case ErrorClass::Database:
        return databaseErrorDialog(error.message);
    case ErrorClass::Conversion:
        return conversionErrorDialog(error.message);
    case ErrorClass::AccessViolation:
        return accessViolationDialog(error.message, debuggerAttached);
    case ErrorClass::Other:
        break;
    }
    return otherErrorDialog(error.message);
}

std::optional<ErrorDialog> AppException(std::exception_ptr error) {
    if (!error) return std::nullopt;
    const CaughtError caught = classifyException(error);
    // /proc is read only when the class needs the answer.
    const bool debugger = caught.errorClass == ErrorClass::AccessViolation && isDebuggerAttached();
    return AppException(caught, debugger);
}

// Scans /proc/self/status for the TracerPid line. "TracerPid:\t0" gives false and
// "TracerPid:\t1234" gives true; a missing file or missing line also gives false.
bool isDebuggerAttached() {
    std::ifstream status("/proc/self/status");
    constexpr std::string_view kTracer = "TracerPid:";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(kTracer, 0) != 0) continue;
        const auto value = line.find_first_not_of(" \t", kTracer.size());
        return value != std::string::npos && line.compare(value, std::string::npos, "0") != 0;
    }
    return false;
}

} // namespace tce::errors
