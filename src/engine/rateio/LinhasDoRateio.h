#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/Date.h"
#include "common/Money.h"

namespace tce {

// The rows the apportionment of payments reads and the rows it writes, held in memory.
// A column the database may leave NULL and that is copied unchanged is an std::optional (an
// empty text stands for NULL in the kinds of financial document); amounts read as NULL count
// as 0.

// The kind of financial document (TIPO_DOC_FINANCEIRO.CODIGO) as text; empty: none.
using TipoDocFinanceiro = std::string;

// A paid order of the period (ORDPAG).
struct OrdemRateio {
    std::int64_t ORDPG = 0;
    std::optional<std::int64_t> ORDPGSEQ;
    Date DTPAG;
    Money ANULA;
};

// A commitment parcel that an order pays: its SUBORD link joined with the parcel (DESSUB), its
// commitment (DESPES) and the commitment's budget line (DESDIS).
struct ParcelaRateio {
    std::int64_t ORDPG = 0;
    std::int64_t PKEMP = 0;
    std::optional<std::int64_t> NEMPG;
    std::int64_t NUMSUB = 0;
    Money DESCO;
    Money ANULA;
    Money VADEM;
    std::optional<std::int64_t> EMPRESA;  // DESDIS.EMPRESA
};

// A bank document of an order (CHEQORD), called a cheque.
struct ChequeRateio {
    std::int64_t CHEQORD = 0;
    std::int64_t ORDPG = 0;
    std::optional<std::string> CONTA;
    std::optional<std::int64_t> CONTAD;
    std::optional<std::string> CHEQN;
    Date DTLAN;
    TipoDocFinanceiro TIPODOCFINAN;
    Money VALOR;
};

// A discount of a parcel (DESCSUB).
struct DescontoRateio {
    std::optional<std::int64_t> FICHA;
    Money VALOR;
    std::optional<std::string> CONTA;
    std::optional<std::int64_t> CONTAD;
};

// A refund of the period: a credit order (ORDCRE) attached to a commitment (DESPES.ORDCRE).
struct DevolucaoRateio {
    std::int64_t PKEMP = 0;
    std::optional<std::int64_t> NEMPG;
    std::optional<std::string> CONTA;
    std::optional<std::int64_t> CONTAD;
    Money VALOR;
    Date DTLAN;
    std::optional<std::int64_t> EMPRESA;  // DESCON.EMPRESA of the refund's account
};

// One row of RATEIO_PAGAMENTO; its ID is given by the database.
struct LinhaRateio {
    std::int64_t ITEM = 0;
    std::int64_t ORDPG = 0;
    std::optional<std::int64_t> ORDPGSEQ;
    std::int64_t PKEMP = 0;
    std::optional<std::int64_t> NEMPG;
    std::int64_t NUMSUB = 0;
    Money DESCO;
    Money ANULA;
    Money VALOR;
    std::optional<std::string> CONTA;
    std::optional<std::int64_t> CONTAD;
    std::optional<std::string> CHEQN;
    Date DTLAN;
    std::optional<std::int64_t> EMPRESA;
    std::int64_t CHEQORDR = 0;
    TipoDocFinanceiro TIPODOCFINAN;
    std::optional<std::int64_t> FICHAREC;
};

} // namespace tce
