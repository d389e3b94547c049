#pragma once
#include <firebird/Interface.h>

#include "db/Attachment.h"

namespace tce::db {

// The transaction one statement runs in: the attachment's explicit transaction when one is
// open, otherwise a short transaction of its own that finish() commits (autocommit) and the
// destructor rolls back when the statement failed.
class StatementTransaction {
public:
    explicit StatementTransaction(Attachment& attachment);
    ~StatementTransaction();
    StatementTransaction(const StatementTransaction&) = delete;
    StatementTransaction& operator=(const StatementTransaction&) = delete;

    Firebird::ITransaction* get() const { return transaction_; }
    // Commits the statement's own transaction; nothing for the explicit one.
    void finish();

private:
    Attachment& attachment_;
    Firebird::ITransaction* transaction_;
    bool own_;
};

} // namespace tce::db
