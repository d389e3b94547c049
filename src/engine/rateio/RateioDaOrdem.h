#pragma once
#include <span>
#include <vector>

#include "engine/rateio/LinhasDoRateio.h"

namespace tce {

// What the apportionment of one order asks of the database, and only when it needs it.
class ConsultasDaParcela {
public:
    virtual ~ConsultasDaParcela() = default;
    // The parcel's cancelled amount at the payment date: the VADEM of the parcels of its
    // commitment that cancel it (NUMSUBA = its NUMSUB) dated up to `dataPagamento`, summed and
    // negated; 0 when there is none.
    virtual Money ValorCancelado(const ParcelaRateio& parcela, Date dataPagamento) = 0;
    // The parcel's discounts, in the order their rows are to be written.
    virtual std::vector<DescontoRateio> Descontos(const ParcelaRateio& parcela) = 0;
};

// The RATEIO_PAGAMENTO rows of one paid order: its cheques, in the given order, are consumed
// over its parcels, in the given order, each parcel taking what remains of it after its
// discounts and its cancelled amount; each discount gets a row of its own. All amounts are
// exact.
//
// ITEM starts at 1 and is shared by the cheque-share rows of a parcel; each discount row
// carries ITEM and raises it by one, and every parcel raises it once more at its end (so after
// a parcel with discounts the next parcel starts two above its last discount row).
//
// The cancelled amount is asked for only when the order's ANULA and the parcel's ANULA are
// both non-zero (else it is 0); the discounts only when the parcel's DESCO is non-zero.
// `tipoDocFinan` is the default kind of financial document, written where a cheque has none
// and on discount rows of an order without cheques.
std::vector<LinhaRateio> RatearOrdem(const OrdemRateio& ordem, std::span<const ParcelaRateio> parcelas,
                                     std::span<const ChequeRateio> cheques, const TipoDocFinanceiro& tipoDocFinan,
                                     ConsultasDaParcela& consultas);

} // namespace tce
