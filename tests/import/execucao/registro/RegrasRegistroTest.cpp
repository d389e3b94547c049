// The rules every importer of the execution files shares: the two-digit form, the unit-code split,
// the funding-source split, amounts, numbers and dates, and the NUMSUB rule over a real cached
// table whose rows are partly applied and partly pending.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "common/ConversionError.h"
#include "db/CachedTable.h"
#include "db/Transaction.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

using namespace execucao;

TEST(DoisDigitos, TheIntegerValueWithAtLeastTwoDigits) {
    // The text is read as an integer and padded to two digits: "007" becomes 7 and then "07",
    // while "123" keeps its three digits.
    EXPECT_EQ(DoisDigitos("7"), "07");
    EXPECT_EQ(DoisDigitos("07"), "07");
    EXPECT_EQ(DoisDigitos("007"), "07");
    EXPECT_EQ(DoisDigitos("0"), "00");
    EXPECT_EQ(DoisDigitos("123"), "123");
    EXPECT_THROW(DoisDigitos(""), ConversionError);
    // Empty text or a non-digit character fails the integer conversion.
    EXPECT_THROW(DoisDigitos("0A"), ConversionError);
}

// ---- Unit-code split ----

struct CasoUnidade {
    const char* nome;
    const char* codOrgao;
    const char* codUnidadeSub;
    const char* poder;   // nullptr: the conversion fails
    const char* orgao;
    const char* unidade;
};

void PrintTo(const CasoUnidade& caso, std::ostream* os) { *os << caso.nome; }

class DivisaoDeUnidade : public testing::TestWithParam<CasoUnidade> {};

TEST_P(DivisaoDeUnidade, GivesThePowerOrganAndUnit) {
    const CasoUnidade& caso = GetParam();
    ContextoRegistro ctx;
    // All three parts are preset so the cases that match neither five nor eight characters can
    // show that the triple stays untouched.
    ctx.poderAux = "PP"; // what an earlier header left: kept when the code has another length
    ctx.orgaoAux = "OO";
    ctx.unidadeAux = "UU";
    if (caso.poder == nullptr) {
        EXPECT_THROW(DivideUnidade(ctx, caso.codOrgao, caso.codUnidadeSub), ConversionError);
        return;
    }
    DivideUnidade(ctx, caso.codOrgao, caso.codUnidadeSub);
    EXPECT_EQ(ctx.poderAux, caso.poder);
    EXPECT_EQ(ctx.orgaoAux, caso.orgao);
    EXPECT_EQ(ctx.unidadeAux, caso.unidade);
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, DivisaoDeUnidade,
    testing::Values(CasoUnidade{"FiveCharactersPowerFromTheOrgan", "2", "02001", "02", "02", "01"},
                    CasoUnidade{"FiveCharactersTheThirdIsNotUsed", "3", "12X45", "03", "12", "45"},
                    CasoUnidade{"FiveCharactersAfterTheTrim", "02", " 02003 ", "02", "02", "03"},
                    CasoUnidade{"EightCharactersTheOrganIsNotUsed", "9", "02003001", "02", "03", "01"},
                    CasoUnidade{"EightCharactersSeparatorsNotUsed", "", "01.02.03", "01", "02", "03"},
                    CasoUnidade{"SixCharactersLeaveTheTriple", "2", "020010", "PP", "OO", "UU"},
                    CasoUnidade{"EmptyLeavesTheTriple", "2", "", "PP", "OO", "UU"},
                    CasoUnidade{"FiveCharactersWithoutOrgan", "", "02001", nullptr, nullptr, nullptr},
                    CasoUnidade{"EightCharactersNotDigits", "2", "0A003001", nullptr, nullptr, nullptr}),
    [](const testing::TestParamInfo<CasoUnidade>& info) { return std::string(info.param.nome); });

// ---- Funding-source split ----

TEST(DivisaoDeFonte, FillsTheFiveSourcePartsOfTheContext) {
    struct Caso {
        const char* codigo;
        const char* foncodigo;
        const char* vingrupo;
        const char* fongrupo;
        const char* foninduso;
    };
    // The first digit is padded to two for foncodigo, and vingrupo is "0" plus the last two
    // digits. The vincodigo part is "000" in every case shown. Source "159" leaves fongrupo and
    // foninduso empty, and "1429" splits exactly as "142" does.
    for (const Caso& caso : {Caso{"100", "01", "000", "00", "0"}, Caso{"159", "01", "059", "", ""},
                             Caso{"142", "01", "042", "32", "3"}, Caso{"1429", "01", "042", "32", "3"},
                             Caso{"293", "02", "093", "40", "4"}}) {
        ContextoRegistro ctx;
        DivideFonte(ctx, caso.codigo);
        EXPECT_EQ(ctx.foncodigoAux, caso.foncodigo) << caso.codigo;
        EXPECT_EQ(ctx.vingrupoAux, caso.vingrupo) << caso.codigo;
        EXPECT_EQ(ctx.vincodigoAux, "000") << caso.codigo;
        EXPECT_EQ(ctx.fongrupoAux, caso.fongrupo) << caso.codigo;
        EXPECT_EQ(ctx.fonindusoAux, caso.foninduso) << caso.codigo;
    }
    ContextoRegistro ctx;
    // Fewer than three characters, a non-digit, or empty text throws.
    EXPECT_THROW(DivideFonte(ctx, "10"), ConversionError);
    EXPECT_THROW(DivideFonte(ctx, "1A0"), ConversionError);
    EXPECT_THROW(DivideFonte(ctx, ""), ConversionError);
}

