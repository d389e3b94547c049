/*
 * Execution-run workstations are built by composing the year database's script from a generator
 * seed. The marker columns on every marked table are added when requested, and an extra script
 * goes last. Writers put the fixed set of remessa files into the incorporation folder. incorporar
 * starts the engine with this year's parameters. Reading methods query the engine's connection,
 * including the Firebird system tables, for triggers and columns.
 */
#include "support/AmbienteExecucao.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "db/Statement.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "generator/GeradorExecucao.h"

namespace fs = std::filesystem;

namespace tce::test {

namespace {

// The two marker columns on every marked table, as the schema patch adds them.
std::string ScriptMarcadores() {
    std::string script;
    for (std::string_view tabela : TabelasMarcadas)
        script += "ALTER TABLE " + std::string(tabela) + " ADD " + std::string(ColunaMesMarcador) +
                  " VARCHAR(2);\nALTER TABLE " + std::string(tabela) + " ADD " + std::string(ColunaEntidadeMarcador) +
                  " INTEGER;\n";
    return script;
}

std::string ScriptExecucao(const SementeExecucao& semente, AmbienteExecucao::Marcadores marcadores,
                           std::string_view extra) {
    // The seed comes first and the marker columns second, only for NoTemplate; the extra script is
    // appended last, after both.
    std::string script = sqlSemente(semente);
    if (marcadores == AmbienteExecucao::Marcadores::NoTemplate)
        script += ScriptMarcadores();
    return script + std::string(extra);
}

} // namespace

const execucao::TipoRegistroExecucao* TipoDoRegistro(std::string_view arquivo, std::string_view tipo) {
    const auto tipos = execucao::TiposRegistroExecucao();
    // A linear search that must match both the file and the type exactly; nullptr when no entry
    // matches.
    const auto it = std::ranges::find_if(
        tipos, [&](const execucao::TipoRegistroExecucao& t) { return t.arquivo == arquivo && t.tipo == tipo; });
    return it == tipos.end() ? nullptr : &*it;
}

AmbienteExecucao::AmbienteExecucao(int ano, Marcadores marcadores, std::string_view scriptExtra)
    : EstacaoDeTrabalho(ano, ScriptExecucao(mesExecucao(ano, 6).semente, marcadores, scriptExtra)) {}

AmbienteExecucao::AmbienteExecucao(const MesExecucao& mes)
    : EstacaoDeTrabalho(mes.ano, ScriptExecucao(mes.semente, Marcadores::NoTemplate, {})) {}

AmbienteExecucao::AmbienteExecucao(int ano, UserInterface& janela, PastaExistente pasta)
    : EstacaoDeTrabalho(ano, janela, std::move(pasta)) {}

void AmbienteExecucao::escreverMes(const MesExecucao& mes, const OpcoesEscritaExecucao& opcoes) {
    escreverArquivosExecucao(pastaPlanilhas(), mes, opcoes);
}

void AmbienteExecucao::escreverArquivos(const std::map<std::string, std::vector<std::string>>& linhasPorArquivo) {
    // The loop runs over the fixed list of remessa files and not over the map. Every listed file
    // is rewritten, empty when the map lacks it, and names outside the list are never written.
    for (const auto& nome : arquivosRemessaExecucao()) {
        const auto it = linhasPorArquivo.find(nome);
        escreverArquivo(nome, it == linhasPorArquivo.end() ? std::vector<std::string>{} : it->second);
    }
}

void AmbienteExecucao::escreverArquivo(std::string_view nome, const std::vector<std::string>& linhas) {
    escreverLinhas(fs::path(pastaPlanilhas()) / nome, linhas);
}

void AmbienteExecucao::escreverBytes(std::string_view nome, std::string_view bytes) {
    test::escreverBytes(fs::path(pastaPlanilhas()) / nome, bytes);
}

void AmbienteExecucao::removerArquivo(std::string_view nome) {
    fs::remove(fs::path(pastaPlanilhas()) / nome);
}

ParametrosIncorporacao AmbienteExecucao::parametros(int mes, int entidade) const {
    return parametrosDoMes(TipoIncorporacao::Execucao, mes, ano() - 1, entidade);
}

TDMIncorporacaoAno& AmbienteExecucao::modulo() {
    // Any year other than 2018 gets the 2019 module.
    return ano() == 2018 ? modulos.DMIncorporacao_2018 : modulos.DMIncorporacao_2019;
}

ResultadoIncorporacao AmbienteExecucao::incorporar(int mes, int entidade) {
    dm.CancelarInc = false;
    return dm.Incorporar(parametros(mes, entidade));
}

std::vector<db::Row> AmbienteExecucao::linhas(std::string_view sql, const db::Params& parametros) {
    return db::Statement(conexao(), sql).fetchAll(parametros);
}

std::int64_t AmbienteExecucao::contar(std::string_view sql, const db::Params& parametros) {
    return linhas(sql, parametros).at(0).at(0).asInteger();
}

std::string AmbienteExecucao::trava(int entidade) {
    // A NULL TRAVA is returned as an empty string.
    const db::Value valor = linhas("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = ?", {entidade}).at(0).at(0);
    return valor.isNull() ? std::string() : valor.asText();
}

std::string AmbienteExecucao::incorporado(int entidade) {
    return linhas("SELECT INCORPORADO FROM TABEMPRESA WHERE EMPRESA = ?", {entidade}).at(0).at(0).asText();
}

std::vector<std::string> AmbienteExecucao::gatilhosInativos() {
    std::vector<std::string> nomes;
    // A system flag of 0 or NULL selects user triggers; TRIM strips the blanks that pad the CHAR
    // trigger names.
    for (const auto& linha : linhas("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$TRIGGER_INACTIVE = 1 "
                                    "ORDER BY RDB$TRIGGER_NAME"))
        nomes.push_back(linha.at(0).asText());
    return nomes;
}

bool AmbienteExecucao::temColuna(std::string_view tabela, std::string_view coluna) {
    // The names are compared with "=" against the catalog, so they must be spelled as the catalog
    // stores them.
    return contar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?",
                  {std::string(tabela), std::string(coluna)}) > 0;
}

} // namespace tce::test
