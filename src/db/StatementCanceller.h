#pragma once
#include <atomic>
#include <mutex>

namespace Firebird { class IAttachment; }

namespace tce::db {

class ClientLibrary;

// Stops, from another thread, what runs on one attachment (Firebird's cancelOperation, the one
// call of an attachment meant to come from a thread other than the one using it). An Attachment
// owns one and hands it out shared (Attachment::canceller), so that a thread may keep it longer
// than the attachment lives: once the attachment is detached, cancel does nothing.
//
// The attachment's own thread opens and closes the stretch in which a cancel is taken
// (Attachment::allowCancel); outside it a cancel is refused. Firebird stops the statement that runs
// when the cancel comes; one that comes between two statements is kept here, and every statement
// the attachment starts afterwards fails at once (Attachment::throwIfCancelled), until the stretch
// is closed, which drops it.
class StatementCanceller {
public:
    StatementCanceller(ClientLibrary& client, Firebird::IAttachment* handle) : client_(client), handle_(handle) {}
    StatementCanceller(const StatementCanceller&) = delete;
    StatementCanceller& operator=(const StatementCanceller&) = delete;

    // Any thread: the statement running on the attachment, and every one it starts afterwards in
    // the stretch, fails with DbError::cancelled(). Nothing outside an allowed stretch or once the
    // attachment is detached.
    void cancel();
    // A cancel came in the stretch now open.
    bool cancelled() const { return cancelled_; }

private:
    friend class Attachment;
    // Opens or closes the stretch (fb_cancel_enable / fb_cancel_disable); both drop a cancel that
    // came before.
    void allow(bool allowed);
    // The attachment is about to detach: no call reaches its handle any more.
    void release();
    // Under the lock, with a handle.
    void send(int kind);

    ClientLibrary& client_;
    std::mutex mutex_;
    Firebird::IAttachment* handle_;
    bool allowed_ = false;
    std::atomic<bool> cancelled_ = false;
};

} // namespace tce::db
