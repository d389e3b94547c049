// EMP.CSV and ANL.CSV against a real year database: the commitment rows with their budget line
// and creditor, reinforcements and cancellations of commitments of the same file and of an earlier
// month, and the messages of what is not found.
#include <gtest/gtest.h>

#include <ostream>

#include "common/ConversionError.h"
#include "import/execucao/BancoDeImportadores.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

// EMP 10 of the seeded classification, unit 02001 of organ 02.
std::string Emp10(std::string_view numero, std::string_view data, std::string_view modalidade = "1",
                  std::string_view funcao = "04") {
    return LinhaRegistro({"10", "02", "02001", funcao, "122", "0004", "2001", "1", "319011", "01", numero, data,
                          modalidade, "1", "300,00", "Material de consumo"},
                         35);
}
std::string Emp11(std::string_view numero, std::string_view fonte, std::string_view valor) {
    return LinhaRegistro({"11", "02001", numero, fonte, valor});
}
std::string Emp12(std::string_view numero, std::string_view documento) {
    // An 11-character document is written with kind 1 and any other length with kind 2, e.g.
    // CpfCredor versus CnpjCredor.
    return LinhaRegistro({"12", "02001", numero, documento.size() == 11 ? "1" : "2", documento});
}
std::string Emp20(std::string_view numero, std::string_view dataEmpenho, std::string_view dataReforco,
                  std::string_view fonte, std::string_view valor) {
    return LinhaRegistro({"20", "02", "02001", numero, dataEmpenho, "1", dataReforco, fonte, valor});
}
std::string Anl10(std::string_view numero, std::string_view dataEmpenho, std::string_view dataAnulacao) {
    return LinhaRegistro({"10", "02", "02001", numero, dataEmpenho, dataAnulacao, "1", "1", "Anulação", "40,00"});
}
std::string Anl11(std::string_view numero, std::string_view fonte, std::string_view valor) {
    return LinhaRegistro({"11", "02001", numero, "1", fonte, valor});
}

constexpr const char* ColunasDespesa = "PKEMPA, REFORCO, FICHA, CODIF, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                                       "DESDOBRO, NEMPG, DATAE, TPEM, PRODU, FRC, VINGRUPO, FRG, FRI, VINCODIGO, "
                                       "VADEM, ANULA";

// Each test runs once per exercise year, 2018 and 2019, as instantiated at the end of the suite.
class Empenhos : public ::testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }
    // data gives a date in the file's format for the test's year, and dia gives the same day as
    // the table shows it.
    std::string data(std::string_view ddmm) const { return DataDoArquivo(ddmm, ano()); }
    std::string dia(std::string_view ddmm) const { return DataNoAno(ddmm, ano()); }

    BancoDeImportadores banco{GetParam()};
};

TEST_P(Empenhos, EachSourceWritesACommitmentRowOnItsBudgetLineWithTheCreditorOnEveryRow) {
    banco.importar("EMP.CSV", {Emp10("600001", data("0206")), Emp11("600001", "100", "100,00"),
                               Emp11("600001", "101", "200,00"), Emp12("600001", CpfCredor)});
    // Source 100 lands on ficha 1001 and source 101 on ficha 1002. The second row also carries
    // that source's own groups: VINGRUPO 001, FRG 20, FRI 2. The creditor record, read after both
    // sources, still sets CODIF 3 on both rows.
    EXPECT_EQ(banco.linhas("DESPES", ColunasDespesa),
              (Linhas{"-|-|1001|3|3|1|90|11|01|600001|" + dia("0206") +
                          "|OR|Material de consumo|01|000|00|0|000|100,0000|-",
                      "-|-|1002|3|3|1|90|11|01|600001|" + dia("0206") +
                          "|OR|Material de consumo|01|001|20|2|000|200,0000|-"}));
    // Consecutive keys above the highest of the table.
    EXPECT_EQ(banco.linhas("DESPES", "PKEMP"), (Linhas{"512", "513"}));
    EXPECT_TRUE(banco.log().empty());
}

// The creditor of a commitment: its creditor record in EMP.CSV, else the entity's own (its CNPJ
// among the creditors), else the placeholder 0; a creditor record of an unknown document leaves
// 0 and says nothing.
struct CasoCredor {
    // Used both as the printed case name and in the test name.
    const char* nome;
    const char* registro12; // "" : no creditor record
    const char* cnpjEntidade;
    // Expected CODIF of every written row, as text.
    const char* codif;
};

