#pragma once
#include <string>

namespace tce {

class DMIncorporacao;

// The apportionment of the payments of a period (RATEIO_GERAL): for every entity of the product
// database, rebuilds the period's rows of RATEIO_PAGAMENTO, which record which cheque paid which
// commitment parcel, which discounts the parcels had, and the refunds of the period. `DTI` and
// `DTF` are the first and the last day of the period as 'DD.MM.YYYY'.
//
// It holds the run mark (ExecucaoInterrompida.h) while it works, so that no run or undo of a month
// changes the orders it reads, nor it theirs: while another workstation's run, undo or
// apportionment holds the database the user is told and nothing happens.
//
// In this order: orders without a value stop counting as paid (COMP 'N', any date); the paid
// orders of the period, their parcels and the paid cheques of the period are read; the period's
// old rows are deleted; each order is apportioned (RatearOrdem) and its rows written; then a
// row per refund. The window shows the order being apportioned.
//
// All of it happens in one transaction: when a row is refused or any error occurs, everything is
// rolled back (the period keeps its earlier rows and the orders their COMP), and the error is
// shown: "Atenção: O seguinte erro ocorreu: " with the reason, ending "Operação Cancelada !!!".
// Otherwise the end is shown as "FIM DO RATEIO" (a warning). When the mark cannot be removed
// afterwards, one error message says whether the apportionment was written, why the mark stays and
// that the next start removes it. Errors are not passed on.
void RATEIO_GERAL(DMIncorporacao& dm, const std::string& DTI, const std::string& DTF);

} // namespace tce
