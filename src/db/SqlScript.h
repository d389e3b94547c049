#pragma once
#include <string_view>

namespace tce::db {

class Attachment;

// Runs a script in the manner of isql: statements end with the terminator (";" at first);
// "SET TERM x ;" changes it (for trigger and procedure bodies); "--" line comments and /* */
// comments are skipped; isql's own settings (SET NAMES, SET SQL DIALECT, SET AUTODDL, ...)
// are ignored. Every statement takes effect as it runs (autocommit), so "COMMIT;" changes
// nothing and "ROLLBACK;", which could not undo them, throws DbError. A failing statement
// throws DbError whose text starts with the statement's line number; the statements before it
// stay.
void runSqlScript(Attachment& attachment, std::string_view scriptText);

} // namespace tce::db
