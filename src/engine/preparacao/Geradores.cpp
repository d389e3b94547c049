#include "engine/preparacao/Geradores.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "db/Transaction.h"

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
const std::array<Leitura, 9> Leituras = {{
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
    {"SELECT COALESCE(MAX(CONTAD),0) FROM DESCON_DETALHE", {&MaioresChaves::contad}, false, false},
}};

// The first of Leituras give the counter row's keys.
constexpr std::size_t LeiturasDoContador = 2;

// A generator and the key it follows.
struct Realinhamento {
    const char* gerador;
    Chave chave;
};

// In the order of the re-alignment; the counter row comes between AntesDoContador and the rest.
constexpr std::size_t AntesDoContador = 7;
constexpr std::array<Realinhamento, 10> Realinhamentos = {{
    {"GEN_DESPES", &MaioresChaves::pkemp},
    {"GEN_DESSUB", &MaioresChaves::pkemp},
    {"GEN_ORDPAG", &MaioresChaves::ordpg},
    {"GEN_CHEQORD", &MaioresChaves::cheqord},
    {"GEN_ORDCRE", &MaioresChaves::ordcre},
    {"GEN_ORDCAI", &MaioresChaves::reg},
    {"GEN_RECEIT", &MaioresChaves::nlanc},
    {"GEN_TIPO_EXTRA_ID", &MaioresChaves::codigoTipoExtra},
    {"GEN_TRANSFERENCIA", &MaioresChaves::ntransf},
    {"GEN_DESCON_DETALHE", &MaioresChaves::contad},
}};

// How a re-alignment moves what other connections see: only upwards while those connections may
// hold values handed out before, or back to the keys stored once a run has been rolled back.
enum class Movimento { SoParaCima, VoltaAosGuardados };

// The highest keys of `leituras`: of every row, or (with `execucao`) of one run's rows only, the
// markers' condition as the WHERE of each marked table's query (the others give 0); read in
// `transacao` when one is given, otherwise as committed.
MaioresChaves Le(db::Attachment& conexao, db::Transaction* transacao, int exercicio, const ExecucaoMarcada* execucao,
                 std::span<const Leitura> leituras = Leituras) {
    MaioresChaves maiores;
    for (const Leitura& leitura : leituras) {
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
        db::Statement comando(conexao, consulta);
        const db::Row linha = comando.executeReturning(transacao, parametros).value();
        for (std::size_t i = 0; i < leitura.chaves.size(); ++i)
            maiores.*leitura.chaves[i] = linha.at(i).asInteger();
    }
    return maiores;
}

// The keys of the counter row alone: those of DESPES and ORDPAG.
MaioresChaves LeChavesDoContador(db::Attachment& conexao, db::Transaction* transacao, int exercicio) {
    return Le(conexao, transacao, exercicio, nullptr, std::span(Leituras).first(LeiturasDoContador));
}

void MoveGerador(db::Attachment& conexao, const Realinhamento& r, const MaioresChaves& maiores, Movimento movimento) {
    if (movimento == Movimento::SoParaCima)
        db::advanceGeneratorTo(conexao, r.gerador, maiores.*r.chave);
    else
        db::restartGenerator(conexao, r.gerador, maiores.*r.chave);
}

// In the order of the re-alignment: the generators, the counter row among them. Whether the
// counter row was written.
bool Aplica(db::Attachment& conexao, const MaioresChaves& maiores, Movimento movimento, int exercicio,
            const EsperaPeloContador& espera) {
    for (std::size_t i = 0; i < AntesDoContador; ++i)
        MoveGerador(conexao, Realinhamentos[i], maiores, movimento);
    const bool contador =
        movimento == Movimento::SoParaCima
            ? SobeContador(conexao, maiores, espera)
            : RestauraContador(
                  conexao, [&](db::Transaction& transacao) { return LeChavesDoContador(conexao, &transacao, exercicio); },
                  espera);
    for (std::size_t i = AntesDoContador; i < Realinhamentos.size(); ++i)
        MoveGerador(conexao, Realinhamentos[i], maiores, movimento);
    return contador;
}

} // namespace

std::vector<std::string_view> GeradoresRealinhados() {
    std::vector<std::string_view> nomes;
    for (const Realinhamento& r : Realinhamentos)
        nomes.push_back(r.gerador);
    return nomes;
}

bool AjustaGeradores(db::Attachment& conexao, int exercicio, const EsperaPeloContador& espera) {
    return Aplica(conexao, Le(conexao, nullptr, exercicio, nullptr), Movimento::SoParaCima, exercicio, espera);
}

bool RestauraGeradores(db::Attachment& conexao, int exercicio) {
    return Aplica(conexao, Le(conexao, nullptr, exercicio, nullptr), Movimento::VoltaAosGuardados, exercicio, {});
}

bool AjustaContador(db::Attachment& conexao, int exercicio) {
    return SobeContador(conexao, LeChavesDoContador(conexao, nullptr, exercicio), EsperaPeloContador{0, {}, {}},
                        SemLinha::DeixaSem);
}

MaioresChaves AjustaGeradores(db::Attachment& conexao, db::Transaction& transacao, int exercicio,
                              const EsperaPeloContador& espera) {
    const MaioresChaves maiores = Le(conexao, &transacao, exercicio, nullptr);
    Aplica(conexao, maiores, Movimento::SoParaCima, exercicio, espera);
    return maiores;
}

bool AjustaGeradoresAposExecucao(db::Attachment& conexao, db::Transaction& transacao, int exercicio,
                                 const MaioresChaves& antes, const ExecucaoMarcada& execucao,
                                 const EsperaPeloContador& espera) {
    const MaioresChaves daExecucao = Le(conexao, &transacao, exercicio, &execucao);
    MaioresChaves maiores;
    for (const Leitura& leitura : Leituras)
        for (const Chave chave : leitura.chaves)
            maiores.*chave = std::max(antes.*chave, daExecucao.*chave);
    return Aplica(conexao, maiores, Movimento::SoParaCima, exercicio, espera);
}

} // namespace tce
