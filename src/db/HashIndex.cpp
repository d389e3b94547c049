#include "db/HashIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "db/DbError.h"

namespace tce::db {

namespace {

void appendTagged(std::string& key, char tag, std::int64_t number) {
    key.push_back(tag);
    char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    key.append(bytes, sizeof number);
}

void appendText(std::string& key, char tag, std::string_view text) {
    key.push_back(tag);
    const auto length = static_cast<std::uint32_t>(text.size());
    char bytes[sizeof length];
    std::memcpy(bytes, &length, sizeof length);
    key.append(bytes, sizeof length);
    key.append(text);
}

bool isNumericValue(const Value& value) { return value.isInteger() || value.isMoney() || value.isDouble(); }

// Numbers as money-scaled integers; a value that is no number keeps its text (it then matches
// no number).
void appendNumber(std::string& key, const Value& value) {
    try {
        if (value.isInteger()) {
            const std::int64_t v = value.asInteger();
            if (v < INT64_MAX / Money::Scale && v > INT64_MIN / Money::Scale) {
                appendTagged(key, 'M', v * Money::Scale);
                return;
            }
            appendTagged(key, 'I', v);
            return;
        }
        appendTagged(key, 'M', value.asMoney().scaled());
    } catch (const std::exception&) {
        appendText(key, 'X', value.asText());
    }
}

// A timestamp column, or a timestamp value, keys to the time of day too (a text "DD/MM/YYYY HH:MM"
// as well); a date column with a date or text keys to the day.
void appendDate(std::string& key, const Value& value, ColumnKind kind) {
    try {
        if (value.isTimestamp() || kind == ColumnKind::Timestamp) {
            const Timestamp ts = value.asTimestamp();
            appendTagged(key, 'S', std::int64_t{ts.date.firebirdDayNumber()} * 864000000 + ts.fractionsOfDay);
            return;
        }
        appendTagged(key, 'S', std::int64_t{value.asDate().firebirdDayNumber()} * 864000000);
    } catch (const std::exception&) {
        appendText(key, 'X', value.asText());
    }
}

} // namespace

void HashIndex::appendKeyPart(std::string& key, const Value& value, ColumnKind kind) {
    if (value.isNull()) {
        key.push_back('N');
        return;
    }
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Blob:
        if (value.isText()) appendText(key, 'T', value.textView());
        else appendText(key, 'T', value.asText());
        return;
    case ColumnKind::Date:
    case ColumnKind::Timestamp: appendDate(key, value, kind); return;
    case ColumnKind::Integer:
    case ColumnKind::Money:
    case ColumnKind::Double:
    case ColumnKind::Boolean: appendNumber(key, value); return;
    default:
        if (isNumericValue(value)) appendNumber(key, value);
        else appendText(key, 'T', value.asText());
    }
}

HashIndex::HashIndex(std::vector<std::size_t> columns, std::vector<ColumnKind> kinds)
    : columns_(std::move(columns)), kinds_(std::move(kinds)) {}

void HashIndex::clear() {
    keyOfRow_.clear();
    rowsOfKey_.clear();
}

bool HashIndex::covers(std::size_t column) const {
    return std::find(columns_.begin(), columns_.end(), column) != columns_.end();
}

std::string HashIndex::keyOf(const Row& row) const {
    std::string key;
    for (std::size_t i = 0; i < columns_.size(); ++i) appendKeyPart(key, row.at(columns_[i]), kinds_[i]);
    return key;
}

void HashIndex::add(const std::string& key, std::size_t position) {
    auto& positions = rowsOfKey_[key];
    positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
}

void HashIndex::remove(const std::string& key, std::size_t position) {
    const auto it = rowsOfKey_.find(key);
    if (it == rowsOfKey_.end()) return;
    auto& positions = it->second;
    const auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at != positions.end() && *at == position) positions.erase(at);
    if (positions.empty()) rowsOfKey_.erase(it);
}

void HashIndex::rowAppended(std::size_t position, const Row& row) {
    if (keyOfRow_.size() <= position) keyOfRow_.resize(position + 1);
    keyOfRow_[position] = keyOf(row);
    add(keyOfRow_[position], position);
}

void HashIndex::rowChanged(std::size_t position, const Row& row) {
    if (position >= keyOfRow_.size()) {
        rowAppended(position, row);
        return;
    }
    std::string key = keyOf(row);
    if (key == keyOfRow_[position]) return;
    remove(keyOfRow_[position], position);
    keyOfRow_[position] = std::move(key);
    add(keyOfRow_[position], position);
}

void HashIndex::truncate(std::size_t size) {
    for (std::size_t position = size; position < keyOfRow_.size(); ++position) remove(keyOfRow_[position], position);
    if (size < keyOfRow_.size()) keyOfRow_.resize(size);
}

std::optional<std::size_t> HashIndex::find(const std::vector<Value>& values) const {
    if (values.size() != columns_.size()) {
        throw std::invalid_argument("the key has " + std::to_string(values.size()) + " values, the index " +
                                    std::to_string(columns_.size()) + " fields");
    }
    std::string key;
    for (std::size_t i = 0; i < values.size(); ++i) appendKeyPart(key, values[i], kinds_[i]);
    const auto it = rowsOfKey_.find(key);
    if (it == rowsOfKey_.end()) return std::nullopt;
    return it->second.front();
}

} // namespace tce::db
