/*
 * Keeps a log of appended and edited rows of a query result in a deque of Change records, and
 * `changeOfRow` maps each row position to its entry so that repeated edits of one row share one
 * entry. setField converts the value to the column's kind, opens a Change on the first edit
 * (saving the row's values) and marks the column assigned. applyUpdates learns the target table,
 * the result-to-column mapping and the primary key once per SQL through Impl, then writes each
 * change with an INSERT or UPDATE prepared once per set of assigned fields. Refused changes stay
 * in the log, and `changeOfRow` is rebuilt after each apply because their deque positions shift.
 */
#include "db/CachedTable.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#include "db/DbError.h"
#include "db/FieldSet.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce::db {

namespace {

// All-ones marker in changeOfRow for a row with no entry in changes_; it can never equal a real
// index below the deque's size.
constexpr std::uint32_t NoChange = static_cast<std::uint32_t>(-1);

const char* const PrimaryKeySql =
    "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
    "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
    "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
    "ORDER BY S.RDB$FIELD_POSITION";

// Money's scaled integer carries four decimals, as both factor loops assume; this rounds half away
// from zero at `decimals`. Example: decimals 2 gives divisor 100, so scaled 12345 becomes (12345 +
// 50) / 100 = 123, then 12300; scaled -12355 becomes -((12355 + 50) / 100) = -124, then -12400.
// Decimals of 4 or more, or below 0, return the value as it is.
Money roundedToDecimals(Money money, int decimals) {
    if (decimals >= 4 || decimals < 0) return money;
    std::int64_t divisor = 1;
    for (int i = decimals; i < 4; ++i) divisor *= 10;
    const std::int64_t s = money.scaled();
    const std::int64_t units = s >= 0 ? (s + divisor / 2) / divisor : -((-s + divisor / 2) / divisor);
    return Money::fromScaled(units * divisor);
}

// A number text as money with `decimals` (0 to 4) decimals, rounded once at the last of them.
Money moneyOfText(std::string_view text, int decimals) {
    // Lifts a value scaled at `decimals` to Money's four decimals: decimals 2 gives factor 100.
    std::int64_t factor = 1;
    for (int i = decimals; i < 4; ++i) factor *= 10;
    const std::int64_t raw = scaledIntegerFromText(text, decimals);
    // The bounds are compared before multiplying so that raw * factor cannot overflow int64.
    if (raw > INT64_MAX / factor || raw < INT64_MIN / factor) throw ConversionError("numeric value out of range");
    return Money::fromScaled(raw * factor);
}

// Tells whether a key value counts as not yet assigned; text and other kinds never do.
bool isZeroOrNull(const Value& value) {
    if (value.isNull()) return true;
    if (value.isInteger()) return value.asInteger() == 0;
    if (value.isMoney()) return value.asMoney().isZero();
    return false;
}

// A prepared statement for one set of written columns.
struct Shape {
    // The statement is prepared once here; `columns` lists the result positions whose row values
    // are bound to parameters 0, 1, ... in that order.
    Shape(Attachment& attachment, const std::string& sql, std::vector<std::size_t> cols)
        : statement(attachment, sql), columns(std::move(cols)) {}
    Statement statement;
    std::vector<std::size_t> columns;  // result positions bound in order
};

} // namespace

// One pending row (48 bytes: a large import holds one per appended row).
struct CachedTable::Change {
    // Position in rows(); kept 32-bit so that the record stays small.
    std::uint32_t row = 0;
    bool inserted = false;
    FieldSet assigned;
    // Null for appended rows. For edited rows it supplies the key values for the UPDATE's WHERE
    // clause, and cancelUpdates uses it to restore the row.
    std::unique_ptr<std::vector<Value>> original;  // an edited saved row: its values before the first edit
};

// What applyUpdates learns once per SQL: the table written, its columns in the result, its
// primary key, and the statements prepared so far.
struct CachedTable::Impl {
    // The query text already learned; learnTarget compares against it to skip learning again.
    std::string sql;
    std::string table;
    std::vector<std::string> fieldOf;      // per result position: the table's column, or ""
    std::vector<std::size_t> keyColumns;   // result positions of the primary key
    bool keyComplete = false;              // every key column is in the result
    // Keyed by FieldSet::key plus "R" (with RETURNING) or "P" (plain), so the two variants of one
    // field set are separate statements.
    std::unordered_map<std::string, std::unique_ptr<Shape>> inserts;
    std::unordered_map<std::string, std::unique_ptr<Shape>> updates;
    // May be shorter than rows() when rows were loaded after the last resize; setField grows it
    // before indexing.
    std::vector<std::uint32_t> changeOfRow;  // per row: its change, or NoChange
    // The insert used for the previous row (consecutive rows mostly assign the same fields).
    FieldSet lastAssigned;
    bool lastReturning = false;
    Shape* lastInsert = nullptr;

