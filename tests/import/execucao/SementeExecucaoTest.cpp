// The seed of a generated execution month against a real year database (schema, demo seed and
// the month's seed): every budget line, creditor, bank sub-account, revenue ficha, extra-budgetary
// kind and ficha and agreement that the month's records name is there, found by the values the
// importers search with.
#include <gtest/gtest.h>

#include <tuple>

#include "common/FonteRecurso.h"
#include "common/IntegerText.h"
#include "common/PreencheZeroEsquerda.h"
#include "db/Query.h"
#include "generator/GeradorExecucao.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

// Each part is two characters, as padded by doisDigitos.
struct Unidade {
    std::string poder, orgao, unidade;
};

// The product's unit triple of a record's organ and unit codes (5 or 8 characters).
Unidade UnidadeDoRegistro(const std::string& codOrgao, const std::string& codUnidadeSub) {
    // Left-pads each part with zeros to two characters.
    auto doisDigitos = [](std::string_view texto) { return PreencheZeroEsquerda(texto, 2); };
    // A five-character code takes characters 0–1 and 3–4, skipping character 2; the power comes
    // from codOrgao. So "12345" with organ "7" gives "07", "12", "45". Any other length is read as
    // the eight-character form, taking characters 0–1, 3–4 and 6–7.
    if (codUnidadeSub.size() == 5)
        return {doisDigitos(codOrgao), doisDigitos(codUnidadeSub.substr(0, 2)), doisDigitos(codUnidadeSub.substr(3, 2))};
    return {doisDigitos(codUnidadeSub.substr(0, 2)), doisDigitos(codUnidadeSub.substr(3, 2)),
            doisDigitos(codUnidadeSub.substr(6, 2))};
}

// Members are built in declaration order. mes_ must stay declared before banco_, because the
// database script is built from mes_.semente.
class BancoSemeado : public ::testing::TestWithParam<int> {
protected:
    BancoSemeado()
        : mes_(mesExecucao(GetParam(), 6)),
          banco_(TestDatabase::fromScript(schemaScript("tavo_year.sql") + "\n" + schemaScript("demo_seed.sql") + "\n" +
                                          sqlSemente(mes_.semente))),
          conexao_(banco_.attach()) {}

    // The number of rows the select (one column N) counts.
    std::int64_t Contar(std::string_view sql, const db::Params& parametros) {
        // Reads column N of the first row, so each select must alias its count AS N.
        db::Query consulta(*conexao_);
        consulta.open(sql, parametros);
        return consulta.field("N").asInteger();
    }

    MesExecucao mes_;
    TestDatabase banco_;
    std::unique_ptr<db::Attachment> conexao_;
};

// Each type 11 record uses the latest type 10 header above it. The file must start with a header,
// or cabecalho is null when dereferenced. naturezaDespesa splits into characters 0, 1, 2–3 and
// 4–5, so "319011" gives category 3, group 1, modality 90 and element 11.
TEST_P(BancoSemeado, EveryCommitmentSourceHasItsBudgetLine) {
    const RegistroExecucao* cabecalho = nullptr;
    int procuradas = 0;
    for (const auto& r : mes_.arquivo("EMP.CSV").registros) {
        if (r.tipo() == "10")
            cabecalho = &r;
        if (r.tipo() != "11")
            continue;
        const Unidade u = UnidadeDoRegistro(cabecalho->valor("codOrgao"), cabecalho->valor("codUnidadeSub"));
        const std::string& natureza = cabecalho->valor("naturezaDespesa");
        const FonteRecurso f = splitFonteRecurso(r.valor("codFontRecursos"));
        EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM DESDIS WHERE EMPRESA = ? AND PODER = ? AND ORGAO = ? AND UNIDADE = ? "
                         "AND FUNCAO = ? AND SUBFUNCAO = ? AND PROGRAMA = ? AND PROJATIV = ? AND ACAO = '0000' "
                         "AND CATEGORIA = ? AND GRUPO = ? AND MODALIDADE = ? AND ELEMENTO = ? AND DESDOBRO = '00' "
                         "AND FONINDUSO = ? AND FONGRUPO = ? AND FONCODIGO = ? AND VINGRUPO = ? AND VINCODIGO = ?",
                         {1, u.poder, u.orgao, u.unidade, cabecalho->valor("codFuncao"), cabecalho->valor("codSubFuncao"),
                          cabecalho->valor("codPrograma"), cabecalho->valor("idAcao"), natureza.substr(0, 1),
                          natureza.substr(1, 1), natureza.substr(2, 2), natureza.substr(4, 2), f.FONINDUSO, f.FONGRUPO,
                          f.FONCODIGO, f.VINGRUPO, f.VINCODIGO}),
                  1)
            << r.texto();
        ++procuradas;
    }
    // The generated month has six type 11 records. A change in that count fails here even if every
    // line exists.
    EXPECT_EQ(procuradas, 6);
    // Exactly one extra-budgetary line under BALCO 3211 must exist for RPROC 'S', and one for 'N'.
    for (const char* rproc : {"S", "N"})
        EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM DESDIS WHERE EMPRESA = 1 AND EXTRA = 'S' AND BALCO LIKE '3211%' "
                         "AND RPROC = ?",
                         {rproc}),
                  1);
}

