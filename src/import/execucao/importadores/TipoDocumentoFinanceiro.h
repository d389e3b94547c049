#pragma once
#include <cstdint>
#include <optional>

namespace tce { class ConjuntoConsulta; }

namespace tce::execucao {

// The CODIGO of the kind of financial document (TIPO_DOC_FINANCEIRO, the look-up set qLocaliza6)
// for the document kind `tipoDocumento` of a bank document of a payment: the first kind, in the
// set's order (lowest CODIGO first), whose DESCR holds "CHEQ" for 1, "DOC" for 2, "TED" for 3,
// "BANC" for 4, "DINH" for 5 and "OUTROS" for 99 (letter case as written); any other number
// takes the first kind of the set. Nothing when no kind qualifies.
std::optional<std::int64_t> TipoDocumentoFinanceiro(const ConjuntoConsulta& qLocaliza6, int tipoDocumento);

} // namespace tce::execucao