// Makes GoogleTest print the case by its name instead of its bytes.
void PrintTo(const CasoCredor& caso, std::ostream* os) { *os << caso.nome; }

class CredorDoEmpenho : public ::testing::TestWithParam<std::tuple<int, CasoCredor>> {};

TEST_P(CredorDoEmpenho, ChoosesTheCreditorOfEveryRowOfTheCommitment) {
    const auto& [ano, caso] = GetParam();
    BancoDeImportadores banco(ano);
    // Sets the entity's CNPJ on the run directly, without reading ORGAO.CSV.
    banco.run.cnpjEntidadeIncorporacao = caso.cnpjEntidade;
    const std::string data = DataDoArquivo("0306", ano);
    Linhas emp{Emp10("600002", data), Emp11("600002", "100", "10,00"), Emp11("600002", "101", "20,00")};
    // An empty registro12 leaves out the creditor record, so the choice falls to the entity's
    // CNPJ.
    if (*caso.registro12 != '\0')
        emp.push_back(Emp12("600002", caso.registro12));
    banco.importar("EMP.CSV", emp);
    EXPECT_EQ(banco.linhas("DESPES", "FICHA, CODIF"),
              (Linhas{std::string("1001|") + caso.codif, std::string("1002|") + caso.codif}));
    EXPECT_TRUE(banco.log().empty());
}

// CPF record gives 3 and CNPJ record gives 2. No record with the entity's CNPJ gives 1. No record
// and a CNPJ that matches no creditor gives 0, and so does a record of an unknown document. None
// of these cases logs anything.
INSTANTIATE_TEST_SUITE_P(
    Anos, CredorDoEmpenho,
    ::testing::Combine(::testing::Values(2018, 2019),
                       ::testing::Values(CasoCredor{"PorRegistro12", CpfCredor, CnpjEntidade, "3"},
                                         CasoCredor{"PorRegistro12DeEmpresa", CnpjCredor, CnpjEntidade, "2"},
                                         CasoCredor{"DaEntidade", "", CnpjEntidade, "1"},
                                         CasoCredor{"EntidadeSemCredor", "", "11111111000111", "0"},
                                         CasoCredor{"Registro12Desconhecido", "99999999999", CnpjEntidade, "0"})),
    [](const auto& info) {
        // Gives names such as 2019_DaEntidade.
        return std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nome;
    });

TEST_P(Empenhos, ModalityOfTheCommitmentGivesTpem) {
    Linhas emp;
    const char* modalidades[] = {"1", "2", "3", "4"};
    int n = 10;
    for (const char* modalidade : modalidades) {
        // ++n before use makes the numbers 600011 to 600014, matching the expected rows.
        const std::string numero = std::to_string(600000 + ++n);
        emp.push_back(Emp10(numero, data("0406"), modalidade));
        emp.push_back(Emp11(numero, "100", "1,00"));
    }
    banco.importar("EMP.CSV", emp);
    // Modalities 1, 2 and 3 give OR, ES and GL, and modality 4 leaves TPEM empty.
    EXPECT_EQ(banco.linhas("DESPES", "NEMPG, TPEM"),
              (Linhas{"600011|OR", "600012|ES", "600013|GL", "600014|"}));
}

TEST_P(Empenhos, SourceWithoutBudgetLineIsLoggedAndItsCreditorRecordDoesNothing) {
    // Function 99 matches no budget line, so the source writes no row. The creditor record then
    // finds nothing to update and adds no message of its own.
    banco.importar("EMP.CSV", {Emp10("600003", data("0506"), "1", "99"), Emp11("600003", "100", "10,00"),
                               Emp12("600003", CpfCredor)});
    EXPECT_TRUE(banco.linhas("DESPES", "PKEMP").empty());
    EXPECT_EQ(banco.log(), (Linhas{"Arquivo EMP, Empenho nro. 600003\r\n"
                                   "Não foi encontrada na base uma ficha da despesa com as seguintes informações: \r\n"
                                   "Entidade: 1, Poder: 02, Órgão: 02, Unidade: 01, \r\n"
                                   "Função: 99, SubFunção: 122, Programa: 0004, Proj/Ativ: 2001, Ação: 0000, \r\n"
                                   "Categoria: 3, Grupo: 1, Modalidade: 90, Elemento: 11, Desdobro: 00, \r\n"
                                   "Iduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de "
                                   "Recurso): 01, \r\n"
                                   "Grupo (Código de Aplic.): 000, Código (Código de Aplic.): 000.\r\n"}));
}

