#include "engine/preparacao/Geradores.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "db/Attachment.h"
#include "db/Generators.h"
#include "db/Statement.h"

namespace tce {

namespace {

// A generator, the query of the value it restarts at (the highest key, one column), and whether
// its table is one of the program's marked ones.
struct Realinhamento {
    const char* gerador;
    const char* consulta;
    bool marcada;
};

// In the order of the re-alignment; the counter row comes between AntesDoContador and the rest.
constexpr std::size_t AntesDoContador = 7;
constexpr std::array<Realinhamento, 9> Realinhamentos = {{
    {"GEN_DESPES", "SELECT COALESCE(MAX(PKEMP),0) AS PKEMP FROM DESPES", true},
    {"GEN_DESSUB", "SELECT COALESCE(MAX(PKEMP),0) AS PKEMP FROM DESPES", true},
    {"GEN_ORDPAG", "SELECT COALESCE(MAX(ORDPG),0) AS ORDPG FROM ORDPAG", true},
    {"GEN_CHEQORD", "SELECT COALESCE(MAX(CHEQORD),0) AS CHEQORD FROM CHEQORD", true},
    {"GEN_ORDCRE", "SELECT COALESCE(MAX(ORDCRE),0) + 1 AS ORDCRE FROM ORDCRE", true},
    {"GEN_ORDCAI", "SELECT COALESCE(MAX(REG),0) AS TEMP FROM ORDCAI", false},
    {"GEN_RECEIT", "select coalesce(max(nlanc),0) as nlanc from receit", true},
    {"GEN_TIPO_EXTRA_ID", "select coalesce(max(codigo),0) as codigo from tipo_extra", true},
    {"GEN_TRANSFERENCIA", "select coalesce(max(NTRANSF),0) as NTRANSF from TRANSFERENCIA", true},
}};

constexpr const char* SqlMaiorEmpenhoOrcamentario =
    "select COALESCE(max(nempg),0) as nempg_or from despes where tpem <> 'EX' and extract(year from datae) = ?";
constexpr const char* SqlMaiorEmpenhoExtra =
    "select COALESCE(max(nempg),0) as nempg_ex from despes where tpem = 'EX' and ficha like '9___' "
    "and extract(year from datae) = ?";
// The same maximum as GEN_ORDPAG's.
constexpr const char* SqlMaiorOrdem = "SELECT COALESCE(MAX(ORDPG),0) AS ORDPG FROM ORDPAG";

// The query of a maximum limited to one run's rows, which the marker index answers: the markers'
// condition added to its WHERE, or as its WHERE.
std::string DaExecucao(const std::string& consulta) {
    const bool temWhere = consulta.find(" where ") != std::string::npos;
    return consulta + (temWhere ? " and " : " where ") + "EMPRESA_INCORP = ? AND MES_INCORP = ?";
}

// The statements of a re-alignment: in a transaction when one is given, otherwise each at once.
struct Leitura {
    db::Attachment& conexao;
    db::Transaction* transacao;

    std::int64_t valor(const std::string& consulta, const db::Params& parametros = {}) const {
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

// The highest keys: of every row, or (with `execucao`) of one run's rows only. A query that
// serves two values (GEN_DESPES and GEN_DESSUB, GEN_ORDPAG and the counter's order) runs once.
MaioresChaves Le(const Leitura& leitura, int exercicio, const ExecucaoMarcada* execucao) {
    std::map<std::string, std::int64_t> lidos;
    const auto consulta = [&](const std::string& sql, db::Params parametros) {
        const auto [lido, novo] = lidos.try_emplace(sql, 0);
        if (!novo)
            return lido->second;
        if (execucao) {
            parametros.emplace_back(execucao->entidade);
            parametros.emplace_back(execucao->mes);
        }
        lido->second = leitura.valor(execucao ? DaExecucao(sql) : sql, parametros);
        return lido->second;
    };
    MaioresChaves maiores;
    for (std::size_t i = 0; i < Realinhamentos.size(); ++i)
        maiores.geradores[i] = !execucao || Realinhamentos[i].marcada ? consulta(Realinhamentos[i].consulta, {}) : 0;
    maiores.empenhoOrcamentario = consulta(SqlMaiorEmpenhoOrcamentario, {exercicio});
    maiores.empenhoExtra = consulta(SqlMaiorEmpenhoExtra, {exercicio});
    maiores.ordem = consulta(SqlMaiorOrdem, {});
    return maiores;
}

void Aplica(const Leitura& leitura, const MaioresChaves& maiores) {
    for (std::size_t i = 0; i < AntesDoContador; ++i)
        db::restartGenerator(leitura.conexao, Realinhamentos[i].gerador, maiores.geradores[i]);
    leitura.executa("DELETE FROM GEN_ID_CONTAS");
    leitura.executa("insert into gen_id_contas (nempg, ordpg, nempgex, nempgre, ordpgpk) values (?, ?, ?, 0, ?)",
                    {maiores.empenhoOrcamentario, maiores.ordem, maiores.empenhoExtra, maiores.ordem});
    for (std::size_t i = AntesDoContador; i < Realinhamentos.size(); ++i)
        db::restartGenerator(leitura.conexao, Realinhamentos[i].gerador, maiores.geradores[i]);
}

} // namespace

void AjustaGeradores(db::Attachment& conexao, int exercicio) {
    const Leitura leitura{conexao, nullptr};
    Aplica(leitura, Le(leitura, exercicio, nullptr));
}

MaioresChaves AjustaGeradores(db::Attachment& conexao, db::Transaction& transacao, int exercicio) {
    const Leitura leitura{conexao, &transacao};
    const MaioresChaves maiores = Le(leitura, exercicio, nullptr);
    Aplica(leitura, maiores);
    return maiores;
}

void AjustaGeradoresAposExecucao(db::Attachment& conexao, db::Transaction& transacao, int exercicio,
                                 const MaioresChaves& antes, const ExecucaoMarcada& execucao) {
    const Leitura leitura{conexao, &transacao};
    const MaioresChaves daExecucao = Le(leitura, exercicio, &execucao);
    MaioresChaves maiores = antes;
    for (std::size_t i = 0; i < maiores.geradores.size(); ++i)
        maiores.geradores[i] = std::max(antes.geradores[i], daExecucao.geradores[i]);
    maiores.empenhoOrcamentario = std::max(antes.empenhoOrcamentario, daExecucao.empenhoOrcamentario);
    maiores.empenhoExtra = std::max(antes.empenhoExtra, daExecucao.empenhoExtra);
    maiores.ordem = std::max(antes.ordem, daExecucao.ordem);
    Aplica(leitura, maiores);
}

} // namespace tce
