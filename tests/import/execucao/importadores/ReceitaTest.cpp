// Revenue and its reversals (REC.CSV, ARC.CSV) through a whole execution run on a real year
// database: the RECEIT and ORDCRE rows of each record, the sign table, the revenue and deduction
// fichas, the cash account's sub-account for the source (found or inserted, the "311401" ledger
// code), the contributor and the 2019 agreement, and every message text.
//
// The year database holds the generated months' seed: revenue fichas 3001 (nature 11125001,
// source 100), 3002 (11125001, 101), 3003 (17180121, 118), 3004 (11130311, 100); the deduction of
// identifier 95 on 17180121 / 118, booked on line 3006 with its own line 3005; creditors 2
// (12345678000190) and 3 (12345678909); agreement 1 ("12/<year>" signed 15/01/<year>); the cash
// account CAIXA-1 (BALCO 311101) with one sub-account, for source 100.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "common/SplitCsv.h"
#include "db/Row.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

// ---- Lines of the two files ----

// A REC 10 (ARC 20 when `estorno`) header: deduction flag, identifier, nature.
std::string Cabecalho(bool estorno, const std::string& eDeducao, const std::string& identificador,
                      const std::string& natureza) {
    const std::string campos = eDeducao + ";" + identificador + ";" + natureza + ";150,00";
    return estorno ? "20;02;7;" + campos : "10;1;02;" + campos;
}

struct Fonte {
    std::string fonte = "100";
    std::string valor = "150,00";
    std::string documento{};
    std::string convenio{}; // 2019
    std::string data{};     // 2019, DDMMYYYY
};

// A REC 11 (ARC 21 when `estorno`) line in the layout of `ano`.
std::string PorFonte(int ano, bool estorno, const Fonte& f) {
    const std::string inicio = std::string(estorno ? "21" : "11") + ";1;" + f.fonte + ";";
    if (ano < 2019)
        return inicio + f.documento + ";" + f.valor;
    const std::string tipoDocumento = f.documento.empty() ? "" : f.documento.size() == 11 ? "1" : "2";
    return inicio + tipoDocumento + ";" + f.documento + ";" + f.convenio + ";" + f.data + ";" + f.valor;
}

// ---- Reading back ----

std::string Texto(const db::Value& v) { return v.isNull() ? "-" : v.asText(); }

std::string Resumo(const db::Row& linha) {
    std::string texto;
    for (std::size_t i = 0; i < linha.size(); ++i)
        texto += (i ? "|" : "") + Texto(linha.at(i));
    return texto;
}

std::vector<std::string> Resumos(const std::vector<db::Row>& linhas) {
    std::vector<std::string> textos;
    for (const auto& linha : linhas)
        textos.push_back(Resumo(linha));
    return textos;
}

// FICHA|FICHADEDUZ|VAREC|HISTO|DTLAN|DTREC|CONTA|CONTAD|CODIF|CONVENIO|EMPRESA_INCORP|MES_INCORP
std::vector<std::string> Receitas(AmbienteExecucao& amb) {
    return Resumos(amb.linhas("SELECT FICHA, FICHADEDUZ, VAREC, HISTO, DTLAN, DTREC, CONTA, CONTAD, CODIF, CONVENIO, "
                              "EMPRESA_INCORP, MES_INCORP FROM RECEIT ORDER BY NLANC"));
}

// DTLAN|CONTA|CONTAD|NOME|CHEQUE|VALOR|EMPRESA_INCORP|MES_INCORP
std::vector<std::string> Depositos(AmbienteExecucao& amb) {
    return Resumos(amb.linhas("SELECT DTLAN, CONTA, CONTAD, NOME, CHEQUE, VALOR, EMPRESA_INCORP, MES_INCORP "
                              "FROM ORDCRE ORDER BY ORDCRE"));
}

// CONTA|DESCRICAO|BALCO_TAVO|BALCO_TCE|FONINDUSO|FONGRUPO|FONCODIGO|VINGRUPO|VINCODIGO|VINTIPO|balances
std::vector<std::string> SubContas(AmbienteExecucao& amb, const std::string& conta = "CAIXA-1") {
    return Resumos(amb.linhas("SELECT CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE, FONINDUSO, FONGRUPO, FONCODIGO, "
                              "VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO "
                              "FROM DESCON_DETALHE WHERE CONTA = ? ORDER BY CONTAD",
                              {conta}));
}

// The CONTAD of the account's sub-account for VINGRUPO and BALCO_TAVO, as text ("-" when none).
std::string Contad(AmbienteExecucao& amb, const std::string& vingrupo, const std::string& balcoTavo = "311101",
                   const std::string& conta = "CAIXA-1") {
    const auto linhas = amb.linhas("SELECT CONTAD FROM DESCON_DETALHE WHERE CONTA = ? AND VINGRUPO = ? "
                                   "AND BALCO_TAVO = ? ORDER BY CONTAD",
                                   {conta, vingrupo, balcoTavo});
    return linhas.empty() ? "-" : Texto(linhas.front().at(0));
}

