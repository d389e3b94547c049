#pragma once
#include "db/InterfaceRef.h"

namespace Firebird { class ITransaction; }

namespace tce::db {

class Attachment;

// An explicit transaction on one attachment (read committed, record versions, no waiting for
// locks). It is handed to the statements, queries and cached tables that must run in it; what
// is not handed a transaction runs autocommitted. Transactions are independent of each other,
// also on one attachment.
//
// Destroyed while still active (not committed, not rolled back: an exception unwinding) it rolls
// back. Detaching its attachment rolls it back as well and ends it.
//
// A rollback that fails because a cancel from another thread (StatementCanceller) landed in it is
// tried again.
class Transaction {
public:
    // How a transaction that ends uncommitted is undone.
    enum class Undo {
        // Firebird's rollback: at once. A transaction that wrote more than the engine keeps in its
        // own undo log is then marked dead and leaves every record version it wrote in the tables,
        // for each later reader of those rows to step over and the garbage collector to clear; the
        // oldest interesting transaction stays at it until a sweep.
        Rollback,
        // Back to a savepoint taken when it started, then the emptied transaction committed: the
        // tables are as before it and no dead transaction stays. It takes a while after much
        // writing (a second or two for a month of 20,000 commitments). When the database refuses
        // either step (a lost connection), Firebird's rollback.
        ToStart,
    };

    // Starts the transaction; throws DbError, or std::logic_error when the attachment is closed.
    explicit Transaction(Attachment& attachment, Undo undo = Undo::Rollback);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Keeps the work and ends the transaction. Throws DbError when the database refuses the
    // commit; the transaction then stays active (for a rollback, or the destructor's).
    // std::logic_error when it has ended already.
    void commit();
    // Undoes the work (as `Undo` says) and ends the transaction; nothing when it has ended already.
    void rollback();
    bool active() const { return static_cast<bool>(handle_); }

    // The attachment it was started on (only to compare: it may be gone once the transaction
    // has ended).
    const Attachment* attachment() const { return attachment_; }

    // Internal access for the statement classes of this layer: the Firebird transaction of an
    // active transaction of `attachment` (std::logic_error otherwise).
    Firebird::ITransaction* handleFor(const Attachment& attachment) const;

private:
    friend class Attachment;
    friend class StatementTransaction;

    // A statement that may write ran in the transaction.
    void noteWrite() { wrote_ = true; }
    // Ends it: tells the attachment (which counts a write when the transaction wrote).
    void ended();
    // The attachment detaches: roll back, never throw.
    void abandon() noexcept;
    // Undo::ToStart: back to the start and committed; false, the transaction still active, when
    // the database refused.
    bool undoneToStart() noexcept;
    // Firebird's rollback.
    void rolledBack();

    Attachment* attachment_;
    InterfaceRef<Firebird::ITransaction> handle_;
    Undo undo_;
    bool wrote_ = false;
};

} // namespace tce::db
