/*
 * Builds, from the system tables, the lists of rights (object kind, access, name) that each
 * operation needs. It first looks up which tables, columns, indices, triggers and generators
 * exist, so that it asks for rights only on objects that are there, or for the creation of the
 * ones that are missing. Each lookup is a query whose IN list is filled with bound parameters, and
 * a shared helper collects the first column of the rows it returns.
 */
#include "engine/usocompartilhado/DireitosNecessarios.h"

#include <map>
#include <set>
#include <string>

#include "db/Attachment.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/Geradores.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "engine/usocompartilhado/TabelasDaMarca.h"

namespace tce {

namespace {

// Binds each name as a text parameter, in the order of the list, to match the placeholders that
// db::parameterList writes.
template <typename Lista>
db::Params Parametros(const Lista& nomes) {
    db::Params parametros;
    for (const auto& nome : nomes)
        parametros.emplace_back(std::string(nome));
    return parametros;
}

// The names of the first column of `sql`, whose one "IN" list is given by `nomes`.
template <typename Lista>
std::set<std::string> Encontrados(db::Attachment& conexao, const std::string& sql, const Lista& nomes) {
    std::set<std::string> encontrados;
    // The placeholder list is sized from nomes, so the query text and the bound parameters always
    // have the same count.
    db::Statement consulta(conexao, sql + db::parameterList(nomes.size()));
    for (const db::Row& linha : consulta.fetchAll(Parametros(nomes)))
        encontrados.insert(linha.at(0).asText());
    return encontrados;
}

// The tables of the mark that the database holds.
std::set<std::string> TabelasDaMarcaExistentes(db::Attachment& conexao) {
    return Encontrados(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ",
                       TabelasDaMarca);
}

// The creation of each table of the mark that the database lacks.
void AcrescentaCriacaoDasTabelasDaMarca(db::Attachment& conexao, std::vector<Direito>& direitos) {
    const auto existentes = TabelasDaMarcaExistentes(conexao);
    // Walks TabelasDaMarca rather than the set that was found, so the creation rights come out in
    // the order of that list.
    for (std::string_view tabela : TabelasDaMarca)
        if (!existentes.count(std::string(tabela)))
            direitos.push_back({TipoDeObjeto::Tabela, Acesso::Criacao, std::string(tabela)});
}

// The privilege of a letter of RDB$USER_PRIVILEGES on a table, one by one.
Acesso AcessoDaLetra(char letra) {
    switch (letra) {
    case 'I': return Acesso::Insercao;
    case 'U': return Acesso::Atualizacao;
    case 'D': return Acesso::Exclusao;
    // Any letter other than I, U or D counts as a read.
    default: return Acesso::Leitura;
    }
}

} // namespace

std::vector<Direito> DireitosDasTabelas(db::Attachment& conexao, const std::vector<UsoDeTabela>& usos) {
    std::vector<std::string> tabelas;
    for (const UsoDeTabela& uso : usos)
        tabelas.push_back(uso.tabela);
    // One query finds which of the used tables exist; a table named twice in usos gets its rights
    // twice.
    const auto existentes =
        Encontrados(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ", tabelas);
    std::vector<Direito> direitos;
    for (const UsoDeTabela& uso : usos)
        if (existentes.count(uso.tabela))
            for (char letra : uso.privilegios)
                direitos.push_back({TipoDeObjeto::Tabela, AcessoDaLetra(letra), uso.tabela});
    return direitos;
}

std::vector<Direito> DireitosDaMarca(db::Attachment& conexao) {
    std::vector<Direito> direitos;
    const auto existentes = TabelasDaMarcaExistentes(conexao);
    for (std::string_view tabela : TabelasDaMarca)
        if (existentes.count(std::string(tabela)))
            direitos.push_back({TipoDeObjeto::Tabela, Acesso::LeituraEGravacao, std::string(tabela)});
    return direitos;
}

std::vector<Direito> DireitosDaConclusao(db::Attachment& conexao) {
    std::vector<Direito> direitos;
    // No completion right is asked for when the table of marks is absent, or when it is already
    // complete.
    if (!TemTabelaDeMarcas(conexao) || TabelaDeMarcasCompleta(conexao))
        return direitos;
    direitos.push_back({TipoDeObjeto::Tabela, Acesso::Alteracao, std::string(TabelasDaMarca.front())});
    AcrescentaCriacaoDasTabelasDaMarca(conexao, direitos);
    return direitos;
}

std::vector<Direito> DireitosDoPatch(db::Attachment& conexao) {
    std::vector<Direito> direitos;
    std::map<std::string, int> colunas;
    // The two marker column names are bound first and the table names after them, matching the
    // order of the placeholders in the query text.
    db::Params parametros{std::string(ColunaMesMarcador), std::string(ColunaEntidadeMarcador)};
    const db::Params tabelas = Parametros(TabelasMarcadas);
    parametros.insert(parametros.end(), tabelas.begin(), tabelas.end());
    db::Statement consulta(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME IN "
                                    "(?, ?) AND RDB$RELATION_NAME IN " + db::parameterList(TabelasMarcadas.size()));
    for (const db::Row& linha : consulta.fetchAll(parametros))
        ++colunas[linha.at(0).asText()];
    std::vector<std::string> indices;
    for (std::string_view tabela : TabelasMarcadas)
        indices.push_back(IndiceMarcadorDe(tabela));
    const auto indicesExistentes =
        Encontrados(conexao, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ", indices);
    for (std::string_view tabela : TabelasMarcadas)
        if (colunas[std::string(tabela)] < 2 || !indicesExistentes.count(IndiceMarcadorDe(tabela)))
            direitos.push_back({TipoDeObjeto::Tabela, Acesso::Alteracao, std::string(tabela)});
    AcrescentaCriacaoDasTabelasDaMarca(conexao, direitos);
    return direitos;
}

std::vector<Direito> DireitosDaRestauracao(db::Attachment& conexao) {
    // The set merges the switched-off and switched-on triggers, so a trigger that is in both lists
    // is bound only once.
    std::set<std::string_view> gatilhos(GatilhosDesligados.begin(), GatilhosDesligados.end());
    gatilhos.insert(GatilhosLigados.begin(), GatilhosLigados.end());
    db::Params parametros = Parametros(TabelasDasRestricoes);
    const db::Params nomesDosGatilhos = Parametros(gatilhos);
    parametros.insert(parametros.end(), nomesDosGatilhos.begin(), nomesDosGatilhos.end());
    // Selects the constraint tables and every table that owns a listed trigger, sorted by name; a
    // table that matches both conditions is still one relation row, so it comes out once.
    db::Statement consulta(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN " +
                                        db::parameterList(TabelasDasRestricoes.size()) +
                                        " OR RDB$RELATION_NAME IN (SELECT RDB$RELATION_NAME FROM RDB$TRIGGERS WHERE "
                                        "RDB$TRIGGER_NAME IN " + db::parameterList(gatilhos.size()) +
                                        ") ORDER BY 1");
    std::vector<Direito> direitos;
    for (const db::Row& linha : consulta.fetchAll(parametros))
        direitos.push_back({TipoDeObjeto::Tabela, Acesso::Alteracao, linha.at(0).asText()});
    const std::vector<std::string_view> geradores = GeradoresRealinhados();
    const auto existentes = Encontrados(
        conexao, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN ", geradores);
    for (std::string_view gerador : geradores)
        if (existentes.count(std::string(gerador)))
            for (Acesso acesso : {Acesso::Uso, Acesso::Alteracao})
                direitos.push_back({TipoDeObjeto::Gerador, acesso, std::string(gerador)});
    // The table privileges of the restore are appended last, after all the alteration rights.
    const std::vector<Direito> dasTabelas = DireitosDasTabelas(conexao, TabelasDaRestauracao());
    direitos.insert(direitos.end(), dasTabelas.begin(), dasTabelas.end());
    return direitos;
}

} // namespace tce
