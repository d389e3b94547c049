#pragma once
#include <string>

#include "db/Attachment.h"

namespace tce::test {

// `quantas` rows inserted in one statement by `insere`, a statement that takes the row's number
// as :I (5000000, 5000001, ...: above the keys of a generated month).
void InsereLinhasNumeradas(db::Attachment& conexao, int quantas, const std::string& insere);

} // namespace tce::test
