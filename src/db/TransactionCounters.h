#pragma once
#include <cstdint>

namespace tce::db {

class Attachment;

// The database's transaction counters as its engine keeps them, brought up to date by a transaction
// started for the purpose (the database information of the attachment: no monitoring snapshot,
// open to any user).
struct TransactionCounters {
    std::int64_t oldestInteresting = 0;
    std::int64_t oldestActive = 0;
    std::int64_t next = 0;

    // A transaction that ended without committing (rolled back without undoing its work, or left
    // by a process that died) lies behind the oldest active one: its record versions stay until a
    // sweep, and every reader steps over them. Where every transaction before the oldest active
    // one committed, the engine keeps the oldest interesting one right below it.
    bool deadTransactionBehind() const { return oldestInteresting + 1 < oldestActive; }
};

// Throws DbError.
TransactionCounters transactionCounters(Attachment& attachment);

} // namespace tce::db