    // On new SQL the prepared statements are dropped, since they name the old table's columns.
    // keyComplete ends false when the table has no primary key or any key column is missing from
    // the result; keyColumns then holds only the key columns that were found.
    void learnTarget(Attachment& attachment, const std::string& querySql, const std::vector<ColumnInfo>& info) {
        if (sql == querySql && !table.empty()) return;
        keyColumns.clear();
        inserts.clear();
        updates.clear();
        lastInsert = nullptr;
        table = firstTableOfSelect(querySql);
        if (table.empty()) throw std::logic_error("no table after FROM in: " + querySql);
        fieldOf.assign(info.size(), std::string());
        for (std::size_t i = 0; i < info.size(); ++i) {
            // Only the first result column showing a given table field is mapped; for example, in
            // "SELECT A, A AS B" only position 0 is written.
            const bool taken = std::find(fieldOf.begin(), fieldOf.end(), info[i].field) != fieldOf.end();
            if (info[i].relation == table && !taken) fieldOf[i] = info[i].field;
        }
        Statement keyQuery(attachment, PrimaryKeySql);
        const auto keyRows = keyQuery.fetchAll({Value(table)});
        keyComplete = !keyRows.empty();
        for (const Row& row : keyRows) {
            const std::string name = row.at(0).asText();
            const auto at = std::find(fieldOf.begin(), fieldOf.end(), name);
            if (at == fieldOf.end()) keyComplete = false;
            else keyColumns.push_back(static_cast<std::size_t>(at - fieldOf.begin()));
        }
        sql = querySql;
    }

    // Names the key columns in keyColumns order, so that returned->at(k) in applyChange lines up
    // with keyColumns[k].
    std::string returningClause() const {
        std::string clause = " RETURNING ";
        for (std::size_t k = 0; k < keyColumns.size(); ++k) {
            clause += (k ? ", " : "") + quoteIdentifier(fieldOf[keyColumns[k]]);
        }
        return clause;
    }

