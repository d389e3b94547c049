#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Query.h"

namespace tce::db {

// A query whose rows can be appended and edited in memory and written later (cached updates).
//
// The table written is the first table of the SQL. ApplyUpdates inserts appended rows with only
// the fields that were assigned (so column defaults and before-insert logic still apply) and
// updates edited saved rows by the table's primary key. Keys that the database assigned (a key
// written as 0 and replaced by before-insert logic) are read back into the row.
class CachedTable : public Query {
public:
    explicit CachedTable(Attachment& attachment);
    ~CachedTable() override;

    // Appends an empty row and makes it current.
    void append();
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

    // Rows appended or edited since the last successful apply.
    int changeCount() const;
    bool hasChanges() const { return changeCount() > 0; }

    // Writes every pending change inside the attachment's explicit transaction (which must be
    // open; std::logic_error otherwise), trying every row. Returns the number of rows the
    // database refused; a refused row stays pending and the transaction stays usable, the rows
    // written leave the change log. When none was refused the change log is empty and the
    // rows stay as saved rows.
    int applyUpdates();
    // Forgets every pending change: appended rows are removed, edited rows restored.
    void cancelUpdates();

    // The last error text of a refused row during the latest apply ("" when none).
    const std::string& lastApplyError() const { return lastApplyError_; }

protected:
    void rowsDiscarded() override;

private:
    struct Change;
    void applyChange(Change& change);
    void rebuildChangeOfRow();
    Value coerced(std::size_t column, Value value) const;

    std::deque<Change> changes_;
    std::string lastApplyError_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tce::db
