#include "engine/preparacao/MarcaDeExecucao.h"

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace tce {

namespace {

// Firebird's "violation of PRIMARY or UNIQUE KEY constraint": another run wrote its mark between
// the look and the insert.
constexpr std::intptr_t ViolacaoDeChave = 335544665;

constexpr const char* SqlCriaTabela =
    "CREATE TABLE MARCA_INCORP ("
    " UNICA SMALLINT DEFAULT 1 NOT NULL CONSTRAINT PK_MARCA_INCORP PRIMARY KEY CHECK (UNICA = 1),"
    " OPERACAO CHAR(1) NOT NULL,"
    " EMPRESA INTEGER NOT NULL,"
    " MES SMALLINT NOT NULL,"
    " EXERCICIO SMALLINT NOT NULL,"
    " CONEXAO BIGINT NOT NULL,"
    " INICIO_CONEXAO TIMESTAMP)";

// The mark with its connection looked up among the attachments of the database.
constexpr const char* SqlLeMarcas =
    "SELECT M.OPERACAO, M.EMPRESA, M.MES, M.EXERCICIO, M.CONEXAO, "
    " (SELECT COUNT(*) FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = M.CONEXAO "
    "  AND A.MON$TIMESTAMP IS NOT DISTINCT FROM M.INICIO_CONEXAO) AS VIVA, "
    " IIF(M.CONEXAO = CURRENT_CONNECTION, 1, 0) AS DESTA "
    "FROM MARCA_INCORP M WHERE M.UNICA = 1";

constexpr const char* SqlGravaMarca =
    "INSERT INTO MARCA_INCORP (UNICA, OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO, INICIO_CONEXAO) "
    "SELECT 1, CAST(? AS CHAR(1)), CAST(? AS INTEGER), CAST(? AS SMALLINT), CAST(? AS SMALLINT), CURRENT_CONNECTION, "
    " (SELECT A.MON$TIMESTAMP FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
    "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MARCA_INCORP)";

const char* CodigoDaOperacao(OperacaoMarcada operacao) {
    return operacao == OperacaoMarcada::Desincorporacao ? "D" : "I";
}

} // namespace

bool TemTabelaDeMarcas(db::Attachment& conexao) {
    db::Statement consulta(conexao, "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MARCA_INCORP'");
    return !consulta.fetchAll().empty();
}

bool CriaTabelaDeMarcas(db::Attachment& conexao) {
    if (TemTabelaDeMarcas(conexao))
        return false;
    conexao.execute(SqlCriaTabela);
    return true;
}

std::optional<MarcaDeExecucao> LeMarca(db::Attachment& conexao) {
    if (!TemTabelaDeMarcas(conexao))
        return std::nullopt;
    for (const db::Row& linha : db::Statement(conexao, SqlLeMarcas).fetchAll()) {
        MarcaDeExecucao marca;
        marca.operacao = linha["OPERACAO"].asText() == "D" ? OperacaoMarcada::Desincorporacao
                                                            : OperacaoMarcada::Incorporacao;
        marca.entidade = static_cast<int>(linha["EMPRESA"].asInteger());
        marca.mes = static_cast<int>(linha["MES"].asInteger());
        marca.exercicio = static_cast<int>(linha["EXERCICIO"].asInteger());
        marca.conexao = linha["CONEXAO"].asInteger();
        marca.conexaoViva = linha["VIVA"].asInteger() > 0;
        marca.destaConexao = linha["DESTA"].asInteger() == 1;
        return marca;
    }
    return std::nullopt;
}

bool GravaMarca(db::Attachment& conexao, OperacaoMarcada operacao, int entidade, int mes, int exercicio) {
    try {
        return conexao.execute(SqlGravaMarca, {CodigoDaOperacao(operacao), entidade, mes, exercicio}) == 1;
    } catch (const db::DbError& erro) {
        if (erro.gdsCode() == ViolacaoDeChave)
            return false;
        throw;
    }
}

void ApagaMarcaDestaConexao(db::Attachment& conexao) {
    if (TemTabelaDeMarcas(conexao))
        conexao.execute("DELETE FROM MARCA_INCORP WHERE CONEXAO = CURRENT_CONNECTION");
}

void ApagaMarca(db::Attachment& conexao, std::int64_t conexaoDaMarca) {
    if (TemTabelaDeMarcas(conexao))
        conexao.execute("DELETE FROM MARCA_INCORP WHERE CONEXAO = ?", {conexaoDaMarca});
}

} // namespace tce
