#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/ConversionError.h"

namespace tce::db {

// An error reported by Firebird: the formatted status text, its SQLCODE, the first GDS code and
// every GDS code of the status (a refusal often comes wrapped: "unsuccessful metadata update",
// then the statement, then "no permission ..."). Never carries the user name or password of a
// connection.
class DbError : public std::runtime_error {
public:
    DbError(const std::string& message, int sqlCode, std::intptr_t gdsCode, std::vector<std::intptr_t> gdsCodes = {})
        : std::runtime_error(message), sqlCode_(sqlCode), gdsCode_(gdsCode), gdsCodes_(std::move(gdsCodes)) {
        if (gdsCodes_.empty() && gdsCode_ != 0)
            gdsCodes_.push_back(gdsCode_);
    }
    int sqlCode() const { return sqlCode_; }
    std::intptr_t gdsCode() const { return gdsCode_; }
    // Every GDS code of the status, the first one first.
    const std::vector<std::intptr_t>& gdsCodes() const { return gdsCodes_; }
    // Whether the status holds `code` anywhere.
    bool has(std::intptr_t code) const {
        return std::find(gdsCodes_.begin(), gdsCodes_.end(), code) != gdsCodes_.end();
    }
    // The same error with another text (the text it adds to, say): its codes kept.
    DbError withMessage(const std::string& message) const { return DbError(message, sqlCode_, gdsCode_, gdsCodes_); }
    // A row or table that another transaction holds: "lock conflict on no wait transaction",
    // "lock time-out on wait transaction", "deadlock", "update conflicts with concurrent update",
    // wherever the status holds it.
    bool lockConflict() const {
        return std::any_of(LockConflictCodes.begin(), LockConflictCodes.end(), [&](std::intptr_t code) { return has(code); });
    }
    // The statement was stopped from another thread (StatementCanceller), not refused: the
    // database's "operation was cancelled" (isc_cancelled).
    bool cancelled() const { return gdsCode_ == CancelledCode; }

    static constexpr std::intptr_t CancelledCode = 335544794; // isc_cancelled
    static constexpr std::array<std::intptr_t, 4> LockConflictCodes = {335544345, 335544510, 335544336, 335544451};

private:
    int sqlCode_;
    std::intptr_t gdsCode_;
    std::vector<std::intptr_t> gdsCodes_;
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
