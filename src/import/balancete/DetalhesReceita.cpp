// Revenue registers: 12, 23 and 25.
#include "import/balancete/DetalhesBalancete.h"

#include <optional>
#include <stdexcept>

#include "common/CodeMasks.h"
#include "db/CachedTable.h"
#include "db/Query.h"
#include "engine/DMIncorporacao.h"
#include "import/balancete/ColunasDetalhe.h"

namespace tce::balancete {

namespace {

// The openings of a month-13 option run carry the exercise year's code that the chart database
// gives for the previous year's revenue nature.
bool PelaCorrelacao(const ContextoBalancete& ctx, LinhaCondia linha) {
    return linha == LinhaCondia::Abertura && ctx.AberturaPelo13Ant;
}

db::Query& Conjunto(db::Query* conjunto, const char* nome) {
    if (!conjunto)
        throw std::logic_error(std::string("trial balance: look-up set not open: ") + nome);
    return *conjunto;
}

// A column of the row whose index fields equal `chave`, or nothing.
std::optional<std::string> Procura(db::Query& conjunto, const std::string& chave, const char* coluna) {
    if (!conjunto.findKey({db::Value(chave)}))
        return std::nullopt;
    return conjunto.field(coluna).asText();
}

std::optional<std::string> CodigoCorrelacionado(ContextoBalancete& ctx, const std::string& naturezaReceita) {
    return Procura(Conjunto(ctx.consultas.correlacaoReceita, "correlacao_receita"), naturezaReceita,
                   "CODRE_ATUAL");
}

std::optional<std::string> CodigoDaTabelaReceita(ContextoBalancete& ctx, const std::string& naturezaReceita) {
    return Procura(Conjunto(ctx.consultas.receitas, "RECTAB"), naturezaReceita, "CODRENUMERO");
}

// CODRE of registers 12 and 23: the nature in the revenue-code mask, or under the month-13
// option the correlated code (nothing when the chart database has none).
void EscreveCodigoFormatado(ContextoBalancete& ctx, const std::string& naturezaReceita, LinhaCondia linha) {
    if (PelaCorrelacao(ctx, linha)) {
        if (auto codigo = CodigoCorrelacionado(ctx, naturezaReceita))
            ctx.qCondiaTCE.setField("CODRE", std::move(*codigo));
        return;
    }
    ctx.qCondiaTCE.setField("CODRE", AplicaMascaraReceita(naturezaReceita, ctx.consultas.mascaraReceita));
}

void ReportaReceitaAusente(ContextoBalancete& ctx, const std::string& naturezaReceita) {
    const std::string texto = "INCORPORAÇÃO BALANCETE: Não foi possível localizar o código de receita \"" +
                              naturezaReceita + "\" na tabela da receita.";
    // The 2017 module lists the text once per row that misses its code.
    if (ctx.AnoModulo == 2017)
        ctx.dm.AdicionarErro(texto);
    else
        ctx.dm.LOG(texto + "\r\n");
}

} // namespace

void Detalhe_CelulaReceita(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha) {
    EscreveFonteRecurso(ctx.qCondiaTCE, campos[4]);
    EscreveCodigoFormatado(ctx, campos[3], linha);
}

void Detalhe_NaturezaReceita(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha) {
    EscreveCodigoFormatado(ctx, campos[3], linha);
}

void Detalhe_NaturezaReceitaAtributoSF(ContextoBalancete& ctx, CamposLinha campos, LinhaCondia linha) {
    const std::string& naturezaReceita = campos[4];
    ctx.qCondiaTCE.setField("ISF", campos[3]);
    auto codigo = PelaCorrelacao(ctx, linha) ? CodigoCorrelacionado(ctx, naturezaReceita)
                                             : CodigoDaTabelaReceita(ctx, naturezaReceita);
    if (codigo)
        ctx.qCondiaTCE.setField("CODRE", std::move(*codigo));
    else
        ReportaReceitaAusente(ctx, naturezaReceita);
}

} // namespace tce::balancete
