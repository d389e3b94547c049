#include "db/Transaction.h"

#include <firebird/Interface.h>

#include <stdexcept>

#include "db/Attachment.h"
#include "db/Status.h"

namespace tce::db {

Transaction::Transaction(Attachment& attachment, const TransactionOptions& options)
    : attachment_(&attachment), handle_(attachment.startTransactionHandle(options)) {
    attachment.transactionStarted(*this);
}

Transaction::~Transaction() { abandon(); }

Firebird::ITransaction* Transaction::handleFor(const Attachment& attachment) const {
    if (!handle_) throw std::logic_error("the transaction has ended");
    if (attachment_ != &attachment) throw std::logic_error("the transaction belongs to another connection");
    return handle_.get();
}

void Transaction::commit() {
    if (!handle_) throw std::logic_error("the transaction has ended");
    Status status(attachment_->client());
    handle_->commit(status.get());
    status.check();  // a refused commit leaves the transaction active
    handle_.closed();
    ended();
}

void Transaction::rollback() {
    if (!handle_) return;
    Status status(attachment_->client());
    handle_->rollback(status.get());
    if (!status.failed()) handle_.closed();
    handle_.reset();  // ended either way: a failed rollback leaves nothing to retry
    ended();
    status.check();
}

void Transaction::ended() {
    attachment_->transactionEnded(*this);
    if (wrote_) attachment_->noteWrite();
}

void Transaction::abandon() noexcept {
    try {
        rollback();
    } catch (...) {
    }
}

} // namespace tce::db
