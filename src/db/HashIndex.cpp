/*
 * Turns the indexed columns of a row, or a list of search values, into one normalised byte key,
 * then keeps only that key's hash per row. Rows are chained by hash through links_, and an
 * open-addressing table (slots_) holds the first and last row of each hash. rowAppended,
 * rowChanged and truncate keep the chains in step with the rows, and find rebuilds the search key
 * the same way keyOf does, then walks one chain comparing full keys.
 */
#include "db/HashIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "db/DbError.h"

namespace tce::db {

namespace {

// The number's bytes are copied as stored in memory, after a one-character tag naming the kind of
// part.
void appendTagged(std::string& key, char tag, std::int64_t number) {
    key.push_back(tag);
    char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    key.append(bytes, sizeof number);
}

void appendText(std::string& key, char tag, std::string_view text) {
    // The tag and a 4-byte length come before the text, so parts cannot run into each other:
    // ("ab","c") and ("a","bc") give different keys.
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
            // The range test keeps v * Money::Scale from overflowing. A larger integer is tagged
            // 'I' and so can never equal a money value.
            if (v < INT64_MAX / Money::Scale && v > INT64_MIN / Money::Scale) {
                appendTagged(key, 'M', v * Money::Scale);
                return;
            }
            appendTagged(key, 'I', v);
            return;
        }
        // A money, double or text value goes through asMoney. When that conversion throws, the
        // catch keys the value's text under 'X' instead.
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
            // The day number is multiplied by 864000000 and fractionsOfDay is added. The date
            // branch below uses the same factor with no fraction, so a date keys like that date at
            // fraction 0.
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
        // NULL is the single byte 'N', so NULLs match each other and nothing else.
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
        // Other column kinds key by the value's own type: numbers as numbers, anything else as
        // text.
        if (isNumericValue(value)) appendNumber(key, value);
        else appendText(key, 'T', value.asText());
    }
}

HashIndex::HashIndex(std::vector<std::size_t> columns, std::vector<ColumnKind> kinds)
    : columns_(std::move(columns)), kinds_(std::move(kinds)), slots_(16) {}

void HashIndex::clear() {
    links_.clear();
    // Every row becomes unindexed, because links_ is emptied and rowChanged on any position then
    // appends it again.
    slots_.assign(16, Slot{});
    slotsInUse_ = 0;
}

bool HashIndex::covers(std::size_t column) const {
    return std::find(columns_.begin(), columns_.end(), column) != columns_.end();
}

std::string HashIndex::keyOf(const Row& row) const {
    std::string key;
    for (std::size_t i = 0; i < columns_.size(); ++i) appendKeyPart(key, row.at(columns_[i]), kinds_[i]);
    return key;
}

std::uint64_t HashIndex::hashOf(const Row& row) const { return std::hash<std::string>{}(keyOf(row)); }

std::size_t HashIndex::slotOf(std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot].head != None && slots_[slot].hash != hash) slot = (slot + 1) & mask;
    return slot;
}

void HashIndex::grow() {
    // The table doubles in size and every used slot is reinserted at the position its hash now
    // gives, with the same head and tail.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (slot.head != None) slots_[slotOf(slot.hash)] = slot;
    }
}

// Frees a slot and moves later slots of the same probe run back into the gap (linear probing
// without tombstones).
void HashIndex::eraseSlot(std::size_t slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t gap = slot;
    for (std::size_t next = (gap + 1) & mask; slots_[next].head != None; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        // Whether the entry's home slot lies cyclically in (gap, next]; if so, moving it back to
        // the gap would put it before its home. With gap 5 and next 7, home 6 stays and home 4
        // moves back into the gap.
        const bool homeAfterGap = gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
        if (homeAfterGap) continue;
        slots_[gap] = slots_[next];
        gap = next;
    }
    slots_[gap] = Slot{};
    --slotsInUse_;
}

// Links the row into the rows of its hash, in ascending positions (mostly after the last).
void HashIndex::add(std::uint64_t hash, std::size_t position) {
    // Keeps at most half the slots in use. With 16 slots and 8 in use, (8 + 1) * 2 = 18 > 16, so
    // the table grows to 32 first.
    if ((slotsInUse_ + 1) * 2 > slots_.size()) grow();
    const auto row = static_cast<std::uint32_t>(position);
    Slot& slot = slots_[slotOf(hash)];
    Link& link = links_[position];
    link.hash = hash;
    if (slot.head == None) {
        slot = Slot{hash, row, row};
        link.prev = link.next = None;
        ++slotsInUse_;
        return;
    }
    std::uint32_t after = slot.tail;  // the row to follow
    while (after != None && after > row) after = links_[after].prev;
    link.prev = after;
    link.next = after == None ? slot.head : links_[after].next;
    (link.prev == None ? slot.head : links_[link.prev].next) = row;
    (link.next == None ? slot.tail : links_[link.next].prev) = row;
}

void HashIndex::remove(std::size_t position) {
    Link& link = links_[position];
    // A row that is not indexed has next == Absent; removing it does nothing.
    if (link.next == Absent) return;
    const std::size_t slotIndex = slotOf(link.hash);
    Slot& slot = slots_[slotIndex];
    (link.prev == None ? slot.head : links_[link.prev].next) = link.next;
    (link.next == None ? slot.tail : links_[link.next].prev) = link.prev;
    link = Link{};
    // The chain is empty, so the slot is freed and later entries of its probe run shift back into
    // the gap.
    if (slot.head == None) eraseSlot(slotIndex);
}

void HashIndex::rowAppended(std::size_t position, const Row& row) {
    // None and Absent are sentinel values in the 32-bit links, so positions must stay below both.
    if (position >= None - 1) throw std::length_error("too many rows for a hash index");
    if (links_.size() <= position) links_.resize(position + 1);
    // Drops any link left at this position first, so that a row is never in two chains.
    remove(position);
    add(hashOf(row), position);
}

void HashIndex::rowChanged(std::size_t position, const Row& row) {
    if (position >= links_.size() || links_[position].next == Absent) {
        rowAppended(position, row);
        return;
    }
    const std::uint64_t hash = hashOf(row);
    // Same hash means same chain and same position, so nothing moves.
    if (hash == links_[position].hash) return;  // still among the rows of its hash
    remove(position);
    add(hash, position);
}

void HashIndex::truncate(std::size_t size) {
    // Removes from the highest position down so that each row is unlinked from its chain before
    // links_ shrinks.
    for (std::size_t position = links_.size(); position > size; --position) remove(position - 1);
    if (size < links_.size()) links_.resize(size);
}

std::optional<std::size_t> HashIndex::find(const std::vector<Value>& values, const std::vector<Row>& rows) const {
    if (values.size() != columns_.size()) {
        throw std::invalid_argument("the key has " + std::to_string(values.size()) + " values, the index " +
                                    std::to_string(columns_.size()) + " fields");
    }
    std::string key;
    for (std::size_t i = 0; i < values.size(); ++i) appendKeyPart(key, values[i], kinds_[i]);
    // The hash is taken over the same normalised key as keyOf, so 5, 5.0 and "5" reach the same
    // slot.
    const std::uint64_t hash = std::hash<std::string>{}(key);
    const Slot& slot = slots_[slotOf(hash)];
    // Chains run in ascending positions, so the first full key match is the lowest position. A
    // free slot has head None and the loop does not run.
    for (std::uint32_t row = slot.head; row != None; row = links_[row].next) {
        if (keyOf(rows[row]) == key) return row;
    }
    return std::nullopt;
}

} // namespace tce::db
