#pragma once
#include "db/Value.h"

namespace tce { class ConjuntoConsulta; }

namespace tce::execucao {

// The kind of financial document (TIPO_DOC_FINANCEIRO.CODIGO) of a bank document of the files,
// from its code `tipoDocumento` in qLocaliza6 (the table as opened for the run): 1 cheque, 2 DOC,
// 3 TED, 4 bank debit, 5 cash and 99 other take the kind of lowest CODIGO whose DESCR contains
// "CHEQ", "DOC", "TED", "BANC", "DINH" or "OUTROS" (letter case as written, as SQL LIKE compares);
// NULL when none does. Any other code takes the kind of lowest CODIGO of the whole table, NULL
// when the table is empty.
db::Value TipoDocumentoFinanceiro(ConjuntoConsulta& qLocaliza6, int tipoDocumento);

} // namespace tce::execucao
