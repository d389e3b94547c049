#pragma once
#include <string>

#include "import/balancete/RegistroBalancete.h"

namespace tce::balancete {

// The bank rule of the registers that name a bank account and a source of funds (17 and 28), for
// the current row of qCondiaTCE, whose source columns the funding-source split has set:
// - the sub-account of that bank account for that source: its five source columns and the bank
//   columns (CONTA, CONTA_XML, DVCONTA_XML, BANCO, AGENCIA, DVAGENCIA, CONTAD);
// - no such sub-account: a message, and the bank columns of a sub-account of the bank account;
// - no such bank account: a second message, and no bank column.
// The look-up set keeps its index CONTA_XML;FONTE.
void AplicaRegraBancaria(ContextoBalancete& ctx, const std::string& codCTB, const std::string& codFontRecursos);

} // namespace tce::balancete
