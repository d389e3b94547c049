#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "db/Attachment.h"
#include "support/TestDatabase.h"

namespace tce::db::testing {

// A small schema of the layer's own: every column type, a table with a column default, one
// whose key a before-insert trigger gives, a head/line pair for joins, a two-column key.
inline constexpr const char* LayerSchema = R"SQL(
CREATE TABLE TYPES (
  ID INTEGER NOT NULL PRIMARY KEY,
  SMALL_V SMALLINT, INT_V INTEGER, BIG_V BIGINT,
  MONEY_V NUMERIC(18,4), CENTS_V NUMERIC(15,2), FINE_V NUMERIC(18,6),
  DATE_V DATE, TS_V TIMESTAMP, DOUBLE_V DOUBLE PRECISION, FLOAT_V FLOAT,
  TEXT_V VARCHAR(40), CHAR_V CHAR(10), MEMO_V BLOB SUB_TYPE 1);

CREATE TABLE ITEMS (
  ID INTEGER NOT NULL PRIMARY KEY,
  CODE VARCHAR(20),
  AMOUNT NUMERIC(18,4),
  STATE VARCHAR(1) DEFAULT 'N',
  NOTE VARCHAR(40));

CREATE SEQUENCE GEN_AUTO;
CREATE TABLE AUTO_KEYED (
  ID INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(20),
  KIND VARCHAR(2) DEFAULT 'XX');

SET TERM ^ ;
CREATE TRIGGER AUTO_KEYED_BI FOR AUTO_KEYED BEFORE INSERT AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN NEW.ID = GEN_ID(GEN_AUTO, 1);
END^
SET TERM ; ^

CREATE TABLE HEADS (CODE INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));
CREATE TABLE LINES (CODE INTEGER NOT NULL PRIMARY KEY, HEAD INTEGER, NAME VARCHAR(20));
CREATE TABLE PAIRS (A INTEGER NOT NULL, B VARCHAR(5) NOT NULL, V INTEGER, PRIMARY KEY (A, B));
COMMIT;
)SQL";

// Each test gets a fresh copy of the layer schema and one attachment to it.
class LayerDatabase : public ::testing::Test {
protected:
    LayerDatabase() : database_(test::TestDatabase::fromScript(LayerSchema)), db_(database_.attach()) {}

    Attachment& db() { return *db_; }
    const test::TestDatabase& database() const { return database_; }

    // Number of rows of a table, read through a second attachment.
    std::int64_t countFromOutside(const std::string& table);

private:
    test::TestDatabase database_;
    std::unique_ptr<Attachment> db_;
};

} // namespace tce::db::testing
