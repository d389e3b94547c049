#include "engine/preparacao/Geradores.h"

#include <array>
#include <cstdint>

#include "db/Attachment.h"
#include "db/Generators.h"
#include "db/Statement.h"

namespace tce {

namespace {

// A generator and the query of the value it restarts at (the highest key, one column).
struct Realinhamento {
    const char* gerador;
    const char* consulta;
};

constexpr std::array<Realinhamento, 7> AntesDoContador = {{
    {"GEN_DESPES", "SELECT COALESCE(MAX(PKEMP),0) AS PKEMP FROM DESPES"},
    {"GEN_DESSUB", "SELECT COALESCE(MAX(PKEMP),0) AS PKEMP FROM DESPES"},
    {"GEN_ORDPAG", "SELECT COALESCE(MAX(ORDPG),0) AS ORDPG FROM ORDPAG"},
    {"GEN_CHEQORD", "SELECT COALESCE(MAX(CHEQORD),0) AS CHEQORD FROM CHEQORD"},
    {"GEN_ORDCRE", "SELECT COALESCE(MAX(ORDCRE),0) + 1 AS ORDCRE FROM ORDCRE"},
    {"GEN_ORDCAI", "SELECT COALESCE(MAX(REG),0) AS TEMP FROM ORDCAI"},
    {"GEN_RECEIT", "select coalesce(max(nlanc),0) as nlanc from receit"},
}};

constexpr std::array<Realinhamento, 2> DepoisDoContador = {{
    {"GEN_TIPO_EXTRA_ID", "select coalesce(max(codigo),0) as codigo from tipo_extra"},
    {"GEN_TRANSFERENCIA", "select coalesce(max(NTRANSF),0) as NTRANSF from TRANSFERENCIA"},
}};

constexpr const char* SqlMaiorEmpenhoOrcamentario =
    "select COALESCE(max(nempg),0) as nempg_or from despes where tpem <> 'EX' and extract(year from datae) = ?";
constexpr const char* SqlMaiorEmpenhoExtra =
    "select COALESCE(max(nempg),0) as nempg_ex from despes where tpem = 'EX' and ficha like '9___' "
    "and extract(year from datae) = ?";
constexpr const char* SqlMaiorOrdem = "select coalesce(max(ordpg),0) as ordpg from ordpag";

// The statements of a re-alignment: in a transaction when one is given, otherwise each at once.
struct Leitura {
    db::Attachment& conexao;
    db::Transaction* transacao;

    std::int64_t valor(const char* consulta, const db::Params& parametros = {}) const {
        db::Statement comando(conexao, consulta);
        const auto linha = transacao ? comando.executeReturning(*transacao, parametros) : comando.executeReturning(parametros);
        return linha->at(0).asInteger();
    }
    void executa(const char* sql, const db::Params& parametros = {}) const {
        if (transacao)
            conexao.execute(*transacao, sql, parametros);
        else
            conexao.execute(sql, parametros);
    }
};

template <std::size_t N>
void Realinha(const Leitura& leitura, const std::array<Realinhamento, N>& passos) {
    for (const Realinhamento& passo : passos)
        db::restartGenerator(leitura.conexao, passo.gerador, leitura.valor(passo.consulta));
}

void RegravaContador(const Leitura& leitura, int exercicio) {
    leitura.executa("DELETE FROM GEN_ID_CONTAS");
    const std::int64_t orcamentario = leitura.valor(SqlMaiorEmpenhoOrcamentario, {exercicio});
    const std::int64_t extra = leitura.valor(SqlMaiorEmpenhoExtra, {exercicio});
    const std::int64_t ordem = leitura.valor(SqlMaiorOrdem);
    leitura.executa("insert into gen_id_contas (nempg, ordpg, nempgex, nempgre, ordpgpk) values (?, ?, ?, 0, ?)",
                    {orcamentario, ordem, extra, ordem});
}

void Ajusta(const Leitura& leitura, int exercicio) {
    Realinha(leitura, AntesDoContador);
    RegravaContador(leitura, exercicio);
    Realinha(leitura, DepoisDoContador);
}

} // namespace

void AjustaGeradores(db::Attachment& conexao, int exercicio) { Ajusta({conexao, nullptr}, exercicio); }

void AjustaGeradores(db::Attachment& conexao, db::Transaction& transacao, int exercicio) {
    Ajusta({conexao, &transacao}, exercicio);
}

} // namespace tce
