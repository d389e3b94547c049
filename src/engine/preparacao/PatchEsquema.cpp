#include "engine/preparacao/PatchEsquema.h"

#include <stdexcept>
#include <string>

#include "common/CaixaAlta.h"
#include "db/Attachment.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "engine/DMBaseDados.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/preparacao/MarcaDeExecucao.h"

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

bool IndiceExiste(db::Attachment& conexao, const std::string& indice) {
    db::Statement consulta(conexao, "SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?");
    return !consulta.fetchAll({indice}).empty();
}

} // namespace

std::string IndiceMarcadorDe(std::string_view tabela) { return "IX_" + Identificador(tabela) + "_INCORP"; }

namespace {

// Adds the index `indice` on `colunas` (already plain identifiers) of `tabela` when no index of
// that name exists; whether it added it.
bool CriaIndice(db::Attachment& conexao, const std::string& indice, const std::string& tabela,
                const std::string& colunas) {
    if (IndiceExiste(conexao, indice))
        return false;
    conexao.execute("CREATE INDEX " + indice + " ON " + tabela + " (" + colunas + ")");
    return true;
}

} // namespace

bool CriaIndiceMarcador(db::Attachment& conexao, std::string_view Tabela) {
    const std::string tabela = Identificador(Tabela);
    return CriaIndice(conexao, IndiceMarcadorDe(tabela), tabela,
                      std::string(ColunaEntidadeMarcador) + ", " + std::string(ColunaMesMarcador));
}

int CriaIndicesDeBusca(db::Attachment& conexao) {
    int criados = 0;
    for (const IndiceDeBusca& indice : IndicesDeBusca)
        criados += CriaIndice(conexao, std::string(indice.nome), std::string(indice.tabela),
                              std::string(indice.colunas))
                       ? 1
                       : 0;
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
    return adicionadas;
}

} // namespace tce
