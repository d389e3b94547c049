#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "import/execucao/consultas/ConjuntosExecucao.h"

namespace tce::db { class Attachment; class Transaction; }

// The look-up sets of an execution run opened in a test as the driver opens them: for the month,
// holding of the rows that stood before the run those of the keys the month's lines name.
namespace tce::test {

// Opens `conjuntos` as a run of month `mes` (1..13) of `entidade` in exercise year `ano` opens them,
// in `transacao`.
void AbrirConjuntosDoMes(execucao::ConjuntosExecucao& conjuntos, db::Attachment& conexao, db::Transaction& transacao,
                         int entidade, int ano, int mes);

// Tells the sets the keys that `linhas` (lines of file `arquivo`, as a file holds them) name, as
// the driver tells them before it hands the file's lines to the importers.
void NomearChavesDasLinhas(execucao::ConjuntosExecucao& conjuntos, std::string_view arquivo,
                           const std::vector<std::string>& linhas, int ano);

} // namespace tce::test
