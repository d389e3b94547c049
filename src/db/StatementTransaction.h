#pragma once
#include <firebird/Interface.h>

#include "db/Attachment.h"
#include "db/InterfaceRef.h"

namespace tce::db {

class Transaction;

// The transaction one statement runs in: the caller's Transaction when one is handed over,
// otherwise a short transaction of its own that finish() commits (autocommit) and the destructor
// rolls back when the statement failed.
class StatementTransaction {
public:
    // `given` may be nullptr (autocommit); otherwise it must be an active transaction of
    // `attachment` (std::logic_error).
    StatementTransaction(Attachment& attachment, Transaction* given);
    ~StatementTransaction();
    StatementTransaction(const StatementTransaction&) = delete;
    StatementTransaction& operator=(const StatementTransaction&) = delete;

    Firebird::ITransaction* get() const { return transaction_; }
    // A statement that may write ran: moves the attachment's write counter and marks the
    // caller's transaction, whose end then moves the counter again.
    void wrote();
    // Commits the statement's own transaction; nothing for the caller's.
    void finish();

private:
    Attachment& attachment_;
    Transaction* given_;
    InterfaceRef<Firebird::ITransaction> own_;
    Firebird::ITransaction* transaction_;
};

} // namespace tce::db
