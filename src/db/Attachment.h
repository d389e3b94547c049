#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/TextCodec.h"
#include "db/Value.h"

namespace Firebird { class IAttachment; class ITransaction; class IStatus; }

namespace tce::db {

class ClientLibrary;

using Params = std::vector<Value>;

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
// Statements run inside the explicit transaction when one is open (startTransaction), otherwise
// each one commits at once (autocommit). Destroying the attachment rolls back an open
// transaction and detaches.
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

    void detach();
    bool connected() const;
    const std::string& database() const { return database_; }
    const std::string& charset() const { return charset_; }

    // The explicit transaction. commit() and rollback() act only when one is open.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs one statement with positional parameters and returns the rows it changed.
    std::int64_t execute(std::string_view sql, const Params& params = {});

    // Internal access for the statement and result-set classes of this layer.
    ClientLibrary& client() const { return *client_; }
    // Converts text between UTF-8 and the connection's character set.
    const TextCodec& codec() const { return codec_; }
    Firebird::IAttachment* handle() const { return attachment_; }
    // The explicit transaction, or nullptr.
    Firebird::ITransaction* explicitTransaction() const { return transaction_; }
    // Starts a short transaction for one autocommitted statement (caller commits/rolls back).
    Firebird::ITransaction* startAutocommitTransaction();

private:
    Attachment(ClientLibrary& client, Firebird::IAttachment* handle, const ConnectionParams& params);
    void requireConnected() const;
    ClientLibrary* client_;
    Firebird::IAttachment* attachment_ = nullptr;
    Firebird::ITransaction* transaction_ = nullptr;
    std::string database_;
    std::string charset_;
    TextCodec codec_;
};

// Rolls the attachment's explicit transaction back when destroyed while it is still open
// (an exception unwinding); commit() makes it keep the work.
class TransactionScope {
public:
    explicit TransactionScope(Attachment& attachment) : attachment_(attachment) {
        attachment_.startTransaction();
    }
    ~TransactionScope() {
        try { attachment_.rollback(); } catch (...) {}
    }
    void commit() { attachment_.commit(); }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

private:
    Attachment& attachment_;
};

} // namespace tce::db