// The run of REC.CSV and ARC.CSV lines (the other files empty) for month `mes`; the run ends normally.
void Incorporar(AmbienteExecucao& amb, const std::vector<std::string>& rec, const std::vector<std::string>& arc,
                int mes = 6) {
    amb.ui.allowMessages(true);
    amb.escreverArquivos({{"REC.CSV", rec}, {"ARC.CSV", arc}});
    ASSERT_EQ(amb.incorporar(mes), ResultadoIncorporacao::Concluida);
}

std::vector<std::string> Erros(AmbienteExecucao& amb) { return amb.dm.ListaDeErros(); }

std::string Ano(int ano) { return std::to_string(ano); }

// ---- The sign table ----

struct CasoSinal {
    bool estorno;
    bool deducao;
    std::string ficha, fichaDeduz, varec, historico;
};

std::string Nome(const CasoSinal& c) {
    return std::string(c.estorno ? "ARC21" : "REC11") + (c.deducao ? "Deducao" : "Receita");
}

const CasoSinal CasosSinal[] = {
    {false, false, "3003", "-", "150", "INCORPORAÇÃO"},
    {false, true, "3006", "3005", "-150", "DEDUÇÃO - INCORPORAÇÃO"},
    {true, false, "3003", "-", "-150", "ESTORNO - INCORPORAÇÃO"},
    {true, true, "3006", "3005", "150", "ESTORNO DEDUÇÃO - INCORPORAÇÃO"},
};

void PrintTo(const CasoSinal& c, std::ostream* os) { *os << Nome(c); }

class SinalDaReceita : public ::testing::TestWithParam<std::tuple<int, CasoSinal>> {};

