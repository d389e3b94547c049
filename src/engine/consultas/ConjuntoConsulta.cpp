#include "engine/consultas/ConjuntoConsulta.h"

#include <algorithm>
#include <stdexcept>

#include "db/Statement.h"
#include "engine/consultas/LeituraPorLista.h"
#include "engine/consultas/TabelasMarcadas.h"

namespace tce {

ConjuntoConsulta::ConjuntoConsulta(db::Attachment& conexao, std::string sql, db::Params parametros)
    : conexao_(conexao), sql_(std::move(sql)), parametros_(std::move(parametros)), consulta_(conexao) {}

ConjuntoConsulta::~ConjuntoConsulta() = default;

void ConjuntoConsulta::indice(std::string_view nome, std::string_view campos) { consulta_.addIndex(nome, campos); }

void ConjuntoConsulta::garantirIndice(std::string_view nome, std::string_view campos) {
    if (!consulta_.hasIndex(nome))
        consulta_.addIndex(nome, campos);
}

namespace {

// Where the conditions of a select's WHERE end: before a final ORDER BY, or at its end.
std::size_t FimDasCondicoes(const std::string& sql) {
    const std::size_t ordem = sql.rfind(" ORDER BY ");
    return ordem == std::string::npos ? sql.size() : ordem;
}

// The select with `condicao` added to the conditions of its WHERE.
std::string ComCondicao(const std::string& sql, const std::string& condicao) {
    const std::size_t fim = FimDasCondicoes(sql);
    return sql.substr(0, fim) + " AND (" + condicao + ")" + sql.substr(fim);
}

} // namespace

void ConjuntoConsulta::crescerComAExecucao(std::vector<std::string> aliases, int entidade, std::string mes) {
    if (aliases.empty())
        throw std::invalid_argument("a set that grows with the run needs the alias of a marked table");
    // The run's rows, and (never NULL, so that NOT holds) the rows of everything else.
    std::string daExecucao;
    std::string deOutros;
    parametrosDaExecucao_ = parametros_;
    for (const std::string& alias : aliases) {
        const std::string entidadeDe = alias + "." + std::string(ColunaEntidadeMarcador);
        const std::string mesDe = alias + "." + std::string(ColunaMesMarcador);
        daExecucao += (daExecucao.empty() ? "(" : " OR (") + entidadeDe + " = ? AND " + mesDe + " = ?)";
        deOutros += (deOutros.empty() ? "(" : " OR (") + entidadeDe + " IS NOT DISTINCT FROM ? AND " + mesDe +
                    " IS NOT DISTINCT FROM ?)";
        parametrosDaExecucao_.emplace_back(entidade);
        parametrosDaExecucao_.emplace_back(mes);
    }
    sqlDaExecucao_ = ComCondicao(sql_, daExecucao);
    sqlDeOutros_ = ComCondicao(sql_, "NOT (" + deOutros + ")");
    leituraDeChaves_.reset(); // told again with restringirAChaves
    colunaDasChaves_.clear();
    chavesLidas_.clear();
    anteriores_ = consulta_.allRows().size();
}

void ConjuntoConsulta::restringirAChaves(std::string coluna) {
    if (sqlDaExecucao_.empty())
        throw std::logic_error("a set restricted to keys must first grow with the run: " + sql_);
    leituraDeChaves_ = std::make_unique<LeituraPorLista>(
        conexao_, ComCondicao(sqlDeOutros_, coluna + " IN " + LeituraPorLista::Lista()), parametrosDaExecucao_);
    colunaDasChaves_ = std::move(coluna);
}

std::string ConjuntoConsulta::planoDaLeituraDeChaves() {
    if (!leituraDeChaves_)
        throw std::logic_error("no read of keys in a set that is not restricted to keys: " + sql_);
    return leituraDeChaves_->preparar().plan();
}

void ConjuntoConsulta::ler() {
    // The count is taken before the read: a write that a read could miss is never counted as seen.
    const std::uint64_t escritas = conexao_.writeCount();
    if (sqlDaExecucao_.empty()) {
        consulta_.open(transacao_, sql_, parametros_);
        anteriores_ = consulta_.allRows().size();
    } else if (!colunaDasChaves_.empty()) {
        // None of the earlier rows until keys are told, and the run's rows at the first search or
        // refresh: the columns only, nothing read.
        db::Statement colunas(conexao_, sqlDaExecucao_);
        consulta_.openEmpty(colunas);
        anteriores_ = 0;
        haAnteriores_.reset();
        daExecucaoPendente_ = true;
        const std::vector<std::string> lidas(chavesLidas_.begin(), chavesLidas_.end());
        chavesLidas_.clear();
        if (!lidas.empty()) {
            lerAnterioresDasChaves(lidas);
            lerDaExecucao();
        }
    } else {
        consulta_.open(transacao_, sqlDeOutros_, parametrosDaExecucao_);
        anteriores_ = consulta_.allRows().size();
        lerDaExecucao();
    }
    escritasAoLer_ = escritas;
}

void ConjuntoConsulta::lerDaExecucao() {
    const auto releitura = [&] {
        const std::uint64_t escritas = conexao_.writeCount();
        // Prepared anew each time, so that the server plans it for the tables as they stand.
        db::Statement daExecucao(conexao_, sqlDaExecucao_);
        consulta_.replaceRowsFrom(transacao_, anteriores_, daExecucao, parametrosDaExecucao_);
        escritasAoLer_ = escritas;
        daExecucaoPendente_ = false;
    };
    if (envolverReleitura_)
        envolverReleitura_(releitura);
    else
        releitura();
}

bool ConjuntoConsulta::leAnterioresPorChave() {
    if (colunaDasChaves_.empty())
        return false;
    if (!haAnteriores_)
        haAnteriores_ = haLinhasAnteriores();
    return *haAnteriores_;
}

bool ConjuntoConsulta::haLinhasAnteriores() {
    constexpr std::string_view Select = "SELECT ";
    constexpr std::string_view Distinct = "DISTINCT ";
    if (sqlDeOutros_.rfind(Select, 0) != 0)
        return true; // not told: read by key
    // Any row answers, so neither order nor DISTINCT (which would read them all first).
    std::size_t inicio = Select.size();
    if (sqlDeOutros_.compare(inicio, Distinct.size(), Distinct) == 0)
        inicio += Distinct.size();
    db::Statement primeira(conexao_,
                           "SELECT FIRST 1 " + sqlDeOutros_.substr(inicio, FimDasCondicoes(sqlDeOutros_) - inicio));
    return !primeira.fetchAll(transacao_, parametrosDaExecucao_).empty();
}

void ConjuntoConsulta::lerAnterioresDasChaves(const std::vector<std::string>& chaves) {
    std::vector<std::string> novas;
    for (const std::string& chave : chaves)
        if (chavesLidas_.insert(chave).second)
            novas.push_back(chave);
    if (novas.empty() || !leAnterioresPorChave())
        return;
    leituraDeChaves_->lerEmLotes(novas, [&](db::Statement& consulta, const db::Params& parametros) {
        consulta_.replaceRowsFrom(transacao_, anteriores_, consulta, parametros);
        anteriores_ = consulta_.allRows().size();
    });
}

void ConjuntoConsulta::lerChaves(const std::vector<std::string>& chaves) {
    if (colunaDasChaves_.empty())
        throw std::logic_error("keys told to a set that is not restricted to keys: " + sql_);
    exigirLido();
    const std::size_t antes = chavesLidas_.size();
    lerAnterioresDasChaves(chaves);
    if (chavesLidas_.size() != antes)
        lerDaExecucao(); // the run's rows after the earlier ones again
}

bool ConjuntoConsulta::atualizar() {
    if (lido() && !daExecucaoPendente_ && conexao_.writeCount() == escritasAoLer_)
        return false;
    if (lido() && !sqlDaExecucao_.empty())
        lerDaExecucao();
    else
        ler();
    return true;
}

void ConjuntoConsulta::exigirLido() const {
    if (!lido())
        throw std::logic_error("look-up set searched before it was read: " + sql_);
}

const db::Row* ConjuntoConsulta::procurar(std::string_view nome, const db::Params& chave) {
    exigirLido();
    if (daExecucaoPendente_)
        lerDaExecucao();
    if (!consulta_.findKey(nome, chave))
        return nullptr;
    return &consulta_.currentRow();
}

} // namespace tce
