#include "db/Transaction.h"

#include <firebird/Interface.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "db/Attachment.h"
#include "db/Status.h"

namespace tce::db {

namespace {

constexpr unsigned Dialect = 3;
constexpr const char* StartSavepoint = "SAVEPOINT TCE_INICIO";
constexpr const char* BackToStart = "ROLLBACK TO SAVEPOINT TCE_INICIO";

// A cancel meant for a statement may land in a call that undoes or ends the transaction (it came
// as the statement ended): the call then fails with the cancel and is made again. One cancel
// fails one call; a few more tries leave room for a cancel pressed again meanwhile.
constexpr int TriesAfterCancel = 4;

using Call = std::function<void(Firebird::CheckStatusWrapper*)>;

// Makes `call` again while a cancel fails it; throws the error that remains.
void AgainAfterCancel(ClientLibrary& client, const Call& call) {
    for (int tries = 0;; ++tries) {
        Status status(client);
        call(status.get());
        if (!status.failed()) return;
        DbError error = status.error();
        if (!error.cancelled() || tries == TriesAfterCancel) throw error;
    }
}

// Runs a statement without parameters or result (a savepoint's) in `transaction`, straight on the
// attachment: a cancel kept for the attachment's statements (Attachment::throwIfCancelled) does
// not stop the undo.
Call Run(Attachment& attachment, Firebird::ITransaction* transaction, const char* sql) {
    return [&attachment, transaction, sql](Firebird::CheckStatusWrapper* status) {
        attachment.handle()->execute(status, transaction, 0, sql, Dialect, nullptr, nullptr, nullptr, nullptr);
    };
}

} // namespace

Transaction::Transaction(Attachment& attachment, Undo undo)
    : attachment_(&attachment), handle_(attachment.startTransactionHandle()), undo_(undo) {
    if (undo_ == Undo::ToStart) {
        try {
            AgainAfterCancel(attachment.client(), Run(attachment, handle_.get(), StartSavepoint));
        } catch (const DbError&) {
            Status status(attachment.client());
            handle_->rollback(status.get());
            if (!status.failed()) handle_.closed();
            throw;
        }
    }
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
    if (undo_ == Undo::ToStart && undoneToStart()) return;
    rolledBack();
}

bool Transaction::undoneToStart() noexcept {
    if (!attachment_->connected()) return false;
    try {
        AgainAfterCancel(attachment_->client(), Run(*attachment_, handle_.get(), BackToStart));
        AgainAfterCancel(attachment_->client(),
                         [this](Firebird::CheckStatusWrapper* status) { handle_->commit(status); });
    } catch (...) {
        return false; // still active: Firebird's rollback undoes what is left
    }
    handle_.closed();
    ended();
    return true;
}

void Transaction::rolledBack() {
    std::optional<DbError> failure;
    try {
        AgainAfterCancel(attachment_->client(),
                         [this](Firebird::CheckStatusWrapper* status) { handle_->rollback(status); });
        handle_.closed();
    } catch (const DbError& error) {
        failure = error;
    }
    handle_.reset();  // ended either way: a rollback refused for another reason leaves nothing to retry
    ended();
    if (failure) throw *failure;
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
