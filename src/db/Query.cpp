/*
 * Keeps a whole select result in memory and walks it with a cursor. open builds a Statement,
 * fetches every row and hands them to openRows, which resets the state in a fixed order: close,
 * install rows and columns, mark active, rebuild the filter's list, rebuild each named index, then
 * move to the first row. current_ is always a raw position into rows_, with rows_.size() meaning
 * no row. When a filter is set, visible_ holds the sorted raw positions it accepts, and navigation
 * steps through that list. Code that edits rows must call rowAppended, rowChanged, fieldChanged or
 * rowsRemoved so that the indexes and visible_ stay in step.
 */
#include "db/Query.h"

#include <algorithm>
#include <stdexcept>

#include "db/HashIndex.h"
#include "db/Statement.h"

namespace tce::db {

namespace {

// Splits on ';', trims only spaces from each part and drops empty parts: " A ; ;B;" gives {"A",
// "B"}. An empty or all-blank string gives nothing, which is how an index with no fields is
// recognised.
std::vector<std::string> splitFieldNames(std::string_view names) {
    std::vector<std::string> result;
    while (!names.empty()) {
        const auto end = names.find(';');
        std::string_view name = names.substr(0, end);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) result.emplace_back(name);
        if (end == std::string_view::npos) break;
        names.remove_prefix(end + 1);
    }
    return result;
}

} // namespace

struct Query::NamedIndex {
    std::string name;
    std::string fieldNames;
    std::unique_ptr<HashIndex> index;  // nothing while the query is closed or the fields are empty
};

Query::Query(Attachment& attachment)
    : attachment_(&attachment), columns_(std::make_shared<const Columns>()) {}

Query::~Query() = default;

void Query::open(std::string_view sql, const Params& params) { open(nullptr, sql, params); }

void Query::open(Transaction& transaction, std::string_view sql, const Params& params) {
    open(&transaction, sql, params);
}

void Query::open(Transaction* transaction, std::string_view sql, const Params& params) {
    Statement statement(*attachment_, sql);
    openRows(statement.fetchAll(transaction, params), statement);
}

void Query::openEmpty(Statement& statement) { openRows({}, statement); }

// close() runs first, dropping every HashIndex and calling rowsDiscarded. active_ must be true
// before rebuildIndexes, since rebuild builds nothing for a closed query, and visible_ must be
// rebuilt before first() counts it.
void Query::openRows(std::vector<Row> rows, const Statement& statement) {
    close();
    rows_ = std::move(rows);
    columns_ = statement.outputColumnsPtr();
    columnInfo_ = statement.outputInfo();
    sql_ = statement.sql();
    active_ = true;
    rebuildVisible();
    rebuildIndexes();
    first();
}

void Query::replaceRowsFrom(std::size_t kept, std::string_view sql, const Params& params) {
    replaceRowsFrom(nullptr, kept, sql, params);
}

void Query::replaceRowsFrom(Transaction& transaction, std::size_t kept, std::string_view sql, const Params& params) {
    replaceRowsFrom(&transaction, kept, sql, params);
}

void Query::replaceRowsFrom(Transaction* transaction, std::size_t kept, std::string_view sql, const Params& params) {
    Statement statement(*attachment_, sql);
    replaceRowsFrom(transaction, kept, statement, params);
}

void Query::replaceRowsFrom(std::size_t kept, Statement& statement, const Params& params) {
    replaceRowsFrom(nullptr, kept, statement, params);
}

void Query::replaceRowsFrom(Transaction& transaction, std::size_t kept, Statement& statement, const Params& params) {
    replaceRowsFrom(&transaction, kept, statement, params);
}

void Query::replaceRowsFrom(Transaction* transaction, std::size_t kept, Statement& statement, const Params& params) {
    if (!active_) throw std::logic_error("rows replaced in a query that is not open");
    // Only the number of columns is compared; the names and kinds of the new select are not
    // checked.
    if (statement.outputColumnsPtr()->size() != columns_->size())
        throw std::logic_error("the rows that replace others have other columns: " + statement.sql());
    // The rows replaced go before the new ones are fetched, so that both never take memory at once.
    kept = std::min(kept, rows_.size());
    rows_.resize(kept);
    for (auto& named : indexes_) {
        if (named.index) named.index->truncate(kept);
    }
    // visible_ is sorted, so this drops every entry at or past kept: {0, 3, 7} with kept 5 becomes
    // {0, 3}.
    visible_.erase(std::lower_bound(visible_.begin(), visible_.end(), kept), visible_.end());
    // With no current row and both flags set, a throw from fetchAll below leaves a consistent
    // cursor over the kept rows.
    current_ = rows_.size();
    bof_ = eof_ = true;
    std::vector<Row> added = statement.fetchAll(transaction, params);
    rows_.reserve(kept + added.size());
    for (Row& row : added) {
        // Each fetched row is rebuilt with the query's own columns_ rather than the statement's,
        // so all rows share one Columns object. rowAppended then adds the row to each index and,
        // if the filter accepts it, to visible_.
        rows_.emplace_back(columns_, std::move(row.values()));
        rowAppended(rows_.size() - 1);
    }
    first();
}

