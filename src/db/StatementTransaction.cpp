#include "db/StatementTransaction.h"

#include "db/Status.h"

namespace tce::db {

StatementTransaction::StatementTransaction(Attachment& attachment)
    : attachment_(attachment), transaction_(attachment.explicitTransaction()), own_(transaction_ == nullptr) {
    if (own_) transaction_ = attachment.startAutocommitTransaction();
}

StatementTransaction::~StatementTransaction() {
    if (!own_ || !transaction_) return;
    Status status(attachment_.client());
    transaction_->rollback(status.get());
    if (status.failed()) transaction_->release();
}

void StatementTransaction::finish() {
    if (!own_ || !transaction_) return;
    Status status(attachment_.client());
    transaction_->commit(status.get());
    status.check();
    transaction_ = nullptr;
}

} // namespace tce::db
