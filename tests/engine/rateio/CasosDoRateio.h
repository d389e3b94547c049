#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Date.h"
#include "db/Attachment.h"
#include "db/Value.h"
#include "engine/rateio/LinhasDoRateio.h"

namespace tce::test {

// The apportionment's edge cases, each one paid order of February 2019 with its parcels, their
// cancellations and discounts, and its cheques, and the exact RATEIO_PAGAMENTO rows it gives.
// The same table drives the apportionment of one order in memory and the whole routine on a real
// database.
//
// Fixed values: every order is paid on 20/02/2019; parcels are dated 01/02/2019; a commitment
// PKEMP has NEMPG PKEMP + 5000 and the budget line of its entity (ficha 10: entity 1, ficha 20:
// entity 2); cheques are on account "1234-5", sub-account 7; discounts on "9999-0", sub-account 8.
// Kinds of financial document: 3 "CHEQUE" and 1 "DOC" are defaults (REGPADRAO 'S'), 2 "TED" is
// not; the lowest default, 1, is the one taken.

inline constexpr const char* ContaDoCheque = "1234-5";
inline constexpr int SubcontaDoCheque = 7;
inline constexpr const char* ContaDoDesconto = "9999-0";
inline constexpr int SubcontaDoDesconto = 8;
inline constexpr int DiaDoPagamento = 20;

Date Fevereiro(int dia);

struct CancelamentoCaso {   // a parcel that cancels part of the parcel (NUMSUBA), its VADEM negated
    const char* valor;
    int dia;
};

struct DescontoCaso {       // DESCSUB
    int ficha;
    const char* valor;
};

struct ParcelaCaso {
    int pkemp;
    int numsub;
    const char* vadem;
    const char* desco = nullptr;   // nullptr: NULL
    const char* anula = nullptr;
    std::vector<CancelamentoCaso> cancelamentos = {};
    std::vector<DescontoCaso> descontos = {};
};

struct ChequeCaso {
    int cheqord;
    const char* valor;
    const char* cheqn;             // nullptr: NULL
    int dia;
    std::optional<int> tipo = std::nullopt;
    const char* comp = "S";
};

struct CasoRateio {
    std::string nome;
    int ordpg;
    int entidade;
    const char* anulaOrdem;        // nullptr: NULL
    std::vector<ParcelaCaso> parcelas;   // in the order they are taken: by PKEMP, NUMSUB
    std::vector<ChequeCaso> cheques;     // by CHEQORD
    // ITEM|ORDPG|ORDPGSEQ|PKEMP|NEMPG|NUMSUB|DESCO|ANULA|VALOR|CONTA|CONTAD|CHEQN|DTLAN|EMPRESA|
    // CHEQORDR|TIPODOCFINAN|FICHAREC, NULL as "-", in the order written.
    std::vector<std::string> linhas;
};

const std::vector<CasoRateio>& CasosDoRateio();
// The case of the order; std::out_of_range when there is none.
const CasoRateio& CasoDaOrdem(int ordpg);

// The table text of values: joined by "|", NULL as "-", amounts as their shortest decimal text.
std::string TextoDosValores(const std::vector<db::Value>& valores);
std::string TextoDaLinha(const LinhaRateio& linha);
// The rows of RATEIO_PAGAMENTO that `filtro` (an SQL condition) selects, in the order they were
// written (by ID), as table text.
std::vector<std::string> LinhasGravadas(db::Attachment& conexao, const std::string& filtro,
                                        const db::Params& parametros = {});

// The kinds of financial document and the budget lines of the two entities.
void SemearCadastros(db::Attachment& conexao);
// A commitment (DESPES) of the entity, not dated (so it never makes a later month incorporated).
void SemearEmpenho(db::Attachment& conexao, int pkemp, int entidade);
// The case's order, commitments, parcels, links, cancellations, discounts and cheques; rows of
// one kind are inserted in the reverse of the order they are taken in, so that only the
// routine's own ordering can take them in the right one.
void SemearCaso(db::Attachment& conexao, const CasoRateio& caso);

} // namespace tce::test
