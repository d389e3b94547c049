#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/ConversionError.h"

namespace tce::db {

// An error reported by Firebird: the formatted status text, its SQLCODE and the first GDS code.
// Never carries the user name or password of a connection.
class DbError : public std::runtime_error {
public:
    DbError(const std::string& message, int sqlCode, std::intptr_t gdsCode)
        : std::runtime_error(message), sqlCode_(sqlCode), gdsCode_(gdsCode) {}
    int sqlCode() const { return sqlCode_; }
    std::intptr_t gdsCode() const { return gdsCode_; }
    // The statement was stopped from another thread (StatementCanceller), not refused: the
    // database's "operation was cancelled" (isc_cancelled).
    bool cancelled() const { return gdsCode_ == CancelledCode; }

    static constexpr std::intptr_t CancelledCode = 335544794; // isc_cancelled

private:
    int sqlCode_;
    std::intptr_t gdsCode_;
};

// The client library could not be loaded or has no fb_get_master_interface.
class ClientLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value could not be converted to the type asked for (text to number, text to date, ...): the
// program's one conversion error.
using ConversionError = ::tce::ConversionError;

// A column name that the result set does not have.
class FieldNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tce::db
