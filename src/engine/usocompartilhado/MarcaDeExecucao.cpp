#include "engine/usocompartilhado/MarcaDeExecucao.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "engine/usocompartilhado/ConcessaoDaMarca.h"

namespace tce {

namespace {

// Firebird's "violation of PRIMARY or UNIQUE KEY constraint": a mark is there already, or
// another transaction has just inserted the lock's row.
constexpr std::intptr_t ViolacaoDeChave = 335544665;

// A part of the mark's machinery: what tells that the database has it, and what makes it. The
// parts are made in this order, each only where missing, so that an earlier build's table gets
// what it lacks. A table made (`tabelaNova`) is granted to every user of the database
// (ConcedeATodos), as every workstation leaves its mark and takes the lock.
struct ParteDaMarca {
    const char* existe;
    const char* cria;
    const char* tabelaNova = nullptr;
};

const std::array<ParteDaMarca, 3> PartesDaMarca = {{
    {"SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MARCA_INCORP'",
     "CREATE TABLE MARCA_INCORP ("
     " UNICA SMALLINT DEFAULT 1 NOT NULL CONSTRAINT PK_MARCA_INCORP PRIMARY KEY CHECK (UNICA = 1),"
     " OPERACAO CHAR(1) NOT NULL,"
     " EMPRESA INTEGER NOT NULL,"
     " MES SMALLINT NOT NULL,"
     " EXERCICIO SMALLINT NOT NULL,"
     " CONEXAO BIGINT NOT NULL,"
     " INICIO_CONEXAO TIMESTAMP)",
     "MARCA_INCORP"},
    {"SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MARCA_INCORP' AND RDB$FIELD_NAME = 'MES_GRAVADO'",
     "ALTER TABLE MARCA_INCORP ADD MES_GRAVADO CHAR(1)"},
    // Its one row is written by the first lock (UPDATE OR INSERT), never deleted.
    {"SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MARCA_INCORP_TRAVA'",
     "CREATE TABLE MARCA_INCORP_TRAVA ("
     " UNICA SMALLINT DEFAULT 1 NOT NULL CONSTRAINT PK_MARCA_INCORP_TRAVA PRIMARY KEY CHECK (UNICA = 1))",
     "MARCA_INCORP_TRAVA"},
}};

constexpr const char* SqlColunas =
    "SELECT OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO, MES_GRAVADO FROM MARCA_INCORP WHERE UNICA = 1";

constexpr const char* SqlTrava = "UPDATE OR INSERT INTO MARCA_INCORP_TRAVA (UNICA) VALUES (1) MATCHING (UNICA)";

constexpr const char* SqlGravaMarca =
    "INSERT INTO MARCA_INCORP (UNICA, OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO, INICIO_CONEXAO) "
    "VALUES (1, ?, ?, ?, ?, CURRENT_CONNECTION, CURRENT_TIMESTAMP) RETURNING CONEXAO";

constexpr const char* MesGravado = "S";

// How long a run waits for a lock held while no mark shows: a probe that looks at a mark being
// removed, or another run between its lock and its mark, holds it for a few statements.
constexpr int TentativasDaTrava = 100;
constexpr std::chrono::milliseconds EsperaDaTrava{10};

constexpr std::array<std::pair<OperacaoMarcada, const char*>, 3> CodigosDasOperacoes = {{
    {OperacaoMarcada::Incorporacao, "I"},
    {OperacaoMarcada::Desincorporacao, "D"},
    {OperacaoMarcada::Rateio, "R"},
}};

const char* CodigoDaOperacao(OperacaoMarcada operacao) {
    for (const auto& [op, codigo] : CodigosDasOperacoes)
        if (op == operacao)
            return codigo;
    return "I";
}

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
    marca.mesGravado = linha["MES_GRAVADO"].asText() == MesGravado;
    return marca;
}

bool Existe(db::Attachment& conexao, const ParteDaMarca& parte) {
    return !db::Statement(conexao, parte.existe).fetchAll().empty();
}

} // namespace

MarcaTravada::MarcaTravada(db::Attachment& conexao, MarcaDeExecucao marca)
    : conexao_(conexao), marca_(marca), transacao_(conexao) {}

bool MarcaTravada::Trava() {
    try {
        conexao_.execute(transacao_, SqlTrava);
        return true;
    } catch (const db::DbError& erro) {
        if (erro.lockConflict() || erro.gdsCode() == ViolacaoDeChave)
            return false;
        throw;
    }
}

bool MarcaTravada::TravaALinha() {
    try {
        conexao_.execute(transacao_, "UPDATE MARCA_INCORP SET UNICA = UNICA WHERE UNICA = 1");
        return true;
    } catch (const db::DbError& erro) {
        if (erro.lockConflict())
            return false;
        throw;
    }
}

