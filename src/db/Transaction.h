#pragma once
#include <string>
#include <vector>

#include "db/InterfaceRef.h"

namespace Firebird { class ITransaction; }

namespace tce::db {

class Attachment;

// How a transaction meets what other transactions hold. By default it waits for nothing: a
// conflict is reported at once.
struct TransactionOptions {
    // How long a statement waits for a row that another transaction holds, and the start for the
    // tables it reserves, before it fails ("lock time-out on wait transaction", or "update
    // conflicts with concurrent update" when the holder committed meanwhile); 0: no waiting.
    int lockTimeoutSeconds = 0;
    // Tables (upper-case names) reserved from the start for this transaction's writes (PROTECTED
    // WRITE): the start waits until no other transaction that wrote them is open, and until this
    // one ends no other writes them; others may read them all along.
    std::vector<std::string> protectedTables;
};

// An explicit transaction on one attachment (read committed, record versions; by default no
// waiting for locks, see TransactionOptions). It is handed to the statements, queries and cached tables that must run in it; what
// is not handed a transaction runs autocommitted. Transactions are independent of each other,
// also on one attachment.
//
// Destroyed while still active (not committed, not rolled back: an exception unwinding) it rolls
// back. Detaching its attachment rolls it back as well and ends it.
class Transaction {
public:
    // Starts the transaction; throws DbError, or std::logic_error when the attachment is closed.
    explicit Transaction(Attachment& attachment, const TransactionOptions& options = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Keeps the work and ends the transaction. Throws DbError when the database refuses the
    // commit; the transaction then stays active (for a rollback, or the destructor's).
    // std::logic_error when it has ended already.
    void commit();
    // Undoes the work and ends the transaction; nothing when it has ended already.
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

    Attachment* attachment_;
    InterfaceRef<Firebird::ITransaction> handle_;
    bool wrote_ = false;
};

} // namespace tce::db
