-- Seed of a demo chart database TCE_PCASP.FDB (run after tce_pcasp.sql): revenue natures of 2018
-- and the codes they correspond to in 2019 (in the product's revenue-code mask).

INSERT INTO correlacao_receita (uf, ano, CODRE_ANT, CODRE_ATUAL) VALUES ('MG', 2019, '11120200', '1.1.1.2.50.01.00');
INSERT INTO correlacao_receita (uf, ano, CODRE_ANT, CODRE_ATUAL) VALUES ('MG', 2019, '11120800', '1.1.1.2.53.01.00');
INSERT INTO correlacao_receita (uf, ano, CODRE_ANT, CODRE_ATUAL) VALUES ('MG', 2019, '11120431', '1.1.1.3.03.11.00');
INSERT INTO correlacao_receita (uf, ano, CODRE_ANT, CODRE_ATUAL) VALUES ('MG', 2019, '17210102', '1.7.1.8.01.21.00');
INSERT INTO correlacao_receita (uf, ano, CODRE_ANT, CODRE_ATUAL) VALUES ('MG', 2018, '11120200', '1.1.1.2.02.00.00');
INSERT INTO correlacao_receita (uf, ano, CODRE_ANT, CODRE_ATUAL) VALUES ('SP', 2019, '11120200', '1.1.1.2.50.01.00');
