/*
 * Wraps one database connection made through the client library. It opens or creates the database
 * from a parameter block, starts transactions with fixed or option-driven parameters, runs one-off
 * statements and closes the connection. Any DbError raised while opening or creating is rethrown
 * with the user and password masked. A StatementCanceller shares the handle for cancelling. Open
 * transactions are tracked through transactionStarted and transactionEnded, so detach can abandon
 * them before the connection closes.
 */
#include "db/Attachment.h"

#include <firebird/Interface.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "db/ClientLibrary.h"
#include "db/Statement.h"
#include "db/StatementCanceller.h"
#include "db/Status.h"
#include "db/Transaction.h"

namespace tce::db {

namespace {

// SQL dialect sent on every open and create.
constexpr unsigned Dialect = 3;

// Read committed, record versions, no waiting for locks: a conflict is reported at once.
const unsigned char TransactionParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                               isc_tpb_rec_version, isc_tpb_nowait};

// The same with the waiting and the reservations of `options`.
std::vector<unsigned char> transactionParameters(const TransactionOptions& options) {
    // Example: a timeout of 30 seconds adds wait, lock_timeout, the length 4 and the bytes 30, 0,
    // 0, 0, lowest byte first; zero or a negative timeout means no waiting.
    std::vector<unsigned char> tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version};
    if (options.lockTimeoutSeconds <= 0) {
        tpb.push_back(isc_tpb_nowait);
    } else {
        tpb.insert(tpb.end(), {isc_tpb_wait, isc_tpb_lock_timeout, 4});
        for (int shift = 0; shift < 32; shift += 8)
            tpb.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(options.lockTimeoutSeconds) >> shift));
    }
    // Each reserved table takes lock_write, a one-byte name length, the name and protected. The
    // one-byte length is why an empty name, or one over 255 bytes, is refused before any
    // transaction starts.
    for (const std::string& table : options.protectedTables) {
        if (table.empty() || table.size() > 255) throw std::invalid_argument("invalid table name to reserve");
        tpb.push_back(isc_tpb_lock_write);
        tpb.push_back(static_cast<unsigned char>(table.size()));
        tpb.insert(tpb.end(), table.begin(), table.end());
        tpb.push_back(isc_tpb_protected);
    }
    return tpb;
}

std::string withoutSecret(std::string text, const std::string& secret) {
    // Secrets shorter than three characters are left in place.
    if (secret.size() < 3) return text;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
        text.replace(at, secret.size(), "***");
    }
    return text;
}

// A database error whose text cannot reveal the credentials of the connection.
DbError scrubbed(const DbError& error, const ConnectionParams& params) {
    // The password is masked before the user.
    const std::string text = withoutSecret(withoutSecret(error.what(), params.password), params.user);
    return error.withMessage(text);
}

// Owns a connection parameter builder for one open or create call and disposes of it at scope
// exit; it keeps a reference to the caller's Status, which must outlive it.
class ParameterBlock {
public:
    ParameterBlock(ClientLibrary& client, Status& status)
        : builder_(client.util()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::DPB, nullptr, 0)),
          status_(status) {
        // Checked at once, so a builder that could not be made is reported before any insert.
        status_.check();
    }
    ~ParameterBlock() { builder_->dispose(); }
    void add(unsigned char tag, const std::string& text) {
        // Empty texts are not inserted, so an empty user, password or charset is simply not sent.
        if (!text.empty()) builder_->insertString(status_.get(), tag, text.c_str());
    }
    void add(unsigned char tag, int value) { builder_->insertInt(status_.get(), tag, value); }
    unsigned length() { return builder_->getBufferLength(status_.get()); }
    const unsigned char* data() { return builder_->getBuffer(status_.get()); }

private:
    Firebird::IXpbBuilder* builder_;
    Status& status_;
};

void addConnectionParameters(ParameterBlock& dpb, const ConnectionParams& params) {
    dpb.add(isc_dpb_user_name, params.user);
    dpb.add(isc_dpb_password, params.password);
    dpb.add(isc_dpb_lc_ctype, params.charset);
    dpb.add(isc_dpb_sql_dialect, static_cast<int>(Dialect));
}

} // namespace

// Sets up the members only; with a null handle the canceller is built on null, and the opening
// constructor replaces it once the attach succeeds.
Attachment::Attachment(ClientLibrary& client, Firebird::IAttachment* handle, const ConnectionParams& params)
    : client_(&client), attachment_(handle), canceller_(std::make_shared<StatementCanceller>(client, handle)),
      database_(params.database), charset_(params.charset), codec_(params.charset), user_(params.user),
      password_(params.password) {}

