#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Query.h"

namespace tce::db {

class Transaction;

// A query whose rows can be appended and edited in memory and written later (cached updates).
//
// The table written is the first table of the SQL. ApplyUpdates inserts appended rows with only
// the fields that were assigned (so column defaults and before-insert logic still apply) and
// updates edited saved rows (rows read, and rows appended and applied earlier) by the table's
// primary key as it was before the edit. Keys that the database assigned (a key written as 0
// and replaced by before-insert logic) are read back into the row.
class CachedTable : public Query {
public:
    explicit CachedTable(Attachment& attachment);
    ~CachedTable() override;

    // Appends an empty row and makes it current. A subclass may add the fields every new row
    // of its table carries.
    virtual void append();
    // Assigns a field of the current row, converted to the column's type as a typed field
    // would (text to a number or a date, blank text to NULL for such columns; throws
    // ConversionError, or FieldNotFound for a column the select does not have). An appended
    // row records the field as assigned, a saved row becomes edited.
    void setField(std::string_view name, Value value);
    // The position of a field for the positional setField, looked up once instead of per row
    // (FieldNotFound for a column the select does not have).
    std::size_t fieldIndex(std::string_view name) const { return columns().at(name); }
    // The same as setField by name, for the field at `column` (a position fieldIndex gave).
    void setField(std::size_t column, Value value);
    // The same for the row at `position` (in allRows' order); the current row stays.
    void setFieldAt(std::size_t position, std::size_t column, Value value);

    // Rows appended or edited since the last successful apply.
    int changeCount() const;
    bool hasChanges() const { return changeCount() > 0; }

    // Told how far an apply is: rows tried so far, rows pending when it began.
    using ApplyProgress = std::function<void(int done, int total)>;
    static constexpr int DefaultProgressEvery = 1000;

    // Writes every pending change inside `transaction` (an active transaction of this query's
    // attachment; std::logic_error otherwise), trying every row; committing is the caller's.
    // Returns the number of rows the database refused; a refused row stays pending and the
    // transaction stays usable, the rows written leave the change log. When none was refused the
    // change log is empty and the rows stay as saved rows. `progress`, when given, is called
    // after every `progressEvery` rows and once after the last (done == total); never when
    // nothing is pending. A statement cancelled from another thread (DbError::cancelled) is no
    // refusal: the apply ends there and passes the error on, the rows not yet tried still pending.
    int applyUpdates(Transaction& transaction, const ApplyProgress& progress = {},
                     int progressEvery = DefaultProgressEvery);
    // Forgets every pending change: appended rows are removed, edited rows restored.
    void cancelUpdates();

    // The last error text of a refused row during the latest apply ("" when none).
    const std::string& lastApplyError() const { return lastApplyError_; }

protected:
    void rowsDiscarded() override;

private:
    struct Change;
    void applyChange(Transaction& transaction, Change& change);
    void rebuildChangeOfRow();
    Value coerced(std::size_t column, Value value) const;

    std::deque<Change> changes_;
    std::string lastApplyError_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tce::db
