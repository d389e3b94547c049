#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/InterfaceRef.h"
#include "db/TextCodec.h"
#include "db/Value.h"

namespace Firebird { class IAttachment; class ITransaction; class IStatus; }

namespace tce::db {

class ClientLibrary;
class StatementCanceller;
class Transaction;

// Where and how to connect. `database` is a file path (embedded engine) or
// "host:path" / "host/port:path" (server).
struct ConnectionParams {
    std::string database;
    std::string user;
    std::string password;
    std::string charset = "WIN1252";
};

// An open connection to one database, dialect 3.
//
// A statement runs in the Transaction it is handed (see Transaction.h); without one it runs in a
// short transaction of its own that commits at once (autocommit). The attachment holds no
// transaction of its own: several Transaction objects may be open on it side by side.
// Detaching (or destroying the attachment) rolls back the transactions still open on it.
class Attachment {
public:
    // Opens the database; throws DbError (the text never holds the user or the password).
    Attachment(ClientLibrary& client, const ConnectionParams& params);
    // Creates a new database file (default character set of `params.charset`) and attaches to it.
    // Without forced writes the file is written through the system cache (test databases).
    static std::unique_ptr<Attachment> create(ClientLibrary& client, const ConnectionParams& params,
                                              int pageSize = 8192, bool forcedWrites = true);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Rolls back the transactions still open on the connection (their objects end) and detaches.
    void detach();
    bool connected() const;
    const std::string& database() const { return database_; }
    const std::string& charset() const { return charset_; }

    // Runs one statement with positional parameters, autocommitted, and returns the rows it changed.
    std::int64_t execute(std::string_view sql, const Params& params = {});
    // The same inside `transaction` (a transaction of this attachment).
    std::int64_t execute(Transaction& transaction, std::string_view sql, const Params& params = {});

    // The write counter: moves whenever this connection may have changed what a later read sees:
    // a statement other than a select ran (autocommitted or in a transaction), or a transaction
    // in which such a statement ran committed or rolled back. Equal readings mean nothing was
    // written on the connection in between.
    std::uint64_t writeCount() const { return writeCount_; }

    // Internal access for the statement and result-set classes of this layer.
    ClientLibrary& client() const { return *client_; }
    // Converts text between UTF-8 and the connection's character set.
    const TextCodec& codec() const { return codec_; }
    Firebird::IAttachment* handle() const { return attachment_.get(); }
    // Starts a Firebird transaction (read committed, record versions, no wait) owned by the caller.
    InterfaceRef<Firebird::ITransaction> startTransactionHandle();

    // What another thread uses to stop the statement running here (see StatementCanceller); it
    // stays safe to call after the attachment is gone.
    std::shared_ptr<StatementCanceller> canceller() const { return canceller_; }
    // On the thread that uses the attachment: a cancel is taken from now on (true), or no longer
    // (false); either way a cancel that came before is dropped.
    void allowCancel(bool allowed);
    // Throws DbError::cancelled() when a cancel came in the stretch now open: a statement does not
    // start then.
    void throwIfCancelled() const;

private:
    friend class Transaction;
    friend class StatementTransaction;
    friend class ServiceManager; // connects to the services manager as this connection did

    Attachment(ClientLibrary& client, Firebird::IAttachment* handle, const ConnectionParams& params);
    void requireConnected() const;
    void noteWrite() { ++writeCount_; }
    void transactionStarted(Transaction& transaction);
    void transactionEnded(Transaction& transaction);

    ClientLibrary* client_;
    InterfaceRef<Firebird::IAttachment> attachment_;
    std::shared_ptr<StatementCanceller> canceller_;
    std::vector<Transaction*> openTransactions_;
    std::uint64_t writeCount_ = 0;
    std::string database_;
    std::string charset_;
    TextCodec codec_;
    std::string user_;
    std::string password_;
};

} // namespace tce::db
