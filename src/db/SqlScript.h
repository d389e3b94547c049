#pragma once
#include <string_view>

namespace tce::db {

class Attachment;

// Runs a script in the manner of isql: statements end with the terminator (";" at first);
// "SET TERM x ;" changes it (for trigger and procedure bodies); "--" line comments and /* */
// comments are skipped; "COMMIT;" commits and "ROLLBACK;" rolls back the attachment's
// explicit transaction; isql's own settings (SET NAMES, SET SQL DIALECT, SET AUTODDL, ...)
// are ignored. Statements run in autocommit unless the caller opened a transaction.
// A failing statement throws DbError whose text starts with the statement's line number.
void runSqlScript(Attachment& attachment, std::string_view scriptText);

} // namespace tce::db
