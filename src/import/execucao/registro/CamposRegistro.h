#pragma once
#include <initializer_list>
#include <string_view>
#include <utility>

#include "db/Value.h"

namespace tce::db { class CachedTable; }

namespace tce::execucao {

// A date column of a record (DDMMYYYY) as the value a date field or a date search key takes:
// NULL for a blank date, the date "DD/MM/YYYY" otherwise. ConversionError for a text that is no
// date, so a record never leaves a half-written row behind.
db::Value DataDoRegistro(std::string_view ddmmyyyy);

// One field of a new row: its column and its value, converted before the row is appended.
using Campo = std::pair<std::string_view, db::Value>;

// Appends a row to `tabela` (a marked table adds the entity and month), assigns the fields in
// order and leaves it current.
void GravaLinha(db::CachedTable& tabela, std::initializer_list<Campo> campos);

} // namespace tce::execucao
