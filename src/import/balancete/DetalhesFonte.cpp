// Source, consortium and person registers: 15, 16, 18, 19, 20, 21 and 26.
#include "import/balancete/DetalhesBalancete.h"

#include "common/PreencheZeroEsquerda.h"
#include "db/CachedTable.h"
#include "import/balancete/ColunasDetalhe.h"

namespace tce::balancete {

void Detalhe_AtributoSuperavitFinan(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    ctx.qCondiaTCE.setField("ISF", campos[3]);
}

// Register 16 holds ISF in column 3 and the source in column 4.
void Detalhe_ControlePorFonteAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    ctx.qCondiaTCE.setField("ISF", campos[3]);
    EscreveFonteRecurso(ctx.qCondiaTCE, campos[4]);
}

void Detalhe_ControlePorFonte(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    EscreveFonteRecurso(ctx.qCondiaTCE, campos[3]);
}

void Detalhe_IdentificacaoConsorcio(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    ctx.qCondiaTCE.setField("FORN_IDENT", campos[3]);
}

// Register 20 reads the consortium identity from column 3, function from 5, subfunction from 6,
// the two CDCATEC parts from 7 and 8, and the source from 9.
void Detalhe_ControleConsorcio(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    // Column 4, the kind of resource, is not written.
    auto& q = ctx.qCondiaTCE;
    q.setField("CDFUNCAO", PreencheZeroEsquerda(campos[5], 2));
    q.setField("CDSUBFUNCAO", PreencheZeroEsquerda(campos[6], 3));
    q.setField("CDCATEC", CategoriaDespesa(campos[7], campos[8]));
    EscreveFonteRecurso(q, campos[9]);
    q.setField("FORN_IDENT", campos[3]);
}

// Register 21 is register 19 with the source added in column 4.
void Detalhe_IdentificacaoConsorcioFonteRecurso(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    ctx.qCondiaTCE.setField("FORN_IDENT", campos[3]);
    EscreveFonteRecurso(ctx.qCondiaTCE, campos[4]);
}

void Detalhe_PessoaAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia) {
    // The court's document kinds 1 and 2 are the product's kinds of person 2 and 1; others set none.
    const std::string& tipoDocumento = campos[3];
    // The comparison is on exact text, so "01" or " 1" matches neither kind.
    if (tipoDocumento == "1")
        ctx.qCondiaTCE.setField("FORN_TIPO", "2");
    else if (tipoDocumento == "2")
        ctx.qCondiaTCE.setField("FORN_TIPO", "1");
    // Whatever the document kind, the identity in column 4 and ISF in column 5 are always written.
    ctx.qCondiaTCE.setField("FORN_IDENT", campos[4]);
    ctx.qCondiaTCE.setField("ISF", campos[5]);
}

} // namespace tce::balancete
