// The detail columns of the trial-balance registers 11 to 28, through the engine's trial-balance
// driver on a real database.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Money.h"
#include "db/Query.h"
#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"

namespace tce::test {
namespace {

using Colunas = std::vector<std::pair<std::string, std::string>>;

Colunas operator+(Colunas a, const Colunas& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every column that a register may write besides the common ones.
const std::vector<std::string> ColunasDeDetalhe = {
    "CODLO",     "CDFUNCAO",  "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDACAO",     "CDCATEC",
    "FONCODIGO", "VINGRUPO",  "VINCODIGO",   "FONINDUSO",  "FONGRUPO",   "NDOC",       "ANO_DOC",
    "ISF",       "CODRE",     "FORN_IDENT",  "FORN_TIPO",  "BANCO",      "AGENCIA",    "DVAGENCIA",
    "CONTA",     "CONTAD",    "CONTA_XML",   "DVCONTA_XML"};

Colunas Fonte(const char* foncodigo, const char* vingrupo, const char* vincodigo, const char* foninduso,
              const char* fongrupo) {
    return {{"FONCODIGO", foncodigo}, {"VINGRUPO", vingrupo}, {"VINCODIGO", vincodigo},
            {"FONINDUSO", foninduso}, {"FONGRUPO", fongrupo}};
}

// The bank columns of a seeded bank account; CONTAD "#<CONTA>/<CONTADNUM>" names the sub-account,
// whose number the database gave.
Colunas Banco(const char* conta, int contadnum) {
    struct Conta { const char* conta; const char* xml; const char* dv; const char* banco; const char* agencia; const char* dvagencia; };
    static const Conta contas[] = {{"10234-5", "10234", "5", "001", "1234", "6"},
                                   {"20456-7", "20456", "7", "104", "0987", "1"}};
    for (const Conta& c : contas)
        if (std::string(c.conta) == conta)
            return {{"CONTA", c.conta},  {"CONTA_XML", c.xml},       {"DVCONTA_XML", c.dv},
                    {"BANCO", c.banco},  {"AGENCIA", c.agencia},     {"DVAGENCIA", c.dvagencia},
                    {"CONTAD", "#" + std::string(conta) + "/" + std::to_string(contadnum)}};
    throw std::invalid_argument(conta);
}

// A sub-account of 10234-5 for the source 142 whose five parts differ from the split of 142.
constexpr const char* SubcontaDiferente =
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, CONTADNUM, DESCRICAO, BALCO_TAVO, BALCO_TCE, FONINDUSO, FONGRUPO, "
    "FONCODIGO, VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) "
    "VALUES (0, '10234-5', 3, 'SUBCONTA 142', '311201', '111110601', '9', '99', '01', '042', '001', '110', 0, 0, 0, 0);\n";

struct CasoDetalhe {
    std::string tipo;
    std::vector<std::string> detalhe;   // columns 3 .. N-6
    Colunas esperadas;                   // every other detail column stays NULL
};

const Colunas Fonte100 = Fonte("01", "000", "000", "0", "00");

// The cases of every register; they include every example of the remittance generator.
const std::vector<CasoDetalhe>& Casos() {
    static const std::vector<CasoDetalhe> casos = {
        // 11: organ and unit, the budget cell, the category and the source.
        {"11", {"02", "01003", "04", "122", "0004", "2001", "", "319011", "01", "100"},
         Colunas{{"CODLO", "020103"}, {"CDFUNCAO", "04"}, {"CDSUBFUNCAO", "122"}, {"CDPROGRAMA", "0004"},
                 {"CDPROJATIV", "2001"}, {"CDACAO", "0000"}, {"CDCATEC", "3.1.90.11.01"}} + Fonte100},
        {"11", {"2", "0101", "4", "122", "12", "2001", "7", "339030", "", "142"},
         Colunas{{"CODLO", "020101"}, {"CDFUNCAO", "04"}, {"CDSUBFUNCAO", "122"}, {"CDPROGRAMA", "0012"},
                 {"CDPROJATIV", "2001"}, {"CDACAO", "0007"}, {"CDCATEC", "3.3.90.30.00"}} +
             Fonte("01", "042", "000", "3", "32")},
        {"11", {"02", "01101", "10", "301", "0010", "1001", "0001", "319013", "00", "118"},
         Colunas{{"CDFUNCAO", "10"}, {"CDSUBFUNCAO", "301"}, {"CDPROGRAMA", "0010"}, {"CDPROJATIV", "1001"},
                 {"CDACAO", "0001"}, {"CDCATEC", "3.1.90.13.00"}} + Fonte("01", "018", "000", "2", "21")},
        {"11", {"02", "01001005", "5", "61", "12345", "1", "", "339039", "", "1234"},
         Colunas{{"CODLO", "020101"}, {"CDFUNCAO", "05"}, {"CDSUBFUNCAO", "061"}, {"CDPROGRAMA", "12345"},
                 {"CDPROJATIV", "0001"}, {"CDACAO", "0000"}, {"CDCATEC", "3.3.90.39.00"}} +
             Fonte("01", "023", "000", "1", "13")},
        {"11", {"02", "01", "04", "122", "0004", "2001", "", "319011", "01", "004"},
         Colunas{{"CODLO", "020001"}, {"CDFUNCAO", "04"}, {"CDSUBFUNCAO", "122"}, {"CDPROGRAMA", "0004"},
                 {"CDPROJATIV", "2001"}, {"CDACAO", "0000"}, {"CDCATEC", "3.1.90.11.01"}} +
             Fonte("00", "004", "000", "", "")},
        // 12: the source and the revenue code in the client's mask (9.9.9.9.99.99.99).
        {"12", {"11125001", "100"}, Fonte100 + Colunas{{"CODRE", "1.1.1.2.50.01.00"}}},
        {"12", {"41121", "101"}, Fonte("01", "001", "000", "2", "20") + Colunas{{"CODRE", "4.1.1.2.10.00.00"}}},
        // 13: programme and sub-action only.
        {"13", {"0004", "2001", "0001"}, {{"CDPROGRAMA", "0004"}, {"CDACAO", "0001"}}},
        {"13", {"12", "2001", ""}, {{"CDPROGRAMA", "0012"}, {"CDACAO", "0000"}}},
        // 14: as 11 (the unit of origin unused), with the commitment and its year as written.
        {"14", {"02", "01003", "01003", "04", "122", "0004", "2001", "", "339030", "01", "100", "000123", "2018"},
         Colunas{{"CODLO", "020103"}, {"CDFUNCAO", "04"}, {"CDSUBFUNCAO", "122"}, {"CDPROGRAMA", "0004"},
                 {"CDPROJATIV", "2001"}, {"CDACAO", "0000"}, {"CDCATEC", "3.3.90.30.01"}} +
             Fonte100 + Colunas{{"NDOC", "000123"}, {"ANO_DOC", "2018"}}},
        {"14", {"2", "01001005", "", "10", "301", "0010", "1001", "3", "319011", "", "219", "45", "2017"},
         Colunas{{"CODLO", "020101"}, {"CDFUNCAO", "10"}, {"CDSUBFUNCAO", "301"}, {"CDPROGRAMA", "0010"},
                 {"CDPROJATIV", "1001"}, {"CDACAO", "0003"}, {"CDCATEC", "3.1.90.11.00"}} +
             Fonte("02", "019", "000", "2", "21") + Colunas{{"NDOC", "45"}, {"ANO_DOC", "2017"}}},
        {"14", {"02", "01003", "01003", "04", "122", "0004", "2001", "", "339030", "01", "100", "", ""},
         Colunas{{"CODLO", "020103"}, {"CDFUNCAO", "04"}, {"CDSUBFUNCAO", "122"}, {"CDPROGRAMA", "0004"},
                 {"CDPROJATIV", "2001"}, {"CDACAO", "0000"}, {"CDCATEC", "3.3.90.30.01"}} +
             Fonte100 + Colunas{{"NDOC", ""}, {"ANO_DOC", ""}}},
        // 15, 16, 18: attribute and source.
        {"15", {"P"}, {{"ISF", "P"}}},
        {"15", {"F"}, {{"ISF", "F"}}},
        {"15", {""}, {{"ISF", ""}}},
        {"16", {"F", "100"}, Colunas{{"ISF", "F"}} + Fonte100},
        {"16", {"P", "118"}, Colunas{{"ISF", "P"}} + Fonte("01", "018", "000", "2", "21")},
        {"18", {"100"}, Fonte100},
        {"18", {"1234"}, Fonte("01", "023", "000", "1", "13")},
        // 17: attribute, source, and the bank account and sub-account of the look-up set.
        {"17", {"F", "10234", "100"}, Colunas{{"ISF", "F"}} + Fonte100 + Banco("10234-5", 1)},
        {"17", {"P", "10234", "101"}, Colunas{{"ISF", "P"}} + Fonte("01", "001", "000", "2", "20") + Banco("10234-5", 2)},
        {"17", {"F", "20456", "118"}, Colunas{{"ISF", "F"}} + Fonte("01", "018", "000", "2", "21") + Banco("20456-7", 1)},
        {"17", {"F", "10234", "142"}, Colunas{{"ISF", "F"}} + Fonte("01", "042", "001", "9", "99") + Banco("10234-5", 3)},
        // 19, 20, 21: the consortium's CNPJ as written.
        {"19", {"12345678000190"}, {{"FORN_IDENT", "12345678000190"}}},
        {"19", {"12.345.678/0001-90"}, {{"FORN_IDENT", "12.345.678/0001-90"}}},
        {"19", {""}, {{"FORN_IDENT", ""}}},
        {"20", {"12345678000190", "1", "10", "301", "339039", "00", "102"},
         Colunas{{"CDFUNCAO", "10"}, {"CDSUBFUNCAO", "301"}, {"CDCATEC", "3.3.90.39.00"}} +
             Fonte("01", "002", "000", "1", "10") + Colunas{{"FORN_IDENT", "12345678000190"}}},
        {"20", {"12345678000190", "2", "010", "5", "339039", "", "100"},
         Colunas{{"CDFUNCAO", "10"}, {"CDSUBFUNCAO", "005"}, {"CDCATEC", "3.3.90.39.00"}} + Fonte100 +
             Colunas{{"FORN_IDENT", "12345678000190"}}},
        {"20", {"12345678000190", "9", "4", "61", "339039", "   ", "100"},
         Colunas{{"CDFUNCAO", "04"}, {"CDSUBFUNCAO", "061"}, {"CDCATEC", "3.3.90.39.00"}} + Fonte100 +
             Colunas{{"FORN_IDENT", "12345678000190"}}},
        {"21", {"12345678000190", "100"}, Colunas{{"FORN_IDENT", "12345678000190"}} + Fonte100},
        // 22: the attribute only.
        {"22", {"F", "10234"}, {{"ISF", "F"}}},
        {"22", {"P", "20456"}, {{"ISF", "P"}}},
        // 23: the revenue code in the mask; 25: the revenue table's digits.
        {"23", {"11125001"}, {{"CODRE", "1.1.1.2.50.01.00"}}},
        {"23", {"17180121"}, {{"CODRE", "1.7.1.8.01.21.00"}}},
        {"25", {"F", "11125001"}, {{"ISF", "F"}, {"CODRE", "11125001"}}},
        {"25", {"P", "11130311"}, {{"ISF", "P"}, {"CODRE", "11130311"}}},
        // 24: organ and unit.
        {"24", {"02", "01003"}, {{"CODLO", "020103"}}},
        {"24", {"2", "103"}, {{"CODLO", "020103"}}},
        {"24", {"2", "01001"}, {{"CODLO", "020101"}}},
        {"24", {"2", "0101"}, {{"CODLO", "020101"}}},
        {"24", {"2", "01"}, {{"CODLO", "020001"}}},
        {"24", {"2", "01001005"}, {{"CODLO", "020101"}}},
        {"24", {"02", "01101"}, {}},
        // 26: kind of person, document, attribute.
        {"26", {"1", "12345678901", "P"}, {{"FORN_TIPO", "2"}, {"FORN_IDENT", "12345678901"}, {"ISF", "P"}}},
        {"26", {"2", "12345678000190", "F"}, {{"FORN_TIPO", "1"}, {"FORN_IDENT", "12345678000190"}, {"ISF", "F"}}},
        {"26", {"3", "X123", "P"}, {{"FORN_IDENT", "X123"}, {"ISF", "P"}}},
        {"26", {"01", "X124", "P"}, {{"FORN_IDENT", "X124"}, {"ISF", "P"}}},
        {"26", {"", "X125", "F"}, {{"FORN_IDENT", "X125"}, {"ISF", "F"}}},
        {"26", {"1", "", ""}, {{"FORN_TIPO", "2"}, {"FORN_IDENT", ""}, {"ISF", ""}}},
        // 27: attribute, source, organ and unit.
        {"27", {"02", "01003", "100", "F"}, Colunas{{"ISF", "F"}} + Fonte100 + Colunas{{"CODLO", "020103"}}},
        {"27", {"3", "0101", "118", "P"}, Colunas{{"ISF", "P"}} + Fonte("01", "018", "000", "2", "21") +
                                              Colunas{{"CODLO", "030101"}}},
        // 28: source, and the bank account and sub-account.
        {"28", {"10234", "100"}, Fonte100 + Banco("10234-5", 1)},
        {"28", {"20456", "118"}, Fonte("01", "018", "000", "2", "21") + Banco("20456-7", 1)},
    };
    return casos;
}

std::string Juntar(const std::vector<std::string>& valores) {
    std::string texto;
    for (const auto& v : valores)
        texto += v + ";";
    return texto;
}

// The expectation of a generated or written line, by register and detail values.
const CasoDetalhe* CasoDe(const std::string& tipo, const std::vector<std::string>& detalhe) {
    static const auto porChave = [] {
        std::map<std::string, const CasoDetalhe*> mapa;
        for (const auto& caso : Casos())
            mapa[caso.tipo + "|" + Juntar(caso.detalhe)] = &caso;
        return mapa;
    }();
    auto achou = porChave.find(tipo + "|" + Juntar(detalhe));
    return achou == porChave.end() ? nullptr : achou->second;
}

bool ExisteNoAno(const std::string& tipo, int ano) { return layoutBalancete(tipo).primeiroAno <= ano; }

std::string Conta(int i) { return "5221" + std::to_string(10000 + i); }

// The number the database gave a seeded sub-account.
std::string Subconta(db::Attachment& conexao, const std::string& nome) {
    const auto barra = nome.find('/');
    db::Query q(conexao);
    q.open("SELECT CONTAD FROM DESCON_DETALHE WHERE CONTA = ? AND CONTADNUM = ?",
           {nome.substr(1, barra - 1), std::stoi(nome.substr(barra + 1))});
    if (q.eof())
        throw std::runtime_error("no sub-account " + nome);
    return q.field("CONTAD").asText();
}

// Checks every detail column of a CONDIA_TCE row against the case: the expected ones hold their
// text, every other one is NULL.
void ConfereDetalhe(db::Attachment& conexao, const db::Row& linha, const CasoDetalhe& caso, const std::string& onde) {
    std::map<std::string, std::string> esperadas(caso.esperadas.begin(), caso.esperadas.end());
    for (const auto& coluna : ColunasDeDetalhe) {
        const db::Value& valor = linha[coluna];
        auto e = esperadas.find(coluna);
        if (e == esperadas.end()) {
            EXPECT_TRUE(valor.isNull()) << onde << " " << coluna << " = '" << valor.asText() << "'";
            continue;
        }
        const std::string esperado = e->second.starts_with("#") ? Subconta(conexao, e->second) : e->second;
        EXPECT_FALSE(valor.isNull()) << onde << " " << coluna;
        EXPECT_EQ(valor.asText(), esperado) << onde << " " << coluna;
    }
}

class DetalhesPorAno : public ::testing::TestWithParam<int> {};

// January with the opening redone: every line gives an opening and a movement row, and both carry
// the register's detail columns.
TEST_P(DetalhesPorAno, EveryRegisterWritesItsDetailColumnsOnBothRows) {
    const int ano = GetParam();
    AmbienteBalancete ambiente(ano, SubcontaDiferente);
    std::vector<std::string> linhas;
    std::vector<const CasoDetalhe*> casos;
    for (const auto& caso : Casos()) {
        if (!ExisteNoAno(caso.tipo, ano))
            continue;
        LinhaBalancete linha(caso.tipo, Conta(static_cast<int>(casos.size())),
                             saldos("100,00", "D", "10,00", "5,00", "105,00", "D"), caso.detalhe);
        linhas.push_back(textoLinha(linha));
        casos.push_back(&caso);
    }
    ambiente.escreverBalancete(linhas);
    ambiente.incorporar(1, true);

    const auto rows = ambiente.linhasCondia();
    ASSERT_EQ(rows.size(), 2 * casos.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        for (std::size_t r = 0; r < 2; ++r) {
            const db::Row& row = rows[2 * i + r];
            const std::string onde = std::to_string(ano) + " " + linhas[i] + (r == 0 ? " (opening)" : " (movement)");
            EXPECT_EQ(row["BALCO"].asText(), Conta(static_cast<int>(i))) << onde;
            EXPECT_EQ(row["IE"].asInteger(), r == 0 ? 1 : 4) << onde;
            ConfereDetalhe(ambiente.conexao(), row, *casos[i], onde);
        }
    }
    EXPECT_TRUE(ambiente.dm.ListaDeErros().empty());
}

// A generated month with every register type of the year, through the engine's entry: each line
// of a register gives its movement row with its detail columns, register-10 lines give rows only
// for accounts no other line breaks down (after all other rows), and incorporating the month again
// replaces its rows with the same ones.
TEST_P(DetalhesPorAno, GeneratedMonthEndToEnd) {
    const int ano = GetParam();
    AmbienteBalancete ambiente(ano);
    const auto geradas = balanceteDeTamanho(60, ano, 11);
    std::set<std::string> tipos;
    for (const auto& linha : geradas)
        tipos.insert(linha.tipo);
    for (const auto& layout : layoutsBalancete())
        EXPECT_EQ(tipos.count(std::string(layout.tipo)), layout.primeiroAno <= ano ? 1u : 0u) << layout.tipo;

    std::vector<std::string> linhas;
    for (const auto& linha : geradas)
        linhas.push_back(textoLinha(linha));
    ambiente.escreverBalancete(linhas);
    ambiente.incorporar(5);

    // What the file requires, in order: the detail lines, then the register-10 lines left queued.
    std::vector<const LinhaBalancete*> esperadas;
    std::vector<const LinhaBalancete*> contabeis;
    for (std::size_t i = 0; i < geradas.size(); ++i) {
        const auto& linha = geradas[i];
        if (linha.tipo != "10") {
            esperadas.push_back(&linha);
            continue;
        }
        bool detalhada = false;
        for (std::size_t j = i + 1; j < geradas.size() && !detalhada; ++j)
            detalhada = geradas[j].tipo != "10" && geradas[j].conta == linha.conta;
        if (!detalhada)
            contabeis.push_back(&linha);
    }
    esperadas.insert(esperadas.end(), contabeis.begin(), contabeis.end());
    std::erase_if(esperadas, [](const LinhaBalancete* l) {
        return Money::parse(l->saldos.totalDebitos)->isZero() && Money::parse(l->saldos.totalCreditos)->isZero();
    });

    const auto rows = ambiente.linhasCondia();
    ASSERT_EQ(rows.size(), esperadas.size());
    const CasoDetalhe semDetalhe{"10", {}, {}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LinhaBalancete& linha = *esperadas[i];
        const std::string onde = std::to_string(ano) + " " + textoLinha(linha);
        EXPECT_EQ(rows[i]["UG"].asInteger(), 1) << onde;
        EXPECT_EQ(rows[i]["BALCO"].asText(), linha.conta) << onde;
        EXPECT_EQ(rows[i]["DATAE"].asText(), "31/05/" + std::to_string(ano)) << onde;
        EXPECT_EQ(rows[i]["IE"].asInteger(), 4) << onde;
        EXPECT_EQ(rows[i]["DEBIT"].asMoney(), *Money::parse(linha.saldos.totalDebitos)) << onde;
        EXPECT_EQ(rows[i]["CREDI"].asMoney(), *Money::parse(linha.saldos.totalCreditos)) << onde;
        const CasoDetalhe* caso = linha.tipo == "10" ? &semDetalhe : CasoDe(linha.tipo, linha.detalhe);
        ASSERT_NE(caso, nullptr) << "no expectation for " << onde;
        ConfereDetalhe(ambiente.conexao(), rows[i], *caso, onde);
    }
    EXPECT_TRUE(ambiente.dm.ListaDeErros().empty());

    // The same month again: the same rows, nothing doubled.
    ambiente.incorporar(5);
    const auto again = ambiente.linhasCondia();
    ASSERT_EQ(again.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t c = 0; c < rows[i].size(); ++c) {
            if (rows[i].columns().name(c) == "SEQUENCIA")
                continue;
            EXPECT_EQ(again[i].at(c), rows[i].at(c)) << rows[i].columns().name(c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Anos, DetalhesPorAno, ::testing::Values(2017, 2018, 2019),
                         ::testing::PrintToStringParamName());

} // namespace
} // namespace tce::test