TEST_P(Empenhos, ReinforcementFindsTheCommitmentOfTheSameFileAndOfAnEarlierMonth) {
    // The first reinforcement, on source 101, finds row 513 of this same file. The second,
    // numbered 7 and dated 10/05, finds the table's row 500 from an earlier month.
    banco.importar("EMP.CSV", {Emp10("600001", data("0206")), Emp11("600001", "100", "100,00"),
                               Emp11("600001", "101", "200,00"), Emp12("600001", CpfCredor),
                               Emp20("600001", data("0206"), data("0606"), "101", "25,50"),
                               Emp20("7", data("1005"), data("0706"), "100", "30,00")});
    // Each reinforcement row copies the found row's classification, creditor and history. It takes
    // its own date and amount, with PKEMPA pointing at the found row and REFORCO S. Row 515
    // inherits category 2, creditor 1 and "Empenho de maio" from row 500.
    EXPECT_EQ(banco.linhas("DESPES", "PKEMP, " + std::string(ColunasDespesa)),
              (Linhas{"512|-|-|1001|3|3|1|90|11|01|600001|" + dia("0206") +
                          "|OR|Material de consumo|01|000|00|0|000|100,0000|-",
                      "513|-|-|1002|3|3|1|90|11|01|600001|" + dia("0206") +
                          "|OR|Material de consumo|01|001|20|2|000|200,0000|-",
                      "514|513|S|1002|3|3|1|90|11|01|600001|" + dia("0606") +
                          "|OR|Material de consumo|01|001|20|2|000|25,5000|-",
                      "515|500|S|1001|2|3|1|90|11|01|7|" + dia("0706") +
                          "|OR|Empenho de maio|01|000|00|0|000|30,0000|-"}));
    EXPECT_TRUE(banco.log().empty());
}

// Rows a commitment search must never find: one entered by hand (no markers), a reinforcement,
// a cancellation; a number the program never incorporated; a date or a source that differs.
struct CasoNaoEncontrado {
    const char* nome;
    const char* numero;
    const char* dataEmpenho; // DDMM of the exercise year
    const char* fonte;
};

void PrintTo(const CasoNaoEncontrado& caso, std::ostream* os) { *os << caso.nome; }

class EmpenhoNaoEncontrado : public ::testing::TestWithParam<std::tuple<int, CasoNaoEncontrado>> {};

// The same missing commitment is looked up first by a reinforcement in EMP.CSV and then by a
// cancellation in ANL.CSV. Each logs one message and neither writes a row.
TEST_P(EmpenhoNaoEncontrado, ReinforcementAndCancellationAreLoggedAndWriteNothing) {
    const auto& [ano, caso] = GetParam();
    BancoDeImportadores banco(ano);
    const std::string data = DataDoArquivo(caso.dataEmpenho, ano);
    banco.importar("EMP.CSV", {Emp20(caso.numero, data, DataDoArquivo("0606", ano), caso.fonte, "1,00")});
    banco.importar("ANL.CSV", {Anl10(caso.numero, data, DataDoArquivo("0606", ano)), Anl11(caso.numero, caso.fonte,
                                                                                            "1,00")});
    EXPECT_TRUE(banco.linhas("DESPES", "PKEMP").empty());
    ASSERT_EQ(banco.log().size(), 2u);
    // The tail of the message describes the source searched. Source 101 shows Iduso 2, group 20
    // and application group 001; source 100 shows zeros.
    const std::string fonte = std::string(caso.fonte) == "100"
                                  ? "Iduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de "
                                    "Recurso): 01, \r\nGrupo (Código de Aplic.): 000, Código (Código de Aplic.): 000.\r\n"
                                  : "Iduso (Fonte de Recurso): 2, Grupo (Fonte de Recurso): 20, Código (Fonte de "
                                    "Recurso): 01, \r\nGrupo (Código de Aplic.): 001, Código (Código de Aplic.): 000.\r\n";
    const std::string corpo = "Não foi encontrado na base nem na remessa atual um empenho com as seguintes "
                              "informações: \r\nNúmero do Empenho: " +
                              std::string(caso.numero) + ", Data do Empenho: " + DataNoAno(caso.dataEmpenho, ano) +
                              ", \r\nEntidade: 1, Poder: 02, Órgão: 02, Unidade: 01, \r\n" + fonte;
    EXPECT_EQ(banco.log()[0], "Arquivo EMP(Reforço): \r\n" + corpo);
    EXPECT_EQ(banco.log()[1], "Arquivo ANL: \r\n" + corpo);
}