// ---- Amounts, numbers, dates ----

TEST(ConversoesDoRegistro, AmountsNumbersAndDatesOrAConversionError) {
    // Amounts use a comma decimal and four scaled places, so "-0,0001" is one scaled unit below
    // zero. A thousands dot or letters throw.
    EXPECT_EQ(Valor("1500,00"), Money::fromUnits(1500));
    EXPECT_EQ(Valor("-0,0001"), Money::fromScaled(-1));
    EXPECT_THROW(Valor(""), ConversionError);
    EXPECT_THROW(Valor("1.500,00"), ConversionError); // no thousands separator
    EXPECT_THROW(Valor("abc"), ConversionError);

    EXPECT_EQ(Numero("007"), 7);
    // NumeroTexto drops leading zeros but keeps the value as text, so "600001" comes back
    // unchanged.
    EXPECT_EQ(NumeroTexto("007"), "7");
    EXPECT_EQ(NumeroTexto("600001"), "600001");
    EXPECT_THROW(Numero(""), ConversionError);
    EXPECT_THROW(Numero("1a"), ConversionError);
    EXPECT_THROW(NumeroTexto("1,0"), ConversionError);

    // DDMMYYYY becomes DD/MM/YYYY, and blank or empty text gives "".
    EXPECT_EQ(Data("01022019"), "01/02/2019");
    EXPECT_EQ(Data("   "), "");
    EXPECT_EQ(Data(""), "");
}

// ---- The NUMSUB rule ----

class RegraNumsub : public testing::Test {
protected:
    // VIEWLIQ is opened filtered on PKEMP = -1, so the cache holds just the rows the test appends.
    RegraNumsub() : banco(TestDatabase::yearDatabase()), conexao(banco.attach()), qViewliq(*conexao) {
        qViewliq.open("SELECT A.* FROM VIEWLIQ A WHERE A.PKEMP = -1");
    }
    // Appends a pending row that sets only PKEMP and NUMSUB.
    void liquidacao(int pkemp, int numsub) {
        qViewliq.append();
        qViewliq.setField("PKEMP", pkemp);
        qViewliq.setField("NUMSUB", numsub);
    }

    TestDatabase banco;
    std::unique_ptr<db::Attachment> conexao;
    db::CachedTable qViewliq;
};

TEST_F(RegraNumsub, OneAboveTheHighestThenPastEveryNumberTheRunHoldsAppliedOrPending) {
    liquidacao(7, 3);
    {
        db::Transaction transacao(*conexao);
        // A result of 0 from applyUpdates is required before the first row counts as applied.
        ASSERT_EQ(qViewliq.applyUpdates(transacao), 0);
        transacao.commit();
    }
    liquidacao(7, 4);  // pending
    liquidacao(8, 5);  // another commitment
    // The result is one above the larger of the given floor and the highest NUMSUB of that PKEMP,
    // applied or pending. Commitment 7 holds 3 and 4, so floor 2 or 4 gives 5 and floor 9 gives
    // 10. Commitment 8 holds 5, giving 6, and commitment 9 has none, giving floor 0 + 1.
    EXPECT_EQ(ProximoNumsub(qViewliq, 7, 2), 5);
    EXPECT_EQ(ProximoNumsub(qViewliq, 7, 4), 5);
    EXPECT_EQ(ProximoNumsub(qViewliq, 7, 9), 10);
    EXPECT_EQ(ProximoNumsub(qViewliq, 8, 4), 6);
    EXPECT_EQ(ProximoNumsub(qViewliq, 9, 0), 1);

    // Two liquidations of one commitment in the same run, before either is applied.
    liquidacao(7, ProximoNumsub(qViewliq, 7, 2));
    const int segunda = ProximoNumsub(qViewliq, 7, 2);
    // After the pending 5 is appended, the next call sees it and gives 6; after 6 it gives 7.
    EXPECT_EQ(segunda, 6);
    liquidacao(7, segunda);
    EXPECT_EQ(ProximoNumsub(qViewliq, 7, 2), 7);
    db::Transaction transacao(*conexao);
    // Both pending rows of commitment 7 are then applied together with a result of 0.
    EXPECT_EQ(qViewliq.applyUpdates(transacao), 0);
    transacao.commit();
}

} // namespace
} // namespace tce::test
