#pragma once
#include <string>
#include <string_view>

namespace tce::db {

// A plain SQL identifier: a letter, then letters, digits, '_' or '$', at most 63 characters.
bool isPlainIdentifier(std::string_view name);

// The name as it may stand in SQL text: unchanged when it is an upper-case plain identifier,
// else in double quotes.
std::string quoteIdentifier(std::string_view name);

// A parenthesised list of `count` positional parameters, "(?, ?, ?)"; "()" for none.
std::string parameterList(std::size_t count);

// The first table named after FROM in a select (upper case unless quoted); empty when none.
std::string firstTableOfSelect(std::string_view sql);

} // namespace tce::db
