#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "db/Value.h"

namespace tce::db {

// The column names of a result, looked up ignoring letter case. A name that occurs twice
// (a join) keeps the first column under the name; later ones are named NAME_1, NAME_2, ...
class Columns {
public:
    Columns() = default;
    explicit Columns(std::vector<std::string> names);
    // Adds a column (used by cached tables for columns assigned but not selected).
    std::size_t add(const std::string& name);

    std::size_t size() const { return names_.size(); }
    const std::string& name(std::size_t i) const { return names_[i]; }
    const std::vector<std::string>& names() const { return names_; }
    // Position of a column, or npos.
    std::size_t find(std::string_view name) const;
    // Position of a column; throws FieldNotFound.
    std::size_t at(std::string_view name) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    // Open addressing over a power-of-two table (a look-up per assigned field must be cheap):
    // each slot holds a position + 1, or 0 when empty; names compare ignoring letter case.
    void insertSlot(std::size_t position);
    void grow();
    std::vector<std::string> names_;
    std::vector<std::uint32_t> slots_;
};

// One row of values, with a shared reference to its column names.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    const Value& operator[](std::string_view name) const { return values_[columns_->at(name)]; }
    const Value& at(std::size_t i) const { return values_[i]; }
    Value& at(std::size_t i) { return values_[i]; }
    std::size_t size() const { return values_.size(); }
    const Columns& columns() const { return *columns_; }
    const std::vector<Value>& values() const { return values_; }
    std::vector<Value>& values() { return values_; }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<Value> values_;
};

} // namespace tce::db
