#include "engine/preparacao/PatchEsquema.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/CaixaAlta.h"
#include "common/TrimText.h"
#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "engine/DMBaseDados.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/usocompartilhado/ConcessaoDaMarca.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"

namespace tce {

namespace {

constexpr int TamanhoMesMarcador = 2;
constexpr int TamanhoInteiro = 0;

// An identifier that may stand in DDL text: upper case, plain.
std::string Identificador(std::string_view nome) {
    std::string maiusculo = EmCaixaAlta(nome);
    if (!db::isPlainIdentifier(maiusculo))
        throw std::invalid_argument("nome inválido para o esquema: " + std::string(nome));
    return maiusculo;
}

bool ColunaExiste(db::Attachment& conexao, const std::string& tabela, const std::string& coluna) {
    db::Statement consulta(conexao, "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                    "AND RDB$FIELD_NAME = ?");
    return !consulta.fetchAll({tabela, coluna}).empty();
}

std::string TipoDaColuna(int tamanho) {
    if (tamanho < 0)
        throw std::invalid_argument("tamanho de coluna negativo: " + std::to_string(tamanho));
    return tamanho == TamanhoInteiro ? "INTEGER" : "VARCHAR(" + std::to_string(tamanho) + ")";
}

// Whether the index of that name is there, and whether it is active.
enum class EstadoDoIndice { Ausente, Inativo, Ativo };

EstadoDoIndice EstadoDe(db::Attachment& conexao, const std::string& indice) {
    db::Statement consulta(conexao, "SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?");
    const auto linha = consulta.executeReturning({indice});
    if (!linha)
        return EstadoDoIndice::Ausente;
    return linha->at(0).asInteger() == 0 ? EstadoDoIndice::Ativo : EstadoDoIndice::Inativo;
}

// An inactive index of the name the program gives its own index is made active again (the server
// rebuilds it): no other index may take the name, and one that is inactive serves no read.
void AtivaIndice(db::Attachment& conexao, const std::string& indice) {
    conexao.execute("ALTER INDEX " + indice + " ACTIVE");
}

} // namespace

std::string IndiceMarcadorDe(std::string_view tabela) { return "IX_" + Identificador(tabela) + "_INCORP"; }

namespace {

// An index: its name, its table, its columns in key order (plain identifiers, none for an index
// on an expression), its direction and whether the server uses it.
struct Indice {
    std::string nome;
    std::string tabela;
    std::vector<std::string> colunas;
    bool descendente = false;
    bool ativo = true;
};

void AdicionaIndice(db::Attachment& conexao, const Indice& indice) {
    std::string lista;
    for (const std::string& coluna : indice.colunas)
        lista += (lista.empty() ? "" : ", ") + coluna;
    conexao.execute(std::string(indice.descendente ? "CREATE DESCENDING INDEX " : "CREATE INDEX ") + indice.nome +
                    " ON " + indice.tabela + " (" + lista + ")");
}

// The columns of a comma-separated list, each a plain identifier in upper case.
std::vector<std::string> ColunasDe(std::string_view lista) {
    std::vector<std::string> colunas;
    for (std::size_t inicio = 0; inicio <= lista.size();) {
        const std::size_t fim = std::min(lista.find(',', inicio), lista.size());
        colunas.push_back(Identificador(trimView(lista.substr(inicio, fim - inicio))));
        inicio = fim + 1;
    }
    return colunas;
}

Indice Verificado(const IndiceDeBusca& indice) {
    return {Identificador(indice.nome), Identificador(indice.tabela), ColunasDe(indice.colunas), indice.descendente};
}

// The indexes of the tables of IndicesDeBusca, read in one query.
std::vector<Indice> IndicesDasTabelasDeBusca(db::Attachment& conexao) {
    std::set<std::string> nomes;
    for (const IndiceDeBusca& indice : IndicesDeBusca)
        nomes.insert(Identificador(indice.tabela));
    const db::Params tabelas(nomes.begin(), nomes.end());
    db::Statement consulta(
        conexao, "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), "
                 "COALESCE(I.RDB$INDEX_INACTIVE, 0), TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
                 "LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                 "WHERE I.RDB$RELATION_NAME IN " + db::parameterList(tabelas.size()) +
                 " ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    std::vector<Indice> indices;
    for (const db::Row& linha : consulta.fetchAll(tabelas)) {
        if (indices.empty() || indices.back().nome != linha.at(0).asText())
            indices.push_back({linha.at(0).asText(), linha.at(1).asText(), {}, linha.at(2).asInteger() == 1,
                               linha.at(3).asInteger() == 0});
        if (!linha.at(4).isNull())
            indices.back().colunas.push_back(linha.at(4).asText());
    }
    return indices;
}

// Whether `existente` is active and the index `desejado` by name, or an active index of its table in
// its direction whose first columns are its columns: that finds the same keys, and a second index
// would only cost every write to the table. An inactive index serves nothing.
bool Serve(const Indice& existente, const Indice& desejado) {
    if (!existente.ativo)
        return false;
    if (existente.nome == desejado.nome)
        return true;
    return existente.tabela == desejado.tabela && existente.descendente == desejado.descendente &&
           existente.colunas.size() >= desejado.colunas.size() &&
           std::equal(desejado.colunas.begin(), desejado.colunas.end(), existente.colunas.begin());
}

// Adds `indice`, or makes active the inactive index of its name (`inativo`); whether the database
// took it. A refusal (another workstation's uncommitted writes on the table, a user without the
// right) leaves nothing behind: the next run tries again.
bool TentaAdicionar(db::Attachment& conexao, const Indice& indice, bool inativo) {
    try {
        if (inativo)
            AtivaIndice(conexao, indice.nome);
        else
            AdicionaIndice(conexao, indice);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

bool CriaIndiceMarcador(db::Attachment& conexao, std::string_view Tabela) {
    const std::string tabela = Identificador(Tabela);
    const std::string indice = IndiceMarcadorDe(tabela);
    switch (EstadoDe(conexao, indice)) {
    case EstadoDoIndice::Ativo: return false;
    case EstadoDoIndice::Inativo: AtivaIndice(conexao, indice); return true;
    case EstadoDoIndice::Ausente: break;
    }
    AdicionaIndice(conexao,
                   {indice, tabela, {std::string(ColunaEntidadeMarcador), std::string(ColunaMesMarcador)}});
    return true;
}

int CriaIndicesDeBusca(db::Attachment& conexao) {
    const std::vector<Indice> existentes = IndicesDasTabelasDeBusca(conexao);
    int criados = 0;
    for (const IndiceDeBusca& indice : IndicesDeBusca) {
        const Indice desejado = Verificado(indice);
        const bool servido = std::any_of(existentes.begin(), existentes.end(),
                                         [&](const Indice& existente) { return Serve(existente, desejado); });
        const bool inativo = std::any_of(existentes.begin(), existentes.end(),
                                         [&](const Indice& existente) { return existente.nome == desejado.nome; });
        if (!servido && TentaAdicionar(conexao, desejado, inativo))
            ++criados;
    }
    return criados;
}

bool CriaCampo(DMBaseDados& baseDados, std::string_view Tabela, std::string_view Campo, int Tamanho) {
    const std::string tabela = Identificador(Tabela);
    const std::string coluna = Identificador(Campo);
    const std::string tipo = TipoDaColuna(Tamanho);
    db::Attachment& conexao = baseDados.ConexaoTAVO();
    if (ColunaExiste(conexao, tabela, coluna))
        return false;
    conexao.execute("ALTER TABLE " + tabela + " ADD " + coluna + " " + tipo);
    baseDados.reconnectTAVO();
    return true;
}

int CriaCamposDB(DMBaseDados& baseDados) {
    int adicionadas = 0;
    for (std::string_view tabela : TabelasMarcadas) {
        adicionadas += CriaCampo(baseDados, tabela, ColunaMesMarcador, TamanhoMesMarcador) ? 1 : 0;
        adicionadas += CriaCampo(baseDados, tabela, ColunaEntidadeMarcador, TamanhoInteiro) ? 1 : 0;
    }
    for (std::string_view tabela : TabelasMarcadas)
        CriaIndiceMarcador(baseDados.ConexaoTAVO(), tabela);
    CriaIndicesDeBusca(baseDados.ConexaoTAVO());
    CriaTabelaDeMarcas(baseDados.ConexaoTAVO());
    ConcedeTabelasDaMarca(baseDados.ConexaoTAVO());
    return adicionadas;
}

} // namespace tce
