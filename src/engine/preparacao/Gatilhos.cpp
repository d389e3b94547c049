#include "engine/preparacao/Gatilhos.h"

#include <exception>
#include <set>
#include <vector>
#include <stdexcept>
#include <string>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace tce {

namespace {

constexpr std::array<const char*, 2> RemoveRestricoes = {
    "alter table VIEWLIQ DROP constraint VALOR__MENOR_ANULADO",
    "alter table DESSUB DROP constraint VALOR_MENOR_ANULADO"};

constexpr std::array<const char*, 2> AdicionaRestricoes = {
    "alter table DESSUB add constraint VALOR_MENOR_ANULADO check "
    "((CAST(VADEM AS NUMERIC(14,2))-CAST(ANULA AS NUMERIC(14,2))>=0))",
    "alter table VIEWLIQ add constraint VALOR__MENOR_ANULADO check "
    "(CAST(VADEM AS NUMERIC(14,2))-CAST(ANULA AS NUMERIC(14,2))>=0)"};

// The names of `nomes` that the database has, in their order (one query).
template <std::size_t N>
std::vector<std::string_view> GatilhosExistentes(db::Attachment& conexao, const std::array<std::string_view, N>& nomes) {
    db::Params parametros;
    for (std::string_view nome : nomes)
        parametros.emplace_back(std::string(nome));
    db::Statement consulta(conexao, "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN " +
                                        db::parameterList(nomes.size()));
    std::set<std::string> existentes;
    for (const db::Row& linha : consulta.fetchAll(parametros))
        existentes.insert(linha.at(0).asText());
    std::vector<std::string_view> encontrados;
    for (std::string_view nome : nomes)
        if (existentes.count(std::string(nome)))
            encontrados.push_back(nome);
    return encontrados;
}

// ALTER TRIGGER takes no parameters: the name goes into the text, so only plain identifiers.
std::string AlteraGatilho(std::string_view nome, bool ativo) {
    if (!db::isPlainIdentifier(nome))
        throw std::invalid_argument("nome de gatilho inválido: " + std::string(nome));
    return "ALTER TRIGGER " + std::string(nome) + (ativo ? " ACTIVE" : " INACTIVE");
}

// Every switch in one transaction, committed once: one commit instead of one per trigger (each a
// write to disk where the database forces its writes). False, nothing switched, when the database
// refused any of it.
bool AlternaJuntos(db::Attachment& conexao, const std::vector<std::string_view>& nomes, bool ativo) {
    try {
        db::Transaction transacao(conexao);
        for (std::string_view nome : nomes)
            conexao.execute(transacao, AlteraGatilho(nome, ativo));
        transacao.commit();
        return true;
    } catch (const db::DbError&) {
        return false; // rolled back with the transaction
    }
}

// Runs each statement; a database error is ignored.
template <std::size_t N>
void ExecutaIgnorandoErros(db::Attachment& conexao, const std::array<const char*, N>& comandos) {
    for (const char* comando : comandos) {
        try {
            conexao.execute(comando);
        } catch (const db::DbError&) {
        }
    }
}

} // namespace

void Desliga_Triggers(db::Attachment& conexao) {
    const std::vector<std::string_view> existentes = GatilhosExistentes(conexao, GatilhosDesligados);
    if (!AlternaJuntos(conexao, existentes, false))
        for (std::string_view nome : existentes)
            conexao.execute(AlteraGatilho(nome, false));
    ExecutaIgnorandoErros(conexao, RemoveRestricoes);
}

void LIGA_TRIGGERS(db::Attachment& conexao) {
    std::exception_ptr primeiroErro;
    std::vector<std::string_view> existentes;
    try {
        existentes = GatilhosExistentes(conexao, GatilhosLigados);
    } catch (...) {
        primeiroErro = std::current_exception();
    }
    if (!primeiroErro && !AlternaJuntos(conexao, existentes, true)) {
        for (std::string_view nome : existentes) {
            try {
                conexao.execute(AlteraGatilho(nome, true));
            } catch (...) {
                if (!primeiroErro)
                    primeiroErro = std::current_exception();
            }
        }
    }
    ExecutaIgnorandoErros(conexao, AdicionaRestricoes);
    if (primeiroErro)
        std::rethrow_exception(primeiroErro);
}

} // namespace tce
