#pragma once
#include <optional>

#include "engine/rateio/LinhasDoRateio.h"

namespace tce {

// The RATEIO_PAGAMENTO row of a refund of the period: ITEM, ORDPG, ORDPGSEQ, NUMSUB, DESCO,
// ANULA and CHEQORDR 0, VALOR minus the refund's value, CHEQN "DEVOLVE", the commitment's PKEMP
// and NEMPG, the credit order's account, sub-account and date, the account's entity, and the
// default kind of financial document (a refund has no cheque of its own). A refund of 0 gives
// no row.
std::optional<LinhaRateio> LinhaDeDevolucao(const DevolucaoRateio& devolucao, const TipoDocFinanceiro& tipoDocFinan);

} // namespace tce
