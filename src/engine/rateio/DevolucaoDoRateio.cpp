/*
 * Builds a refund's single RATEIO_PAGAMENTO row from its commitment, account and date.
 */
#include "engine/rateio/DevolucaoDoRateio.h"

namespace tce {

std::optional<LinhaRateio> LinhaDeDevolucao(const DevolucaoRateio& devolucao, const TipoDocFinanceiro& tipoDocFinan) {
    // Only an exact zero is skipped.
    if (devolucao.VALOR.isZero())
        return std::nullopt;
    LinhaRateio linha;
    linha.ORDPGSEQ = 0;
    linha.PKEMP = devolucao.PKEMP;
    linha.NEMPG = devolucao.NEMPG;
    // Negated: a refund of 150.00 is written as VALOR -150.00.
    linha.VALOR = -devolucao.VALOR;
    linha.CONTA = devolucao.CONTA;
    linha.CONTAD = devolucao.CONTAD;
    linha.CHEQN = "DEVOLVE";
    linha.DTLAN = devolucao.DTLAN;
    linha.EMPRESA = devolucao.EMPRESA;
    linha.TIPODOCFINAN = tipoDocFinan;
    return linha;
}

} // namespace tce