    Shape& insertFor(Attachment& attachment, const FieldSet& assigned, bool returning) {
        // Fast path: reuses the previous row's statement without building the map key.
        if (lastInsert && returning == lastReturning && assigned == lastAssigned) return *lastInsert;
        const std::string key = assigned.key() + (returning ? "R" : "P");
        auto& shape = inserts[key];
        if (!shape) {
            std::vector<std::size_t> columns;
            std::string names, marks;
            for (std::size_t i = 0; i < fieldOf.size(); ++i) {
                if (fieldOf[i].empty() || !assigned.contains(i)) continue;
                names += (columns.empty() ? "" : ", ") + quoteIdentifier(fieldOf[i]);
                marks += columns.empty() ? "?" : ", ?";
                columns.push_back(i);
            }
            std::string sql = "INSERT INTO " + quoteIdentifier(table) +
                              (columns.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
            if (returning) sql += returningClause();
            shape = std::make_unique<Shape>(attachment, sql, std::move(columns));
        }
        // The map owns each Shape through a unique_ptr, so this pointer survives rehashing;
        // learnTarget resets it when it clears the map.
        lastInsert = shape.get();
        lastAssigned = assigned;
        lastReturning = returning;
        return *shape;
    }

    // Returns nullptr when no assigned column is a table column, such as an edit to an expression
    // column only. applyChange then writes nothing, and the row leaves the log. The WHERE
    // parameters follow the SET parameters in numbering.
    Shape* updateFor(Attachment& attachment, const FieldSet& assigned) {
        auto& shape = updates[assigned.key()];
        if (!shape) {
            std::vector<std::size_t> columns;
            std::string sets;
            for (std::size_t i = 0; i < fieldOf.size(); ++i) {
                if (fieldOf[i].empty() || !assigned.contains(i)) continue;
                sets += (columns.empty() ? "" : ", ") + quoteIdentifier(fieldOf[i]) + " = ?";
                columns.push_back(i);
            }
            if (columns.empty()) return nullptr;
            std::string where;
            for (std::size_t k = 0; k < keyColumns.size(); ++k) {
                where += (k ? " AND " : "") + quoteIdentifier(fieldOf[keyColumns[k]]) + " = ?";
            }
            const std::string sql = "UPDATE " + quoteIdentifier(table) + " SET " + sets + " WHERE " + where;
            shape = std::make_unique<Shape>(attachment, sql, std::move(columns));
        }
        return shape.get();
    }

    // Reading the key back applies only when the whole key is in the result and some key column of
    // the row is NULL or 0, for example an ID left unset so that before-insert logic assigns it.
    bool needsKeyBack(const Row& row) const {
        if (!keyComplete) return false;
        for (std::size_t column : keyColumns) {
            if (isZeroOrNull(row.at(column))) return true;
        }
        return false;
    }
};

CachedTable::CachedTable(Attachment& attachment) : Query(attachment), impl_(std::make_unique<Impl>()) {}

CachedTable::~CachedTable() = default;

// The log and the map refer to row positions, so they go whenever the rows are discarded.
void CachedTable::rowsDiscarded() {
    changes_.clear();
    impl_->changeOfRow.clear();
}

int CachedTable::changeCount() const { return static_cast<int>(changes_.size()); }

// The new row's values are all NULL; its Change starts with no field assigned, and gaps in
// changeOfRow left by loaded rows are filled with NoChange.
void CachedTable::append() {
    if (!active()) throw std::logic_error("append needs an open cached table");
    const std::size_t position = rows().size();
    rows().emplace_back(columnsPtr(), std::vector<Value>(columns().size()));
    impl_->changeOfRow.resize(position + 1, NoChange);
    impl_->changeOfRow[position] = static_cast<std::uint32_t>(changes_.size());
    changes_.push_back(Change{static_cast<std::uint32_t>(position), true, {}, nullptr});
    setCurrentIndex(position);
    rowAppended(position);
}

// NULL values and positions beyond the column info pass through unchanged. A text column takes any
// value as text. For other kinds, text holding only spaces or tabs becomes NULL. -info.scale gives
// the decimals, so a scale of -2 keeps two. Time, Boolean and Other values are left as given.
Value CachedTable::coerced(std::size_t column, Value value) const {
    if (value.isNull() || column >= columnInfo().size()) return value;
    const ColumnInfo& info = columnInfo()[column];
    if (info.isText()) return value.isText() ? std::move(value) : Value(value.asText());
    const bool blankText =
        value.isText() && value.textView().find_first_not_of(" \t") == std::string_view::npos;
    if (blankText) return Value();
    switch (info.kind) {
    case ColumnKind::Integer: return value.isInteger() ? std::move(value) : Value(value.asInteger());
    case ColumnKind::Money:
        if (value.isText()) return Value(moneyOfText(value.textView(), -info.scale));
        return Value(roundedToDecimals(value.asMoney(), -info.scale));
    case ColumnKind::Double: return value.isDouble() ? std::move(value) : Value(value.asDouble());
    case ColumnKind::Date: return value.isDate() ? std::move(value) : Value(value.asDate());
    case ColumnKind::Timestamp: return value.isTimestamp() ? std::move(value) : Value(value.asTimestamp());
    default: return value;
    }
}

void CachedTable::setField(std::string_view name, Value value) { setField(columns().at(name), std::move(value)); }

void CachedTable::setField(std::size_t column, Value value) {
    if (column >= columns().size()) throw std::out_of_range("setField: no column at position " + std::to_string(column));
    if (!hasCurrentRow()) throw std::logic_error("the cached table has no current row");
    // The value is converted before any Change is opened, so a ConversionError leaves the log
    // untouched.
    Value converted = coerced(column, std::move(value));
    const std::size_t position = currentIndex();
    if (impl_->changeOfRow.size() < rows().size()) impl_->changeOfRow.resize(rows().size(), NoChange);
    std::uint32_t& changeIndex = impl_->changeOfRow[position];
    // On the first edit of a saved row its values are saved before the assignment. Later edits
    // keep that first copy, so the UPDATE still finds the row by its old key.
    if (changeIndex == NoChange) {
        changeIndex = static_cast<std::uint32_t>(changes_.size());
        changes_.push_back(Change{static_cast<std::uint32_t>(position), false, {},
                                  std::make_unique<std::vector<Value>>(rows()[position].values())});
    }
    changes_[changeIndex].assigned.add(column);
    rows()[position].at(column) = std::move(converted);
    fieldChanged(position, column);
}

void CachedTable::setFieldAt(std::size_t position, std::size_t column, Value value) {
    if (position >= rows().size()) throw std::out_of_range("setFieldAt: no row at position " + std::to_string(position));
    // The cursor is restored on both paths, so the caller's current row never moves.
    const Cursor saved = cursor();
    setCurrentIndex(position);
    try {
        setField(column, std::move(value));
    } catch (...) {
        restoreCursor(saved);
        throw;
    }
    restoreCursor(saved);
}

void CachedTable::applyChange(Transaction& transaction, Change& change) {
    Row& row = rows()[change.row];
    if (change.inserted) {
        const bool keyBack = impl_->needsKeyBack(row);
        Shape& shape = impl_->insertFor(attachment(), change.assigned, keyBack);
        for (std::size_t k = 0; k < shape.columns.size(); ++k) {
            shape.statement.setParameter(k, row.at(shape.columns[k]));
        }
        // Without a key to read back, the plain insert is executed and nothing in the row changes.
        if (!keyBack) {
            shape.statement.executeBound(transaction);
            return;
        }
        const auto returned = shape.statement.executeBoundReturning(transaction);
        // A missing returned row leaves the row's key as it was.
        for (std::size_t k = 0; returned && k < impl_->keyColumns.size(); ++k) {
            row.at(impl_->keyColumns[k]) = returned->at(k);
            fieldChanged(change.row, impl_->keyColumns[k]);
        }
        return;
    }
    // Checked only for updates: appended rows can be inserted without a key.
    if (!impl_->keyComplete) {
        throw DbError("Table " + impl_->table + " has no primary key in the result: the row cannot be updated", 0, 0);
    }
    Shape* shape = impl_->updateFor(attachment(), change.assigned);
    if (!shape) return;
    std::size_t k = 0;
    for (; k < shape->columns.size(); ++k) shape->statement.setParameter(k, row.at(shape->columns[k]));
    // Key parameters continue the numbering after the SET values and use the values saved before
    // the first edit.
    for (std::size_t column : impl_->keyColumns) shape->statement.setParameter(k++, (*change.original)[column]);
    // Zero rows changed means the old key no longer matches; the DbError makes applyUpdates count
    // the row as refused.
    if (shape->statement.executeBound(transaction) == 0) throw DbError("Record/Key deleted", 0, 0);
}

int CachedTable::applyUpdates(Transaction& transaction, const ApplyProgress& progress, int progressEvery) {
    // Called only for its check: it throws unless the transaction belongs to this attachment.
    transaction.handleFor(attachment());  // an active transaction of this connection
    // Cleared first, so an apply with no refusals reports "".
    lastApplyError_.clear();
    if (changes_.empty()) return 0;
    // Reached only when something is pending, so no key query runs for an empty log.
    impl_->learnTarget(attachment(), sql(), columnInfo());
    const int total = static_cast<int>(changes_.size());
    const int every = std::max(progressEvery, 1);
    int done = 0;
    // Refused changes are collected in their original order and become the new log.
    std::deque<Change> refused;
    for (auto change = changes_.begin(); change != changes_.end(); ++change) {
        try {
            applyChange(transaction, *change);
        } catch (const DbError& error) {
            if (error.cancelled()) {
                // Stopped, not refused: the rows not yet tried stay pending with the refused ones.
                refused.insert(refused.end(), std::make_move_iterator(change), std::make_move_iterator(changes_.end()));
                changes_ = std::move(refused);
                rebuildChangeOfRow();
                throw;
            }
            lastApplyError_ = error.what();
            refused.push_back(std::move(*change));
        }
        ++done;
        // Example: with 5 pending and every 2, progress is called at 2, 4 and 5.
        if (progress && (done % every == 0 || done == total)) progress(done, total);
    }
    changes_ = std::move(refused);
    // The surviving changes now sit at new deque indexes, so the map is rebuilt.
    rebuildChangeOfRow();
    return static_cast<int>(changes_.size());
}

void CachedTable::rebuildChangeOfRow() {
    // Sized to rows() so every row has an entry; each remaining change then points at its new
    // index.
    impl_->changeOfRow.assign(rows().size(), NoChange);
    for (std::size_t i = 0; i < changes_.size(); ++i) impl_->changeOfRow[changes_[i].row] = static_cast<std::uint32_t>(i);
}

void CachedTable::cancelUpdates() {
    std::vector<bool> removed(rows().size(), false);
    bool anyRemoved = false;
    for (const Change& change : changes_) {
        // Appended rows are only marked here and removed later in one pass that keeps the order of
        // the other rows.
        if (change.inserted) {
            removed[change.row] = anyRemoved = true;
        } else {
            rows()[change.row].values() = *change.original;
            rowChanged(change.row);
        }
    }
    changes_.clear();
    if (anyRemoved) {
        std::vector<Row> kept;
        kept.reserve(rows().size());
        for (std::size_t i = 0; i < rows().size(); ++i) {
            if (!removed[i]) kept.push_back(std::move(rows()[i]));
        }
        rows() = std::move(kept);
        // Observers hear about the removal once, after all marked rows are gone.
        rowsRemoved();
    }
    // Positions may have shifted and the log is empty, so every row gets NoChange.
    impl_->changeOfRow.assign(rows().size(), NoChange);
}

} // namespace tce::db
