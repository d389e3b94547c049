// Expense-side registers: 11, 13, 14, 24 and 27.
#include "import/balancete/DetalhesBalancete.h"

#include "common/PreencheZeroEsquerda.h"
#include "db/CachedTable.h"
#include "import/balancete/ColunasDetalhe.h"

namespace tce::balancete {

namespace {

// Registers 11 and 14 share the budget cell: organ 3, unit 4, and from `funcao` on function,
// subfunction, programme, action, sub-action, nature of expenditure, sub-element and source.
void EscreveCelulaDespesa(db::CachedTable& q, CamposLinha campos, std::size_t funcao) {
    // Organ and unit stay at columns 3 and 4 for both registers; only the columns from `funcao` on
    // move.
    EscreveUnidade(q, campos[3], campos[4]);
    // Each code passes its own width to PreencheZeroEsquerda: 2 for function, 3 for subfunction, 4
    // for programme and project.
    q.setField("CDFUNCAO", PreencheZeroEsquerda(campos[funcao], 2));
    q.setField("CDSUBFUNCAO", PreencheZeroEsquerda(campos[funcao + 1], 3));
    q.setField("CDPROGRAMA", PreencheZeroEsquerda(campos[funcao + 2], 4));
    q.setField("CDPROJATIV", PreencheZeroEsquerda(campos[funcao + 3], 4));
    q.setField("CDACAO", SubAcao(campos[funcao + 4]));
    // Two columns, the nature at funcao + 5 and the sub-element at funcao + 6, go into the single
    // CDCATEC field.
    q.setField("CDCATEC", CategoriaDespesa(campos[funcao + 5], campos[funcao + 6]));
    EscreveFonteRecurso(q, campos[funcao + 7]);
}

} // namespace

// With `funcao` 5, register 11 reads function from column 5 through source at column 12.
void Detalhe_CelulaDespesa(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    EscreveCelulaDespesa(ctx.qCondiaTCE, campos, 5);
}

void Detalhe_ProgramaAcao(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    ctx.qCondiaTCE.setField("CDPROGRAMA", PreencheZeroEsquerda(campos[3], 4));
    ctx.qCondiaTCE.setField("CDACAO", SubAcao(campos[5]));
}

// With `funcao` 6, the cell spans columns 6 to 13, leaving columns 14 and 15 for the document
// number and year.
void Detalhe_RestosPagar(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    // Column 5, the unit of origin, is not written.
    EscreveCelulaDespesa(ctx.qCondiaTCE, campos, 6);
    ctx.qCondiaTCE.setField("NDOC", campos[14]);
    ctx.qCondiaTCE.setField("ANO_DOC", campos[15]);
}

void Detalhe_Orgao(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    EscreveUnidade(ctx.qCondiaTCE, campos[3], campos[4]);
}

// Register 27 puts the source in column 5 and ISF in column 6, the reverse of registers 16 and 17,
// where ISF comes first.
void Detalhe_OrgaoUnidadeFonteAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    ctx.qCondiaTCE.setField("ISF", campos[6]);
    EscreveFonteRecurso(ctx.qCondiaTCE, campos[5]);
    EscreveUnidade(ctx.qCondiaTCE, campos[3], campos[4]);
}

} // namespace tce::balancete
