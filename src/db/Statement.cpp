/*
 * Implements Statement over Firebird's statement interface, keeping all state in Impl. prepare
 * compiles the text once in a short transaction of its own and describes the parameters and
 * output. bind or setParameter fill the input message, and run executes it in the given
 * transaction or an autocommitted one. Blob parameters are held as text until run, which creates
 * the blobs in the transaction the statement runs in; output blobs are read through a callback in
 * that same run, before the transaction is finished.
 */
#include "db/Statement.h"

#include <firebird/Interface.h>

#include <cctype>
#include <stdexcept>

#include "db/InterfaceRef.h"
#include "db/Message.h"
#include "db/StatementTransaction.h"
#include "db/Status.h"

namespace tce::db {

namespace {

constexpr unsigned Dialect = 3;
// Largest piece put or read in one blob segment call: 32 KiB.
constexpr unsigned BlobSegment = 32 * 1024;

bool isSelect(unsigned type) {
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

bool changesRows(unsigned type) {
    return type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update ||
           type == isc_info_sql_stmt_delete;
}

// INSERT/UPDATE/DELETE/MERGE with RETURNING describe themselves as EXECUTE PROCEDURE; they
// return a row only when they changed one.
bool isDataChange(std::string_view sql) {
    // Leading blanks and opening parentheses are skipped, so "(UPDATE ..." counts too; only the
    // first alphabetic run is compared, upper-cased.
    std::size_t at = sql.find_first_not_of(" \t\r\n(");
    std::string word;
    for (; at < sql.size() && std::isalpha(static_cast<unsigned char>(sql[at])); ++at) {
        word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(sql[at]))));
    }
    return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE";
}

} // namespace

struct Statement::Impl {
    Impl(Attachment& att, std::string_view text) : attachment(att), sql(text), status(att.client()) {}
    ~Impl() {
        // The handle is marked closed only when free succeeded; a statement whose prepare never
        // produced a handle has nothing to free.
        if (!handle) return;
        status.clear();
        handle->free(status.get());
        if (!status.failed()) handle.closed();
    }

    // Prepared in a short transaction of its own: the statement then serves every transaction of
    // the attachment.
    void prepare() {
        StatementTransaction transaction(attachment, nullptr);
        // The text is converted by the attachment's codec, and the byte length of the result is
        // passed, not the character count.
        const std::string bytes = attachment.codec().toDatabase(sql);
        handle.reset(attachment.handle()->prepare(status.get(), transaction.get(), static_cast<unsigned>(bytes.size()),
                                                  bytes.c_str(), Dialect,
                                                  Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        status.check();
        type = handle->getType(status.get());
        // Needed because the statement type alone does not tell a RETURNING data change from a
        // procedure call (see run).
        dataChange = isDataChange(sql);
        input = Message(status, handle->getInputMetadata(status.get()));
        status.check();
        output = Message(status, handle->getOutputMetadata(status.get()));
        status.check();
        transaction.finish();
        describeOutput();
        blobTexts.resize(input.size());
        blobPending.assign(input.size(), false);
    }

    // Column names come from each output column's alias; relation, field, kind and scale go to
    // info. The one Columns object is shared by every Row this statement returns.
    void describeOutput() {
        Firebird::IMessageMetadata* meta = output.metadata();
        std::vector<std::string> names;
        info.resize(output.size());
        for (unsigned i = 0; i < output.size(); ++i) {
            names.emplace_back(meta->getAlias(status.get(), i));
            info[i].relation = meta->getRelation(status.get(), i);
            info[i].field = meta->getField(status.get(), i);
            info[i].kind = output.kindOf(i);
            info[i].scale = output.field(i).scale;
        }
        status.check();
        columns = std::make_shared<const Columns>(std::move(names));
    }

    void bind(const Params& params) {
        // Every "?" must get a value: three placeholders with two values throw
        // std::invalid_argument naming the SQL text, before any parameter is written.
        if (params.size() != input.size()) {
            throw std::invalid_argument("the statement takes " + std::to_string(input.size()) +
                                        " parameters, " + std::to_string(params.size()) + " given: " + sql);
        }
        for (std::size_t i = 0; i < params.size(); ++i) setParameter(i, params[i]);
    }

    void requireParameter(std::size_t i) const {
        if (i >= input.size()) throw std::out_of_range("no parameter " + std::to_string(i));
    }

    void setParameter(std::size_t i, const Value& value) {
        // Cleared first, so a blob parameter later set to null is not written at the next run.
        blobPending[i] = false;
        // For a blob column, the text to store is left in blobTexts[i] and written later by
        // writeBlobs.
        input.write(status, i, value, attachment.codec(), &blobTexts[i]);
        if (input.field(i).type == SQL_BLOB && !value.isNull()) blobPending[i] = true;
    }

    void writeBlobs(Firebird::ITransaction* transaction) {
        // blobPending is not cleared here, so each run with the same bound values creates a new
        // blob with the same text.
        for (std::size_t i = 0; i < blobPending.size(); ++i) {
            if (!blobPending[i]) continue;
            ISC_QUAD id{};
            InterfaceRef<Firebird::IBlob> blob(attachment.handle()->createBlob(status.get(), transaction, &id, 0, nullptr));
            status.check();
            const std::string& text = blobTexts[i];
            // Written in pieces of at most BlobSegment bytes: 70000 bytes go as 32768, 32768 and
            // 4464. The loop stops at the first failing piece.
            for (std::size_t at = 0; at < text.size() && !status.failed(); at += BlobSegment) {
                const auto length = static_cast<unsigned>(std::min<std::size_t>(BlobSegment, text.size() - at));
                blob->putSegment(status.get(), length, text.data() + at);
            }
            status.check();
            blob->close(status.get());
            status.check();
            blob.closed();
            // The new blob's id goes into the parameter's slot in the input buffer, so the
            // statement refers to this blob.
            input.setBlobId(i, id);
        }
    }

    std::string readBlob(Firebird::ITransaction* transaction, const ISC_QUAD& id) {
        ISC_QUAD blobId = id;
        InterfaceRef<Firebird::IBlob> blob(attachment.handle()->openBlob(status.get(), transaction, &blobId, 0, nullptr));
        status.check();
        std::string text;
        char buffer[BlobSegment];
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(status.get(), sizeof buffer, buffer, &length);
            // RESULT_SEGMENT means the buffer held only part of a segment and more follows. Any
            // other result, end of data included, ends the loop, and a failure is left to the
            // check below.
            if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) break;
            text.append(buffer, length);
        }
        status.check();
        blob->close(status.get());
        status.check();
        blob.closed();
        return text;
    }

