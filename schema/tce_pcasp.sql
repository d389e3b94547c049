-- Chart database TCE_PCASP.FDB: the audit court's correlation of revenue codes between years.
-- Dialect 3; the database is created with DEFAULT CHARACTER SET WIN1252.

CREATE TABLE correlacao_receita (
    uf           CHAR(2) NOT NULL,
    ano          INTEGER NOT NULL,
    CODRE_ANT    VARCHAR(20) NOT NULL,
    CODRE_ATUAL  VARCHAR(30),
    CONSTRAINT PK_CORRELACAO_RECEITA PRIMARY KEY (uf, ano, CODRE_ANT)
);
