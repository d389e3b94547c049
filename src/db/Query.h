#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Attachment.h"
#include "db/ColumnInfo.h"
#include "db/Row.h"

namespace tce::db {

class HashIndex;
class Statement;
class Transaction;

// A result set held in memory: opened with SQL and parameters, every row fetched at once.
// Has a current row (first/next/eof), index fields with a hash-backed findKey, named indexes
// beside them, locate on several fields, and an optional filter predicate that hides rows from
// navigation.
class Query {
public:
    explicit Query(Attachment& attachment);
    virtual ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Runs the select (autocommitted, or in `transaction`, whose uncommitted rows it then sees)
    // and keeps its rows; discards whatever the query held. The index fields, the named indexes
    // and the filter stay set and are rebuilt over the new rows. The forms that take a
    // `Transaction*` run in it, or autocommitted for nullptr.
    void open(std::string_view sql, const Params& params = {});
    void open(Transaction& transaction, std::string_view sql, const Params& params = {});
    void open(Transaction* transaction, std::string_view sql, const Params& params = {});
    void close();
    bool active() const { return active_; }
    // Keeps the first `kept` rows of the open query and puts the rows of `sql` after them, in its
    // order; `sql` must give the columns of the open select. Indexes and filter follow; the first
    // row becomes current. std::logic_error when the query is not open. For result sets only: a
    // cached table's pending changes do not follow. The rows after `kept` are dropped before the
    // select runs: when it fails, the query holds the first `kept` rows and no current row.
    void replaceRowsFrom(std::size_t kept, std::string_view sql, const Params& params = {});
    void replaceRowsFrom(Transaction& transaction, std::size_t kept, std::string_view sql,
                         const Params& params = {});
    void replaceRowsFrom(Transaction* transaction, std::size_t kept, std::string_view sql,
                         const Params& params = {});
    // Opens with no row and the columns of `statement` (a select of this query's connection),
    // which is not run.
    void openEmpty(Statement& statement);
    // replaceRowsFrom with a select prepared once and run as often as needed (`statement`, which
    // the query does not keep).
    void replaceRowsFrom(std::size_t kept, Statement& statement, const Params& params = {});
    void replaceRowsFrom(Transaction& transaction, std::size_t kept, Statement& statement,
                         const Params& params = {});
    void replaceRowsFrom(Transaction* transaction, std::size_t kept, Statement& statement,
                         const Params& params = {});
    const std::string& sql() const { return sql_; }

    // Navigation over the visible rows (all rows, or those the filter accepts).
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool eof() const;
    bool bof() const;
    void first();
    void next();
    void prior();
    void last();
    // Position of the current row among the visible rows, 0-based; -1 when there is none.
    int recNo() const;

    // The current row's fields. Throws FieldNotFound for an unknown name; reading when there
    // is no current row throws std::logic_error.
    const Value& field(std::string_view name) const;
    bool hasField(std::string_view name) const;
    const Columns& columns() const { return *columns_; }
    // Table, column and kind of each column, as the select described them.
    const std::vector<ColumnInfo>& columnInfo() const { return columnInfo_; }
    const Row& currentRow() const;
    // Every row, in the select's order (appended rows last), the filter aside.
    const std::vector<Row>& allRows() const { return rows_; }

    // Index fields ("A;B", case ignored; empty clears). findKey searches the index (all rows,
    // the filter does not apply) and makes the found row current; values compare as text for
    // text columns and numerically for numbers.
    void setIndexFields(std::string_view fieldNames);
    const std::string& indexFields() const;
    bool findKey(const Params& key);

    // Named indexes over fields "A;B" (case ignored), any number beside the index fields, each
    // with the same key comparison as findKey. Every index follows appended and edited rows at
    // once and is rebuilt when the query is opened again. Adding a name again replaces that
    // index; FieldNotFound for a field the open query does not have.
    void addIndex(std::string_view name, std::string_view fieldNames);
    bool hasIndex(std::string_view name) const;
    // The first row (lowest position) whose fields of index `name` equal `key`, made current.
    // std::invalid_argument for an unknown index or a key of the wrong length.
    bool findKey(std::string_view name, const Params& key);
    // Whether some row has the key in index `name`; the current row stays.
    bool containsKey(std::string_view name, const Params& key) const;

    // Finds the first visible row whose fields equal the values and makes it current.
    bool locate(std::string_view fieldNames, const Params& values);

    // Hides the rows the predicate rejects; an empty function shows every row again.
    void setFilter(std::function<bool(const Row&)> accept);

protected:
    Attachment& attachment() const { return *attachment_; }
    // For cached tables: every row, and the raw position of the current row.
    std::vector<Row>& rows() { return rows_; }
    std::size_t currentIndex() const { return current_; }
    void setCurrentIndex(std::size_t index) { current_ = index; bof_ = eof_ = false; }
    // The current row with its begin and end flags, to be put back after a walk.
    struct Cursor {
        std::size_t current;
        bool bof;
        bool eof;
    };
    Cursor cursor() const { return {current_, bof_, eof_}; }
    void restoreCursor(const Cursor& saved) {
        current_ = saved.current;
        bof_ = saved.bof;
        eof_ = saved.eof;
    }
    void rowAppended(std::size_t index);       // keeps the index and the filter in step
    void rowChanged(std::size_t index);        // after a field of a row changed
    void fieldChanged(std::size_t index, std::size_t column);  // the same, for one column
    void rowsRemoved();                        // rows were taken out: rebuilds, first row current
    std::shared_ptr<const Columns> columnsPtr() const { return columns_; }
    bool hasCurrentRow() const { return current_ < rows_.size(); }
    // Called when open() or close() discards the rows.
    virtual void rowsDiscarded() {}

private:
    struct NamedIndex;
    void openRows(std::vector<Row> rows, const Statement& statement);
    void rebuildVisible();
    void rebuildIndexes();
    void rebuild(NamedIndex& index);
    NamedIndex* indexNamed(std::string_view name);
    const NamedIndex& requireIndex(std::string_view name) const;
    bool anyIndexCovers(std::size_t column) const;
    void requireCurrentRow() const;
    std::size_t visibleCount() const;
    std::size_t visibleAt(std::size_t position) const;
    void moveTo(std::size_t raw);
    std::vector<std::size_t> columnPositions(std::string_view fieldNames) const;

    Attachment* attachment_;
    std::string sql_;
    bool active_ = false;
    std::shared_ptr<const Columns> columns_;
    std::vector<ColumnInfo> columnInfo_;
    std::vector<Row> rows_;
    std::function<bool(const Row&)> filter_;
    std::vector<std::size_t> visible_;  // raw positions of the rows the filter accepts
    std::size_t current_ = 0;           // raw position; rows_.size() means none
    bool bof_ = true;
    bool eof_ = true;
    std::vector<NamedIndex> indexes_;  // the index fields are the index named ""
};

} // namespace tce::db
