#pragma once
#include <string>
#include <string_view>

#include "common/Money.h"

namespace tce::db { class Query; }

namespace tce::execucao {

struct ContextoRegistro;

// The rules every importer of the execution files shares. A text that cannot be converted (a
// number, an amount, a date, a two-digit form) throws ConversionError, which ends the run through
// the engine's error handling with the file and line named.

// The two-digit form of a code: its integer value written with at least two digits ("7" gives
// "07", "123" stays "123").
std::string DoisDigitos(std::string_view codigo);

// Unit-code split into poderAux, orgaoAux, unidadeAux: `codUnidadeSub` (trimmed) of 5 characters
// gives PODER from `codOrgao`, ORGAO from characters 1-2, UNIDADE from 4-5; of 8 characters,
// characters 1-2, 4-5 and 7-8; any other length leaves the three as they are. Each in two-digit
// form.
void DivideUnidade(ContextoRegistro& ctx, std::string_view codOrgao, std::string_view codUnidadeSub);

// Funding-source split of `codFontRecursos` into foncodigoAux, vingrupoAux, fongrupoAux,
// fonindusoAux, vincodigoAux.
void DivideFonte(ContextoRegistro& ctx, std::string_view codFontRecursos);

// A date column DDMMYYYY as "DD/MM/YYYY" (formataData); blank gives '' (a NULL date).
std::string Data(std::string_view ddmmyyyy);
// An amount column (decimal comma), exact to four decimals; blank or not a number throws.
Money Valor(std::string_view texto);
// A number column (commitment, liquidation, year) as an integer; throws when it is not one.
int Numero(std::string_view texto);
// The integer text of a number column, without leading zeros ("007" gives "7").
std::string NumeroTexto(std::string_view texto);

// The NUMSUB rule for a new VIEWLIQ or DESSUB row of commitment `pkemp`: one above
// `maiorNumsub` (the highest NUMSUB the look-up row gives), then the next number that `cache`
// (qViewliq or qDessub, every row appended in the run, applied or pending) does not hold yet for
// `pkemp`. A hash probe per step on the cache's index ConsultasExecucao::IndiceNumsub over
// "PKEMP;NUMSUB" (declared on a cache that lacks it).
int ProximoNumsub(db::Query& cache, int pkemp, int maiorNumsub);

} // namespace tce::execucao
