#include "db/Row.h"

#include "db/DbError.h"

namespace tce::db {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

std::size_t Columns::NoCaseHash::operator()(std::string_view name) const {
    std::size_t hash = 1469598103934665603ull;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(upper(c))) * 1099511628211ull;
    return hash;
}

bool Columns::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

Columns::Columns(std::vector<std::string> names) {
    names_.reserve(names.size());
    for (auto& name : names) add(name);
}

std::size_t Columns::add(const std::string& name) {
    std::string unique = name;
    for (int suffix = 1; index_.contains(unique); ++suffix) unique = name + "_" + std::to_string(suffix);
    const std::size_t position = names_.size();
    names_.push_back(unique);
    index_.emplace(unique, position);
    return position;
}

std::size_t Columns::find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? npos : it->second;
}

std::size_t Columns::at(std::string_view name) const {
    const std::size_t position = find(name);
    if (position == npos) throw FieldNotFound("Field '" + std::string(name) + "' not found");
    return position;
}

} // namespace tce::db
