#include "db/StatementCanceller.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include "db/ClientLibrary.h"
#include "db/Status.h"

namespace tce::db {

void StatementCanceller::cancel() {
    const std::lock_guard lock(mutex_);
    if (!handle_ || !allowed_) return;
    cancelled_ = true;
    send(fb_cancel_raise);
}

void StatementCanceller::allow(bool allowed) {
    const std::lock_guard lock(mutex_);
    if (!handle_) return;
    allowed_ = allowed;
    cancelled_ = false;
    send(allowed ? fb_cancel_enable : fb_cancel_disable);
}

void StatementCanceller::release() {
    const std::lock_guard lock(mutex_);
    handle_ = nullptr;
}

// A refusal (nothing to cancel) changes nothing that the caller relies on: the status is dropped.
void StatementCanceller::send(int kind) {
    Status status(client_);
    handle_->cancelOperation(status.get(), kind);
}

} // namespace tce::db
