// Applying appended rows through a cached table against the floor of a bare prepared INSERT
// loop, both in one transaction, on two identical ledger-like tables of one database. The bare
// loop makes each row's values and inserts them; the cached table first appends the rows in
// memory (append + setField, timed apart) and then applies them.
//
//   cached_table_apply [rows]      (default 200000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/CachedTable.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

using namespace tce;

namespace {

const char* const Schema = R"SQL(
CREATE TABLE LEDGER_CACHED (
  SEQUENCIA INTEGER NOT NULL PRIMARY KEY, UG INTEGER, DATAE DATE, CONTA VARCHAR(20), IE INTEGER,
  DEBIT NUMERIC(18,4), CREDI NUMERIC(18,4), CODLO VARCHAR(10), CDFUNCAO VARCHAR(4),
  CDCATEC VARCHAR(15), FONCODIGO VARCHAR(2), VINGRUPO VARCHAR(3), NDOC VARCHAR(30), CONTAD INTEGER);
CREATE TABLE LEDGER_FLOOR (
  SEQUENCIA INTEGER NOT NULL PRIMARY KEY, UG INTEGER, DATAE DATE, CONTA VARCHAR(20), IE INTEGER,
  DEBIT NUMERIC(18,4), CREDI NUMERIC(18,4), CODLO VARCHAR(10), CDFUNCAO VARCHAR(4),
  CDCATEC VARCHAR(15), FONCODIGO VARCHAR(2), VINGRUPO VARCHAR(3), NDOC VARCHAR(30), CONTAD INTEGER);
COMMIT;
)SQL";

constexpr const char* Columns[] = {"SEQUENCIA", "UG", "DATAE", "CONTA", "IE", "DEBIT", "CREDI",
                                   "CODLO", "CDFUNCAO", "CDCATEC", "FONCODIGO", "VINGRUPO", "NDOC", "CONTAD"};
constexpr std::size_t ColumnCount = sizeof Columns / sizeof Columns[0];

// The values of row `i`, the same for both tables.
db::Params rowValues(int i) {
    // Holds the account code printed as "1%07d": for i = 0 the value is 1110000, giving
    // "11110000", eight characters, well inside 24.
    char conta[24];
    std::snprintf(conta, sizeof conta, "1%07d", 1110000 + i % 5000);
    // The values cycle with small periods. For i = 13: SEQUENCIA 14, UG 7, date 2019-02-14, IE 4
    // (13 % 3 is 1), CREDI set because i is odd, CONTAD 13 (13 % 4 is not zero). The day never
    // exceeds 28, so every month gives a valid date. SEQUENCIA is the primary key, so each i can
    // go into a table only once.
    return {
        i + 1,
        1 + i % 7,
        *Date::make(2019, 1 + i % 12, 1 + i % 28),
        std::string(conta),
        (i % 3 == 0) ? 1 : 4,
        Money::fromScaled(static_cast<std::int64_t>(i) * 12345 % 100000000),
        i % 2 ? Money::fromScaled(987654321) : Money(),
        std::string("0201") + std::to_string(i % 10),
        std::to_string(10 + i % 20),
        "3.1.90.11." + std::to_string(i % 100),
        std::to_string(i % 2 + 1),
        std::to_string(100 + i % 50),
        "EMP-" + std::to_string(i),
        i % 4 ? db::Value(i % 1000) : db::Value(),
    };
}

// Builds "INSERT INTO table (SEQUENCIA, UG, ..., CONTAD) VALUES (?, ..., ?)" with one marker per
// entry of Columns. Parameters are bound by position, so the order of Columns must match the order
// of rowValues.
std::string insertSql(const char* table) {
    std::string names, marks;
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        names += (c ? ", " : "") + std::string(Columns[c]);
        marks += c ? ", ?" : "?";
    }
    return std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")";
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rows first .. first + rows - 1.
double bareInsertLoop(db::Attachment& db, int first, int rows) {
    // The clock starts before the statement is prepared, so the floor's time includes the prepare.
    const auto start = Clock::now();
    db::Statement insert(db, insertSql("LEDGER_FLOOR"));
    db::Transaction transaction(db);
    // The row values are made inside the timed loop. main measures that cost apart and subtracts
    // it in the last ratio.
    for (int i = first; i < first + rows; ++i) insert.execute(transaction, rowValues(i));
    transaction.commit();
    return secondsSince(start);
}

struct CachedTimes {
    double fill = 0;
    double apply = 0;
    int refused = 0;
};

CachedTimes cachedTable(db::Attachment& db, int first, int rows) {
    CachedTimes times;
    // Only the opening and the in-memory fill fall in the first time. The apply and the commit are
    // timed apart, in a transaction of their own.
    auto start = Clock::now();
    db::CachedTable table(db);
    // SEQUENCIA is never below 1, so this opens the table with its columns but no rows.
    table.open("SELECT * FROM LEDGER_CACHED WHERE SEQUENCIA = -1");
    for (int i = first; i < first + rows; ++i) {
        db::Params values = rowValues(i);
        table.append();
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            // Null values are not set, so those fields stay as the freshly appended row has them.
            if (!values[c].isNull()) table.setField(Columns[c], std::move(values[c]));
        }
    }
    times.fill = secondsSince(start);
    start = Clock::now();
    db::Transaction transaction(db);
    // The number of refused rows is returned. If it is not zero, main reports an error and exits
    // with 1.
    times.refused = table.applyUpdates(transaction);
    transaction.commit();
    times.apply = secondsSince(start);
    return times;
}

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: %s [rows]\n", argv[0]);
        return 2;
    }
    auto database = test::TestDatabase::fromScript(Schema);
    auto db = database.attach();

    auto start = Clock::now();
    std::size_t generated = 0;
    // Makes every measured row's values once with no insert, to time value generation alone. The
    // summed size is printed, so each result is used.
    for (int i = 0; i < rows; ++i) {
        for (const auto& value : rowValues(i)) generated += value.isText() ? value.asText().size() : 1;
    }
    const double generation = secondsSince(start);

    // Both paths run once untimed (rows after the measured ones), so that neither pays alone for
    // the engine's and the heap's first use.
    const int warmUp = std::max(rows / 20, 1);
    bareInsertLoop(*db, rows, warmUp);
    cachedTable(*db, rows, warmUp);

    const double floor = bareInsertLoop(*db, 0, rows);
    const CachedTimes cached = cachedTable(*db, 0, rows);
    const double cachedTotal = cached.fill + cached.apply;

    std::printf("rows                          %d\n", rows);
    std::printf("bare prepared INSERT loop     %8.3f s  %10.0f rows/s\n", floor, rows / floor);
    std::printf("cached table, total           %8.3f s  %10.0f rows/s\n", cachedTotal, rows / cachedTotal);
    std::printf("  append + setField           %8.3f s\n", cached.fill);
    std::printf("  applyUpdates + commit       %8.3f s  %10.0f rows/s\n", cached.apply, rows / cached.apply);
    std::printf("making the row values alone   %8.3f s  (part of both; %zu bytes)\n", generation, generated);
    std::printf("ratio apply / bare loop       %8.3f   (goal <= 1.2)\n", cached.apply / floor);
    // The bare loop's time includes making the values, but the cached apply's does not.
    // Subtracting the generation time compares only the writes.
    std::printf("ratio apply / bare loop without making values %6.3f\n", cached.apply / (floor - generation));
    std::printf("ratio whole cached table / bare loop  %6.3f   (rows also held in memory)\n", cachedTotal / floor);
    if (cached.refused != 0) {
        std::printf("ERROR: %d rows refused\n", cached.refused);
        return 1;
    }
    return 0;
}
