#pragma once
#include "generator/MesExecucao.h"

// The execution remittance of the demo environment (tools/CriarDemo.cpp): a month of 2019 for
// entity 1 of the demo database, whose seed rows (MesExecucao::semente) the demo adds to its year
// database when it creates it.
namespace tce::test {

// The month of the demo's execution ZIP.
inline constexpr int MesDemoExecucao = 6;
inline constexpr int AnoDemoExecucao = 2019;

// The generator's coherent month (mesExecucao) of June 2019 with one deliberate inconsistency, a
// commitment the LOG must name: a fourth commitment, number NumeroEmpenhoSemFicha, on a budget
// classification for which the seed holds no budget line (unit 02001, 04.122.0004.2001, nature
// 339014, sub-element 01, source 100), with its creditor record and no liquidation or payment.
MesExecucao mesExecucaoDemo();

inline constexpr const char* NumeroEmpenhoSemFicha = "600010";

} // namespace tce::test
