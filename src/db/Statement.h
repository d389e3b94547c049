#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/ColumnInfo.h"
#include "db/Row.h"
#include "db/Value.h"

namespace tce::db {

class Attachment;
class Transaction;

// A prepared statement with positional parameters ("?"), executed as often as needed.
// Each execution runs in the Transaction it is handed (one of the same attachment; an ended one
// throws std::logic_error), or autocommitted when none is handed: the forms that take a
// `Transaction*` run in it, or autocommitted for nullptr, so a caller that holds a transaction or
// none hands over what it holds. Each parameter is converted to the type the statement expects
// for it (text to a number or a date, money rescaled to the column's decimals with rounding, ...).
class Statement {
public:
    Statement(Attachment& attachment, std::string_view sql);
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;

    // Executes and returns the number of rows changed.
    std::int64_t execute(const Params& params = {});
    std::int64_t execute(Transaction& transaction, const Params& params = {});
    std::int64_t execute(Transaction* transaction, const Params& params);
    // Executes a statement with RETURNING or a singleton select; nothing when no row came back.
    std::optional<Row> executeReturning(const Params& params = {});
    std::optional<Row> executeReturning(Transaction& transaction, const Params& params = {});
    std::optional<Row> executeReturning(Transaction* transaction, const Params& params);
    // Runs a select and fetches every row.
    std::vector<Row> fetchAll(const Params& params = {});
    std::vector<Row> fetchAll(Transaction& transaction, const Params& params = {});
    std::vector<Row> fetchAll(Transaction* transaction, const Params& params);

    // Binding one parameter at a time (reused message buffer, no parameter list): set every
    // parameter, then executeBound()/executeBoundReturning().
    std::size_t parameterCount() const;
    // Whether parameter `index` takes `value` whole as the statement describes it (a text no
    // longer than its column, a number within its range that its decimals hold without rounding):
    // a value it does not take fails to bind or would be bound changed, and where it is compared
    // with a column (=, IN) no row can hold it.
    bool accepts(std::size_t index, const Value& value) const;
    void setParameter(std::size_t index, const Value& value);
    std::int64_t executeBound();
    std::int64_t executeBound(Transaction& transaction);
    std::optional<Row> executeBoundReturning();
    std::optional<Row> executeBoundReturning(Transaction& transaction);

    const Columns& outputColumns() const;
    std::shared_ptr<const Columns> outputColumnsPtr() const;
    // Table, column and kind of each output column.
    const std::vector<ColumnInfo>& outputInfo() const;
    const std::string& sql() const;
    // The plan the server chose ("PLAN (A INDEX (...))"), as its own text.
    std::string plan() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tce::db
