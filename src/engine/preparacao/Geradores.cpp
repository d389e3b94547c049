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

std::int64_t Valor(db::Attachment& conexao, const char* consulta, const db::Params& parametros = {}) {
    return db::Statement(conexao, consulta).executeReturning(parametros)->at(0).asInteger();
}

template <std::size_t N>
void Realinha(db::Attachment& conexao, const std::array<Realinhamento, N>& passos) {
    for (const Realinhamento& passo : passos)
        db::restartGenerator(conexao, passo.gerador, Valor(conexao, passo.consulta));
}

void RegravaContador(db::Attachment& conexao, int exercicio) {
    conexao.execute("DELETE FROM GEN_ID_CONTAS");
    const std::int64_t orcamentario = Valor(conexao, SqlMaiorEmpenhoOrcamentario, {exercicio});
    const std::int64_t extra = Valor(conexao, SqlMaiorEmpenhoExtra, {exercicio});
    const std::int64_t ordem = Valor(conexao, SqlMaiorOrdem);
    conexao.execute("insert into gen_id_contas (nempg, ordpg, nempgex, nempgre, ordpgpk) values (?, ?, ?, 0, ?)",
                    {orcamentario, ordem, extra, ordem});
}

} // namespace

void AjustaGeradores(db::Attachment& conexao, int exercicio) {
    Realinha(conexao, AntesDoContador);
    RegravaContador(conexao, exercicio);
    Realinha(conexao, DepoisDoContador);
}

} // namespace tce
