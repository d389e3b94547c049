#pragma once
#include "import/balancete/RegistroBalancete.h"

// The detail columns of the registers 11 to 28 of BALANCETE.CSV: each function sets, on the
// current row of qCondiaTCE (IE already set), the columns its register breaks the account down by.
// A code that must be a whole number and is not throws ConversionError.
namespace tce::balancete {

// ---- Expense side ----
// 11: CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, CDCATEC, the source columns.
void Detalhe_CelulaDespesa(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 13: CDPROGRAMA, CDACAO.
void Detalhe_ProgramaAcao(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 14: as 11, then NDOC and ANO_DOC.
void Detalhe_RestosPagar(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 24: CODLO.
void Detalhe_Orgao(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 27: ISF, the source columns, CODLO.
void Detalhe_OrgaoUnidadeFonteAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);

// ---- Revenue ----
// 12: the source columns, CODRE.
void Detalhe_CelulaReceita(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 23: CODRE.
void Detalhe_NaturezaReceita(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 25: ISF, CODRE from the revenue table (a missing code is reported).
void Detalhe_NaturezaReceitaAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);

// ---- Sources, consortia, persons ----
// 15: ISF.
void Detalhe_AtributoSuperavitFinan(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 16: ISF, the source columns.
void Detalhe_ControlePorFonteAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 18: the source columns.
void Detalhe_ControlePorFonte(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 19: FORN_IDENT.
void Detalhe_IdentificacaoConsorcio(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 20: CDFUNCAO, CDSUBFUNCAO, CDCATEC, the source columns, FORN_IDENT.
void Detalhe_ControleConsorcio(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 21: FORN_IDENT, the source columns.
void Detalhe_IdentificacaoConsorcioFonteRecurso(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 26: FORN_TIPO, FORN_IDENT, ISF.
void Detalhe_PessoaAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);

// ---- Bank accounts ----
// 17: ISF, the source columns, then the bank account and sub-account of the look-up set.
void Detalhe_ControlePorFonteAtributoSFeContaBancaria(ContextoBalancete& ctx, CamposLinha campos,
                                                      LinhaCondia linha);
// 22: ISF.
void Detalhe_ContaBancariaAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);
// 28: the source columns, then the bank account and sub-account of the look-up set.
void Detalhe_ContaBancariaFonte(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha);

} // namespace tce::balancete