// Requires the entity's CNPJ and every non-empty creditor document to match exactly one DESFOR
// row. A duplicate fails as much as an absence.
TEST_P(BancoSemeado, CreditorsAndTheEntityAreRegisteredByTheirDocuments) {
    std::vector<std::string> documentos = {mes_.arquivo("ORGAO.CSV").registros.front().valor("cnpjOrgao")};
    for (const auto& [arquivo, tipo, coluna] :
         {std::tuple{"EMP.CSV", "12", "nroDocumento"}, {"RSP.CSV", "12", "nroDocumento"}, {"OPS.CSV", "11", "nroDocumento"},
          {"EXT.CSV", "30", "nroDocumentoCredor"}})
        for (const auto& r : mes_.arquivo(arquivo).registros)
            if (r.tipo() == tipo && !r.valor(coluna).empty())
                documentos.push_back(r.valor(coluna));
    for (const auto& documento : documentos)
        EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM DESFOR WHERE AUDESP_NUMERO = ?", {documento}), 1) << documento;
}

// Collects account and source pairs from OPS 12 and EXT 31, plus both sides of each CTB 21
// transfer with tipoEntrSaida 05 or 06.
TEST_P(BancoSemeado, EveryBankDocumentAndTransferNamesASubAccountOfItsSource) {
    std::vector<std::pair<std::string, std::string>> contas;
    for (const auto& [arquivo, tipo] : {std::pair{"OPS.CSV", "12"}, {"EXT.CSV", "31"}})
        for (const auto& r : mes_.arquivo(arquivo).registros)
            if (r.tipo() == tipo)
                contas.emplace_back(r.valor("codCTB"), r.valor("codFonteCTB"));
    for (const auto& r : mes_.arquivo("CTB.CSV").registros)
        if (r.tipo() == "21" && (r.valor("tipoEntrSaida") == "05" || r.valor("tipoEntrSaida") == "06")) {
            contas.emplace_back(r.valor("codCTB"), r.valor("codFontRecursos"));
            contas.emplace_back(r.valor("codCTBTransf"), r.valor("codFonteCTBTransf"));
        }
    // At least ten pairs, so an empty month cannot pass the loop below vacuously.
    EXPECT_GE(contas.size(), 10u);
    for (const auto& [conta, fonte] : contas) {
        const FonteRecurso f = splitFonteRecurso(fonte);
        // The account is matched by CODIGO_TCE, or by CONTA_XML when the court code is empty or
        // NULL. NULLIF turns '' into NULL so that COALESCE moves on.
        EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM DESCON_DETALHE A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                         "WHERE B.EMPRESA = 1 AND B.BALCO NOT LIKE '3111%' "
                         "AND COALESCE(NULLIF(B.CODIGO_TCE, ''), NULLIF(B.CONTA_XML, '')) = ? "
                         "AND A.FONCODIGO = ? AND A.VINGRUPO = ? AND A.FONGRUPO = ? AND A.FONINDUSO = ? "
                         "AND A.VINCODIGO = ?",
                         {conta, f.FONCODIGO, f.VINGRUPO, f.FONGRUPO, f.FONINDUSO, f.VINCODIGO}),
                  1)
            << conta << " " << fonte;
    }
}

// A type 10 record sets naturezaReceita for the records after it. Each other record must find one
// ficha whose CODRE_ORIGEM, without dots, begins with that nature.
TEST_P(BancoSemeado, EveryRevenueSourceHasItsRevenueFichaAndTheAgreementExists) {
    std::string natureza;
    int procuradas = 0;
    int convenios = 0;
    for (const auto& r : mes_.arquivo("REC.CSV").registros) {
        if (r.tipo() == "10") {
            natureza = r.valor("naturezaReceita");
            continue;
        }
        const FonteRecurso f = splitFonteRecurso(r.valor("codFontRecursos"));
        EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM RECDIS A INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
                         "WHERE A.EMPRESA = 1 AND A.EXTRA = 'N' AND A.CODRE NOT LIKE '9%' "
                         "AND SUBSTRING(REPLACE(B.CODRE_ORIGEM, '.', '') FROM 1 FOR 8) = ? "
                         "AND A.FONCODIGO = ? AND A.VINGRUPO = ? AND A.FONINDUSO = ? AND A.FONGRUPO = ? "
                         "AND A.VINCODIGO = ?",
                         {natureza, f.FONCODIGO, f.VINGRUPO, f.FONINDUSO, f.FONGRUPO, f.VINCODIGO}),
                  1)
            << natureza << " " << r.texto();
        ++procuradas;
        // Agreements are checked only from 2019.
        if (GetParam() >= 2019 && !r.valor("nroConvenio").empty()) {
            const std::string& data = r.valor("dataAssinatura");
            // dataAssinatura is assumed to be DDMMYYYY and is rewritten for the cast, so
            // "15012019" becomes "15.01.2019".
            EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM CADCONV WHERE NUMCONV = ? AND DTASSI = CAST(? AS DATE)",
                             {r.valor("nroConvenio"), data.substr(0, 2) + "." + data.substr(2, 2) + "." + data.substr(4)}),
                      1);
            ++convenios;
        }
    }
    // Four revenue records; one agreement in 2019 and none in 2018.
    EXPECT_EQ(procuradas, 4);
    EXPECT_EQ(convenios, GetParam() >= 2019 ? 1 : 0);
}

