// The inconsistencies that the revenue and bank-account registers report, the bank rule's three
// paths, the revenue correlation of the month-13 option, and the registers a year does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ConversionError.h"
#include "db/Query.h"
#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"

namespace tce::test {
namespace {

// Opening text shared by the two bank messages, ending in CR LF; SemSubconta and SemConta append
// the keys that were searched.
const std::string AberturaBanco =
    "INCORPORAÇÃO BALANCETE: Não foi possível localizar uma conta bancário/detalhamento com as seguintes "
    "informações: \r\n";

// Message for an account found with no sub-account for the source: it names both the code and the
// source.
std::string SemSubconta(const std::string& ctb, const std::string& fonte) {
    return AberturaBanco + "CódigoTCE: " + ctb + ", Fonte: " + fonte + "\r\n";
}
// Message for an account that is not found at all: it names the code only.
std::string SemConta(const std::string& ctb) { return AberturaBanco + "CódigoTCE: " + ctb + "\r\n"; }

// Has no trailing CR LF: tests add one where a code is listed once per run, while the 2017 per-row
// list takes the text as is.
std::string SemReceita(const std::string& natureza) {
    return "INCORPORAÇÃO BALANCETE: Não foi possível localizar o código de receita \"" + natureza +
           "\" na tabela da receita.";
}

// The default movement of 10,00 debit and 5,00 credit leaves a nonzero closing balance, so the
// line writes a row.
std::string Linha(const std::string& tipo, const std::string& conta, std::vector<std::string> detalhe,
                  Saldos s = movimento("10,00", "5,00")) {
    return textoLinha(LinhaBalancete(tipo, conta, std::move(s), std::move(detalhe)));
}

// A January line with these balances and the opening redone writes two rows, which the tests below
// count on.
const Saldos JaneiroComAbertura = saldos("100,00", "D", "10,00", "5,00", "105,00", "D");

std::string Texto(const db::Row& row, const char* coluna) { return row[coluna].asText(); }

// ---- Register 25 ----

TEST(NaturezaReceitaAtributoSF, MissingCodeIsListedOncePerRunFrom2018) {
    for (int ano : {2018, 2019}) {
        AmbienteBalancete ambiente(ano);
        // Ten identical lines, all with the same revenue nature that has no code.
        std::vector<std::string> linhas(10, Linha("25", "621200001", {"P", "99999999"}));
        ambiente.escreverBalancete(linhas);
        ambiente.incorporar(3);
        const auto rows = ambiente.linhasCondia();
        // Every line still writes its row, with CODRE left NULL and the attribute kept in ISF.
        ASSERT_EQ(rows.size(), 10u);
        for (const auto& row : rows) {
            EXPECT_TRUE(row["CODRE"].isNull());
            EXPECT_EQ(Texto(row, "ISF"), "P");
        }
        // From 2018 the missing code is listed once for the whole run, as one text ending in CR
        // LF.
        EXPECT_EQ(ambiente.dm.ListaDeErros(), std::vector<std::string>{SemReceita("99999999") + "\r\n"}) << ano;
    }
}

TEST(NaturezaReceitaAtributoSF, MissingCodeIsListedOncePerRowIn2017) {
    AmbienteBalancete ambiente(2017);
    std::vector<std::string> linhas(10, Linha("25", "621200001", {"P", "99999999"}));
    // The JaneiroComAbertura balances make this line write two rows, so the run has 12.
    linhas.push_back(Linha("25", "621200002", {"P", "88888888"}, JaneiroComAbertura)); // two rows
    ambiente.escreverBalancete(linhas);
    ambiente.incorporar(1, true);
    EXPECT_EQ(ambiente.linhasCondia().size(), 12u);
    std::vector<std::string> esperadas(10, SemReceita("99999999"));
    esperadas.push_back(SemReceita("88888888"));
    esperadas.push_back(SemReceita("88888888"));
    // In 2017 each row lists its own message without CR LF: ten for the first code and one for
    // each of the last line's two rows.
    EXPECT_EQ(ambiente.dm.ListaDeErros(), esperadas);
}

TEST(NaturezaReceitaAtributoSF, EmptyNatureIsReportedBetweenTheQuotes) {
    AmbienteBalancete ambiente(2019);
    ambiente.escreverBalancete({Linha("25", "621200001", {"P", ""})});
    ambiente.incorporar(3);
    // An empty nature is still reported, with nothing between the quotes.
    EXPECT_EQ(ambiente.dm.ListaDeErros(), std::vector<std::string>{SemReceita("") + "\r\n"});
}

// ---- The month-13 option: revenue codes of the previous year correlated for the exercise ----

TEST(CorrelacaoReceita, OpeningsOfTheMonth13OptionTakeTheCorrelatedCode) {
    AmbienteBalancete ambiente(2019);
    // The debit and credit fields are not numbers, yet the rows are written with the closing
    // 250,00 C as their credit.
    const Saldos fechamento = saldos("0,00", "D", "abc", "abc", "250,00", "C");
    ambiente.escreverBalancete({
        Linha("23", "621200001", {"11120200"}, fechamento),          // mapped
        Linha("23", "621200002", {"99999999"}, fechamento),          // not mapped: no CODRE, no message
        Linha("12", "621200003", {"11120800", "101"}, fechamento),   // mapped, with its source
        Linha("25", "621200004", {"P", "11120431"}, fechamento),     // mapped (not RECTAB's code)
        Linha("25", "621200005", {"F", "11125001"}, fechamento),     // in RECTAB, not mapped: message
        Linha("23", "621200006", {"11120200"}, saldos("0,00", "D", "1,00", "0,00", "0,00", "D")), // closing 0
        Linha("28", "111100007", {"10234", "100"}, fechamento),
        Linha("28", "111100008", {"10234", "100"}, saldos("9,00", "D", "1,00", "0,00", "0,00", "D")), // closing 0
    });
    // The third argument selects the month-13 option.
    ambiente.incorporar(1, false, true);
    const auto rows = ambiente.linhasCondia();
    // Of the eight lines, the two with a zero closing balance write no row, leaving six.
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        EXPECT_EQ(row["IE"].asInteger(), 1);
        EXPECT_EQ(Texto(row, "CREDI"), "250");
    }
    EXPECT_EQ(Texto(rows[0], "CODRE"), "1.1.1.2.50.01.00");
    EXPECT_TRUE(rows[1]["CODRE"].isNull());
    EXPECT_EQ(Texto(rows[2], "CODRE"), "1.1.1.2.53.01.00");
    // VINGRUPO comes from source 101, the second detail field of register 12.
    EXPECT_EQ(Texto(rows[2], "VINGRUPO"), "001");
    EXPECT_EQ(Texto(rows[3], "CODRE"), "1.1.1.3.03.11.00");
    EXPECT_EQ(Texto(rows[3], "ISF"), "P");
    EXPECT_TRUE(rows[4]["CODRE"].isNull());
    EXPECT_EQ(Texto(rows[5], "BALCO"), "111100007");
    EXPECT_EQ(Texto(rows[5], "CONTA"), "10234-5");
    // Only the code that is in RECTAB but has no correlation gives a message; 99999999, found
    // nowhere, gives none.
    EXPECT_EQ(ambiente.dm.ListaDeErros(), std::vector<std::string>{SemReceita("11125001") + "\r\n"});
}

TEST(CorrelacaoReceita, TheExerciseYearSelectsTheCorrelation) {
    AmbienteBalancete ambiente(2018);
    ambiente.escreverBalancete({Linha("23", "621200001", {"11120200"}, saldos("0,00", "D", "0,00", "0,00", "5,00", "D"))});
    ambiente.incorporar(1, false, true);
    const auto rows = ambiente.linhasCondia();
    ASSERT_EQ(rows.size(), 1u);
    // In 2018 the same code correlates to a different CODRE than in 2019.
    EXPECT_EQ(Texto(rows[0], "CODRE"), "1.1.1.2.02.00.00");
}

TEST(CorrelacaoReceita, OutsideTheOptionTheFormattedCodeIsWritten) {
    AmbienteBalancete ambiente(2019);
    ambiente.escreverBalancete({Linha("23", "621200001", {"11120200"}, JaneiroComAbertura)});
    ambiente.incorporar(1, true);
    const auto rows = ambiente.linhasCondia();
    ASSERT_EQ(rows.size(), 2u);
    // Without the option, both rows of the January opening take the line's own code in dotted
    // form.
    EXPECT_EQ(Texto(rows[0], "CODRE"), "1.1.1.2.02.00.00");
    EXPECT_EQ(Texto(rows[1], "CODRE"), "1.1.1.2.02.00.00");
}

// ---- The bank rule ----

struct CasoBanco {
    const char* nome;
    std::vector<std::string> detalhe17;   // atributoSF, codCTB, codFontRecursos
    const char* conta;                    // expected CONTA, "" for none
    const char* vingrupo;                 // expected VINGRUPO
    // Expected FONGRUPO of each of the first four rows.
    const char* fongrupo;
    // Expected list of errors, in the order they are listed.
    std::vector<std::string> mensagens;
};

TEST(RegraBancaria, ThreePathsForRegisters17And28) {
    // A found sub-account writes the account with no message. An account lacking the source writes
    // the account with one message. An unknown account or another entity's account writes no bank
    // columns and both messages.
    const std::vector<CasoBanco> casos = {
        {"sub-account found", {"F", "10234", "101"}, "10234-5", "001", "20", {}},
        {"account without the source", {"F", "20456", "100"}, "20456-7", "000", "00", {SemSubconta("20456", "100")}},
        {"account unknown", {"F", "99999", "118"}, "", "018", "21", {SemSubconta("99999", "118"), SemConta("99999")}},
        {"account of another entity", {"F", "30678", "100"}, "", "000", "00", {SemSubconta("30678", "100"), SemConta("30678")}},
    };
    for (const auto& caso : casos) {
        for (const char* tipo : {"17", "28"}) {
            AmbienteBalancete ambiente(2019);
            std::vector<std::string> detalhe = caso.detalhe17;
            // Register 28 has no attribute field, so the first detail value is dropped.
            if (std::string(tipo) == "28")
                detalhe.erase(detalhe.begin());
            // January with the opening redone: two rows, each searched, each text listed once; the
            // next line searches on account and source again.
            ambiente.escreverBalancete({Linha(tipo, "111100001", detalhe, JaneiroComAbertura),
                                        Linha(tipo, "111100002", detalhe, JaneiroComAbertura),
                                        Linha("28", "111100003", {"10234", "100"})});
            ambiente.incorporar(1, true);
            const auto rows = ambiente.linhasCondia();
            // Two lines of two rows each, plus one row for the last line, give five rows.
            ASSERT_EQ(rows.size(), 5u) << caso.nome;
            for (std::size_t r = 0; r < 4; ++r) {
                const std::string onde = std::string(caso.nome) + " register " + tipo + " row " + std::to_string(r);
                // An empty expected account means that every bank column must be NULL.
                if (*caso.conta) {
                    EXPECT_EQ(Texto(rows[r], "CONTA"), caso.conta) << onde;
                    EXPECT_FALSE(rows[r]["CONTAD"].isNull()) << onde;
                    EXPECT_FALSE(rows[r]["BANCO"].isNull()) << onde;
                } else {
                    for (const char* coluna : {"CONTA", "CONTAD", "CONTA_XML", "DVCONTA_XML", "BANCO", "AGENCIA", "DVAGENCIA"})
                        EXPECT_TRUE(rows[r][coluna].isNull()) << onde << " " << coluna;
                }
                // FONCODIGO is 01 on every path, whether or not the sub-account was found.
                EXPECT_EQ(Texto(rows[r], "FONCODIGO"), "01") << onde;
                EXPECT_EQ(Texto(rows[r], "VINGRUPO"), caso.vingrupo) << onde;
                EXPECT_EQ(Texto(rows[r], "FONGRUPO"), caso.fongrupo) << onde;
            }
            // The last line, with account 10234 and source 100, still finds its account after a
            // failed search, so no result carries over between lines.
            EXPECT_EQ(Texto(rows[4], "CONTA"), "10234-5") << caso.nome;
            EXPECT_EQ(Texto(rows[4], "VINGRUPO"), "000") << caso.nome;
            // Two lines and four rows, yet each message text is listed once.
            EXPECT_EQ(ambiente.dm.ListaDeErros(), caso.mensagens) << caso.nome << " register " << tipo;
        }
    }
}

TEST(RegraBancaria, SubAccountSourceWinsOverTheSplit) {
    // Adds a second sub-account of 20456-7 whose source parts differ from those a split of 142
    // would give.
    AmbienteBalancete ambiente(2019,
        "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, CONTADNUM, DESCRICAO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, "
        "VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) "
        "VALUES (0, '20456-7', 2, 'X', '7', '77', '01', '042', '005', '110', 0, 0, 0, 0);\n");
    ambiente.escreverBalancete({Linha("28", "111100001", {"20456", "142"})});
    ambiente.incorporar(4);
    const auto rows = ambiente.linhasCondia();
    ASSERT_EQ(rows.size(), 1u);
    // The row takes the sub-account's own FONINDUSO, FONGRUPO and VINCODIGO, not parts split from
    // source 142.
    EXPECT_EQ(Texto(rows[0], "FONINDUSO"), "7");
    EXPECT_EQ(Texto(rows[0], "FONGRUPO"), "77");
    EXPECT_EQ(Texto(rows[0], "VINCODIGO"), "005");
    // Agency and check digits come from the account.
    EXPECT_EQ(Texto(rows[0], "AGENCIA"), "0987");
    EXPECT_EQ(Texto(rows[0], "DVAGENCIA"), "1");
    EXPECT_EQ(Texto(rows[0], "DVCONTA_XML"), "7");
    EXPECT_TRUE(ambiente.dm.ListaDeErros().empty());
}

// The bank account's court code is DESCON.CODIGO_TCE when it has one (2018 and 2019) and
// DESCON.CONTA_XML in 2017; CONDIA_TCE.CONTA_XML takes the code that was found.
constexpr const char* ContaComCodigoTce =
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BALCO_TCE, NOME_COMPLETO, CODIGO_TCE, CONTA_XML, DV_CONTA_XML, "
    "AGENCIA_XML, DVAGENCIA_XML, BANCO, AGENCIA, CONTAC) "
    "VALUES ('40111-2', 1, '311201', '111110601', 'CONTA X', '777', '40111', '2', '5555', '3', '237', '5555', '40111-2');\n"
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, CONTADNUM, DESCRICAO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, "
    "VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) "
    "VALUES (0, '40111-2', 1, 'X', '0', '00', '01', '000', '000', '110', 0, 0, 0, 0);\n";

TEST(RegraBancaria, TheCourtCodeOfTheBankAccountByYear) {
    struct Caso { int ano; const char* codCTB; const char* contaXml; std::vector<std::string> mensagens; };
    const std::vector<Caso> casos = {
        {2017, "40111", "40111", {}},
        {2017, "777", "", {SemSubconta("777", "100"), SemConta("777")}},
        {2018, "777", "777", {}},
        {2018, "40111", "", {SemSubconta("40111", "100"), SemConta("40111")}},
        {2019, "777", "777", {}},
        {2019, "20456", "20456", {}}, // no CODIGO_TCE: CONTA_XML
    };
    for (const auto& caso : casos) {
        AmbienteBalancete ambiente(caso.ano, ContaComCodigoTce);
        // Account 20456 is searched with source 118, and the others with 100.
        const std::string fonte = std::string(caso.codCTB) == "20456" ? "118" : "100";
        ambiente.escreverBalancete({Linha("17", "111100001", {"F", caso.codCTB, fonte})});
        ambiente.incorporar(4);
        const auto rows = ambiente.linhasCondia();
        ASSERT_EQ(rows.size(), 1u) << caso.ano << " " << caso.codCTB;
        if (*caso.contaXml)
            EXPECT_EQ(Texto(rows[0], "CONTA_XML"), caso.contaXml) << caso.ano << " " << caso.codCTB;
        else
            EXPECT_TRUE(rows[0]["CONTA_XML"].isNull()) << caso.ano << " " << caso.codCTB;
        EXPECT_EQ(ambiente.dm.ListaDeErros(), caso.mensagens) << caso.ano << " " << caso.codCTB;
    }
}

// One client of 2017 keeps its sub-accounts' source as FONGRUPO followed by FONCODIGO; the sub-account
// of 10234-5 with FONGRUPO 20 and FONCODIGO 01 is then found for the source 2001, not for 101.
TEST(RegraBancaria, TheSourceOfTheSubAccountsOfTheOldClientOf2017) {
    struct Caso { int ano; const char* mexer; const char* fonte; bool achada; };
    // MEXER is the year of the client's data. For a 2017 exercise with MEXER 2017 or earlier,
    // source 2001 finds the sub-account and 101 does not. With MEXER 2018 it is the other way
    // round, as in any later exercise.
    const std::vector<Caso> casos = {
        {2017, "2017", "2001", true}, {2017, "2017", "101", false},
        {2017, "2016", "2001", true},
        {2017, "2018", "101", true},  {2017, "2018", "2001", false}, // a later year of the client's data
        {2018, "2018", "101", true},  {2018, "2017", "2001", false},
        {2019, "2017", "101", true},
    };
    for (const auto& caso : casos) {
        // Sets the client's CGC and the MEXER year of the case.
        AmbienteBalancete ambiente(caso.ano, "UPDATE CADCLI SET CGC = '21401757/0001-67', MEXER = " +
                                                 std::string(caso.mexer) + ";\n");
        ambiente.escreverBalancete({Linha("17", "111100001", {"F", "10234", caso.fonte})});
        ambiente.incorporar(4);
        const auto rows = ambiente.linhasCondia();
        const std::string onde = std::to_string(caso.ano) + " MEXER " + caso.mexer + " source " + caso.fonte;
        ASSERT_EQ(rows.size(), 1u) << onde;
        EXPECT_EQ(Texto(rows[0], "CONTA"), "10234-5") << onde;
        // Found: the sub-account's own source parts; otherwise those of the split.
        EXPECT_EQ(Texto(rows[0], "FONCODIGO"), caso.achada || caso.fonte[0] == '1' ? "01" : "02") << onde;
        EXPECT_EQ(Texto(rows[0], "VINGRUPO"), caso.achada || caso.fonte[0] == '1' ? "001" : "000") << onde;
        const std::vector<std::string> mensagens =
            caso.achada ? std::vector<std::string>{} : std::vector<std::string>{SemSubconta("10234", caso.fonte)};
        EXPECT_EQ(ambiente.dm.ListaDeErros(), mensagens) << onde;
    }
}

// ---- Registers of another year's layout ----

TEST(RegistrosDoAno, ARegisterTheYearDoesNotKnowWritesNothing) {
    struct Caso { int ano; const char* tipo; std::vector<std::string> detalhe; };
    const std::vector<Caso> casos = {
        {2017, "26", {"1", "12345678901", "P"}},
        {2017, "27", {"02", "01003", "100", "F"}},
        {2017, "28", {"10234", "100"}},
        {2018, "27", {"02", "01003", "100", "F"}},
        {2018, "28", {"99999", "100"}},
    };
    for (const auto& caso : casos) {
        AmbienteBalancete ambiente(caso.ano);
        // Register 15 follows so that the run writes exactly one row, which is how the unknown
        // register is shown to write none.
        ambiente.escreverBalancete({Linha(caso.tipo, "521100001", caso.detalhe), Linha("15", "521100002", {"P"})});
        ambiente.incorporar(5);
        const auto rows = ambiente.linhasCondia();
        ASSERT_EQ(rows.size(), 1u) << caso.ano << " " << caso.tipo;
        EXPECT_EQ(Texto(rows[0], "BALCO"), "521100002");
        // The unknown register gives no message either.
        EXPECT_TRUE(ambiente.dm.ListaDeErros().empty());
    }
}

// ---- Codes that are converted ----

TEST(CodigosConvertidos, AMalformedCodeStopsTheRunOnlyWhenARowIsWritten) {
    struct Caso { const char* tipo; std::vector<std::string> detalhe; };
    const std::vector<Caso> casos = {
        {"18", {"1A0"}},
        {"18", {"1"}},
        {"20", {"123", "1", "", "122", "339039", "", "100"}},
        {"11", {"02", "0A003", "04", "122", "0004", "2001", "", "319011", "01", "100"}},
        {"11", {"02", "01003", "", "122", "0004", "2001", "", "319011", "01", "100"}},
        {"17", {"F", "10234", ""}},
    };
    for (const auto& caso : casos) {
        AmbienteBalancete ambiente(2019);
        // Amounts all zero: no row, nothing converted.
        ambiente.escreverBalancete({Linha(caso.tipo, "521100001", caso.detalhe, movimento("0,00", "0,00"))});
        // With zero amounts no row is written, so the malformed code is never converted and
        // nothing is thrown.
        EXPECT_NO_THROW(ambiente.incorporar(6)) << caso.tipo;
        EXPECT_TRUE(ambiente.linhasCondia().empty());

        // A register-15 row comes first, so a row exists before the malformed line is converted.
        ambiente.escreverBalancete({Linha("15", "521100002", {"P"}), Linha(caso.tipo, "521100001", caso.detalhe)});
        EXPECT_THROW(ambiente.incorporar(6), ConversionError) << caso.tipo;
        // After the error not even the register-15 row is kept.
        EXPECT_TRUE(ambiente.linhasCondia().empty()) << caso.tipo;
    }
}

// Codes are converted in the order their columns are assigned: with two malformed codes, the error
// names the first.
TEST(CodigosConvertidos, TheFirstMalformedCodeInAssignmentOrderIsReported) {
    struct Caso { const char* tipo; std::vector<std::string> detalhe; const char* nomeado; };
    const std::vector<Caso> casos = {
        {"24", {"X", "Y1003"}, "'X'"},                                                   // organ before unit
        {"24", {"X", "Y1"}, "'X'"},                                                      // the same, short unit
        {"24", {"02", "Y1003"}, "'Y1'"},
        {"11", {"02", "01003", "F", "S", "0004", "2001", "", "319011", "01", "100"}, "'F'"}, // function first
        {"14", {"02", "01003", "", "F", "122", "0004", "2001", "", "319011", "01", "1A0", "1", "2018"}, "'F'"},
        {"27", {"X", "01003", "1A0", "F"}, "'A0'"},                                      // source before CODLO
    };
    for (const auto& caso : casos) {
        AmbienteBalancete ambiente(2019);
        ambiente.escreverBalancete({Linha(caso.tipo, "521100001", caso.detalhe)});
        try {
            ambiente.incorporar(6);
            ADD_FAILURE() << caso.tipo << " " << caso.nomeado << ": no error";
        } catch (const ConversionError& erro) {
            // The message quotes the text that failed to convert, such as 'A0' from source 1A0 of
            // register 27.
            EXPECT_EQ(std::string(erro.what()), std::string(caso.nomeado) + " is not a valid integer value")
                << caso.tipo;
        }
        // No row is left after the error.
        EXPECT_TRUE(ambiente.linhasCondia().empty()) << caso.tipo;
    }
}

} // namespace
} // namespace tce::test
