#pragma once
#include <string>

namespace tce::db {

// What a column of a result holds, as the statement's output description tells.
enum class ColumnKind { Integer, Money, Double, Date, Time, Timestamp, Text, Blob, Boolean, Other };

// Where a column of a result comes from: its table (empty for an expression), the table's
// column name, and the kind of value it reads as.
struct ColumnInfo {
    std::string relation;
    std::string field;
    ColumnKind kind = ColumnKind::Other;
    int scale = 0;

    bool isText() const { return kind == ColumnKind::Text || kind == ColumnKind::Blob; }
};

} // namespace tce::db
