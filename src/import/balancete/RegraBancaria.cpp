#include "import/balancete/RegraBancaria.h"

#include <span>
#include <stdexcept>

#include "db/CachedTable.h"
#include "db/Query.h"
#include "engine/DMIncorporacao.h"

namespace tce::balancete {

namespace {

struct ColunaCopiada {
    const char* conjunto;   // column of the look-up set
    const char* condia;     // column of CONDIA_TCE
};

constexpr ColunaCopiada ColunasFonte[] = {
    {"FONINDUSO", "FONINDUSO"}, {"FONGRUPO", "FONGRUPO"}, {"FONCODIGO", "FONCODIGO"},
    {"VINGRUPO", "VINGRUPO"},   {"VINCODIGO", "VINCODIGO"},
};

constexpr ColunaCopiada ColunasBanco[] = {
    {"CONTA", "CONTA"},     {"CONTA_XML", "CONTA_XML"},     {"DV_CONTA_XML", "DVCONTA_XML"},
    {"BANCO", "BANCO"},     {"AGENCIA_XML", "AGENCIA"},     {"DVAGENCIA_XML", "DVAGENCIA"},
    {"CONTAD", "CONTAD"},
};

const std::string AberturaMensagem =
    "INCORPORAÇÃO BALANCETE: Não foi possível localizar uma conta bancário/detalhamento com as seguintes "
    "informações: \r\n";

void Copia(db::CachedTable& q, const db::Query& conjunto, std::span<const ColunaCopiada> colunas) {
    for (const ColunaCopiada& coluna : colunas)
        q.setField(coluna.condia, conjunto.field(coluna.conjunto).asText());
}

db::Query& ConjuntoAberto(db::Query* conjunto, const char* nome) {
    if (!conjunto)
        throw std::logic_error(std::string("trial balance: look-up set not open: ") + nome);
    return *conjunto;
}

} // namespace

void AplicaRegraBancaria(ContextoBalancete& ctx, const std::string& codCTB, const std::string& codFontRecursos) {
    // The sub-accounts by bank account and source, and the same rows by bank account alone.
    db::Query& contas = ConjuntoAberto(ctx.consultas.contasBancarias, "bank sub-accounts");
    db::Query& porConta = ConjuntoAberto(ctx.consultas.contasBancariasPorConta, "bank accounts");
    if (contas.findKey({db::Value(codCTB), db::Value(codFontRecursos)})) {
        Copia(ctx.qCondiaTCE, contas, ColunasFonte);
        Copia(ctx.qCondiaTCE, contas, ColunasBanco);
        return;
    }
    ctx.dm.LOG(AberturaMensagem + "CódigoTCE: " + codCTB + ", " + "Fonte: " + codFontRecursos + "\r\n");
    if (porConta.findKey({db::Value(codCTB)}))
        Copia(ctx.qCondiaTCE, porConta, ColunasBanco);
    else
        ctx.dm.LOG(AberturaMensagem + "CódigoTCE: " + codCTB + "\r\n");
}

} // namespace tce::balancete
