/*
 * Fills the bank and funding-source columns of the current qCondiaTCE row from the bank-account
 * look-up set. AplicaRegraBancaria first searches by account and source, and on a hit copies both
 * column lists. On a miss it logs the codes and searches by account alone, copying only the bank
 * columns. If that search fails too, it logs a second message.
 */
#include "import/balancete/RegraBancaria.h"

#include <span>
#include <stdexcept>

#include "db/CachedTable.h"
#include "engine/consultas/ConjuntoConsulta.h"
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

// Each pair maps a look-up column to a CONDIA_TCE column of the same or a different name, such as
// DV_CONTA_XML to DVCONTA_XML.
constexpr ColunaCopiada ColunasBanco[] = {
    {"CONTA", "CONTA"},     {"CONTA_XML", "CONTA_XML"},     {"DV_CONTA_XML", "DVCONTA_XML"},
    {"BANCO", "BANCO"},     {"AGENCIA_XML", "AGENCIA"},     {"DVAGENCIA_XML", "DVAGENCIA"},
    {"CONTAD", "CONTAD"},
};

const std::string AberturaMensagem =
    "INCORPORAÇÃO BALANCETE: Não foi possível localizar uma conta bancário/detalhamento com as seguintes "
    "informações: \r\n";

void Copia(db::CachedTable& q, const db::Row& linha, std::span<const ColunaCopiada> colunas) {
    for (const ColunaCopiada& coluna : colunas)
        q.setField(coluna.condia, linha[coluna.conjunto].asText());
}

// A set that was not opened before the line throws logic_error naming it, instead of being
// dereferenced as null.
ConjuntoConsulta& ConjuntoAberto(ConjuntoConsulta* conjunto, const char* nome) {
    if (!conjunto)
        throw std::logic_error(std::string("trial balance: look-up set not open: ") + nome);
    return *conjunto;
}

} // namespace

void AplicaRegraBancaria(ContextoBalancete& ctx, const std::string& codCTB, const std::string& codFontRecursos) {
    // The sub-accounts by bank account and source, then by bank account alone.
    ConjuntoConsulta& contas = ConjuntoAberto(ctx.consultas.contasBancarias, "bank sub-accounts");
    if (const db::Row* subconta = contas.procurar(ConsultasBalancete::PorContaEFonte, {codCTB, codFontRecursos})) {
        Copia(ctx.qCondiaTCE, *subconta, ColunasFonte);
        Copia(ctx.qCondiaTCE, *subconta, ColunasBanco);
        return;
    }
    // Logged even when the account-only search below then succeeds.
    ctx.dm.LOG(AberturaMensagem + "CódigoTCE: " + codCTB + ", " + "Fonte: " + codFontRecursos + "\r\n");
    if (const db::Row* conta = contas.procurar(ConsultasBalancete::PorConta, {codCTB}))
        Copia(ctx.qCondiaTCE, *conta, ColunasBanco);
    else
        ctx.dm.LOG(AberturaMensagem + "CódigoTCE: " + codCTB + "\r\n");
}

} // namespace tce::balancete