// Numbers 9, 10 and 11 stand for rows the search must skip, and 12 for a number never
// incorporated. Number 7 with the date 11/05 or with source 101 differs from the existing
// commitment in only that one field.
INSTANTIATE_TEST_SUITE_P(
    Anos, EmpenhoNaoEncontrado,
    ::testing::Combine(::testing::Values(2018, 2019),
                       ::testing::Values(CasoNaoEncontrado{"DigitadoNoProduto", "9", "1005", "100"},
                                         CasoNaoEncontrado{"Reforco", "10", "1005", "100"},
                                         CasoNaoEncontrado{"Anulacao", "11", "1005", "100"},
                                         CasoNaoEncontrado{"NuncaIncorporado", "12", "1005", "100"},
                                         CasoNaoEncontrado{"OutraData", "7", "1105", "100"},
                                         CasoNaoEncontrado{"OutraFonte", "7", "1005", "101"})),
    [](const auto& info) {
        // Gives names such as 2018_OutraFonte.
        return std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nome;
    });

TEST_P(Empenhos, CancellationOfAnEarlierMonthsCommitmentReadsItsNumberAsAnInteger) {
    // "00007" is read as the integer 7, so it finds row 500. The cancellation row takes TPEM AN
    // and the cancellation date, and its amount is negated in both VADEM and ANULA: 40,00 becomes
    // -40,0000.
    banco.importar("ANL.CSV", {Anl10("00007", data("1005"), data("0806")), Anl11("00007", "100", "40,00")});
    EXPECT_EQ(banco.linhas("DESPES", ColunasDespesa),
              (Linhas{"500|-|1001|2|3|1|90|11|01|7|" + dia("0806") +
                      "|AN|Empenho de maio|01|000|00|0|000|-40,0000|-40,0000"}));
    EXPECT_TRUE(banco.log().empty());
}

TEST_P(Empenhos, CancellationOfAnyOfTheSourcesOfACommitmentCopiesItsCreditor) {
    banco.importar("EMP.CSV", {Emp10("600001", data("0206")), Emp11("600001", "100", "100,00"),
                               Emp11("600001", "101", "200,00"), Emp12("600001", CpfCredor)});
    // Each cancellation source finds the row of its own source: 100 gives 512 and 101 gives 513.
    // It writes a row pointing at that row with the same creditor 3.
    banco.importar("ANL.CSV", {Anl10("600001", data("0206"), data("0906")), Anl11("600001", "100", "10,00"),
                               Anl11("600001", "101", "20,00")});
    EXPECT_EQ(banco.linhas("DESPES", "PKEMP, PKEMPA, CODIF, TPEM, VADEM, ANULA"),
              (Linhas{"512|-|3|OR|100,0000|-", "513|-|3|OR|200,0000|-", "514|512|3|AN|-10,0000|-10,0000",
                      "515|513|3|AN|-20,0000|-20,0000"}));
}

TEST_P(Empenhos, CancellationMessageShowsTheNumberWithoutLeadingZeros) {
    // 123 is not found, and the message shows the integer value, not the text as written.
    banco.importar("ANL.CSV", {Anl10("00123", data("1005"), data("0806")), Anl11("00123", "100", "40,00")});
    ASSERT_EQ(banco.log().size(), 1u);
    EXPECT_NE(banco.log()[0].find("\r\nNúmero do Empenho: 123, Data do Empenho: " + dia("1005") + ", \r\n"),
              std::string::npos)
        << banco.log()[0];
}

