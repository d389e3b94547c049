#pragma once
#include "generator/MesExecucao.h"

// Execution months of entity 1 of the demo database, for the years 2018 and 2019, with the rows
// of the product database they need (MesExecucao::semente, on top of schema/demo_seed.sql).
//
// Keys agree across the files as the importers link them: a liquidation names its commitment's
// unit, number and date; a payment names the commitment and the liquidation; every source of a
// commitment has its budget line in the seed; bank documents name the demo's accounts 10234
// (sources 100 and 101) and 20456 (source 118); withholdings and extra-budgetary payments name
// kinds and fichas of the seed. Numbers of commitments, liquidations and orders are
// mes * 100000 + n, so months of one year never share a number. Dates lie in the month (month 13,
// the closing, in December); amounts are written with a decimal comma.
namespace tce::test {

// The entity's CNPJ, as ORGAO.CSV gives it; the seed registers it as creditor 1 (the creditor of
// a commitment without a creditor record).
inline constexpr const char* CnpjEntidadeExecucao = "18245678000190";

// A small coherent month that holds every record type of the year:
//  ORGAO  10 with the entity's CNPJ.
//  EMP    three commitments with two sources each (units 02001 and 02003001): the first two with
//         their creditor record (a CPF and a CNPJ), the third without; a reinforcement of the first.
//  ANL    a partial cancellation of one source of the second commitment.
//  RSP    a commitment of the year before with a processed and an unprocessed balance and its
//         creditor; a movement of that balance (20, 21, 22).
//  LQD    liquidations of the three commitments (both sources) and of the unprocessed balance
//         (kind 2); a record 12 under the third.
//  ALQ    a partial cancellation of one source of the third liquidation, with a record 12.
//  OPS    payment orders of the four liquidations, a bank document per source, an INSS
//         withholding and a record 14 on the first; in 2019 also the payment of the processed
//         balance (payment kind 3).
//  AOP    the cancellation of one source of the third order.
//  OBELAC, AOB  a write-off of the second commitment and its cancellation.
//  EXT    kinds 1001 (INSS) and 1003 (IRRF) of the seed and a new kind 1050; a balance; a payment
//         of kind 1001 with its bank document and an IRRF withholding.
//  AEX    the partial cancellation of that payment.
//  CTB    the two accounts (10), their balances per source (20), a receipt with its revenue (21
//         kind 01, 22), a transfer of 5.000,00 from 10234/100 to 20456/118 written from both
//         sides (21 kinds 06 and 05), collecting agents (30, 31), a change (40), a closing (50).
//  REC    revenue of three natures (11125001 with sources 100 and 101, 17180121, 11130311); in 2019
//         the second names an agreement of the seed. The seed also holds a revenue deduction
//         (identifier 95 on nature 17180121, source 118: lines 3005 and 3006) that no record names.
//  ARC    a correction (10, 11, 12) and a reversal (20, 21).
MesExecucao mesExecucao(int ano, int mes);

// A sized month for the benchmark: `empenhos` commitments with two sources each on 24 budget
// classifications (48 budget lines), each with its creditor record, its liquidation and its
// payment order with one bank document per source (every tenth order with an INSS withholding);
// revenue in empenhos / 10 groups (at least one) and empenhos / 100 transfers (at least one)
// between the two bank accounts, each written from both sides. ORGAO.CSV has its line; the files
// of cancellations, earlier years, write-offs and extra-budgetary movement are empty. The same
// `semente` gives the same month. `empenhos` runs from 1 to 89999.
MesExecucao mesExecucaoDeTamanho(int ano, int mes, int empenhos, unsigned semente = 1);

} // namespace tce::test
