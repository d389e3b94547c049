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

const std::string IndiceContaFonte = "CONTA_XML;FONTE";
const std::string IndiceConta = "CONTA_XML";

const std::string AberturaMensagem =
    "INCORPORAÇÃO BALANCETE: Não foi possível localizar uma conta bancário/detalhamento com as seguintes "
    "informações: \r\n";

void Copia(db::CachedTable& q, const db::Query& conjunto, std::span<const ColunaCopiada> colunas) {
    for (const ColunaCopiada& coluna : colunas)
        q.setField(coluna.condia, conjunto.field(coluna.conjunto).asText());
}

// The second search, on the bank account alone: copies its bank columns when found.
bool CopiaContaBancaria(ContextoBalancete& ctx, db::Query& contas, const std::string& codCTB) {
    if (db::Query* porConta = ctx.consultas.contasBancariasPorConta) {
        if (!porConta->findKey({db::Value(codCTB)}))
            return false;
        Copia(ctx.qCondiaTCE, *porConta, ColunasBanco);
        return true;
    }
    contas.setIndexFields(IndiceConta);
    const bool achou = contas.findKey({db::Value(codCTB)});
    if (achou)
        Copia(ctx.qCondiaTCE, contas, ColunasBanco);
    contas.setIndexFields(IndiceContaFonte);
    return achou;
}

} // namespace

void AplicaRegraBancaria(ContextoBalancete& ctx, const std::string& codCTB, const std::string& codFontRecursos) {
    if (!ctx.consultas.contasBancarias)
        throw std::logic_error("trial balance: look-up set not open: bank sub-accounts");
    db::Query& contas = *ctx.consultas.contasBancarias;
    if (contas.findKey({db::Value(codCTB), db::Value(codFontRecursos)})) {
        Copia(ctx.qCondiaTCE, contas, ColunasFonte);
        Copia(ctx.qCondiaTCE, contas, ColunasBanco);
        return;
    }
    ctx.dm.LOG(AberturaMensagem + "CódigoTCE: " + codCTB + ", " + "Fonte: " + codFontRecursos + "\r\n");
    if (!CopiaContaBancaria(ctx, contas, codCTB))
        ctx.dm.LOG(AberturaMensagem + "CódigoTCE: " + codCTB + "\r\n");
}

} // namespace tce::balancete