TEST_P(BancoSemeado, WithholdingsAndExtraPaymentsFindTheirKindAndFicha) {
    // (kind found by court code or by sub-type, source of the payment)
    struct Busca {
        std::string codigoTce;
        int subTipo;
        std::string fonte;
    };
    std::vector<Busca> buscas;
    std::string fontePagamento;
    // Each OPS 13 withholding is sought by its sub-type, with an empty court code, on the source
    // of the latest OPS 11 above it.
    for (const auto& r : mes_.arquivo("OPS.CSV").registros) {
        if (r.tipo() == "11")
            fontePagamento = r.valor("codFontRecursos");
        if (r.tipo() == "13")
            buscas.push_back({"", StrToInt(r.valor("tipoRetencao")), fontePagamento});
    }
    // EXT 30 is sought by its codEXT with sub-type 0, and it sets the source for the EXT 32
    // withholdings that follow it.
    for (const auto& r : mes_.arquivo("EXT.CSV").registros) {
        if (r.tipo() == "30") {
            fontePagamento = r.valor("codFontRecursos");
            buscas.push_back({r.valor("codEXT"), 0, fontePagamento});
        }
        if (r.tipo() == "32")
            buscas.push_back({"", StrToInt(r.valor("tipoRetencao")), fontePagamento});
    }
    // Two OPS and EXT sources together must yield exactly three searches.
    ASSERT_EQ(buscas.size(), 3u);
    for (const auto& b : buscas) {
        const FonteRecurso f = splitFonteRecurso(b.fonte);
        EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM TIPO_EXTRA A INNER JOIN EXTRA B ON B.COD_TIPOEXTRA = A.CODIGO "
                         "WHERE B.EMPRESA = 1 AND A.CODTIPO <> 4 AND B.BALCO NOT LIKE '3237%' AND B.BALCO NOT LIKE '3211%' "
                         "AND (A.CODIGO_TCE = ? OR A.CODSUBTIPO = ?) AND B.FONINDUSO = ? AND B.FONGRUPO = ? "
                         "AND B.FONCODIGO = ? AND B.VINGRUPO = ? AND B.VINCODIGO = ?",
                         {b.codigoTce, b.subTipo, f.FONINDUSO, f.FONGRUPO, f.FONCODIGO, f.VINGRUPO, f.VINCODIGO}),
                  1)
            << b.codigoTce << " " << b.subTipo << " " << b.fonte;
    }
    // The extra-budgetary fichas are budget lines too, outside the earlier years' account, so an
    // order paid on one of them reads as extra-budgetary.
    EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM EXTRA E INNER JOIN DESDIS D ON D.FICHA = E.EXTRA "
                     "WHERE E.EMPRESA = 1 AND D.EXTRA = 'S' AND D.BALCO = E.BALCO AND D.BALCO NOT LIKE '3211%'",
                     {}),
              static_cast<std::int64_t>(mes_.semente.fichasExtra.size()));
    // The third kind of EXT 10 is new to the entity.
    EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM TIPO_EXTRA WHERE CODIGO_TCE = ?", {"1050"}), 0);
}

// Runs every BancoSemeado test for 2018 and for 2019, named by year.
INSTANTIATE_TEST_SUITE_P(Anos, BancoSemeado, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

// A 2019 month sized at 200 must have a seed that the script loads without failing, giving 48
// ordinary budget lines and 54 creditors.
TEST(SementeExecucao, TheSizedMonthsSeedLoadsWithEveryBudgetLine) {
    const MesExecucao mes = mesExecucaoDeTamanho(2019, 6, 200);
    const TestDatabase banco = TestDatabase::fromScript(schemaScript("tavo_year.sql") + "\n" +
                                                        schemaScript("demo_seed.sql") + "\n" + sqlSemente(mes.semente));
    const auto conexao = banco.attach();
    db::Query consulta(*conexao);
    consulta.open("SELECT COUNT(*) AS N FROM DESDIS WHERE EMPRESA = 1 AND EXTRA = 'N'");
    EXPECT_EQ(consulta.field("N").asInteger(), 48);
    consulta.open("SELECT COUNT(*) AS N FROM DESFOR");
    EXPECT_EQ(consulta.field("N").asInteger(), 54);
}

} // namespace
} // namespace tce::test
