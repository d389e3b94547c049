/*
 * Picks the Firebird transaction a statement runs in: the caller's Transaction, checked against
 * this attachment by handleFor, or a transaction of its own held in own_. finish() commits that
 * own transaction; the destructor rolls back one still held, so a statement that throws before
 * finish() leaves nothing open.
 */
#include "db/StatementTransaction.h"

#include "db/Status.h"
#include "db/Transaction.h"

namespace tce::db {

StatementTransaction::StatementTransaction(Attachment& attachment, Transaction* given)
    : attachment_(attachment), given_(given) {
    if (given_) {
        transaction_ = given_->handleFor(attachment);
    } else {
        own_ = attachment.startTransactionHandle();
        transaction_ = own_.get();
    }
}

StatementTransaction::~StatementTransaction() {
    if (!own_) return;
    Status status(attachment_.client());
    own_->rollback(status.get());
    // The handle is marked closed only when the rollback succeeded; a failure is not thrown from
    // the destructor.
    if (!status.failed()) own_.closed();
}

void StatementTransaction::wrote() {
    attachment_.noteWrite();
    if (given_) given_->noteWrite();
}

void StatementTransaction::finish() {
    if (!own_) return;
    Status status(attachment_.client());
    own_->commit(status.get());
    // A refused commit throws before closed(), so own_ still holds the transaction and the
    // destructor rolls it back.
    status.check();
    own_.closed();
}

} // namespace tce::db
