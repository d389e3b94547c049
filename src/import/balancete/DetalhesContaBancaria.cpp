// Bank-account registers: 17, 22 and 28.
#include "import/balancete/DetalhesBalancete.h"

#include "db/CachedTable.h"
#include "import/balancete/ColunasDetalhe.h"
#include "import/balancete/RegraBancaria.h"

namespace tce::balancete {

// Register 17 holds ISF in column 3, the bank account in column 4 and the source in column 5. The
// source column goes both to the source fields and, with the account, to the bank rule.
void Detalhe_ControlePorFonteAtributoSFeContaBancaria(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    ctx.qCondiaTCE.setField("ISF", campos[3]);
    EscreveFonteRecurso(ctx.qCondiaTCE, campos[5]);
    AplicaRegraBancaria(ctx, campos[4], campos[5]);
}

void Detalhe_ContaBancariaAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    // Column 4 names the bank account; the rows carry the attribute only.
    ctx.qCondiaTCE.setField("ISF", campos[3]);
}

// Register 28 has no ISF, so the account moves to column 3 and the source to column 4.
void Detalhe_ContaBancariaFonte(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    EscreveFonteRecurso(ctx.qCondiaTCE, campos[4]);
    AplicaRegraBancaria(ctx, campos[3], campos[4]);
}

} // namespace tce::balancete
