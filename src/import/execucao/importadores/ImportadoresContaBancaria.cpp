#include "import/execucao/importadores/Importadores.h"

#include <optional>
#include <string>

#include "common/DateTexts.h"
#include "common/FonteRecurso.h"
#include "common/IntegerText.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "import/execucao/importadores/SubContaBancaria.h"

// CTB.CSV: of the entity's bank accounts for the month, only the transfers between two of its
// accounts are imported (TRANSFERENCIA). Records 10, 22, 30, 31, 40 and 50 are only read.
namespace tce::execucao {

namespace {

using Sentido = MetadesTransferencia::Sentido;

// The columns of record 21 that differ by year (2019 adds dscOutrasMov before the amount).
struct ColunasMovimentacao {
    int valorEntrSaida;
    int codCTBTransf;
    int codFonteCTBTransf;
};

ColunasMovimentacao colunasMovimentacao(const Importacao& imp) {
    if (imp.layout2019())
        return {7, 8, 9};
    return {6, 7, 8};
}

// Only a transfer between two accounts of the entity is imported: "05" an entry into the line's
// account, "06" an exit from it.
std::optional<Sentido> sentidoDaTransferencia(std::string_view tipoEntrSaida) {
    if (tipoEntrSaida == "05")
        return Sentido::Entrada;
    if (tipoEntrSaida == "06")
        return Sentido::Saida;
    return std::nullopt;
}

FonteSubConta fonteDaConta(const ContextoRegistro& ctx) {
    return {ctx.fonindusoAux, ctx.fongrupoAux, ctx.foncodigoAux, ctx.vingrupoAux, ctx.vincodigoAux};
}

FonteSubConta fonteDaOutraConta(const ContextoRegistro& ctx) {
    return {ctx.fonindusoCTBAux, ctx.fongrupoCTBAux, ctx.foncodigoCTBAux, ctx.vingrupoCTBAux,
            ctx.vincodigoCTBAux};
}

// The other account's source: split when the line names the account and its source; otherwise
// empty, so that the line never takes the source of an earlier line.
bool divideFonteDaOutraConta(ContextoRegistro& ctx, std::string_view codCTBTransf,
                             std::string_view codFonteCTBTransf) {
    if (codCTBTransf.empty() || codFonteCTBTransf.empty()) {
        ctx.foncodigoCTBAux = ctx.vingrupoCTBAux = ctx.fongrupoCTBAux = ctx.fonindusoCTBAux =
            ctx.vincodigoCTBAux = "";
        return false;
    }
    const FonteRecurso fonte = splitFonteRecurso(codFonteCTBTransf);
    ctx.foncodigoCTBAux = fonte.FONCODIGO;
    ctx.vingrupoCTBAux = fonte.VINGRUPO;
    ctx.fongrupoCTBAux = fonte.FONGRUPO;
    ctx.fonindusoCTBAux = fonte.FONINDUSO;
    ctx.vincodigoCTBAux = fonte.VINCODIGO;
    return true;
}

void logContaNaoEncontrada(Importacao& imp, const std::string& conta) {
    imp.LOG("Arquivo CTB: \r\nNão foi encontrada na base uma conta bancária (exceto CAIXA) com as seguintes "
               "informações: \r\nEntidade: " +
               std::to_string(imp.CodigoEntidade) + ", " + "Conta: " + conta + ". " + "\r\n");
}

// A bank account of the transfer with the sub-account of its source.
struct ContaDaTransferencia {
    std::string CONTA;
    std::int64_t CONTAD = 0;
};

// The cached TRANSFERENCIA row of a transfer from `origem` to `destino`.
void acrescentaTransferencia(Importacao& imp, const ContaDaTransferencia& origem, const ContaDaTransferencia& destino,
                             Money valor) {
    TabelaMarcada& q = *imp.consultas.qTransfBancaria;
    q.append();
    q.setField("NTRANSF", 0);
    q.setField("CONTADESTINO", destino.CONTA);
    q.setField("CONTADDESTINO", destino.CONTAD);
    q.setField("CONTAORIGEM", origem.CONTA);
    q.setField("CONTADORIGEM", origem.CONTAD);
    q.setField("VALOR", valor);
    q.setField("NOME", "Transferência entre contas");
    q.setField("TRANSF_COMPLETA", "Transferência entre contas: " + origem.CONTA + " -> " + destino.CONTA);
    q.setField("DTLAN", RetornaDataInc(imp.mes.numero(), imp.ano));
    q.setField("CHEQN", db::Value::null());
    q.setField("TIPODOCFINAN", "");
}

} // namespace

// CTB 20: the balance of an account per source; only clears the record context.
void SaldoContaBancariaPorFonte(Importacao& imp, const Registro& r) {
    imp.ctx.IniciaGrupo(r.numero());
}

// CTB 21: a movement of an account. A transfer ("05" or "06") between two bank accounts of the
// entity whose sub-accounts for the two sources exist (or are inserted now) is a TRANSFERENCIA
// row; its two halves (the exit of the paying account and the entry of the receiving one) make
// one row.
void MovimentacaoContaBancaria(Importacao& imp, const Registro& r) {
    ContextoRegistro& ctx = imp.ctx;
    const ColunasMovimentacao colunas = colunasMovimentacao(imp);
    const std::string codCTB(r[1]);
    const std::string codCTBTransf(r[colunas.codCTBTransf]);

    DivideFonte(ctx, r[2]);
    const std::optional<Sentido> sentido = sentidoDaTransferencia(r[5]);
    if (!sentido)
        return;
    const bool fonteDaOutraContaDada = divideFonteDaOutraConta(ctx, codCTBTransf, r[colunas.codFonteCTBTransf]);

    ConjuntoConsulta& qLocaliza7 = *imp.conjuntos.qLocaliza7;
    const std::optional<ContaBancaria> contaA = LocalizaContaBancaria(qLocaliza7, "CM", codCTB);
    if (!contaA) {
        logContaNaoEncontrada(imp, codCTB);
        return;
    }
    const std::optional<ContaBancaria> contaB = LocalizaContaBancaria(qLocaliza7, "CM", codCTBTransf);
    if (!contaB) {
        logContaNaoEncontrada(imp, codCTBTransf);
        return;
    }
    const std::optional<std::int64_t> contadA =
        SubContaBancaria(imp.conexao, imp.transacao, qLocaliza7, *contaA, fonteDaConta(ctx));
    if (!fonteDaOutraContaDada)
        return;
    const std::optional<std::int64_t> contadB =
        SubContaBancaria(imp.conexao, imp.transacao, qLocaliza7, *contaB, fonteDaOutraConta(ctx));
    if (!contadA || !contadB)
        return;

    const ContaDaTransferencia a{contaA->CONTA, *contadA};
    const ContaDaTransferencia b{contaB->CONTA, *contadB};
    const ContaDaTransferencia& origem = *sentido == Sentido::Entrada ? b : a;
    const ContaDaTransferencia& destino = *sentido == Sentido::Entrada ? a : b;
    const Money valor = Valor(r[colunas.valorEntrSaida]);

    MetadesTransferencia& metades = imp.run.transferencias;
    if (imp.consultas.qTransfBancaria->allRows().empty())
        metades.limpar();
    if (!metades.juntar({origem.CONTA, origem.CONTAD, destino.CONTA, destino.CONTAD, valor}, *sentido))
        acrescentaTransferencia(imp, origem, destino, valor);
}

} // namespace tce::execucao