TEST_P(Empenhos, ReinforcementBetweenAHeaderAndItsSourcesClearsTheContext) {
    // The reinforcement of 7 between the header of 600001 and its source is written against row
    // 500. It also replaces the header's context, so the following source line finds no budget
    // line and logs under 600001. The creditor record updates nothing.
    banco.importar("EMP.CSV", {Emp10("600001", data("0206")), Emp20("7", data("1005"), data("0706"), "100", "30,00"),
                               Emp11("600001", "100", "100,00"), Emp12("600001", CpfCredor)});
    EXPECT_EQ(banco.linhas("DESPES", "PKEMPA, CODIF"), (Linhas{"500|2"}));
    ASSERT_EQ(banco.log().size(), 1u);
    EXPECT_EQ(banco.log()[0].rfind("Arquivo EMP, Empenho nro. 600001\r\n", 0), 0u);
    // The unit is the reinforcement's; the classification is gone.
    EXPECT_NE(banco.log()[0].find("Entidade: 1, Poder: 02, Órgão: 02, Unidade: 01, \r\nFunção: , SubFunção: , "
                                  "Programa: , Proj/Ativ: , Ação: , \r\nCategoria: , Grupo: , Modalidade: , "
                                  "Elemento: , Desdobro: , \r\n"),
              std::string::npos)
        << banco.log()[0];
}

// Names each instance by its year parameter.
INSTANTIATE_TEST_SUITE_P(Anos, Empenhos, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

// A number, an amount or a date that does not convert ends the run (ConversionError, which the
// driver turns into the engine's error with the file and line) and leaves no row behind.
struct CasoInvalido {
    const char* nome;
    const char* arquivo;
    std::vector<std::string> linhas;
};

void PrintTo(const CasoInvalido& caso, std::ostream* os) { *os << caso.nome; }

class EmpenhoInvalido : public ::testing::TestWithParam<CasoInvalido> {};

TEST_P(EmpenhoInvalido, ThrowsAConversionErrorWithoutAppendingARow) {
    // Dates in the cases are written for 2019, the year of this database.
    BancoDeImportadores banco(2019);
    const CasoInvalido& caso = GetParam();
    // Feeds every line but the last, which must convert without error, to set up the context the
    // failing line needs.
    for (std::size_t i = 0; i + 1 < caso.linhas.size(); ++i)
        banco.linha(caso.arquivo, caso.linhas[i]);
    // Counts pending changes on the DESPES query before the failing line. An equal count
    // afterwards shows that the line appended nothing before throwing.
    const int pendentes = banco.consultas->qDespes->changeCount();
    EXPECT_THROW(banco.linha(caso.arquivo, caso.linhas.back()), ConversionError);
    EXPECT_EQ(banco.consultas->qDespes->changeCount(), pendentes);
}

// Bad integers ("60000A", "7x", "7-"), bad amounts ("1,0,0", "", "abc") and impossible dates (31
// February, month 13). Each makes the last line throw.
INSTANTIATE_TEST_SUITE_P(
    Casos, EmpenhoInvalido,
    ::testing::Values(
        CasoInvalido{"NumeroDoEmpenho", "EMP.CSV", {Emp10("60000A", "02062019"), Emp11("60000A", "100", "1,00")}},
        CasoInvalido{"ValorDaFonte", "EMP.CSV", {Emp10("600001", "02062019"), Emp11("600001", "100", "1,0,0")}},
        CasoInvalido{"ValorVazio", "EMP.CSV", {Emp10("600001", "02062019"), Emp11("600001", "100", "")}},
        CasoInvalido{"DataDoEmpenho", "EMP.CSV", {Emp10("600001", "31022019"), Emp11("600001", "100", "1,00")}},
        CasoInvalido{"NumeroDoReforco", "EMP.CSV", {Emp20("7x", "10052019", "06062019", "100", "1,00")}},
        CasoInvalido{"ValorDoReforco", "EMP.CSV", {Emp20("7", "10052019", "06062019", "100", "abc")}},
        CasoInvalido{"NumeroDaAnulacao", "ANL.CSV", {Anl10("7-", "10052019", "06062019")}},
        CasoInvalido{"DataDaAnulacao", "ANL.CSV", {Anl10("7", "10052019", "06132019"), Anl11("7", "100", "1,00")}}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce::test
