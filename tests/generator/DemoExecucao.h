#pragma once
#include "generator/MesExecucao.h"

// The execution remittance of the demo environment (tools/CriarDemo.cpp): a month of 2019 for
// entity 1 of the demo database, whose seed rows (MesExecucao::semente) the demo adds to its year
// database when it creates it.
namespace tce::test {

// The month of the demo's execution ZIP.
inline constexpr int MesDemoExecucao = 6;
inline constexpr int AnoDemoExecucao = 2019;

// The generator's coherent month (mesExecucao) of June 2019, made to show the user two
// deliberate inconsistencies in the LOG and nothing else:
// - a fourth commitment, number NumeroEmpenhoSemFicha, on a budget classification for which the
//   seed holds no budget line (unit 02001, 04.122.0004.2001, nature 339014, sub-element 01,
//   source 100), with its creditor record and no liquidation or payment: it is not incorporated;
// - the revenue of nature 11130311 (ficha 3004) names agreement ConvenioInexistente, which the
//   seed does not hold: its rows are written without the agreement.
// Every other revenue line and reversal names the seed's agreement (a 2019 line without one
// would log that its empty agreement is missing).
MesExecucao mesExecucaoDemo();

inline constexpr const char* NumeroEmpenhoSemFicha = "600010";
inline constexpr const char* ConvenioInexistente = "99/2019";
inline constexpr const char* DataConvenioInexistente = "15012019";

} // namespace tce::test
