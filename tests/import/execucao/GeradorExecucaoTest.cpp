// The execution remittance generator: its layouts against the column counts the importers read,
// its files read back as the driver reads them (decoding, line ends, fields), its ZIP, and keys
// that agree across the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include "common/Peganumero.h"
#include "common/SplitCsv.h"
#include "common/TextDecoding.h"
#include "generator/GeradorExecucao.h"
#include "import/DMIncorporacaoAno.h"

namespace fs = std::filesystem;

namespace tce::test {
namespace {

// The number of columns each importer reads (columns 1 .. N), per year; 0: no such record.
struct Contagem {
    // Name of a file in the remittance; together with tipo it identifies one record type and is
    // the key that ColunasEsperadas searches for.
    const char* arquivo;
    const char* tipo;
    // Columns the importer reads in 2018. ColunasNoAno also uses this count for any earlier year.
    int colunas2018;
    int colunas2019;
};

// Holds one row per (file, type) pair. The layouts test requires each year's layouts to cover
// exactly these pairs, so a record type added to the generator needs a row here. The counts differ
// between years only for CTB 21 and 22, REC 11, and ARC 11, 12 and 21, where the 2019 record reads
// more columns.
constexpr Contagem Contagens[] = {
    {"ORGAO.CSV", "10", 3, 3},
    {"EMP.CSV", "10", 35, 35},   {"EMP.CSV", "11", 4, 4},     {"EMP.CSV", "12", 4, 4},     {"EMP.CSV", "20", 8, 8},
    {"ANL.CSV", "10", 9, 9},     {"ANL.CSV", "11", 5, 5},
    {"RSP.CSV", "10", 11, 11},   {"RSP.CSV", "11", 5, 5},     {"RSP.CSV", "12", 3, 3},     {"RSP.CSV", "20", 17, 17},
    {"RSP.CSV", "21", 3, 3},     {"RSP.CSV", "22", 3, 3},
    {"LQD.CSV", "10", 10, 10},   {"LQD.CSV", "11", 3, 3},     {"LQD.CSV", "12", 4, 4},
    {"ALQ.CSV", "10", 12, 12},   {"ALQ.CSV", "11", 3, 3},     {"ALQ.CSV", "12", 4, 4},
    {"OPS.CSV", "10", 7, 7},     {"OPS.CSV", "11", 15, 15},   {"OPS.CSV", "12", 8, 8},     {"OPS.CSV", "13", 4, 4},
    {"OPS.CSV", "14", 4, 4},
    {"AOP.CSV", "10", 9, 9},     {"AOP.CSV", "11", 8, 8},
    {"OBELAC.CSV", "10", 12, 12}, {"OBELAC.CSV", "11", 3, 3},
    {"AOB.CSV", "10", 13, 13},   {"AOB.CSV", "11", 3, 3},
    {"EXT.CSV", "10", 6, 6},     {"EXT.CSV", "20", 9, 9},     {"EXT.CSV", "30", 11, 11},   {"EXT.CSV", "31", 8, 8},
    {"EXT.CSV", "32", 4, 4},
    {"AEX.CSV", "10", 8, 8},
    {"CTB.CSV", "10", 14, 14},   {"CTB.CSV", "20", 5, 5},     {"CTB.CSV", "21", 8, 9},     {"CTB.CSV", "22", 5, 6},
    {"CTB.CSV", "30", 5, 5},     {"CTB.CSV", "31", 6, 6},     {"CTB.CSV", "40", 5, 5},     {"CTB.CSV", "50", 4, 4},
    {"REC.CSV", "10", 6, 6},     {"REC.CSV", "11", 4, 7},
    {"ARC.CSV", "10", 8, 8},     {"ARC.CSV", "11", 4, 7},     {"ARC.CSV", "12", 4, 7},     {"ARC.CSV", "20", 6, 6},
    {"ARC.CSV", "21", 4, 7},
};

// Any year from 2019 on takes the 2019 count, and every earlier year takes the 2018 one. For
// example, CTB 21 gives 9 in 2020 and 8 in 2018.
int ColunasNoAno(const Contagem& c, int ano) {
    return ano >= 2019 ? c.colunas2019 : c.colunas2018;
}

// N for (file, type) in the year, or -1.
int ColunasEsperadas(std::string_view arquivo, std::string_view tipo, int ano) {
    // Linear search that returns the first matching row. A pair not in the table yields -1, so the
    // count comparisons in the tests fail for it instead of passing.
    for (const auto& c : Contagens)
        if (arquivo == c.arquivo && tipo == c.tipo)
            return ColunasNoAno(c, ano);
    return -1;
}

// A file of the ZIP as the driver reads it: decoded text cut into lines.
struct ArquivoLido {
    std::string nome;
    // The raw bytes before decoding, kept so the line-end and byte-order-mark checks see exactly
    // what was written.
    std::string bytes;
    // Decoded lines, each without its '\n' and without one trailing '\r'.
    std::vector<std::string> linhas;
};

// Reads the entries in the order lerZip returns them, decodes each with decodeTextBytes, and cuts
// the text at every '\n'.
std::vector<ArquivoLido> LerRemessa(const fs::path& zip) {
    std::vector<ArquivoLido> arquivos;
    for (auto& [nome, bytes] : lerZip(zip)) {
        ArquivoLido lido{nome, bytes, {}};
        const std::string texto = decodeTextBytes(bytes);
        std::size_t inicio = 0;
        // inicio moves past each '\n', so any text after the last '\n' is never pushed as a line.
        // The expectation below reports it instead.
        for (std::size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
            std::string linha = texto.substr(inicio, fim - inicio);
            // Only one trailing '\r' is dropped, so CRLF and LF-only files give the same lines. A
            // '\r' elsewhere in a line stays.
            if (!linha.empty() && linha.back() == '\r')
                linha.pop_back();
            lido.linhas.push_back(std::move(linha));
        }
        // For "a\r\nb", inicio ends at 3 against a size of 4 and the check fails. An empty file
        // has no lines and 0 == 0, so it passes.
        EXPECT_EQ(inicio, texto.size()) << nome << ": the last line has no line end";
        arquivos.push_back(std::move(lido));
    }
    return arquivos;
}

class PastaTemporaria {
public:
    // The process id in the name keeps parallel test processes apart. A folder left by an earlier
    // process with the same id is removed first.
    PastaTemporaria() : pasta_(fs::temp_directory_path() / ("gerador_execucao_" + std::to_string(::getpid()))) {
        fs::remove_all(pasta_);
        fs::create_directories(pasta_);
    }
    // Removes the folder together with the ZIPs written into it when the test scope ends.
    ~PastaTemporaria() { fs::remove_all(pasta_); }
    const fs::path& operator()() const { return pasta_; }

private:
    fs::path pasta_;
};

// The search resumes at p + 1, so overlapping matches are counted: "aaa" holds "aa" twice. For the
// single characters and "\r\n" used here, overlap cannot occur.
std::size_t Ocorrencias(std::string_view texto, std::string_view parte) {
    std::size_t n = 0;
    for (auto p = texto.find(parte); p != std::string_view::npos; p = texto.find(parte, p + 1))
        ++n;
    return n;
}

// The records of one type of a file.
std::vector<const RegistroExecucao*> Registros(const MesExecucao& mes, std::string_view arquivo, std::string_view tipo) {
    // Pointers into mes, kept in file order. They stay valid only while mes lives and its records
    // are not changed.
    std::vector<const RegistroExecucao*> registros;
    for (const auto& r : mes.arquivo(arquivo).registros)
        if (r.tipo() == tipo)
            registros.push_back(&r);
    return registros;
}

// ---- Layouts ----

TEST(LayoutsExecucao, EachRecordTypeReadsTheImportersColumnCountInBothYears) {
    for (int ano = PrimeiroAnoExecucao; ano <= UltimoAnoExecucao; ++ano) {
        std::set<std::pair<std::string, std::string>> doAno;
        for (const auto* layout : layoutsExecucaoDoAno(ano)) {
            doAno.emplace(layout->arquivo, layout->tipo);
            // A layout whose pair is not in Contagens is compared with -1 and fails.
            EXPECT_EQ(layout->quantidadeColunas(), ColunasEsperadas(layout->arquivo, layout->tipo, ano))
                << layout->arquivo << " " << layout->tipo << " " << ano;
        }
        // Every table pair must be present, and the set must have as many entries as the table.
        // Together these mean the year's layouts name exactly the table's pairs.
        for (const auto& c : Contagens)
            EXPECT_TRUE(doAno.count({c.arquivo, c.tipo})) << c.arquivo << " " << c.tipo << " " << ano;
        EXPECT_EQ(doAno.size(), std::size(Contagens));
    }
}

TEST(LayoutsExecucao, ColumnNamesAreUniqueWithinARecord) {
    for (const auto& layout : layoutsExecucao()) {
        std::set<std::string_view> nomes;
        // insert reports false for a name already seen in the same record.
        for (const auto& coluna : layout.colunas)
            EXPECT_TRUE(nomes.insert(coluna.nome).second) << layout.arquivo << " " << layout.tipo << " " << coluna.nome;
    }
}

TEST(LayoutsExecucao, TheFilesAreThoseTheDriverRequiresInItsOrder) {
    // Compares the lists element by element, so the file order must match as well as the names.
    EXPECT_EQ(arquivosRemessaExecucao(), TDMIncorporacaoAno::arquivosExecucao());
}

// ---- One record ----

TEST(RegistroExecucao, AnEmptyLastColumnKeepsItsFieldWithOneMoreSemicolon) {
    RegistroExecucao conta(layoutExecucao("CTB.CSV", "10", 2019));
    const std::string linha = conta.texto();
    // contaConvenio "2", then the two empty agreement columns and the extra ";".
    EXPECT_EQ(linha.substr(linha.size() - 5), ";2;;;");
    const CsvFields campos(linha);
    EXPECT_EQ(campos.count(), 15);
    EXPECT_EQ(campos.text(12), "2");
    EXPECT_EQ(campos.text(14), "");

    conta.com("dataAssinaturaConvenio", "01022019");
    // Once the last column holds a value, the extra semicolon is no longer written and the count
    // stays 15.
    EXPECT_EQ(conta.texto().substr(conta.texto().size() - 12), ";2;;01022019");
    EXPECT_EQ(CsvFields(conta.texto()).count(), 15);
}

TEST(RegistroExecucao, AColumnOfAnotherYearOrRecordAndAValueTheFormatCannotCarryAreRefused) {
    RegistroExecucao movimento2018(layoutExecucao("CTB.CSV", "21", 2018));
    // dscOutrasMov exists only in the 2019 layout of CTB 21 (9 columns against 8), so setting it
    // on the 2018 record throws.
    EXPECT_THROW(movimento2018.com("dscOutrasMov", "x"), std::invalid_argument);
    RegistroExecucao movimento2019(layoutExecucao("CTB.CSV", "21", 2019));
    movimento2019.com("dscOutrasMov", "Outras");
    EXPECT_EQ(CsvFields(movimento2019.texto()).text(6), "Outras");
    // A ';' would split the field, and a CR or LF would split the line, so both values are
    // refused.
    EXPECT_THROW(movimento2019.com("dscOutrasMov", "a;b"), std::invalid_argument);
    EXPECT_THROW(movimento2019.com("dscOutrasMov", "a\r\nb"), std::invalid_argument);
    // A refused value leaves the earlier value in place.
    EXPECT_EQ(movimento2019.valor("dscOutrasMov"), "Outras");
    // Type 99 and year 2017 are outside the known layouts.
    EXPECT_THROW(layoutExecucao("CTB.CSV", "99", 2019), std::out_of_range);
    EXPECT_THROW(layoutExecucao("REC.CSV", "11", 2017), std::out_of_range);
}

// ---- A month written and read back ----

class MesGerado : public ::testing::TestWithParam<int> {};

TEST_P(MesGerado, FilesReadBackWithTheColumnCountsOfTheirYearAndTheMonthsRecords) {
    const int ano = GetParam();
    const MesExecucao mes = mesExecucao(ano, 6);
    PastaTemporaria pasta;
    const fs::path zip = remessaExecucao(pasta(), mes);

    const auto arquivos = LerRemessa(zip);
    // 15 is the number of distinct file names in Contagens.
    ASSERT_EQ(arquivos.size(), 15u);
    std::set<std::pair<std::string, std::string>> presentes;
    for (std::size_t i = 0; i < arquivos.size(); ++i) {
        const ArquivoLido& lido = arquivos[i];
        const ArquivoExecucao& gerado = mes.arquivos[i];
        // The ZIP keeps the order of mes.arquivos, so the entries can be paired with the generated
        // files by index.
        ASSERT_EQ(lido.nome, gerado.nome);
        // Equal lines show that decoding and cutting at line ends lose nothing from what was
        // generated.
        EXPECT_EQ(lido.linhas, linhasDoArquivo(gerado)) << lido.nome;

        std::map<std::string, int> porTipo;
        // One CsvFields is reused for every line through assign.
        CsvFields campos;
        for (const auto& linha : lido.linhas) {
            campos.assign(linha);
            const std::string tipo = campos.text(0);
            ++porTipo[tipo];
            presentes.emplace(lido.nome, tipo);
            // Adds one for the type field at index 0. For example, an EMP 10 line must have 36
            // fields.
            EXPECT_EQ(campos.count(), ColunasEsperadas(lido.nome, tipo, ano) + 1) << lido.nome << ": " << linha;
        }
        for (const auto& [tipo, quantas] : porTipo)
            EXPECT_EQ(quantas, mes.quantos(lido.nome, tipo)) << lido.nome << " " << tipo;
    }
    // presentes spans all files, so every importer in the table receives at least one record from
    // the month.
    for (const auto& c : Contagens)
        EXPECT_TRUE(presentes.count({c.arquivo, c.tipo})) << "no record " << c.arquivo << " " << c.tipo;
}

TEST_P(MesGerado, OneFileIsUtf8WithItsMarkOneHasLfOnlyTheRestWindows1252WithCrLf) {
    const MesExecucao mes = mesExecucao(GetParam(), 6);
    PastaTemporaria pasta;
    for (const auto& lido : LerRemessa(remessaExecucao(pasta(), mes))) {
        const std::size_t linhas = lido.linhas.size();
        // rfind with position 0 matches only at the very start of the bytes.
        const bool comMarca = lido.bytes.rfind("\xEF\xBB\xBF", 0) == 0;
        EXPECT_EQ(comMarca, lido.nome == "EMP.CSV") << lido.nome;
        // OPS.CSV must have no '\r' at all and exactly one '\n' per line. Every other file has as
        // many "\r\n" as '\n', so each line end is CRLF.
        if (lido.nome == "OPS.CSV") {
            EXPECT_EQ(Ocorrencias(lido.bytes, "\r"), 0u);
            EXPECT_EQ(Ocorrencias(lido.bytes, "\n"), linhas);
        } else {
            EXPECT_EQ(Ocorrencias(lido.bytes, "\r\n"), linhas) << lido.nome;
            EXPECT_EQ(Ocorrencias(lido.bytes, "\n"), linhas) << lido.nome;
        }
    }
    // In the file order, index 1 is EMP.CSV, 6 is OPS.CSV and 12 is CTB.CSV.
    const auto bytes = bytesDaRemessa(mes);
    // "Aquisição" in UTF-8 in EMP.CSV; "Econômica" in Windows-1252 in CTB.CSV.
    EXPECT_NE(bytes[1].second.find("Aquisi\xC3\xA7\xC3\xA3o"), std::string::npos);
    EXPECT_NE(bytes[12].second.find("Econ\xF4mica"), std::string::npos);

    // With {"", ""}, EMP.CSV gets no mark and OPS.CSV ends each of its records with CRLF like the
    // other files.
    const auto simples = bytesDaRemessa(mes, {"", ""});
    EXPECT_EQ(simples[1].second.rfind("\xEF\xBB\xBF", 0), std::string::npos);
    EXPECT_EQ(Ocorrencias(simples[6].second, "\r\n"), static_cast<std::size_t>(mes.arquivos[6].registros.size()));
}

TEST_P(MesGerado, ZipNameCarriesTheMonthAndYearWhereTheNameRuleReadsThem) {
    const int ano = GetParam();
    PastaTemporaria pasta;
    for (int mes : {1, 6, 13}) {
        const fs::path zip = remessaExecucao(pasta(), mesExecucao(ano, mes));
        // For "AM_12345_01_06_2019" the digits are "1234501062019": positions 7-8 hold "06" and
        // positions 9-12 hold "2019". Month 13 is written as "13".
        const std::string digitos = Peganumero(zip.stem().string());
        char esperado[8];
        std::snprintf(esperado, sizeof esperado, "%02d", mes);
        EXPECT_EQ(digitos.substr(7, 2), esperado);
        EXPECT_EQ(digitos.substr(9, 4), std::to_string(ano));
        EXPECT_EQ(zip.filename().string(), "AM_12345_01_" + std::string(esperado) + "_" + std::to_string(ano) + ".zip");
    }
}

TEST_P(MesGerado, DatesLieInTheMonthAndTheClosingIsDatedInDecember) {
    const int ano = GetParam();
    for (int mes : {2, 13}) {
        const MesExecucao gerado = mesExecucao(ano, mes);
        // Month 2 gives "022019" and month 13 gives "12" plus the year. substr(2) drops the day
        // from a DDMMYYYY date. The "0" prefix fits only the one-digit month used here.
        const std::string mesAno = (mes == 13 ? std::string("12") : "0" + std::to_string(mes)) + std::to_string(ano);
        for (const auto* r : Registros(gerado, "LQD.CSV", "10"))
            EXPECT_EQ(r->valor("dtLiquidacao").substr(2), mesAno);
        for (const auto* r : Registros(gerado, "OPS.CSV", "10"))
            EXPECT_EQ(r->valor("dtPagamento").substr(2), mesAno);
    }
}

// Each MesGerado test runs once for 2018 and once for 2019, with the year as the test name suffix.
INSTANTIATE_TEST_SUITE_P(Anos, MesGerado, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

// ---- Keys across the files ----

struct ChaveEmpenho {
    std::string unidade, numero, data;
    // The defaulted comparison orders by unidade, then numero, then data, which lets the key be
    // used in a std::map.
    auto operator<=>(const ChaveEmpenho&) const = default;
};

// The commitments of EMP 10 and RSP 10 with their sources.
std::map<ChaveEmpenho, std::set<std::string>> Empenhos(const MesExecucao& mes) {
    std::map<ChaveEmpenho, std::set<std::string>> empenhos;
    // atual is carried from EMP.CSV into RSP.CSV, so the RSP loop relies on a type 10 record
    // coming before its type 11 records.
    ChaveEmpenho atual;
    for (const auto& r : mes.arquivo("EMP.CSV").registros) {
        if (r.tipo() == "10")
            atual = {r.valor("codUnidadeSub"), r.valor("nroEmpenho"), r.valor("dtEmpenho")};
        if (r.tipo() == "11")
            empenhos[atual].insert(r.valor("codFontRecursos"));
    }
    for (const auto& r : mes.arquivo("RSP.CSV").registros) {
        if (r.tipo() == "10")
            atual = {r.valor("codUnidadeSub"), r.valor("nroEmpenho"), r.valor("dtEmpenho")};
        if (r.tipo() == "11")
            empenhos[atual].insert(r.valor("codFontRecursos"));
    }
    return empenhos;
}

// A liquidation is identified by its commitment plus its own number and date.
struct ChaveLiquidacao {
    ChaveEmpenho empenho;
    std::string numero, data;
    auto operator<=>(const ChaveLiquidacao&) const = default;
};

class ChavesDoMes : public ::testing::TestWithParam<int> {};

TEST_P(ChavesDoMes, LiquidationsPaymentsAndCancellationsNameWhatEarlierFilesWrote) {
    const int ano = GetParam();
    const MesExecucao mes = mesExecucao(ano, 6);
    const auto empenhos = Empenhos(mes);

    // Annulments (ANL 10) and EMP 20 records must name a commitment written in EMP.CSV or RSP.CSV.
    for (const auto& [arquivo, tipo] : {std::pair{"EMP.CSV", "20"}, {"ANL.CSV", "10"}})
        for (const auto* r : Registros(mes, arquivo, tipo))
            EXPECT_TRUE(empenhos.count({r->valor("codUnidadeSub"), r->valor("nroEmpenho"), r->valor("dtEmpenho")}))
                << r->texto();

    std::map<ChaveLiquidacao, std::set<std::string>> liquidacoes;
    ChaveLiquidacao atual;
    for (const auto& r : mes.arquivo("LQD.CSV").registros) {
        if (r.tipo() == "10") {
            atual = {{r.valor("codUnidadeSub"), r.valor("nroEmpenho"), r.valor("dtEmpenho")},
                     r.valor("nroLiquidacao"), r.valor("dtLiquidacao")};
            // ASSERT stops the test here, because the at() call below would throw for a missing
            // commitment.
            ASSERT_TRUE(empenhos.count(atual.empenho)) << r.texto();
        }
        if (r.tipo() == "11") {
            // Each source of a liquidation must be one of its commitment's sources.
            EXPECT_TRUE(empenhos.at(atual.empenho).count(r.valor("codFontRecursos"))) << r.texto();
            liquidacoes[atual].insert(r.valor("codFontRecursos"));
        }
    }
    // ALQ 10 must name a liquidation that has at least one LQD 11 source.
    for (const auto* r : Registros(mes, "ALQ.CSV", "10"))
        EXPECT_TRUE(liquidacoes.count({{r->valor("codUnidadeSub"), r->valor("nroEmpenho"), r->valor("dtEmpenho")},
                                       r->valor("nroLiquidacao"), r->valor("dtLiquidacao")}))
            << r->texto();

    std::set<std::string> ordens;
    int pagamentosDeProcessados = 0;
    for (const auto& r : mes.arquivo("OPS.CSV").registros) {
        if (r.tipo() != "11")
            continue;
        ordens.insert(r.valor("nroOP"));
        const ChaveEmpenho empenho{r.valor("codUnidadeSub"), r.valor("nroEmpenho"), r.valor("dtEmpenho")};
        // An order with tipoPagamento "3" is checked only against the commitment, never against a
        // liquidation key.
        if (r.valor("tipoPagamento") == "3") {
            ++pagamentosDeProcessados;
            EXPECT_TRUE(empenhos.count(empenho)) << r.texto();
            continue;
        }
        const ChaveLiquidacao liquidacao{empenho, r.valor("nroLiquidacao"), r.valor("dtLiquidacao")};
        // Checked before at(), which would throw for an unknown liquidation.
        ASSERT_TRUE(liquidacoes.count(liquidacao)) << r.texto();
        EXPECT_TRUE(liquidacoes.at(liquidacao).count(r.valor("codFontRecursos"))) << r.texto();
    }
    // The month holds exactly one such payment in 2019 and none in 2018.
    EXPECT_EQ(pagamentosDeProcessados, ano >= 2019 ? 1 : 0);
    // AOP 10 may only name an order number written by OPS 11.
    for (const auto* r : Registros(mes, "AOP.CSV", "10"))
        EXPECT_TRUE(ordens.count(r->valor("nroOP"))) << r->texto();

    std::set<std::string> ordensExtra;
    for (const auto* r : Registros(mes, "EXT.CSV", "30"))
        ordensExtra.insert(r->valor("nroOP"));
    // Every AEX record must name an order from EXT 30.
    for (const auto& r : mes.arquivo("AEX.CSV").registros)
        EXPECT_TRUE(ordensExtra.count(r.valor("nroOP"))) << r.texto();
}

TEST_P(ChavesDoMes, ATransferIsWrittenFromBothAccountsWithTheSameAmount) {
    const MesExecucao mes = mesExecucao(GetParam(), 6);
    std::multiset<std::string> saidas;
    std::multiset<std::string> entradas;
    for (const auto& r : mes.arquivo("CTB.CSV").registros) {
        if (r.tipo() != "21")
            continue;
        const std::string& tipo = r.valor("tipoEntrSaida");
        // An exit (06) is keyed as "from/source>to/source amount", and an entry (05) builds the
        // same string from the other side. An exit of 50 from 101/1 to 202/1 and its entry on 202
        // both give "101/1>202/1 50".
        if (tipo == "06")
            saidas.insert(r.valor("codCTB") + "/" + r.valor("codFontRecursos") + ">" + r.valor("codCTBTransf") + "/" +
                          r.valor("codFonteCTBTransf") + " " + r.valor("valorEntrSaida"));
        if (tipo == "05")
            entradas.insert(r.valor("codCTBTransf") + "/" + r.valor("codFonteCTBTransf") + ">" + r.valor("codCTB") +
                            "/" + r.valor("codFontRecursos") + " " + r.valor("valorEntrSaida"));
    }
    // Without at least one exit, the equality below would pass on two empty sets.
    EXPECT_FALSE(saidas.empty());
    EXPECT_EQ(saidas, entradas);
}

INSTANTIATE_TEST_SUITE_P(Anos, ChavesDoMes, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

// ---- The sized month ----

TEST(MesExecucaoDeTamanho, HoldsTheCommitmentsWithTheirLiquidationsPaymentsRevenueAndTransfers) {
    // The counts below follow from 5000 commitments: two sources each, one liquidation and one
    // order each, a tenth of that number in OPS 13 and REC 10, and 100 transfer movements.
    const MesExecucao mes = mesExecucaoDeTamanho(2019, 6, 5000);
    EXPECT_EQ(mes.quantos("EMP.CSV", "10"), 5000);
    EXPECT_EQ(mes.quantos("EMP.CSV", "11"), 10000);
    EXPECT_EQ(mes.quantos("EMP.CSV", "12"), 5000);
    EXPECT_EQ(mes.quantos("LQD.CSV", "10"), 5000);
    EXPECT_EQ(mes.quantos("LQD.CSV", "11"), 10000);
    EXPECT_EQ(mes.quantos("OPS.CSV", "10"), 5000);
    EXPECT_EQ(mes.quantos("OPS.CSV", "11"), 10000);
    EXPECT_EQ(mes.quantos("OPS.CSV", "12"), 10000);
    EXPECT_EQ(mes.quantos("OPS.CSV", "13"), 500);
    EXPECT_EQ(mes.quantos("REC.CSV", "10"), 500);
    EXPECT_EQ(mes.quantos("CTB.CSV", "21"), 100);
    EXPECT_EQ(mes.arquivo("ORGAO.CSV").registros.size(), 1u);
    EXPECT_TRUE(mes.arquivo("ANL.CSV").registros.empty());
    EXPECT_EQ(mes.semente.fichasDespesa.size(), 48u + 2u);

    std::set<std::string> numeros;
    for (const auto* r : Registros(mes, "EMP.CSV", "10"))
        numeros.insert(r->valor("nroEmpenho"));
    // The commitment numbers must be unique among the 5000.
    EXPECT_EQ(numeros.size(), 5000u);

    PastaTemporaria pasta;
    const auto lidos = LerRemessa(remessaExecucao(pasta(), mes));
    CsvFields campos;
    for (const auto& lido : lidos)
        for (const auto& linha : lido.linhas) {
            campos.assign(linha);
            // ASSERT stops at the first bad line instead of reporting thousands.
            ASSERT_EQ(campos.count(), ColunasEsperadas(lido.nome, campos.field(0), 2019) + 1) << lido.nome << ": " << linha;
        }
}

TEST(MesExecucaoDeTamanho, TheSameSeedGivesTheSameMonth) {
    // The fourth argument is the seed. The same seed must give byte-identical files, a different
    // seed different bytes, and a size of 0 is refused.
    const auto a = bytesDaRemessa(mesExecucaoDeTamanho(2018, 3, 300, 7));
    EXPECT_EQ(a, bytesDaRemessa(mesExecucaoDeTamanho(2018, 3, 300, 7)));
    EXPECT_NE(a, bytesDaRemessa(mesExecucaoDeTamanho(2018, 3, 300, 8)));
    EXPECT_THROW(mesExecucaoDeTamanho(2018, 3, 0), std::invalid_argument);
}

} // namespace
} // namespace tce::test
