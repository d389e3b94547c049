// What the driver reads ahead of the lines: the creditor records of EMP.CSV and the entity's CNPJ
// of ORGAO.CSV, and the creditor a new commitment gets from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SplitCsv.h"
#include "engine/consultas/ConjuntoConsulta.h"
#include "import/execucao/importadores/CredoresEmpenho.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

using execucao::CredoresEmpenho;

// CNPJ given to creditor 7 in the fixture and passed by the tests as the entity's CNPJ, so a
// commitment with no creditor record resolves to 7.
constexpr const char* Cnpj = "18245678000190";

// Gathers every message passed to its sink, in order. The lambda captures this, so the sink always
// writes into the textos of the object it was built in, even when called through a copy.
struct Avisos {
    std::vector<std::string> textos;
    CsvMessageSink sink = [this](const std::string& texto) { textos.push_back(texto); };
};

class Credores : public testing::Test {
protected:
    // Seeds creditor 7 with the entity's CNPJ and creditor 8 with another, then reads both into
    // qLocaliza5 indexed on AUDESP_NUMERO. That index is what ExisteRegistro12_EMP searches to
    // find the entity's own creditor.
    Credores() : banco(TestDatabase::yearDatabase()), conexao(banco.attach()) {
        conexao->execute("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (7, 'PREFEITURA', ?)", {Cnpj});
        conexao->execute("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (8, 'OUTRA', '11111111000111')");
        qLocaliza5 = std::make_unique<ConjuntoConsulta>(*conexao, "SELECT CODIF, AUDESP_NUMERO FROM DESFOR");
        qLocaliza5->indice("AUDESP_NUMERO", "AUDESP_NUMERO");
        qLocaliza5->ler();
    }

    // Declared before conexao so that it is constructed first; conexao's initializer calls
    // banco.attach().
    TestDatabase banco;
    std::unique_ptr<db::Attachment> conexao;
    std::unique_ptr<ConjuntoConsulta> qLocaliza5;
    CredoresEmpenho credores;
    Avisos avisos;
};

TEST_F(Credores, ACreditorRecordAnywhereInTheFileGivesZeroOtherwiseTheEntityOtherwiseThePlaceholder) {
    // The creditor records (type 12) are mixed with headers and source lines, and one belongs to
    // unit 02003001. Preloading keeps them all, whatever their position in the file.
    credores.carregaEMP_Aux({"10;02;02001;04", "11;02001;1;100;10,00", "12;02001;1;2;12345678000190",
                             "11;02001;2;100;10,00", "12;02003001;3;1;12345678909"},
                            avisos.sink);
    EXPECT_TRUE(avisos.textos.empty());
    // A matching creditor record gives 0 here, the same value as the placeholder case below. The
    // entity's code 7 comes back only when no record matches.
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02001", "1", Cnpj, *qLocaliza5), 0);
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02003001", "3", Cnpj, *qLocaliza5), 0);
    // No creditor record: the entity's own commitment.
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02001", "2", Cnpj, *qLocaliza5), 7);
    // Unit 02003 is not 02003001, and 02003 with number 1 was never loaded, so this falls back to
    // the entity.
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02003", "1", Cnpj, *qLocaliza5), 7);
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02001", "01", Cnpj, *qLocaliza5), 7); // text, not a number
    // Neither: the placeholder creditor; an empty CNPJ finds nobody.
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02001", "2", "99999999000199", *qLocaliza5), 0);
    // Both give 0: no stored record, and the CNPJ matches no row of qLocaliza5.
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02001", "2", "", *qLocaliza5), 0);

    // Limpar drops the preloaded records, so the pair found above now falls back to the entity's
    // creditor 7.
    credores.Limpar();
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02001", "1", Cnpj, *qLocaliza5), 7);
}

TEST_F(Credores, UnitAndNumberCompareOnTheirFirstEightAndTwentyTwoCharactersStoredAndSearched) {
    const std::string numero22 = "1234567890123456789012";
    // Unit and number are both longer than their limits. They are stored as "02003001" and the
    // first 22 characters of the number.
    credores.carregaEMP_Aux({"12;02003001XYZ;" + numero22 + "AB;1;12345678909"}, avisos.sink);
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02003001", numero22, Cnpj, *qLocaliza5), 0);
    // The search truncates its arguments the same way, so trailing extra characters still match.
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02003001QQ", numero22 + "ZZZ", Cnpj, *qLocaliza5), 0);
    // A prefix shorter than the limit does not match: 7 characters of the unit, or 21 of the
    // number.
    EXPECT_EQ(credores.ExisteRegistro12_EMP("0200300", numero22, Cnpj, *qLocaliza5), 7);
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02003001", numero22.substr(0, 21), Cnpj, *qLocaliza5), 7);
}

TEST_F(Credores, ThePreloadReadsColumnsZeroToTwoOfEveryLineAndAnEmptyLineShowsItsMessages) {
    // The empty line gives one message for each of columns 0 to 2. The two-column type-20 line
    // gives one for column 2, which shows that every line is read, not only type 12. The third
    // line is still stored even though its document is not a number.
    credores.carregaEMP_Aux({"", "20;02", "12;02001;5;2;x"}, avisos.sink);
    EXPECT_EQ(avisos.textos, (std::vector<std::string>{MensagemPosicaoCsv(0, -1), MensagemPosicaoCsv(1, -1),
                                                       MensagemPosicaoCsv(2, -1), MensagemPosicaoCsv(2, 1)}));
    EXPECT_EQ(credores.ExisteRegistro12_EMP("02001", "5", Cnpj, *qLocaliza5), 0);
}

// Only the first type-10 line counts, and its column 3 comes back without its surrounding spaces.
// Later type-10 lines are ignored, and no type-10 line gives an empty string.
TEST(CnpjDaEntidade, ColumnThreeOfTheFirstTypeTenLine) {
    Avisos avisos;
    EXPECT_EQ(CredoresEmpenho::carregaCnpjEntidadeIncorp({"11;02;02;111", "10;02;02; 18245678000190 ", "10;03;03;222"},
                                                         avisos.sink),
              "18245678000190");
    EXPECT_TRUE(avisos.textos.empty());
    EXPECT_EQ(CredoresEmpenho::carregaCnpjEntidadeIncorp({"11;02;02;111"}, avisos.sink), "");
    EXPECT_EQ(CredoresEmpenho::carregaCnpjEntidadeIncorp({}, avisos.sink), "");
    EXPECT_TRUE(avisos.textos.empty());
    // An empty line and a short type-10 line show SplitCsv's messages.
    EXPECT_EQ(CredoresEmpenho::carregaCnpjEntidadeIncorp({"", "10;02"}, avisos.sink), "");
    EXPECT_EQ(avisos.textos, (std::vector<std::string>{MensagemPosicaoCsv(0, -1), MensagemPosicaoCsv(3, 1)}));
}

} // namespace
} // namespace tce::test
