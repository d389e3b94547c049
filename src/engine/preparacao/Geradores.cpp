#include "engine/preparacao/Geradores.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/Generators.h"
#include "db/Statement.h"

namespace tce {

namespace {

using Chave = std::int64_t MaioresChaves::*;

// A query of highest keys (one row, a column per key) and the keys its columns give. The marked
// tables' queries also give the highest keys of one run's rows, which the marker index answers.
struct Leitura {
    const char* consulta;
    std::vector<Chave> chaves;
    bool doExercicio; // the exercise year bound to its two parameters
    bool marcada;
};

// Each table read once. An empty table, or no row that meets a condition, counts 0.
const std::array<Leitura, 8> Leituras = {{
    {"SELECT COALESCE(MAX(PKEMP),0), COALESCE(MAX(NEMPG),0), "
     "COALESCE(MAX(CASE WHEN tpem <> 'EX' and extract(year from datae) = ? THEN nempg END),0), "
     "COALESCE(MAX(CASE WHEN tpem = 'EX' and ficha like '9___' and extract(year from datae) = ? THEN nempg END),0) "
     "FROM DESPES",
     {&MaioresChaves::pkemp, &MaioresChaves::nempg, &MaioresChaves::empenhoOrcamentario, &MaioresChaves::empenhoExtra},
     true, true},
    {"SELECT COALESCE(MAX(ORDPG),0) FROM ORDPAG", {&MaioresChaves::ordpg}, false, true},
    {"SELECT COALESCE(MAX(CHEQORD),0) FROM CHEQORD", {&MaioresChaves::cheqord}, false, true},
    {"SELECT COALESCE(MAX(ORDCRE),0) + 1 FROM ORDCRE", {&MaioresChaves::ordcre}, false, true},
    {"SELECT COALESCE(MAX(REG),0) FROM ORDCAI", {&MaioresChaves::reg}, false, false},
    {"SELECT COALESCE(MAX(NLANC),0) FROM RECEIT", {&MaioresChaves::nlanc}, false, true},
    {"SELECT COALESCE(MAX(CODIGO),0) FROM TIPO_EXTRA", {&MaioresChaves::codigoTipoExtra}, false, true},
    {"SELECT COALESCE(MAX(NTRANSF),0) FROM TRANSFERENCIA", {&MaioresChaves::ntransf}, false, true},
}};

// A generator and the key it restarts at.
struct Realinhamento {
    const char* gerador;
    Chave chave;
};

// In the order of the re-alignment; the counter row comes between AntesDoContador and the rest.
constexpr std::size_t AntesDoContador = 7;
constexpr std::array<Realinhamento, 9> Realinhamentos = {{
    {"GEN_DESPES", &MaioresChaves::pkemp},
    {"GEN_DESSUB", &MaioresChaves::pkemp},
    {"GEN_ORDPAG", &MaioresChaves::ordpg},
    {"GEN_CHEQORD", &MaioresChaves::cheqord},
    {"GEN_ORDCRE", &MaioresChaves::ordcre},
    {"GEN_ORDCAI", &MaioresChaves::reg},
    {"GEN_RECEIT", &MaioresChaves::nlanc},
    {"GEN_TIPO_EXTRA_ID", &MaioresChaves::codigoTipoExtra},
    {"GEN_TRANSFERENCIA", &MaioresChaves::ntransf},
}};

// The statements of a re-alignment: in a transaction when one is given, otherwise each at once.
struct Conexao {
    db::Attachment& conexao;
    db::Transaction* transacao;

    db::Row linha(const std::string& consulta, const db::Params& parametros) const {
        db::Statement comando(conexao, consulta);
        return (transacao ? comando.executeReturning(*transacao, parametros) : comando.executeReturning(parametros)).value();
    }
    void executa(const char* sql, const db::Params& parametros = {}) const {
        if (transacao)
            conexao.execute(*transacao, sql, parametros);
        else
            conexao.execute(sql, parametros);
    }
};

// The highest keys: of every row, or (with `execucao`) of one run's rows only, the markers'
// condition as the WHERE of each marked table's query (the others give 0).
MaioresChaves Le(const Conexao& conexao, int exercicio, const ExecucaoMarcada* execucao) {
    MaioresChaves maiores;
    for (const Leitura& leitura : Leituras) {
        if (execucao && !leitura.marcada)
            continue;
        std::string consulta = leitura.consulta;
        db::Params parametros;
        if (leitura.doExercicio)
            parametros = {exercicio, exercicio};
        if (execucao) {
            consulta += " WHERE EMPRESA_INCORP = ? AND MES_INCORP = ?";
            parametros.emplace_back(execucao->entidade);
            parametros.emplace_back(execucao->mes);
        }
        const db::Row linha = conexao.linha(consulta, parametros);
        for (std::size_t i = 0; i < leitura.chaves.size(); ++i)
            maiores.*leitura.chaves[i] = linha.at(i).asInteger();
    }
    return maiores;
}

void Aplica(const Conexao& conexao, const MaioresChaves& maiores) {
    for (std::size_t i = 0; i < AntesDoContador; ++i)
        db::restartGenerator(conexao.conexao, Realinhamentos[i].gerador, maiores.*Realinhamentos[i].chave);
    conexao.executa("DELETE FROM GEN_ID_CONTAS");
    conexao.executa("insert into gen_id_contas (nempg, ordpg, nempgex, nempgre, ordpgpk) values (?, ?, ?, 0, ?)",
                    {maiores.empenhoOrcamentario, maiores.ordpg, maiores.empenhoExtra, maiores.ordpg});
    for (std::size_t i = AntesDoContador; i < Realinhamentos.size(); ++i)
        db::restartGenerator(conexao.conexao, Realinhamentos[i].gerador, maiores.*Realinhamentos[i].chave);
}

} // namespace

MaioresChaves LeMaioresChaves(db::Attachment& conexao, db::Transaction& transacao, int exercicio) {
    return Le({conexao, &transacao}, exercicio, nullptr);
}

void AjustaGeradores(db::Attachment& conexao, int exercicio) {
    const Conexao semTransacao{conexao, nullptr};
    Aplica(semTransacao, Le(semTransacao, exercicio, nullptr));
}

MaioresChaves AjustaGeradores(db::Attachment& conexao, db::Transaction& transacao, int exercicio) {
    const Conexao naTransacao{conexao, &transacao};
    const MaioresChaves maiores = Le(naTransacao, exercicio, nullptr);
    Aplica(naTransacao, maiores);
    return maiores;
}

void AjustaGeradoresAposExecucao(db::Attachment& conexao, db::Transaction& transacao, int exercicio,
                                 const MaioresChaves& antes, const ExecucaoMarcada& execucao) {
    const Conexao naTransacao{conexao, &transacao};
    const MaioresChaves daExecucao = Le(naTransacao, exercicio, &execucao);
    MaioresChaves maiores;
    for (const Leitura& leitura : Leituras)
        for (const Chave chave : leitura.chaves)
            maiores.*chave = std::max(antes.*chave, daExecucao.*chave);
    Aplica(naTransacao, maiores);
}

} // namespace tce
