#include "engine/preparacao/Gatilhos.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Statement.h"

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

bool GatilhoExiste(db::Attachment& conexao, std::string_view nome) {
    db::Statement consulta(conexao, "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?");
    return !consulta.fetchAll({nome}).empty();
}

// ALTER TRIGGER takes no parameters: the name goes into the text, so only plain identifiers.
void AlternaGatilho(db::Attachment& conexao, std::string_view nome, bool ativo) {
    if (!db::isPlainIdentifier(nome))
        throw std::invalid_argument("nome de gatilho inválido: " + std::string(nome));
    if (!GatilhoExiste(conexao, nome))
        return;
    conexao.execute("ALTER TRIGGER " + std::string(nome) + (ativo ? " ACTIVE" : " INACTIVE"));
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
    for (std::string_view nome : GatilhosDesligados)
        AlternaGatilho(conexao, nome, false);
    ExecutaIgnorandoErros(conexao, RemoveRestricoes);
}

void LIGA_TRIGGERS(db::Attachment& conexao) {
    std::exception_ptr primeiroErro;
    for (std::string_view nome : GatilhosLigados) {
        try {
            AlternaGatilho(conexao, nome, true);
        } catch (...) {
            if (!primeiroErro)
                primeiroErro = std::current_exception();
        }
    }
    ExecutaIgnorandoErros(conexao, AdicionaRestricoes);
    if (primeiroErro)
        std::rethrow_exception(primeiroErro);
}

} // namespace tce