Attachment::Attachment(ClientLibrary& client, const ConnectionParams& params)
    : Attachment(client, nullptr, params) {
    Status status(client);
    try {
        ParameterBlock dpb(client, status);
        addConnectionParameters(dpb, params);
        // The inserts pass the status without checking it, so this one check reports any failure
        // while building the block.
        status.check();
        attachment_.reset(client.provider()->attachDatabase(status.get(), params.database.c_str(), dpb.length(),
                                                            dpb.data()));
        status.check();
        canceller_ = std::make_shared<StatementCanceller>(client, attachment_.get());
    } catch (const DbError& error) {
        // Only DbError is scrubbed; other exception types pass through unchanged.
        throw scrubbed(error, params);
    }
}

std::unique_ptr<Attachment> Attachment::create(ClientLibrary& client, const ConnectionParams& params,
                                               int pageSize, bool forcedWrites) {
    Status status(client);
    try {
        ParameterBlock dpb(client, status);
        addConnectionParameters(dpb, params);
        dpb.add(isc_dpb_set_db_charset, params.charset);
        dpb.add(isc_dpb_page_size, pageSize);
        dpb.add(isc_dpb_force_write, forcedWrites ? 1 : 0);
        status.check();
        // Held in an InterfaceRef, so a failure before the Attachment takes it over still releases
        // the handle.
        InterfaceRef<Firebird::IAttachment> handle(
            client.provider()->createDatabase(status.get(), params.database.c_str(), dpb.length(), dpb.data()));
        status.check();
        auto attachment = std::unique_ptr<Attachment>(new Attachment(client, handle.get(), params));
        handle.closed();  // owned by the attachment now
        return attachment;
    } catch (const DbError& error) {
        throw scrubbed(error, params);
    }
}

Attachment::~Attachment() {
    // Errors from detach are swallowed, so the destructor never throws.
    try {
        detach();
    } catch (...) {
    }
}

void Attachment::detach() {
    // A second call, or a call after a failed open, does nothing.
    if (!attachment_) return;
    // The canceller is released first so it stops using the handle being closed; the following
    // loop ends only as each abandon takes its transaction off the list through transactionEnded.
    canceller_->release();
    while (!openTransactions_.empty()) openTransactions_.back()->abandon();
    Status status(*client_);
    attachment_->detach(status.get());
    // A successful detach has already freed the handle, so it is marked closed before reset; after
    // a failure, reset releases it.
    if (!status.failed()) attachment_.closed();
    attachment_.reset();  // a failed detach: the handle is released all the same
}

bool Attachment::connected() const { return static_cast<bool>(attachment_); }

void Attachment::requireConnected() const {
    if (!attachment_) throw std::logic_error("the database connection is closed");
}

std::int64_t Attachment::execute(std::string_view sql, const Params& params) {
    // Each call prepares a new Statement and drops it after one execution.
    return Statement(*this, sql).execute(params);
}

std::int64_t Attachment::execute(Transaction& transaction, std::string_view sql, const Params& params) {
    return Statement(*this, sql).execute(transaction, params);
}

InterfaceRef<Firebird::ITransaction> Attachment::startTransactionHandle() {
    // Throws logic_error once the connection is detached.
    requireConnected();
    Status status(*client_);
    InterfaceRef<Firebird::ITransaction> transaction(
        attachment_->startTransaction(status.get(), sizeof TransactionParameters, TransactionParameters));
    status.check();
    return transaction;
}

InterfaceRef<Firebird::ITransaction> Attachment::startTransactionHandle(const TransactionOptions& options) {
    // With neither a timeout nor reserved tables, the fixed parameter block is used.
    if (options.lockTimeoutSeconds <= 0 && options.protectedTables.empty()) return startTransactionHandle();
    requireConnected();
    const std::vector<unsigned char> tpb = transactionParameters(options);
    Status status(*client_);
    InterfaceRef<Firebird::ITransaction> transaction(
        attachment_->startTransaction(status.get(), static_cast<unsigned>(tpb.size()), tpb.data()));
    status.check();
    return transaction;
}

void Attachment::allowCancel(bool allowed) {
    requireConnected();
    canceller_->allow(allowed);
}

void Attachment::throwIfCancelled() const {
    // Reports a cancellation as a DbError with code -901 and the cancelled marker.
    if (canceller_->cancelled()) throw DbError("operation was cancelled", -901, DbError::CancelledCode);
}

// Stores raw pointers that detach dereferences, so a transaction must be removed through
// transactionEnded before it is destroyed.
void Attachment::transactionStarted(Transaction& transaction) { openTransactions_.push_back(&transaction); }

void Attachment::transactionEnded(Transaction& transaction) {
    // Removes every entry for the transaction; one not in the list changes nothing.
    std::erase(openTransactions_, &transaction);
}

} // namespace tce::db
