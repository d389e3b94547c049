/*
 * Checks the year and chart databases from the test support against what the program needs from
 * them: their character set, columns the program reads, marker columns it adds itself, named
 * triggers, two check constraints, generators it restarts, and keys the database assigns when
 * written as zero. Each SchemaTest gets a fresh year database with one attachment. The chart test
 * attaches to its own database.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "db/CachedTable.h"
#include "db/DbError.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace tce::db {
namespace {

// The year database and the chart database as the program relies on them.
class SchemaTest : public ::testing::Test {
protected:
    // Reads column names from RDB$RELATION_FIELDS; TRIM strips the blank padding of the stored
    // names so they compare as plain strings. The table name is compared as stored, in upper case,
    // and an unknown table yields an empty set.
    std::set<std::string> columnsOf(Attachment& db, const std::string& table) {
        Statement read(db, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?");
        std::set<std::string> names;
        for (const Row& row : read.fetchAll({table})) names.insert(row.at(0).asText());
        return names;
    }
    // The database's default character set, read from RDB$DATABASE.
    std::string charsetOf(Attachment& db) {
        return Statement(db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").executeReturning()->at(0).asText();
    }

    // Members are initialised in declaration order, so year_ exists before db_ attaches to it.
    test::TestDatabase year_ = test::TestDatabase::yearDatabase();
    std::unique_ptr<Attachment> db_ = year_.attach();
};

TEST_F(SchemaTest, TheYearDatabaseHoldsTheColumnsTheProgramReadsOutsideItsImports) {
    const struct {
        const char* table;
        std::vector<const char*> columns;
    } cases[] = {
        {"CADCLI", {"MEXER"}},
        {"TABEMPRESA", {"EMPRESA", "NOME", "TRAVA", "TRAVADIARIO", "INCORPORADO"}},
        {"GEN_ID_CONTAS", {"NEMPG", "ORDPG", "NEMPGEX", "NEMPGRE", "ORDPGPK"}},
    };
    EXPECT_EQ(charsetOf(*db_), "WIN1252");
    for (const auto& c : cases) {
        const auto columns = columnsOf(*db_, c.table);
        for (const char* column : c.columns) EXPECT_TRUE(columns.contains(column)) << c.table << "." << column;
    }
}

TEST_F(SchemaTest, TheMarkerColumnsAreLeftToTheProgram) {
    for (const char* table : {"DESPES", "VIEWLIQ", "DESSUB", "ORDPAG", "DESCSUB", "SUBORD", "CHEQORD", "RECDIS",
                              "RECEIT", "ORDCRE", "DESDIS", "EXTRA", "TIPO_EXTRA", "TRANSFERENCIA"}) {
        const auto columns = columnsOf(*db_, table);
        // An empty set would mean the table is missing, and the absence checks below would then
        // pass without showing anything.
        EXPECT_FALSE(columns.empty()) << table;
        EXPECT_FALSE(columns.contains("MES_INCORP")) << table;
        EXPECT_FALSE(columns.contains("EMPRESA_INCORP")) << table;
    }
}

TEST_F(SchemaTest, TheSwitchedTriggersExistUnderTheirNames) {
    // Keeps only user triggers: system ones have a nonzero RDB$SYSTEM_FLAG, and COALESCE counts a
    // NULL flag as zero.
    Statement read(*db_, "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    std::set<std::string> names;
    for (const Row& row : read.fetchAll()) names.insert(row.at(0).asText());
    const char* switched[] = {
        "TI_DESALD_SALDOFICHA", "TU_DESALD_SALDOFICHA", "TD_DESALD_SALDOFICHA", "TD_DESALD",
        "TI_DESPES_SALDOFICHA", "TU_DESPES_SALDOFICHA", "TU_DESDIS_SALDOFICHA", "TU_DESCEMP",
        "TU_DESPES_SALDO_SUBEMPENHAR", "TU_DESSUB_DESCO", "TU_DESPES", "TU_VIEWLIQ_SALDO_SUBEMPENHAR",
        "TU_DESDIS_SALDOFICHARESERVA", "TB_DESPES", "TB_ORDPAG", "TB_ANULA_RESERVA", "TI_RESERVA_SALDOFICHA",
        "TU_RESERVA", "TI_DESCSUB_DESCO", "TU_DESCSUB", "TU_DESCSUB_DESCO", "TI_TRANSFENTIDADE", "TU_TRANSFENTIDADE"};
    // Checks the list itself, so adding or dropping a name without updating the count fails.
    EXPECT_EQ(std::size(switched), 23u);
    for (const char* name : switched) EXPECT_TRUE(names.contains(name)) << name;
}

TEST_F(SchemaTest, TheTwoCheckConstraintsRefuseACancellationAboveTheAmount) {
    const struct {
        const char* table;
        const char* constraint;
    } cases[] = {{"VIEWLIQ", "VALOR__MENOR_ANULADO"}, {"DESSUB", "VALOR_MENOR_ANULADO"}};
    for (const auto& c : cases) {
        Statement named(*db_, "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? AND "
                              "RDB$CONSTRAINT_NAME = ? AND RDB$CONSTRAINT_TYPE = 'CHECK'");
        // The constraint must exist under that name and be of type CHECK. The two names differ in
        // their underscores, so each table is checked against its own name.
        EXPECT_EQ(named.executeReturning({c.table, c.constraint})->at(0).asInteger(), 1) << c.constraint;
        // PKEMP comes from the first parameter, so the two inserts use distinct keys, 1 and 2.
        const std::string insert =
            std::string("INSERT INTO ") + c.table + " (PKEMP, NUMSUB, VADEM, ANULA) VALUES (?, 1, ?, ?)";
        // ANULA 10,001 below VADEM 10,004 is stored, while ANULA 10,01 above VADEM 10 raises
        // DbError.
        EXPECT_NO_THROW(db_->execute(insert, {1, *Money::parse("10,004"), *Money::parse("10,001")})) << c.table;
        EXPECT_THROW(db_->execute(insert, {2, *Money::parse("10"), *Money::parse("10,01")}), DbError) << c.table;
    }
}

TEST_F(SchemaTest, TheGeneratorsTheProgramRestartsExist) {
    for (const char* name : {"GEN_DESPES", "GEN_DESSUB", "GEN_ORDPAG", "GEN_CHEQORD", "GEN_ORDCRE", "GEN_ORDCAI",
                             "GEN_RECEIT", "GEN_TIPO_EXTRA_ID", "GEN_TRANSFERENCIA", "GEN_CONDIA_TCE"}) {
        // Restarting to 7 and reading back 7 shows that each generator exists under that name.
        EXPECT_NO_THROW(restartGenerator(*db_, name, 7)) << name;
        EXPECT_EQ(generatorValue(*db_, name), 7) << name;
    }
}

// Keys written as 0 get a new value from the database, one above any key already stored, and
// the cached table reads them back; keys the program assigns itself stay as written.
TEST_F(SchemaTest, KeysWrittenAsZeroGetNewUniqueValuesAndOwnKeysStay) {
    const struct {
        const char* table;
        const char* key;
        const char* required;  // another NOT NULL column, or nullptr
        // True where the database replaces a written 0 with a new key; false where the written key
        // is stored unchanged.
        bool givenByDatabase;
    } cases[] = {
        {"RECEIT", "NLANC", nullptr, true},           {"ORDCRE", "ORDCRE", nullptr, true},
        {"CHEQORD", "CHEQORD", nullptr, true},         {"TRANSFERENCIA", "NTRANSF", nullptr, true},
        {"DESCON_DETALHE", "CONTAD", "CONTA", true},  {"RATEIO_PAGAMENTO", "ID", nullptr, true},
        {"DESPES", "PKEMP", nullptr, false},           {"ORDPAG", "ORDPG", nullptr, false},
        {"TIPO_EXTRA", "CODIGO", nullptr, false},      {"CONDIA_TCE", "SEQUENCIA", nullptr, false},
    };
    for (const auto& c : cases) {
        const std::string table = c.table;
        // Stores a row keyed 1 first, with 'X' in the required column where there is one, so keys
        // the database gives must avoid it.
        db_->execute("INSERT INTO " + table + " (" + c.key + (c.required ? std::string(", ") + c.required : "") +
                         ") VALUES (?" + (c.required ? ", 'X'" : "") + ")",
                     {1});
        CachedTable cached(*db_);
        // A key of -1 selects no rows, which gives an empty cached table with the table's columns
        // to append to.
        cached.open("SELECT A.* FROM " + table + " A WHERE A." + c.key + " = -1");
        // Zeros ask the database for keys, while 5, 9 and 2 are written out of order to show that
        // they are stored unchanged.
        const std::vector<int> written = c.givenByDatabase ? std::vector<int>{0, 0, 0} : std::vector<int>{5, 9, 2};
        for (int key : written) {
            cached.append();
            cached.setField(c.key, key);
            if (c.required) cached.setField(c.required, "X");
        }
        Transaction transaction(*db_);
        // A nonzero result means the updates did not all apply, and lastApplyError then gives the
        // message.
        ASSERT_EQ(cached.applyUpdates(transaction), 0) << table << ": " << cached.lastApplyError();
        transaction.commit();

        std::set<std::int64_t> keys;
        // The keys are read back from the cached table after the commit, so any key the database
        // gave must already have replaced the zero there.
        for (cached.first(); !cached.eof(); cached.next()) keys.insert(cached.field(c.key).asInteger());
        if (c.givenByDatabase) {
            EXPECT_EQ(keys.size(), 3u) << table;
            EXPECT_FALSE(keys.contains(0)) << table;
            EXPECT_FALSE(keys.contains(1)) << table;  // the key stored before is skipped
        } else {
            EXPECT_EQ(keys, (std::set<std::int64_t>{2, 5, 9})) << table;
        }
        // The stored keys, leaving out the row keyed 1, must equal those the cached table holds,
        // so it reads back exactly what the database wrote.
        Statement stored(*db_, "SELECT " + std::string(c.key) + " FROM " + table + " WHERE " + c.key + " <> 1");
        std::set<std::int64_t> storedKeys;
        for (const Row& row : stored.fetchAll()) storedKeys.insert(row.at(0).asInteger());
        EXPECT_EQ(storedKeys, keys) << table;
    }
}

TEST(ChartSchema, TheChartDatabaseHoldsTheRevenueCorrelations) {
    auto chart = test::TestDatabase::chartDatabase();
    auto db = chart.attach();
    Statement charset(*db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE");
    EXPECT_EQ(charset.executeReturning()->at(0).asText(), "WIN1252");
    // The lower-case unquoted names in these statements match the same table and columns as the
    // upper-case ones.
    db->execute("INSERT INTO correlacao_receita (uf, ano, CODRE_ANT, CODRE_ATUAL) VALUES (?, ?, ?, ?)",
                {"MG", 2019, "1112.01.00", "1112.50.01"});
    Statement read(*db, "SELECT codre_atual FROM CORRELACAO_RECEITA WHERE UF = ? AND ANO = ? AND codre_ant = ?");
    EXPECT_EQ(read.executeReturning({"MG", 2019, "1112.01.00"})->at(0).asText(), "1112.50.01");
}

} // namespace
} // namespace tce::db