// A revenue (flag "2", no identifier) or deduction (flag "1", identifier 95) of nature 17180121,
// source 118, amount 150 as REC 11 or ARC 21: one RECEIT row and one ORDCRE row on the cash
// account, signed and worded by the table, dated the month's last day. The cash account has no
// sub-account for source 118: one is made and both rows carry it.
TEST_P(SinalDaReceita, OneEntryAndOneDepositSignedAndWordedByTheTable) {
    const auto& [ano, c] = GetParam();
    AmbienteExecucao amb(ano);
    const std::vector<std::string> linhas = {
        Cabecalho(c.estorno, c.deducao ? "1" : "2", c.deducao ? "95" : "", "17180121"),
        PorFonte(ano, c.estorno, {.fonte = "118", .convenio = "12/" + Ano(ano), .data = "1501" + Ano(ano)})};
    Incorporar(amb, c.estorno ? std::vector<std::string>{} : linhas, c.estorno ? linhas : std::vector<std::string>{});

    const std::string contad = Contad(amb, "018");
    ASSERT_NE(contad, "-");
    const std::string data = "30/06/" + Ano(ano);
    const std::string convenio = ano >= 2019 ? "1" : "-";
    EXPECT_EQ(Receitas(amb), (std::vector<std::string>{c.ficha + "|" + c.fichaDeduz + "|" + c.varec + "|" +
                                                       c.historico + "|" + data + "|" + data + "|CAIXA-1|" + contad +
                                                       "|-|" + convenio + "|1|06"}));
    EXPECT_EQ(Depositos(amb), (std::vector<std::string>{data + "|CAIXA-1|" + contad + "|" + c.historico + "|INCORP|" +
                                                        c.varec + "|1|06"}));
    EXPECT_EQ(Erros(amb), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Receita, SinalDaReceita, ::testing::Combine(::testing::Values(2018, 2019),
                                                                      ::testing::ValuesIn(CasosSinal)),
                         [](const auto& info) {
                             return Nome(std::get<1>(info.param)) + "_" + Ano(std::get<0>(info.param));
                         });

// ---- The revenue ficha not found ----

struct CasoFicha {
    std::string nome;
    std::string eDeducao, identificador, natureza, fonte;
    std::string mensagem; // after the file's prefix
};

void PrintTo(const CasoFicha& c, std::ostream* os) { *os << c.nome; }

const CasoFicha CasosFicha[] = {
    {"NatureWithoutFicha", "2", "", "11125301", "100",
     "Entidade: 1, Identificador de Dedução: , Natureza da Receita: 11125301, \r\n"
     "Iduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de Recurso): 01, \r\n"
     "Grupo (Código de Aplic.): 000, Código (Código de Aplic.): 000.\r\n"},
    {"SourceWithoutFicha", "2", "", "11125001", "142",
     "Entidade: 1, Identificador de Dedução: , Natureza da Receita: 11125001, \r\n"
     "Iduso (Fonte de Recurso): 3, Grupo (Fonte de Recurso): 32, Código (Fonte de Recurso): 01, \r\n"
     "Grupo (Código de Aplic.): 042, Código (Código de Aplic.): 000.\r\n"},
    // A revenue ficha is not a deduction, a deduction is not a revenue ficha.
    {"RevenueAsDeduction", "1", "", "11125001", "100",
     "Entidade: 1, Identificador de Dedução: , Natureza da Receita: 11125001, \r\n"
     "Iduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de Recurso): 01, \r\n"
     "Grupo (Código de Aplic.): 000, Código (Código de Aplic.): 000.\r\n"},
    {"DeductionAsRevenue", "2", "95", "17180121", "118",
     "Entidade: 1, Identificador de Dedução: 95, Natureza da Receita: 17180121, \r\n"
     "Iduso (Fonte de Recurso): 2, Grupo (Fonte de Recurso): 21, Código (Fonte de Recurso): 01, \r\n"
     "Grupo (Código de Aplic.): 018, Código (Código de Aplic.): 000.\r\n"},
    {"DeductionOfAnotherIdentifier", "1", "91", "17180121", "118",
     "Entidade: 1, Identificador de Dedução: 91, Natureza da Receita: 17180121, \r\n"
     "Iduso (Fonte de Recurso): 2, Grupo (Fonte de Recurso): 21, Código (Fonte de Recurso): 01, \r\n"
     "Grupo (Código de Aplic.): 018, Código (Código de Aplic.): 000.\r\n"},
};

class FichaDaReceita : public ::testing::TestWithParam<std::tuple<int, CasoFicha>> {};

// The message names the file, the entity, the header's identifier and nature and the record's
// five source codes; the record writes nothing (no row, no sub-account), and the same message
// met again (REC and ARC alike) is listed once.
TEST_P(FichaDaReceita, NotFoundIsLoggedOncePerFileAndWritesNothing) {
    const auto& [ano, c] = GetParam();
    AmbienteExecucao amb(ano);
    const auto subContas = SubContas(amb);
    std::vector<std::string> arquivos[2];
    for (bool estorno : {false, true}) {
        auto& linhas = arquivos[estorno];
        linhas.push_back(Cabecalho(estorno, c.eDeducao, c.identificador, c.natureza));
        linhas.push_back(PorFonte(ano, estorno, {.fonte = c.fonte}));
        linhas.push_back(PorFonte(ano, estorno, {.fonte = c.fonte, .valor = "99,00"}));
    }
    Incorporar(amb, arquivos[0], arquivos[1]);

    const std::string texto = "Não foi encontrada na base uma ficha da receita com as seguintes informações: \r\n";
    EXPECT_EQ(Erros(amb), (std::vector<std::string>{"Arquivo REC: \r\n" + texto + c.mensagem,
                                                    "Arquivo ARC: \r\n" + texto + c.mensagem}));
    EXPECT_EQ(Receitas(amb), std::vector<std::string>{});
    EXPECT_EQ(Depositos(amb), std::vector<std::string>{});
    EXPECT_EQ(SubContas(amb), subContas);
}

INSTANTIATE_TEST_SUITE_P(Receita, FichaDaReceita, ::testing::Combine(::testing::Values(2018, 2019),
                                                                      ::testing::ValuesIn(CasosFicha)),
                         [](const auto& info) {
                             return std::get<1>(info.param).nome + "_" + Ano(std::get<0>(info.param));
                         });

// ---- The cash account ----

struct CasoCaixa {
    std::string nome;
    std::string script;
};

void PrintTo(const CasoCaixa& c, std::ostream* os) { *os << c.nome; }

const CasoCaixa CasosCaixa[] = {
    {"NoCashAccount", "UPDATE DESCON SET BALCO = '311201' WHERE CONTA = 'CAIXA-1';\n"},
    {"CashAccountWithoutSubAccounts", "DELETE FROM DESCON_DETALHE WHERE CONTA = 'CAIXA-1';\n"},
    {"CashAccountOfAnotherEntity", "UPDATE DESCON SET EMPRESA = 2 WHERE CONTA = 'CAIXA-1';\n"},
};

class CaixaDaEntidade : public ::testing::TestWithParam<std::tuple<int, CasoCaixa>> {};

// Without a cash account of the entity that has a sub-account, every line is logged (once per
// file) and writes nothing: no entry, no deposit, no sub-account.
TEST_P(CaixaDaEntidade, MissingIsLoggedOncePerFileAndWritesNothing) {
    const auto& [ano, c] = GetParam();
    AmbienteExecucao amb(ano, AmbienteExecucao::Marcadores::NoTemplate, c.script);
    const auto todas = amb.contar("SELECT COUNT(*) FROM DESCON_DETALHE");
    std::vector<std::string> arquivos[2];
    for (bool estorno : {false, true})
        arquivos[estorno] = {Cabecalho(estorno, "2", "", "11125001"), PorFonte(ano, estorno, {.fonte = "100"}),
                             PorFonte(ano, estorno, {.fonte = "101"})};
    Incorporar(amb, arquivos[0], arquivos[1]);

    const std::string texto = "Não foi encontrada na base uma conta CAIXA para a entidade 1.\r\n";
    EXPECT_EQ(Erros(amb), (std::vector<std::string>{"Arquivo REC: \r\n" + texto, "Arquivo ARC: \r\n" + texto}));
    EXPECT_EQ(Receitas(amb), std::vector<std::string>{});
    EXPECT_EQ(Depositos(amb), std::vector<std::string>{});
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESCON_DETALHE"), todas);
}

INSTANTIATE_TEST_SUITE_P(Receita, CaixaDaEntidade, ::testing::Combine(::testing::Values(2018, 2019),
                                                                       ::testing::ValuesIn(CasosCaixa)),
                         [](const auto& info) {
                             return std::get<1>(info.param).nome + "_" + Ano(std::get<0>(info.param));
                         });

// A second cash account and sub-accounts with given keys (CONTAD) for source 100, in the order given.
struct SubContaCaixa {
    std::string conta;
    int contad;
};

std::string ScriptCaixas(const std::vector<SubContaCaixa>& subContas) {
    std::string script = "DELETE FROM DESCON_DETALHE WHERE CONTA = 'CAIXA-1';\n"
                         "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BALCO_TCE, NOME_COMPLETO) "
                         "VALUES ('CAIXA-2', 1, '311102', '111110100', 'CAIXA DA TESOURARIA');\n";
    for (const auto& s : subContas)
        script += "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE, FONINDUSO, FONGRUPO, "
                  "FONCODIGO, VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) VALUES (" +
                  std::to_string(s.contad) + ", '" + s.conta + "', 'CAIXA', '" +
                  (s.conta == "CAIXA-1" ? "311101" : "311102") +
                  "', '111110100', '0', '00', '01', '000', '000', '110', 0, 0, 0, 0);\n";
    return script;
}

struct CasoEmpate {
    std::string nome;
    std::vector<SubContaCaixa> subContas;
    std::string conta, contad;
};

void PrintTo(const CasoEmpate& c, std::ostream* os) { *os << c.nome; }

const CasoEmpate CasosEmpate[] = {
    {"LowestSubAccountOfTheSecondAccount", {{"CAIXA-1", 500}, {"CAIXA-2", 400}}, "CAIXA-2", "400"},
    {"LowestSubAccountOfTheFirstAccount", {{"CAIXA-2", 600}, {"CAIXA-1", 300}}, "CAIXA-1", "300"},
    {"TwoSubAccountsOfOneKey", {{"CAIXA-1", 700}, {"CAIXA-1", 600}}, "CAIXA-1", "600"},
};

class EmpateDeCaixas : public ::testing::TestWithParam<CasoEmpate> {};

// Several cash sub-accounts: the cash account is the one of the lowest sub-account key, and of
// several sub-accounts with the searched key the lowest is taken, whatever the order of entry.
TEST_P(EmpateDeCaixas, TheLowestKeyIsTaken) {
    const CasoEmpate& c = GetParam();
    AmbienteExecucao amb(2019, AmbienteExecucao::Marcadores::NoTemplate, ScriptCaixas(c.subContas));
    const auto todas = amb.contar("SELECT COUNT(*) FROM DESCON_DETALHE");
    Incorporar(amb,
               {Cabecalho(false, "2", "", "11125001"),
                PorFonte(2019, false, {.fonte = "100", .convenio = "12/2019", .data = "15012019"})},
               {});
    const auto linhas = amb.linhas("SELECT CONTA, CONTAD FROM RECEIT UNION ALL SELECT CONTA, CONTAD FROM ORDCRE");
    EXPECT_EQ(Resumos(linhas), (std::vector<std::string>{c.conta + "|" + c.contad, c.conta + "|" + c.contad}));
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESCON_DETALHE"), todas);
}

INSTANTIATE_TEST_SUITE_P(Receita, EmpateDeCaixas, ::testing::ValuesIn(CasosEmpate),
                         [](const auto& info) { return info.param.nome; });

// ---- The cash account's sub-account for the source ----

// Revenue fichas of source 100 on natures of the intra-budgetary contributions (13210011,
// 13210041: their cash sub-account is kept on ledger 311401) and on 13210012 (not so kept).
constexpr const char* ScriptNaturezas311401 =
    "INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, CODRENUMERO) VALUES ('1.3.2.1.00.11.00', '1.3.2.1.00.1.1.00', '13210011');\n"
    "INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, CODRENUMERO) VALUES ('1.3.2.1.00.41.00', '1.3.2.1.00.4.1.00', '13210041');\n"
    "INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, CODRENUMERO) VALUES ('1.3.2.1.00.12.00', '1.3.2.1.00.1.2.00', '13210012');\n"
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
    "VALUES (3021, 1, '1.3.2.1.00.11.00', 'N', '0', '00', '01', '000', '000');\n"
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
    "VALUES (3022, 1, '1.3.2.1.00.41.00', 'N', '0', '00', '01', '000', '000');\n"
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
    "VALUES (3023, 1, '1.3.2.1.00.12.00', 'N', '0', '00', '01', '000', '000');\n";

struct CasoSubConta {
    std::string nome;
    std::string natureza, fonte;
    std::string ficha;
    std::string novaSubConta; // the sub-account inserted, "" when the cash account had it
    std::string balcoTavo;
    std::string vingrupo;
};

void PrintTo(const CasoSubConta& c, std::ostream* os) { *os << c.nome; }

const std::string Caixa = "CAIXA-1|CAIXA DA PREFEITURA|";

const CasoSubConta CasosSubConta[] = {
    {"SourceTheCashAccountHas", "11125001", "100", "3001", "", "311101", "000"},
    {"SourceTheCashAccountLacks", "11125001", "101", "3002", Caixa + "311101|111110100|2|20|01|001|000|110|0|0|0|0",
     "311101", "001"},
    {"Nature13210011", "13210011", "100", "3021", Caixa + "311401|111110100|0|00|01|000|000|110|0|0|0|0", "311401",
     "000"},
    {"Nature13210041", "13210041", "100", "3022", Caixa + "311401|111110100|0|00|01|000|000|110|0|0|0|0", "311401",
     "000"},
    {"Nature13210012", "13210012", "100", "3023", "", "311101", "000"},
};

class SubContaDaReceita : public ::testing::TestWithParam<std::tuple<int, CasoSubConta>> {};

// Two identical lines: the first finds the cash account's sub-account for the source and ledger
// code, or inserts it (with the account's name and court ledger, the ledger code of the nature,
// the source's five codes, VINTIPO 110 and zero balances); the second finds it, so one is
// inserted at most. Both lines write their entry and deposit on it.
TEST_P(SubContaDaReceita, FoundOrInsertedOnceWithTheLedgerCodeOfTheNature) {
    const auto& [ano, c] = GetParam();
    AmbienteExecucao amb(ano, AmbienteExecucao::Marcadores::NoTemplate, ScriptNaturezas311401);
    std::vector<std::string> antes = SubContas(amb);
    const Fonte fonte{.fonte = c.fonte, .convenio = "12/" + Ano(ano), .data = "1501" + Ano(ano)};
    Incorporar(amb, {Cabecalho(false, "2", "", c.natureza), PorFonte(ano, false, fonte), PorFonte(ano, false, fonte)},
               {});

    if (!c.novaSubConta.empty())
        antes.push_back(c.novaSubConta);
    EXPECT_EQ(SubContas(amb), antes);
    const std::string contad = Contad(amb, c.vingrupo, c.balcoTavo);
    ASSERT_NE(contad, "-");
    const auto linhas = amb.linhas("SELECT FICHA, CONTA, CONTAD FROM RECEIT ORDER BY NLANC");
    EXPECT_EQ(Resumos(linhas), std::vector<std::string>(2, c.ficha + "|CAIXA-1|" + contad));
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM ORDCRE WHERE CONTA = 'CAIXA-1' AND CONTAD = ?", {contad}), 2);
    EXPECT_EQ(Erros(amb), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Receita, SubContaDaReceita, ::testing::Combine(::testing::Values(2018, 2019),
                                                                         ::testing::ValuesIn(CasosSubConta)),
                         [](const auto& info) {
                             return std::get<1>(info.param).nome + "_" + Ano(std::get<0>(info.param));
                         });

// The sub-account a run inserted carries no incorporation marker: running the month again
// removes the month's entries first but keeps the sub-account, which the second run finds.
TEST(SubContaDaReceita, OutlivesTheMonthsRemovalAndIsNotInsertedAgain) {
    AmbienteExecucao amb(2018);
    const auto antes = SubContas(amb).size();
    const std::vector<std::string> rec = {Cabecalho(false, "2", "", "11125001"), PorFonte(2018, false, {.fonte = "101"})};
    Incorporar(amb, rec, {});
    const auto depoisDaPrimeira = SubContas(amb);
    ASSERT_EQ(depoisDaPrimeira.size(), antes + 1);
    Incorporar(amb, rec, {});
    EXPECT_EQ(SubContas(amb), depoisDaPrimeira);
    EXPECT_EQ(Receitas(amb).size(), 1u);
    EXPECT_EQ(Depositos(amb).size(), 1u);
}

// ---- Contributor ----

struct CasoContribuinte {
    std::string nome;
    std::string documento;
    std::string codif;
};

void PrintTo(const CasoContribuinte& c, std::ostream* os) { *os << c.nome; }

const CasoContribuinte CasosContribuinte[] = {
    {"Company", "12345678000190", "2"},
    {"Person", "12345678909", "3"},
    {"Unknown", "99999999000199", "-"},
    {"Empty", "", "-"},
};

class ContribuinteDaReceita : public ::testing::TestWithParam<std::tuple<int, CasoContribuinte>> {};

// The contributor's document (2018 column 3, 2019 column 4) names the creditor of the entry;
// one not found leaves CODIF empty without a message.
TEST_P(ContribuinteDaReceita, TheDocumentsCreditorOrNothingSilently) {
    const auto& [ano, c] = GetParam();
    AmbienteExecucao amb(ano);
    Incorporar(amb, {},
               {Cabecalho(true, "2", "", "11125001"),
                PorFonte(ano, true,
                         {.fonte = "100", .documento = c.documento, .convenio = "12/" + Ano(ano), .data = "1501" + Ano(ano)})});
    EXPECT_EQ(Resumos(amb.linhas("SELECT CODIF FROM RECEIT")), std::vector<std::string>{c.codif});
    EXPECT_EQ(Erros(amb), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Receita, ContribuinteDaReceita,
                         ::testing::Combine(::testing::Values(2018, 2019), ::testing::ValuesIn(CasosContribuinte)),
                         [](const auto& info) {
                             return std::get<1>(info.param).nome + "_" + Ano(std::get<0>(info.param));
                         });

// ---- The 2019 agreement ----

struct CasoConvenio {
    std::string nome;
    bool estorno;
    bool deducao;
    std::string numero, data;
    std::string convenio;
    std::string mensagem; // "" when found
};

void PrintTo(const CasoConvenio& c, std::ostream* os) { *os << c.nome; }

const CasoConvenio CasosConvenio[] = {
    {"Found", false, false, "12/2019", "15012019", "1", ""},
    {"FoundForADeduction", false, true, "12/2019", "15012019", "1", ""},
    {"OtherDate", false, false, "12/2019", "16012019", "-",
     "Arquivo REC: \r\nNão foi encontrado o convênio número 12/2019 da data de 16/01/2019. \r\nFicha da Receita: 3003.\r\n"},
    {"OtherNumber", false, false, "13/2019", "15012019", "-",
     "Arquivo REC: \r\nNão foi encontrado o convênio número 13/2019 da data de 15/01/2019. \r\nFicha da Receita: 3003.\r\n"},
    {"BothEmpty", false, false, "", "", "-",
     "Arquivo REC: \r\nNão foi encontrado o convênio número  da data de . \r\nFicha da Receita: 3003.\r\n"},
    {"DateThatIsNoDate", false, false, "12/2019", "31022019", "-",
     "Arquivo REC: \r\nNão foi encontrado o convênio número 12/2019 da data de 31/02/2019. \r\nFicha da Receita: 3003.\r\n"},
    {"ReversalOfADeduction", true, true, "", "", "-",
     "Arquivo ARC: \r\nNão foi encontrado o convênio número  da data de . \r\nFicha da Receita: 3006.\r\n"},
};

class ConvenioDaReceita : public ::testing::TestWithParam<CasoConvenio> {};

// 2019: the agreement of the number and the signing date (compared as a date) goes into the
// entry; one not found, an empty one and a date that is no date alike give the message with the
// entry's ficha, and the entry and deposit are still written.
TEST_P(ConvenioDaReceita, FoundOrLoggedAndTheRowsWrittenEitherWay) {
    const CasoConvenio& c = GetParam();
    AmbienteExecucao amb(2019);
    const std::vector<std::string> linhas = {
        Cabecalho(c.estorno, c.deducao ? "1" : "2", c.deducao ? "95" : "", "17180121"),
        PorFonte(2019, c.estorno, {.fonte = "118", .convenio = c.numero, .data = c.data})};
    Incorporar(amb, c.estorno ? std::vector<std::string>{} : linhas, c.estorno ? linhas : std::vector<std::string>{});
    EXPECT_EQ(Resumos(amb.linhas("SELECT CONVENIO FROM RECEIT")), std::vector<std::string>{c.convenio});
    EXPECT_EQ(Depositos(amb).size(), 1u);
    EXPECT_EQ(Erros(amb), c.mensagem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.mensagem});
}

INSTANTIATE_TEST_SUITE_P(Receita, ConvenioDaReceita, ::testing::ValuesIn(CasosConvenio),
                         [](const auto& info) { return info.param.nome; });

// ---- The month's date ----

struct CasoData {
    int ano, mes;
    std::string data;
};

void PrintTo(const CasoData& c, std::ostream* os) { *os << c.ano << "/" << c.mes; }

class DataDaReceita : public ::testing::TestWithParam<CasoData> {};

// The entry and the deposit are dated the last day of the month of the run; the closing (13)
// on 31 December.
TEST_P(DataDaReceita, TheLastDayOfTheMonthOfTheRun) {
    const CasoData& c = GetParam();
    AmbienteExecucao amb(c.ano);
    const Fonte fonte{.fonte = "100", .convenio = "12/" + Ano(c.ano), .data = "1501" + Ano(c.ano)};
    Incorporar(amb, {Cabecalho(false, "2", "", "11125001"), PorFonte(c.ano, false, fonte)},
               {Cabecalho(true, "2", "", "11125001"), PorFonte(c.ano, true, fonte)}, c.mes);
    const std::string mes = c.mes < 10 ? "0" + std::to_string(c.mes) : std::to_string(c.mes);
    EXPECT_EQ(Resumos(amb.linhas("SELECT DTLAN, DTREC, MES_INCORP FROM RECEIT")),
              std::vector<std::string>(2, c.data + "|" + c.data + "|" + mes));
    EXPECT_EQ(Resumos(amb.linhas("SELECT DTLAN, MES_INCORP FROM ORDCRE")), std::vector<std::string>(2, c.data + "|" + mes));
}

INSTANTIATE_TEST_SUITE_P(Receita, DataDaReceita,
                         ::testing::Values(CasoData{2018, 1, "31/01/2018"}, CasoData{2019, 2, "28/02/2019"},
                                           CasoData{2019, 13, "31/12/2019"}, CasoData{2018, 13, "31/12/2018"}),
                         [](const auto& info) { return Ano(info.param.ano) + "_" + std::to_string(info.param.mes); });

// ---- What comes before and between the per-source records ----

class ContextoDaReceita : public ::testing::TestWithParam<int> {};

// The corrections ARC 10, 11 and 12, whatever they hold, write nothing and leave the reversal's
// header to the ARC 21 after them.
TEST_P(ContextoDaReceita, CorrectionsWriteNothingAndKeepTheReversalsHeader) {
    const int ano = GetParam();
    AmbienteExecucao amb(ano);
    const bool layout2019 = ano >= 2019;
    const std::string porFonte = layout2019 ? ";1;999;x;y;z;w;abc" : ";1;999;x;abc";
    Incorporar(amb, {},
               {Cabecalho(true, "2", "", "11125001"), "10;1;02;1;95;17180121;91;13210011;abc", "11" + porFonte,
                "12" + porFonte, PorFonte(ano, true, {.fonte = "100", .convenio = "12/" + Ano(ano), .data = "1501" + Ano(ano)})});
    EXPECT_EQ(Resumos(amb.linhas("SELECT FICHA, VAREC, HISTO FROM RECEIT")),
              std::vector<std::string>{"3001|-150|ESTORNO - INCORPORAÇÃO"});
    EXPECT_EQ(Erros(amb), std::vector<std::string>{});
}

// A per-source record before any header of its file works on no header: the record context is
// new with every file, so neither a header of REC.CSV nor one of an earlier run reaches ARC.CSV.
TEST_P(ContextoDaReceita, APerSourceRecordWithoutItsHeaderFindsNoFicha) {
    const int ano = GetParam();
    AmbienteExecucao amb(ano);
    const Fonte fonte{.fonte = "100", .convenio = "12/" + Ano(ano), .data = "1501" + Ano(ano)};
    const std::vector<std::string> rec = {Cabecalho(false, "2", "", "11125001"), PorFonte(ano, false, fonte)};
    Incorporar(amb, rec, {});
    Incorporar(amb, rec, {PorFonte(ano, true, fonte)});
    const std::string semCabecalho =
        "Arquivo ARC: \r\nNão foi encontrada na base uma ficha da receita com as seguintes informações: \r\n"
        "Entidade: 1, Identificador de Dedução: , Natureza da Receita: , \r\n"
        "Iduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de Recurso): 01, \r\n"
        "Grupo (Código de Aplic.): 000, Código (Código de Aplic.): 000.\r\n";
    EXPECT_EQ(Erros(amb), std::vector<std::string>{semCabecalho});
    EXPECT_EQ(Resumos(amb.linhas("SELECT FICHA, VAREC FROM RECEIT")), std::vector<std::string>{"3001|150"});
}

INSTANTIATE_TEST_SUITE_P(Receita, ContextoDaReceita, ::testing::Values(2018, 2019),
                         ::testing::PrintToStringParamName());

// ---- Conversion errors ----

struct CasoConversao {
    std::string nome;
    std::string natureza; // of the header
    std::string fonte, valor;
    bool erro;            // the run ends with a conversion error
    bool mensagemFicha;   // else: the ficha message is logged
    std::string motivo{}; // the conversion error's text
    // An empty last column is a missing one: SplitCsv's message comes first.
    bool ultimaColunaAusente = false;
};

void PrintTo(const CasoConversao& c, std::ostream* os) { *os << c.nome; }

const CasoConversao CasosConversao[] = {
    // The source is split before any search: a bad one ends the run even without a ficha.
    {"BadSourceWithoutFicha", "11125301", "1X0", "150,00", true, false, "'X0' is not a valid integer value"},
    {"EmptySource", "11125001", "", "150,00", true, false, "'' is not a valid integer value"},
    // The amount is read only for a line that found its ficha and cash account.
    {"BadAmountWithoutFicha", "11125301", "100", "abc", false, true},
    {"BadAmount", "11125001", "100", "abc", true, false, "'abc' is not a valid floating point value"},
    {"EmptyAmount", "11125001", "100", "", true, false, "'' is not a valid floating point value", true},
};

class ConversaoDaReceita : public ::testing::TestWithParam<std::tuple<int, CasoConversao>> {};

TEST_P(ConversaoDaReceita, ASourceAlwaysAndAnAmountOnlyWhenBooked) {
    const auto& [ano, c] = GetParam();
    AmbienteExecucao amb(ano);
    amb.ui.allowMessages(true);
    amb.escreverArquivos(
        {{"REC.CSV",
          {Cabecalho(false, "2", "", c.natureza),
           PorFonte(ano, false, {.fonte = c.fonte, .valor = c.valor, .convenio = "12/" + Ano(ano), .data = "1501" + Ano(ano)})}}});
    if (c.erro) {
        EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Falhou);
        std::vector<std::string> mensagens;
        if (c.ultimaColunaAusente) {
            const int colunas = ano >= 2019 ? 7 : 4;
            mensagens.push_back(MensagemPosicaoCsv(colunas, colunas - 1));
        }
        mensagens.push_back("Houve erros na incorporação! Entrar em Contato com suporte!\r\n" + c.motivo +
                            "\r\rArquivo: REC.CSV\rLinha: 2\r\nO mês foi mantido como estava antes da incorporação.");
        EXPECT_EQ(amb.ui.messageTexts(), mensagens);
        EXPECT_EQ(Erros(amb), std::vector<std::string>{});
        EXPECT_EQ(Receitas(amb), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(Erros(amb).size(), c.mensagemFicha ? 1u : 0u);
    EXPECT_EQ(Receitas(amb), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Receita, ConversaoDaReceita, ::testing::Combine(::testing::Values(2018, 2019),
                                                                          ::testing::ValuesIn(CasosConversao)),
                         [](const auto& info) {
                             return std::get<1>(info.param).nome + "_" + Ano(std::get<0>(info.param));
                         });

// ---- A generated month ----

class MesGeradoDaReceita : public ::testing::TestWithParam<int> {};

// The REC.CSV and ARC.CSV of a generated month: three natures with four sources and a reversal
// give five entries and five deposits on the cash account, source 101 and 118 on sub-accounts
// made by the run; in 2019 only the FUNDEB transfer names an agreement, and each other line logs
// the empty agreement once per ficha and file.
TEST_P(MesGeradoDaReceita, EveryRevenueLineIsBooked) {
    const int ano = GetParam();
    AmbienteExecucao amb(ano);
    const MesExecucao mes = mesExecucao(ano, 6);
    Incorporar(amb, linhasDoArquivo(mes.arquivo("REC.CSV")), linhasDoArquivo(mes.arquivo("ARC.CSV")));

    const std::string c100 = Contad(amb, "000"), c101 = Contad(amb, "001"), c118 = Contad(amb, "018");
    const std::string convenio = ano >= 2019 ? "1" : "-";
    const std::string data = "30/06/" + Ano(ano) + "|30/06/" + Ano(ano);
    EXPECT_EQ(Receitas(amb), (std::vector<std::string>{
                                 "3001|-|1200|INCORPORAÇÃO|" + data + "|CAIXA-1|" + c100 + "|2|-|1|06",
                                 "3002|-|300|INCORPORAÇÃO|" + data + "|CAIXA-1|" + c101 + "|2|-|1|06",
                                 "3003|-|5000|INCORPORAÇÃO|" + data + "|CAIXA-1|" + c118 + "|-|" + convenio + "|1|06",
                                 "3004|-|100|INCORPORAÇÃO|" + data + "|CAIXA-1|" + c100 + "|3|-|1|06",
                                 "3001|-|-60|ESTORNO - INCORPORAÇÃO|" + data + "|CAIXA-1|" + c100 + "|2|-|1|06",
                             }));
    EXPECT_EQ(Resumos(amb.linhas("SELECT CONTAD, VALOR, NOME FROM ORDCRE ORDER BY ORDCRE")),
              (std::vector<std::string>{c100 + "|1200|INCORPORAÇÃO", c101 + "|300|INCORPORAÇÃO",
                                        c118 + "|5000|INCORPORAÇÃO", c100 + "|100|INCORPORAÇÃO",
                                        c100 + "|-60|ESTORNO - INCORPORAÇÃO"}));
    std::vector<std::string> erros;
    if (ano >= 2019)
        for (const auto& [arquivo, ficha] : {std::pair{"REC", "3001"}, {"REC", "3002"}, {"REC", "3004"}, {"ARC", "3001"}})
            erros.push_back(std::string("Arquivo ") + arquivo +
                            ": \r\nNão foi encontrado o convênio número  da data de . \r\nFicha da Receita: " + ficha +
                            ".\r\n");
    EXPECT_EQ(Erros(amb), erros);
}

INSTANTIATE_TEST_SUITE_P(Receita, MesGeradoDaReceita, ::testing::Values(2018, 2019),
                         ::testing::PrintToStringParamName());

} // namespace
} // namespace tce::test
