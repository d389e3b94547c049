/*
 * Small helpers that scan or build SQL text: identifier checks and quoting, a placeholder list,
 * and a scanner for the first table after a top-level FROM. The scanner uses the skip helpers to
 * step over quoted pieces and comments, so words inside them are never taken for keywords.
 */
#include "db/SqlText.h"

namespace tce::db {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isIdentifierChar(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Position after a quoted piece ('text' or "name") that starts at `at`.
std::size_t skipQuoted(std::string_view sql, std::size_t at) {
    const char quote = sql[at];
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != quote) continue;
        // A doubled quote is an escaped quote inside the piece, not its end; an unclosed piece
        // runs to the end of the text.
        if (i + 1 < sql.size() && sql[i + 1] == quote) { ++i; continue; }
        return i + 1;
    }
    return sql.size();
}

std::size_t skipComment(std::string_view sql, std::size_t at) {
    if (sql.compare(at, 2, "--") == 0) {
        const auto end = sql.find('\n', at);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    const auto end = sql.find("*/", at + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
}

bool isCommentStart(std::string_view sql, std::size_t at) {
    return sql.compare(at, 2, "--") == 0 || sql.compare(at, 2, "/*") == 0;
}

std::size_t skipBlanksAndComments(std::string_view sql, std::size_t at) {
    while (at < sql.size()) {
        if (sql[at] == ' ' || sql[at] == '\t' || sql[at] == '\r' || sql[at] == '\n') ++at;
        else if (isCommentStart(sql, at)) at = skipComment(sql, at);
        else break;
    }
    return at;
}

// Quoted names keep their case, with doubled quotes collapsed ("a""b" gives a"b). Unquoted ones
// are upper-cased. The result is empty when no identifier character stands at `at`.
std::string identifierAt(std::string_view sql, std::size_t at) {
    if (at >= sql.size()) return {};
    if (sql[at] == '"') {
        const std::size_t end = skipQuoted(sql, at);
        std::string name;
        for (std::size_t i = at + 1; i + 1 < end; ++i) {
            name.push_back(sql[i]);
            if (sql[i] == '"') ++i;
        }
        return name;
    }
    std::string name;
    for (std::size_t i = at; i < sql.size() && isIdentifierChar(sql[i]); ++i) name.push_back(upper(sql[i]));
    return name;
}

} // namespace

bool isPlainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 63 || !isLetter(name.front())) return false;
    for (char c : name) {
        if (!isIdentifierChar(c)) return false;
    }
    return true;
}

std::string parameterList(std::size_t count) {
    std::string list = "(";
    for (std::size_t i = 0; i < count; ++i)
        list += i == 0 ? "?" : ", ?";
    return list + ")";
}

std::string quoteIdentifier(std::string_view name) {
    bool plainUpper = isPlainIdentifier(name);
    // "ABC" stays as it is, while "Abc", "A B" or "1A" get quoted, because an unquoted name is
    // read in upper case.
    for (char c : name) plainUpper = plainUpper && !(c >= 'a' && c <= 'z');
    if (plainUpper) return std::string(name);
    std::string quoted = "\"";
    for (char c : name) {
        quoted.push_back(c);
        if (c == '"') quoted.push_back('"');
    }
    return quoted + "\"";
}

std::string firstTableOfSelect(std::string_view sql) {
    std::size_t at = 0;
    int depth = 0;  // FROM inside parentheses belongs to EXTRACT, SUBSTRING, TRIM or a subselect
    while (at < sql.size()) {
        const char c = sql[at];
        if (c == '\'' || c == '"') { at = skipQuoted(sql, at); continue; }
        if (isCommentStart(sql, at)) { at = skipComment(sql, at); continue; }
        // The parenthesis is counted here and then stepped over by the non-identifier branch
        // below.
        if (c == '(' || c == ')') depth += c == '(' ? 1 : -1;
        if (!isIdentifierChar(c)) { ++at; continue; }
        std::size_t end = at;
        while (end < sql.size() && isIdentifierChar(sql[end])) ++end;
        // The whole word is compared, so FROMAGE is not FROM. In "SELECT EXTRACT(YEAR FROM d) FROM
        // orders" the first FROM is at depth 1, and the result is ORDERS.
        if (depth == 0 && identifierAt(sql, at) == "FROM") return identifierAt(sql, skipBlanksAndComments(sql, end));
        at = end;
    }
    return {};
}

} // namespace tce::db
