#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "db/Statement.h"
#include "engine/rateio/LinhasDoRateio.h"
#include "engine/rateio/RateioDaOrdem.h"

namespace tce {

// Rows of one kind grouped by the order (ORDPG) they belong to, each group in its order.
template <class Linha>
using PorOrdem = std::unordered_map<std::int64_t, std::vector<Linha>>;

// The apportionment's reads and writes on the product database. Every statement runs in the
// transaction the caller holds open on the connection, so the whole rebuild of a period is
// kept or undone at once. Dates are bound as DATE parameters; the period runs from `de` to
// `ate`, both included.
class BancoDoRateio : public ConsultasDaParcela {
public:
    // Every statement runs inside `transacao`.
    BancoDoRateio(db::Attachment& conexao, db::Transaction& transacao);

    // CODIGO of the TIPO_DOC_FINANCEIRO row with REGPADRAO 'S' of the lowest CODIGO; empty
    // when there is none.
    TipoDocFinanceiro TipoDocFinanPadrao();
    // Orders without a value no longer count as paid: COMP 'N' for every such order, of any date.
    void DesmarcarOrdensSemValor();
    // The paid orders (COMP 'S') of the period, by ORDPG.
    std::vector<OrdemRateio> Ordens(Date de, Date ate);
    // The parcels of the paid orders of the period, each order's by (PKEMP, NUMSUB).
    PorOrdem<ParcelaRateio> Parcelas(Date de, Date ate);
    // The cheques dated in the period that count as paid (COMP 'S') and are no "DESCON"
    // documents (in any letter case; a NULL CHEQN counts), each order's by CHEQORD.
    PorOrdem<ChequeRateio> Cheques(Date de, Date ate);
    // The refunds dated in the period, by credit order and commitment.
    std::vector<DevolucaoRateio> Devolucoes(Date de, Date ate);
    // Deletes the period's rows of RATEIO_PAGAMENTO, of every entity.
    void ExcluirPeriodo(Date de, Date ate);
    // Inserts one row; the database gives its ID.
    void Gravar(const LinhaRateio& linha);

    // ---- ConsultasDaParcela ----
    Money ValorCancelado(const ParcelaRateio& parcela, Date dataPagamento) override;
    // Ordered by FICHA, then VALOR (the table has no key).
    std::vector<DescontoRateio> Descontos(const ParcelaRateio& parcela) override;

private:
    db::Attachment& conexao_;
    db::Transaction& transacao_;
    db::Statement valorCancelado_;
    db::Statement descontos_;
    db::Statement insercao_;
};

} // namespace tce