void Query::close() {
    rows_.clear();
    visible_.clear();
    for (auto& named : indexes_) named.index.reset();
    current_ = 0;
    bof_ = eof_ = true;
    active_ = false;
    rowsDiscarded();
}

// Without a filter, visible_ stays empty and a visible position is the raw position itself.
std::size_t Query::visibleCount() const { return filter_ ? visible_.size() : rows_.size(); }

std::size_t Query::visibleAt(std::size_t position) const { return filter_ ? visible_[position] : position; }

int Query::recordCount() const { return static_cast<int>(visibleCount()); }

bool Query::eof() const { return eof_ || visibleCount() == 0; }

bool Query::bof() const { return bof_ || visibleCount() == 0; }

void Query::moveTo(std::size_t raw) {
    current_ = raw;
    bof_ = eof_ = false;
}

void Query::first() {
    if (visibleCount() == 0) {
        // With nothing visible, the cursor is parked at rows_.size(), so hasCurrentRow is false
        // and field() throws.
        current_ = rows_.size();
    } else {
        current_ = visibleAt(0);
    }
    bof_ = true;
    eof_ = visibleCount() == 0;
}

void Query::last() {
    if (visibleCount() == 0) {
        current_ = rows_.size();
    } else {
        current_ = visibleAt(visibleCount() - 1);
    }
    eof_ = true;
    bof_ = visibleCount() == 0;
}

void Query::next() {
    std::size_t position = 0;  // first visible row after the current one
    if (!hasCurrentRow()) {
        position = visibleCount();
    } else if (filter_) {
        // upper_bound finds the first accepted row after current_ even when the current row itself
        // is hidden: with visible {2, 5, 9}, a current 5 or a hidden 6 both move to 9.
        position = static_cast<std::size_t>(std::upper_bound(visible_.begin(), visible_.end(), current_) -
                                            visible_.begin());
    } else {
        position = current_ + 1;
    }
    // At the end the cursor stays on its row and only eof_ is set, so a later prior() still moves
    // from it.
    if (position >= visibleCount()) {
        eof_ = true;
        return;
    }
    moveTo(visibleAt(position));
}

void Query::prior() {
    std::size_t before = 0;  // number of visible rows before the current one
    if (!hasCurrentRow()) {
        before = 0;
    } else if (filter_) {
        // lower_bound counts the visible rows strictly before current_: with visible {2, 5, 9} and
        // current 5, before is 1 and the cursor moves to 2.
        before = static_cast<std::size_t>(std::lower_bound(visible_.begin(), visible_.end(), current_) -
                                          visible_.begin());
    } else {
        before = current_;
    }
    if (before == 0) {
        bof_ = true;
        return;
    }
    moveTo(visibleAt(before - 1));
}

int Query::recNo() const {
    if (!hasCurrentRow()) return -1;
    if (!filter_) return static_cast<int>(current_);
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), current_);
    // The current row can be hidden, for example after findKey, which ignores the filter, or after
    // an edit the filter now rejects.
    if (it == visible_.end() || *it != current_) return -1;
    return static_cast<int>(it - visible_.begin());
}

void Query::requireCurrentRow() const {
    if (!hasCurrentRow()) throw std::logic_error("the result set has no current row");
}

const Row& Query::currentRow() const {
    requireCurrentRow();
    return rows_[current_];
}

const Value& Query::field(std::string_view name) const {
    // The name is resolved before the row is checked, so an unknown name throws FieldNotFound even
    // when there is no current row.
    const std::size_t column = columns_->at(name);
    requireCurrentRow();
    return rows_[current_].at(column);
}

bool Query::hasField(std::string_view name) const { return columns_->find(name) != Columns::npos; }

std::vector<std::size_t> Query::columnPositions(std::string_view fieldNames) const {
    std::vector<std::size_t> positions;
    for (const auto& name : splitFieldNames(fieldNames)) positions.push_back(columns_->at(name));
    return positions;
}

Query::NamedIndex* Query::indexNamed(std::string_view name) {
    for (auto& named : indexes_) {
        if (named.name == name) return &named;
    }
    return nullptr;
}

const Query::NamedIndex& Query::requireIndex(std::string_view name) const {
    for (const auto& named : indexes_) {
        // An index counts only while its HashIndex exists, that is, while the query is open and
        // its fields are not empty.
        if (named.name == name && named.index) return named;
    }
    if (name.empty()) throw std::logic_error("findKey needs index fields");
    throw std::invalid_argument("no index named " + std::string(name));
}

void Query::setIndexFields(std::string_view fieldNames) { addIndex("", fieldNames); }

const std::string& Query::indexFields() const {
    static const std::string none;
    for (const auto& named : indexes_) {
        if (named.name.empty()) return named.fieldNames;
    }
    return none;
}

void Query::addIndex(std::string_view name, std::string_view fieldNames) {
    if (active_) columnPositions(fieldNames);  // an unknown field throws before anything changes
    // While the query is closed, the names are only stored; rebuild resolves them when it next
    // opens.
    NamedIndex* named = indexNamed(name);
    // Adding a name again reuses its entry, so the index keeps its place in indexes_.
    if (!named) named = &indexes_.emplace_back(NamedIndex{std::string(name), {}, nullptr});
    named->fieldNames = std::string(fieldNames);
    rebuild(*named);
}

