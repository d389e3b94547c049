#pragma once
#include <cstdint>
#include <string>

#include "db/Attachment.h"
#include "db/Statement.h"

namespace tce::test {

// The first column of the first row of `sql` as an integer ("SELECT COUNT(*) ..."), autocommitted.
inline std::int64_t ValorDaConsulta(db::Attachment& conexao, const std::string& sql) {
    return db::Statement(conexao, sql).executeReturning()->at(0).asInteger();
}

} // namespace tce::test
