/*
 * Runs an isql-style script on an attachment in two passes. First ScriptSplitter cuts the whole
 * text into statements, each tagged with the line it starts on. Then runStatement skips isql
 * settings and COMMIT, refuses ROLLBACK and executes the rest in order. The splitter is one
 * forward scan that shares its position, line count, terminator and pending text across steps; it
 * consumes SET TERM itself, so that never reaches the attachment.
 */
#include "db/SqlScript.h"

#include <array>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/DbError.h"

namespace tce::db {

namespace {

struct ScriptStatement {
    std::string text;
    // The line of the statement's first non-blank, non-comment character, quoted in error texts.
    int line = 1;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The words of a statement in upper case, blanks collapsed ("SET  term" -> "SET TERM").
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (isBlank(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(upper(c));
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// True for "SET <word> ..." where the word is one of isql's client settings, so "SET SQL DIALECT
// 3" and "SET NAMES UTF8" are skipped; SET TERM is absent because the splitter consumes it.
bool isIsqlSetting(const std::vector<std::string>& words) {
    static const std::array<const char*, 18> settings = {
        "NAMES", "SQL", "AUTODDL", "AUTO", "ECHO", "BAIL", "LIST", "HEADING", "COUNT", "STATS",
        "PLAN", "PLANONLY", "WARNINGS", "WNG", "BLOBDISPLAY", "TIME", "ROWCOUNT", "WIDTH"};
    if (words.size() < 2 || words[0] != "SET") return false;
    for (const char* setting : settings) {
        if (words[1] == setting) return true;
    }
    return false;
}

// Splits the script into statements, honouring quotes, comments and SET TERM.
class ScriptSplitter {
public:
    explicit ScriptSplitter(std::string_view script) : script_(script) {}

    std::vector<ScriptStatement> split() {
        while (at_ < script_.size()) step();
        flush();
        return std::move(statements_);
    }

private:
    // One scan step. Leading blanks are dropped and comments are skipped without being copied.
    // Quoted text is copied whole, so a terminator inside it does not end the statement. A
    // terminator match flushes the pending text.
    void step() {
        const char c = script_[at_];
        if (current_.empty() && isBlank(c)) {
            advance(1);
            return;
        }
        // If this character starts a comment, the next real character sets it again, since
        // current_ is still empty after the comment.
        if (current_.empty()) startLine_ = line_;
        if (script_.compare(at_, 2, "--") == 0) {
            const auto end = script_.find('\n', at_);
            advance((end == std::string_view::npos ? script_.size() : end) - at_);
            return;
        }
        if (script_.compare(at_, 2, "/*") == 0) {
            const auto end = script_.find("*/", at_ + 2);
            advance((end == std::string_view::npos ? script_.size() : end + 2) - at_);
            return;
        }
        if (c == '\'' || c == '"') {
            copyQuoted(c);
            return;
        }
        // Checked after quotes and comments, so the ";" in 'a;b' or "-- x;" never ends a
        // statement; the terminator may be several characters long.
        if (script_.compare(at_, terminator_.size(), terminator_) == 0) {
            advance(terminator_.size());
            flush();
            return;
        }
        current_.push_back(c);
        advance(1);
    }

    // A doubled quote is copied and the scan goes on, so 'it''s' stays one piece; an unclosed
    // quote takes the rest of the script into the current statement.
    void copyQuoted(char quote) {
        current_.push_back(quote);
        advance(1);
        while (at_ < script_.size()) {
            const char c = script_[at_];
            current_.push_back(c);
            advance(1);
            if (c == quote) {
                if (at_ < script_.size() && script_[at_] == quote) {
                    current_.push_back(quote);
                    advance(1);
                    continue;
                }
                return;
            }
        }
    }

    void advance(std::size_t count) {
        for (std::size_t i = 0; i < count && at_ < script_.size(); ++i, ++at_) {
            if (script_[at_] == '\n') ++line_;
        }
    }

    void flush() {
        std::string text = trimmed(current_);
        current_.clear();
        if (text.empty()) return;
        const auto words = wordsOf(text);
        // With ";" as terminator, "SET TERM ^ ;" arrives here as "SET TERM ^" (three words), and
        // its last word "^" becomes the terminator; later "SET TERM ; ^" arrives as "SET TERM ;"
        // and restores ";".
        if (words.size() == 3 && words[0] == "SET" && words[1] == "TERM") {
            terminator_ = trimmed(text.substr(text.find_last_of(" \t\r\n") + 1));
            return;
        }
        statements_.push_back({std::move(text), startLine_});
    }

    std::string_view script_;
    std::size_t at_ = 0;
    int line_ = 1;
    int startLine_ = 1;
    std::string terminator_ = ";";
    std::string current_;
    std::vector<ScriptStatement> statements_;
};

void runStatement(Attachment& attachment, const ScriptStatement& statement) {
    const auto words = wordsOf(statement.text);
    // words is never empty here, because flush keeps only non-empty trimmed text.
    if (isIsqlSetting(words)) return;
    // Every statement has taken effect already: a commit has nothing left to do, and a rollback
    // could not do what it says.
    if (words[0] == "COMMIT" && (words.size() == 1 || words[1] == "WORK")) return;
    if (words[0] == "ROLLBACK" && (words.size() == 1 || words[1] == "WORK")) {
        throw DbError("SQL script, line " + std::to_string(statement.line) +
                          ": ROLLBACK cannot undo statements that took effect as they ran",
                      0, 0);
    }
    try {
        attachment.execute(statement.text);
    } catch (const DbError& error) {
        throw error.withMessage("SQL script, line " + std::to_string(statement.line) + ": " + error.what());
    }
}

} // namespace

void runSqlScript(Attachment& attachment, std::string_view scriptText) {
    for (const auto& statement : ScriptSplitter(scriptText).split()) runStatement(attachment, statement);
}

} // namespace tce::db
