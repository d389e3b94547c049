/*
 * Maps column names to positions, ignoring ASCII letter case, through an open-addressed table
 * whose slots hold position + 1, with 0 for empty. add appends the name, suffixing duplicates. It
 * then either inserts one slot or, once the table has fewer than twice as many slots as names,
 * grows it to a power of two of at least four times the name count (16 at the least) and reinserts
 * every name. The table therefore stays at most half full, so linear probing in find always
 * reaches an empty slot.
 */
#include "db/Row.h"

#include "db/DbError.h"

namespace tce::db {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters hash alike in either case (other characters keep a fixed image of their own).
std::size_t noCaseHash(std::string_view name) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : name) hash = (hash ^ (static_cast<unsigned char>(c) | 0x20u)) * 1099511628211ull;
    // Only the low bits survive the mask in the table, so the high bits are folded down into them.
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

} // namespace

Columns::Columns(std::vector<std::string> names) {
    names_.reserve(names.size());
    for (auto& name : names) add(name);
}

std::size_t Columns::add(const std::string& name) {
    std::string unique = name;
    // Adding "ID" twice gives "ID" and "ID_1"; if "ID_1" is also taken, the next suffix is tried.
    // find ignores case, so "id" counts as taken too.
    for (int suffix = 1; find(unique) != npos; ++suffix) unique = name + "_" + std::to_string(suffix);
    const std::size_t position = names_.size();
    names_.push_back(std::move(unique));
    if (slots_.size() < 2 * names_.size()) grow();
    else insertSlot(position);
    return position;
}

void Columns::insertSlot(std::size_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = noCaseHash(names_[position]) & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = static_cast<std::uint32_t>(position + 1);
}

void Columns::grow() {
    std::size_t size = 16;
    while (size < 4 * names_.size()) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t position = 0; position < names_.size(); ++position) insertSlot(position);
}

std::size_t Columns::find(std::string_view name) const {
    if (slots_.empty()) return npos;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = noCaseHash(name) & mask; slots_[at] != 0; at = (at + 1) & mask) {
        const std::size_t position = slots_[at] - 1;
        if (equalsNoCase(names_[position], name)) return position;
    }
    return npos;
}

std::size_t Columns::at(std::string_view name) const {
    const std::size_t position = find(name);
    if (position == npos) throw FieldNotFound("Field '" + std::string(name) + "' not found");
    return position;
}

} // namespace tce::db
