#pragma once
#include <firebird/Interface.h>

#include "db/ClientLibrary.h"
#include "db/DbError.h"

namespace tce::db {

// A Firebird status object for one sequence of calls; check() turns a reported error into a
// DbError with the formatted message, its SQLCODE and the first GDS code.
class Status {
public:
    explicit Status(ClientLibrary& client);
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    operator Firebird::CheckStatusWrapper*() { return &wrapper_; }

    bool failed() const;
    // Throws the pending error, if any, and clears it.
    void check();
    // The pending error as an exception object (the status must hold an error).
    DbError error();
    void clear();

private:
    ClientLibrary& client_;
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

} // namespace tce::db
