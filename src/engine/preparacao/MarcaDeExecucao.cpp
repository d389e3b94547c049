/*
 * Keeps the one-row run mark in MARCA_INCORP and tells a live run from a dead one by locking that
 * row. GravaMarca inserts the row, and the server fills in its own connection id. A MarcaTravada
 * then locks the row by that id inside a transaction it owns. SondaMarca reads the mark without a
 * lock and tries the same lock; it keeps the MarcaTravada as a claim only when the lock succeeds.
 * Lock conflicts and key violations become false or nullptr, and other database errors propagate.
 */
#include "engine/preparacao/MarcaDeExecucao.h"

#include <algorithm>
#include <array>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "engine/preparacao/TabelasDaMarca.h"

namespace tce {

namespace {

// Firebird's "violation of PRIMARY or UNIQUE KEY constraint": another run wrote its mark between
// the look and the insert.
constexpr std::intptr_t ViolacaoDeChave = 335544665;

// What Firebird answers a lock that does not wait on a row another transaction holds: "lock
// conflict on no wait transaction", "deadlock", "update conflicts with concurrent update".
constexpr std::array<std::intptr_t, 3> ConflitosDeTrava = {335544345, 335544336, 335544451};

// The primary key together with CHECK (UNICA = 1) allows at most one row, so a second insert fails
// with ViolacaoDeChave. INICIO_CONEXAO is written but never read back here.
constexpr const char* SqlCriaTabela =
    "CREATE TABLE MARCA_INCORP ("
    " UNICA SMALLINT DEFAULT 1 NOT NULL CONSTRAINT PK_MARCA_INCORP PRIMARY KEY CHECK (UNICA = 1),"
    " OPERACAO CHAR(1) NOT NULL,"
    " EMPRESA INTEGER NOT NULL,"
    " MES SMALLINT NOT NULL,"
    " EXERCICIO SMALLINT NOT NULL,"
    " CONEXAO BIGINT NOT NULL,"
    " INICIO_CONEXAO TIMESTAMP)";

// Trava appends " AND CONEXAO = ? WITH LOCK" to this text, so the text must end inside its WHERE
// clause.
constexpr const char* SqlColunas = "SELECT OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO FROM MARCA_INCORP WHERE UNICA = 1";

// The server supplies CONEXAO from CURRENT_CONNECTION, and RETURNING hands it back so the lock can
// find the row by it.
constexpr const char* SqlGravaMarca =
    "INSERT INTO MARCA_INCORP (UNICA, OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO, INICIO_CONEXAO) "
    "VALUES (1, ?, ?, ?, ?, CURRENT_CONNECTION, CURRENT_TIMESTAMP) RETURNING CONEXAO";

constexpr std::array<std::pair<OperacaoMarcada, const char*>, 3> CodigosDasOperacoes = {{
    {OperacaoMarcada::Incorporacao, "I"},
    {OperacaoMarcada::Desincorporacao, "D"},
    {OperacaoMarcada::Rateio, "R"},
}};

// A value missing from CodigosDasOperacoes falls back to "I".
const char* CodigoDaOperacao(OperacaoMarcada operacao) {
    for (const auto& [op, codigo] : CodigosDasOperacoes)
        if (op == operacao)
            return codigo;
    return "I";
}

// An exact text match is needed, e.g. "D" gives Desincorporacao; any other text reads as
// Incorporacao.
OperacaoMarcada OperacaoDoCodigo(const std::string& codigo) {
    for (const auto& [op, texto] : CodigosDasOperacoes)
        if (codigo == texto)
            return op;
    return OperacaoMarcada::Incorporacao;
}

MarcaDeExecucao MarcaDaLinha(const db::Row& linha) {
    MarcaDeExecucao marca;
    marca.operacao = OperacaoDoCodigo(linha["OPERACAO"].asText());
    marca.entidade = static_cast<int>(linha["EMPRESA"].asInteger());
    marca.mes = static_cast<int>(linha["MES"].asInteger());
    marca.exercicio = static_cast<int>(linha["EXERCICIO"].asInteger());
    marca.conexao = linha["CONEXAO"].asInteger();
    return marca;
}

// The server's gds code is matched against the three codes in ConflitosDeTrava.
bool ConflitoDeTrava(const db::DbError& erro) {
    return std::find(ConflitosDeTrava.begin(), ConflitosDeTrava.end(), erro.gdsCode()) != ConflitosDeTrava.end();
}

} // namespace

// The transaction opens with the object and holds any lock taken by Trava until it commits or the
// object ends.
MarcaTravada::MarcaTravada(db::Attachment& conexao, MarcaDeExecucao marca)
    : conexao_(conexao), marca_(marca), transacao_(conexao) {}

// The filter on CONEXAO means that when the row now belongs to a run on another connection, the
// fetch is empty and the result is false.
bool MarcaTravada::Trava() {
    try {
        db::Statement trava(conexao_, std::string(SqlColunas) + " AND CONEXAO = ? WITH LOCK");
        return !trava.fetchAll(transacao_, {marca_.conexao}).empty();
    } catch (const db::DbError& erro) {
        if (ConflitoDeTrava(erro))
            return false;
        throw;
    }
}

void MarcaTravada::Remove() {
    // The delete and the commit run in the locking transaction, so no other connection can claim
    // the row between them.
    conexao_.execute(transacao_, "DELETE FROM MARCA_INCORP WHERE UNICA = 1 AND CONEXAO = ?", {marca_.conexao});
    transacao_.commit();
}

bool TemTabelaDeMarcas(db::Attachment& conexao) {
    db::Statement consulta(conexao, "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MARCA_INCORP'");
    return !consulta.fetchAll().empty();
}

bool CriaTabelaDeMarcas(db::Attachment& conexao) {
    if (TemTabelaDeMarcas(conexao))
        return false;
    conexao.execute(SqlCriaTabela);
    ConcedeATodos(conexao, "MARCA_INCORP");
    return true;
}

std::optional<MarcaDeExecucao> LeMarca(db::Attachment& conexao) {
    if (!TemTabelaDeMarcas(conexao))
        return std::nullopt;
    // The loop returns on the first row; the key allows no second one.
    for (const db::Row& linha : db::Statement(conexao, SqlColunas).fetchAll())
        return MarcaDaLinha(linha);
    return std::nullopt;
}

Sondagem SondaMarca(db::Attachment& conexao) {
    Sondagem sondagem;
    sondagem.marca = LeMarca(conexao);
    if (!sondagem.marca)
        return sondagem;
    auto reclamada = std::make_unique<MarcaTravada>(conexao, *sondagem.marca);
    if (reclamada->Trava()) {
        sondagem.reclamada = std::move(reclamada);
        return sondagem;
    }
    // The failed attempt's transaction ends before the mark is read again. The re-read yields the
    // held mark (run alive), nothing, or a newer mark written meanwhile.
    reclamada.reset();
    sondagem.marca = LeMarca(conexao); // held, or gone (its run ended between the look and the lock)
    return sondagem;
}

std::unique_ptr<MarcaTravada> GravaMarca(db::Attachment& conexao, OperacaoMarcada operacao, int entidade, int mes,
                                         int exercicio) {
    // The connection is 0 until the server returns it.
    MarcaDeExecucao gravada{operacao, entidade, mes, exercicio, 0};
    try {
        db::Statement grava(conexao, SqlGravaMarca);
        gravada.conexao = grava.executeReturning({CodigoDaOperacao(operacao), entidade, mes, exercicio})
                              .value()
                              .at(0)
                              .asInteger();
    } catch (const db::DbError& erro) {
        // A key violation means a mark already exists.
        if (erro.gdsCode() == ViolacaoDeChave || ConflitoDeTrava(erro))
            return nullptr;
        throw;
    }
    auto marca = std::make_unique<MarcaTravada>(conexao, gravada);
    // Between the insert and this lock, the committed row is unlocked, so another probe can lock
    // it first.
    if (!marca->Trava())
        return nullptr; // another workstation's probe took the new mark
    return marca;
}

} // namespace tce