    Row readRow(Firebird::ITransaction* transaction) {
        std::vector<Value> values(output.size());
        // Output blobs are read in the run's transaction, so rows must be read before run finishes
        // it.
        const Message::BlobReader blobReader = [&](const ISC_QUAD& id) { return readBlob(transaction, id); };
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = output.read(i, attachment.codec(), blobReader);
        return Row(columns, std::move(values));
    }

    std::int64_t fetch(Firebird::ITransaction* transaction, std::vector<Row>* rows, std::size_t maxRows) {
        InterfaceRef<Firebird::IResultSet> cursor(handle->openCursor(status.get(), transaction, input.metadata(),
                                                                     input.buffer(), output.metadata(), 0));
        status.check();
        std::int64_t fetched = 0;
        // With rows null, every row is counted and none kept. With maxRows 1, as runReturning
        // asks, the cursor stops after the first row.
        while ((!rows || rows->size() < maxRows) &&
               cursor->fetchNext(status.get(), output.buffer()) == Firebird::IStatus::RESULT_OK) {
            if (rows) rows->push_back(readRow(transaction));
            ++fetched;
        }
        status.check();
        cursor->close(status.get());
        status.check();
        cursor.closed();
        return fetched;
    }

    // Runs the bound statement in `given` (nullptr: autocommitted); collects at most `maxRows`
    // rows of its result into `rows`.
    std::int64_t run(Transaction* given, std::vector<Row>* rows, std::size_t maxRows) {
        // A cancel that came between statements fails this one before any work starts.
        attachment.throwIfCancelled();
        StatementTransaction transaction(attachment, given);
        writeBlobs(transaction.get());
        std::int64_t affected = 0;
        if (isSelect(type)) {
            // For a select, the result is the number of rows fetched, not a count of changed rows.
            affected = fetch(transaction.get(), rows, maxRows);
        } else {
            const bool hasOutput = output.size() > 0;
            handle->execute(status.get(), transaction.get(), input.metadata(), input.buffer(),
                            hasOutput ? output.metadata() : nullptr, hasOutput ? output.buffer() : nullptr);
            status.check();
            transaction.wrote();
            affected = static_cast<std::int64_t>(handle->getAffectedRecords(status.get()));
            status.check();
            // A procedure call with output always yields its row. A data change with RETURNING
            // yields one only when it changed a row, so an UPDATE ... RETURNING that matched
            // nothing gives no row.
            const bool rowCameBack = hasOutput && (!(changesRows(type) || dataChange) || affected > 0);
            if (rows && rowCameBack) rows->push_back(readRow(transaction.get()));
        }
        transaction.finish();
        return affected;
    }

