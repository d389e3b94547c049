#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/Money.h"
#include "db/Value.h"

namespace tce::db { class Row; }

// The rows of a payment order, written alike for the budget payments (OPS.CSV, AOP.CSV) and the
// extra-budgetary ones (EXT.CSV, AEX.CSV): the order (ORDPAG), its link to the parcel it pays
// (SUBORD), the cancellation of a paid order, and the look-ups both families make for an order.
namespace tce::execucao {

struct Importacao;
class Registro;

// What an ORDPAG row holds besides its new key.
struct OrdemPagamento {
    std::string ORDPG_TCE;
    db::Value data; // DATAE, VENCI and DTPAG
    db::Value PRODU;
    db::Value CODIF;
    Money VALOR;
};

// Appends the ORDPAG row with the next key of the run (ORDPG = ORDPGSEQ), not yet paid (COMP
// "N", DESCO 0), and returns the key.
int AcrescentaOrdem(Importacao& imp, const OrdemPagamento& ordem);

// Appends the SUBORD row that links parcel (`pkemp`, `numsub`) to order `ordpg`.
void AcrescentaVinculo(Importacao& imp, const db::Value& pkemp, const db::Value& numsub, int ordpg);

// A withholding of the current order (OPS 13, EXT 32; `r` holds tipoRetencao in column 2, its
// description in 3, its amount in 4): on the extra-budgetary ficha of the kind whose sub-type is
// the withholding's code and of the payment's source, a DESCSUB row on the current link and bank
// document, and the current order's DESCO raised by it. A kind or ficha not found is logged, with
// `arquivo` ("OPS", "EXT") naming the file, and nothing is written.
void RetencaoDaOrdem(Importacao& imp, const Registro& r, std::string_view arquivo);

// The message of an extra-budgetary ficha not found for the payment's source and the kind whose
// court code is `codigoTipo`.
std::string MensagemFichaExtra(const Importacao& imp, std::string_view arquivo, const std::string& codigoTipo);

// The creditor of a new order: CODIF of the creditor whose AUDESP_NUMERO is the trimmed
// `documento`, or the entity's own CNPJ when it is blank; 0, the placeholder creditor, when there
// is none.
db::Value CredorDaOrdem(Importacao& imp, std::string_view documento);

// The cancellation of a paid order, its values converted.
struct AnulacaoDeOrdem {
    std::string ORDPG_TCE; // the cancellation's number
    db::Value data;        // DATAE, VENCI (and DTPAG of the order)
    Money valor;           // negative
    db::Value PRODU;       // of the parcel and the order
    // NUMLIQ_TCE of the negative parcel; a budget cancellation names it, an extra-budgetary one
    // has none.
    std::optional<std::string> NUMLIQ_TCE;
};

// Cancels `paga` (a row of the paid orders' set: PKEMP, NUMSUB, NUMLIQ, MAX_NUMSUB_DESSUB, CODIF,
// CONTA, CONTAD): appends, in this order, a negative parcel after the commitment's highest, a
// negative order with the paid order's creditor, their link, and a negative bank document on the
// paid order's account and sub-account that carries no document kind and no number.
void AnulaOrdemPaga(Importacao& imp, const db::Row& paga, const AnulacaoDeOrdem& anulacao);

} // namespace tce::execucao