bool Query::hasIndex(std::string_view name) const {
    return std::any_of(indexes_.begin(), indexes_.end(), [&](const NamedIndex& named) {
        // Unlike findKey and containsKey, this reports a defined index with fields even while the
        // query is closed and no HashIndex is built.
        return named.name == name && !splitFieldNames(named.fieldNames).empty();
    });
}

void Query::rebuildIndexes() {
    for (auto& named : indexes_) rebuild(named);
}

void Query::rebuild(NamedIndex& named) {
    named.index.reset();
    if (splitFieldNames(named.fieldNames).empty() || !active_) return;
    const auto positions = columnPositions(named.fieldNames);
    std::vector<ColumnKind> kinds;
    for (std::size_t column : positions) {
        kinds.push_back(column < columnInfo_.size() ? columnInfo_[column].kind : ColumnKind::Other);
    }
    named.index = std::make_unique<HashIndex>(positions, std::move(kinds));
    // Every row is fed in raw order, so the index also covers rows the filter hides.
    for (std::size_t i = 0; i < rows_.size(); ++i) named.index->rowAppended(i, rows_[i]);
}

bool Query::findKey(const Params& key) { return findKey("", key); }

bool Query::findKey(std::string_view name, const Params& key) {
    const auto found = requireIndex(name).index->find(key, rows_);
    if (!found) return false;
    moveTo(*found);
    return true;
}

bool Query::containsKey(std::string_view name, const Params& key) const {
    return requireIndex(name).index->find(key, rows_).has_value();
}

bool Query::anyIndexCovers(std::size_t column) const {
    return std::any_of(indexes_.begin(), indexes_.end(),
                       [&](const NamedIndex& named) { return named.index && named.index->covers(column); });
}

bool Query::locate(std::string_view fieldNames, const Params& values) {
    const auto positions = columnPositions(fieldNames);
    // For example, "A;B" with one value throws "locate: 2 fields, 1 values".
    if (positions.size() != values.size()) {
        throw std::invalid_argument("locate: " + std::to_string(positions.size()) + " fields, " +
                                    std::to_string(values.size()) + " values");
    }
    auto kindOf = [&](std::size_t column) {
        return column < columnInfo_.size() ? columnInfo_[column].kind : ColumnKind::Other;
    };
    // The wanted values are encoded once with the key parts HashIndex uses, so locate compares
    // values the way the indexes do.
    std::vector<std::string> wanted(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        HashIndex::appendKeyPart(wanted[i], values[i], kindOf(positions[i]));
    }
    std::string part;
    // This is a linear scan in visible order; each row's parts are encoded into one reused buffer,
    // and the column loop stops at the first mismatch.
    for (std::size_t k = 0; k < visibleCount(); ++k) {
        const Row& row = rows_[visibleAt(k)];
        bool equal = true;
        for (std::size_t i = 0; i < positions.size() && equal; ++i) {
            part.clear();
            HashIndex::appendKeyPart(part, row.at(positions[i]), kindOf(positions[i]));
            equal = part == wanted[i];
        }
        if (equal) {
            moveTo(visibleAt(k));
            return true;
        }
    }
    return false;
}

void Query::setFilter(std::function<bool(const Row&)> accept) {
    filter_ = std::move(accept);
    rebuildVisible();
    // The cursor goes back to the first visible row, since the old current row may now be hidden.
    first();
}

void Query::rebuildVisible() {
    visible_.clear();
    if (!filter_) return;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (filter_(rows_[i])) visible_.push_back(i);
    }
}

void Query::rowAppended(std::size_t index) {
    for (auto& named : indexes_) {
        if (named.index) named.index->rowAppended(index, rows_[index]);
    }
    if (filter_ && filter_(rows_[index])) {
        // lower_bound keeps visible_ sorted even for a row that is not the highest position.
        visible_.insert(std::lower_bound(visible_.begin(), visible_.end(), index), index);
    }
}

void Query::rowChanged(std::size_t index) {
    for (auto& named : indexes_) {
        if (named.index) named.index->rowChanged(index, rows_[index]);
    }
    if (!filter_) return;
    // One search gives both the membership test and the place to insert or erase, so visible_
    // stays sorted.
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), index);
    const bool wasVisible = it != visible_.end() && *it == index;
    const bool isVisible = filter_(rows_[index]);
    if (isVisible && !wasVisible) visible_.insert(it, index);
    if (!isVisible && wasVisible) visible_.erase(it);
}

void Query::fieldChanged(std::size_t index, std::size_t column) {
    // A column that no index covers cannot change any key, and without a filter visibility cannot
    // change, so nothing needs updating.
    if (!filter_ && !anyIndexCovers(column)) return;
    rowChanged(index);
}

void Query::rowsRemoved() {
    // Removal shifts raw positions, so incremental updates cannot apply.
    rebuildVisible();
    rebuildIndexes();
    first();
}

} // namespace tce::db