    std::optional<Row> runReturning(Transaction* given) {
        std::vector<Row> rows;
        run(given, &rows, 1);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    std::vector<Row> runFetchAll(Transaction* given) {
        std::vector<Row> rows;
        // The largest size_t, so there is no row limit.
        run(given, &rows, static_cast<std::size_t>(-1));
        return rows;
    }

    Attachment& attachment;
    std::string sql;
    Status status;
    InterfaceRef<Firebird::IStatement> handle;
    unsigned type = 0;
    bool dataChange = false;
    Message input;
    Message output;
    std::shared_ptr<const Columns> columns;
    std::vector<ColumnInfo> info;
    std::vector<std::string> blobTexts;
    std::vector<bool> blobPending;
};

Statement::Statement(Attachment& attachment, std::string_view sql)
    : impl_(std::make_unique<Impl>(attachment, sql)) {
    // The Impl is built first, but prepare runs only on a connected attachment.
    if (!attachment.connected()) throw std::logic_error("the database connection is closed");
    impl_->prepare();
}

Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

std::int64_t Statement::execute(const Params& params) { return execute(nullptr, params); }

std::int64_t Statement::execute(Transaction& transaction, const Params& params) {
    return execute(&transaction, params);
}

std::int64_t Statement::execute(Transaction* transaction, const Params& params) {
    // Values are bound before run, so a wrong count throws before any transaction is started.
    impl_->bind(params);
    return impl_->run(transaction, nullptr, 0);
}

std::optional<Row> Statement::executeReturning(const Params& params) { return executeReturning(nullptr, params); }

std::optional<Row> Statement::executeReturning(Transaction& transaction, const Params& params) {
    return executeReturning(&transaction, params);
}

std::optional<Row> Statement::executeReturning(Transaction* transaction, const Params& params) {
    impl_->bind(params);
    return impl_->runReturning(transaction);
}

std::vector<Row> Statement::fetchAll(const Params& params) { return fetchAll(nullptr, params); }

std::vector<Row> Statement::fetchAll(Transaction& transaction, const Params& params) {
    return fetchAll(&transaction, params);
}

std::vector<Row> Statement::fetchAll(Transaction* transaction, const Params& params) {
    impl_->bind(params);
    return impl_->runFetchAll(transaction);
}

std::size_t Statement::parameterCount() const { return impl_->input.size(); }

bool Statement::accepts(std::size_t index, const Value& value) const {
    impl_->requireParameter(index);
    return impl_->input.accepts(index, value, impl_->attachment.codec());
}

void Statement::setParameter(std::size_t index, const Value& value) {
    impl_->requireParameter(index);
    impl_->setParameter(index, value);
}

// Runs with whatever setParameter last stored; blob parameters set earlier are written again as
// new blobs on each call.
std::int64_t Statement::executeBound() { return impl_->run(nullptr, nullptr, 0); }

std::int64_t Statement::executeBound(Transaction& transaction) { return impl_->run(&transaction, nullptr, 0); }

std::optional<Row> Statement::executeBoundReturning() { return impl_->runReturning(nullptr); }

std::optional<Row> Statement::executeBoundReturning(Transaction& transaction) {
    return impl_->runReturning(&transaction);
}

const Columns& Statement::outputColumns() const { return *impl_->columns; }
std::shared_ptr<const Columns> Statement::outputColumnsPtr() const { return impl_->columns; }
const std::vector<ColumnInfo>& Statement::outputInfo() const { return impl_->info; }
const std::string& Statement::sql() const { return impl_->sql; }

std::string Statement::plan() const {
    // The status belongs to the Impl and is shared, so earlier results are cleared first. false
    // asks for the plain plan, not the detailed one. A null text gives an empty string.
    impl_->status.clear();
    const char* text = impl_->handle->getPlan(impl_->status.get(), false);
    impl_->status.check();
    return text ? std::string(text) : std::string();
}

} // namespace tce::db