bool MarcaTravada::Grava() {
    try {
        db::Statement grava(conexao_, SqlGravaMarca);
        marca_.conexao = grava.executeReturning({CodigoDaOperacao(marca_.operacao), marca_.entidade, marca_.mes,
                                                 marca_.exercicio})
                             .value()
                             .at(0)
                             .asInteger();
        marca_.mesGravado = false;
        return true;
    } catch (const db::DbError& erro) {
        if (erro.gdsCode() == ViolacaoDeChave || erro.lockConflict())
            return false;
        throw;
    }
}

bool MarcaTravada::Rele() {
    for (const db::Row& linha : db::Statement(conexao_, SqlColunas).fetchAll(transacao_)) {
        marca_ = MarcaDaLinha(linha);
        return true;
    }
    return false;
}

void MarcaTravada::RegistraMesGravado(db::Transaction& transacaoDoMes) {
    if (conexao_.execute(transacaoDoMes, "UPDATE MARCA_INCORP SET MES_GRAVADO = ? WHERE UNICA = 1 AND CONEXAO = ?",
                         {MesGravado, marca_.conexao}) != 1)
        throw std::runtime_error("A marca de execução desta estação não foi encontrada no banco de dados.");
}

void MarcaTravada::Remove() {
    conexao_.execute(transacao_, "DELETE FROM MARCA_INCORP WHERE UNICA = 1 AND CONEXAO = ?", {marca_.conexao});
    transacao_.commit();
}

bool TemTabelaDeMarcas(db::Attachment& conexao) { return Existe(conexao, PartesDaMarca.front()); }

bool TabelaDeMarcasCompleta(db::Attachment& conexao) {
    return std::all_of(PartesDaMarca.begin(), PartesDaMarca.end(),
                       [&](const ParteDaMarca& parte) { return Existe(conexao, parte); });
}

bool CriaTabelaDeMarcas(db::Attachment& conexao) {
    bool criou = false;
    for (const ParteDaMarca& parte : PartesDaMarca) {
        if (Existe(conexao, parte))
            continue;
        conexao.execute(parte.cria);
        if (parte.tabelaNova)
            ConcedeATodos(conexao, parte.tabelaNova);
        criou = true;
    }
    return criou;
}

bool HaMarca(db::Attachment& conexao) {
    return TemTabelaDeMarcas(conexao) && !db::Statement(conexao, "SELECT 1 FROM MARCA_INCORP").fetchAll().empty();
}

std::optional<MarcaDeExecucao> LeMarca(db::Attachment& conexao) {
    if (!TemTabelaDeMarcas(conexao))
        return std::nullopt;
    for (const db::Row& linha : db::Statement(conexao, SqlColunas).fetchAll())
        return MarcaDaLinha(linha);
    return std::nullopt;
}

Sondagem SondaMarca(db::Attachment& conexao) {
    Sondagem sondagem;
    // Without a mark nothing is changed, not even an earlier build's table, which only the owner
    // of the database or an administrator may complete: a start of any user goes on.
    if (!HaMarca(conexao))
        return sondagem;
    CriaTabelaDeMarcas(conexao); // an earlier build's table gets the lock and the record of the month
    sondagem.marca = LeMarca(conexao);
    if (!sondagem.marca)
        return sondagem;
    auto reclamada = std::make_unique<MarcaTravada>(conexao, *sondagem.marca);
    // A run of this build holds the lock; a run of an earlier build holds only the mark's row.
    if (!reclamada->Trava() || !reclamada->TravaALinha()) {
        sondagem.marca = LeMarca(conexao); // held by its run, or gone (its run ended meanwhile)
        return sondagem;
    }
    // Held now: the mark as it is under the lock (gone when its run ended before the lock).
    if (!reclamada->Rele()) {
        sondagem.marca.reset();
        return sondagem;
    }
    sondagem.marca = reclamada->marca();
    sondagem.reclamada = std::move(reclamada);
    return sondagem;
}

std::unique_ptr<MarcaTravada> GravaMarca(db::Attachment& conexao, OperacaoMarcada operacao, int entidade, int mes,
                                         int exercicio) {
    CriaTabelaDeMarcas(conexao); // an earlier build's table gets the lock and the record of the month
    const MarcaDeExecucao nova{operacao, entidade, mes, exercicio};
    for (int tentativa = 1;; ++tentativa) {
        auto marca = std::make_unique<MarcaTravada>(conexao, nova);
        if (marca->Trava())
            return marca->Grava() ? std::move(marca) : nullptr;
        if (LeMarca(conexao) || tentativa == TentativasDaTrava)
            return nullptr;
        std::this_thread::sleep_for(EsperaDaTrava);
    }
}

} // namespace tce
