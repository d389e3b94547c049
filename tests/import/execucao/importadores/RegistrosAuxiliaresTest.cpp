// The registers of an execution run on a real year database: a missing code is appended once with
// the text for the user to complete, found by the next search and saved with the auxiliary
// registers; extra-budgetary kinds and fichas are found by their codes, by typed equality.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/FonteRecurso.h"
#include "import/execucao/BancoDaExecucao.h"
#include "import/execucao/importadores/RegistrosAuxiliares.h"

namespace tce::test {
namespace {

using execucao::ConsultasExecucao;

// Counts the pending changes that the look-ups left in the six auxiliary registers, by summing
// each register's changeCount(). Appending a vinculation code together with its new group counts
// 2. Once the pending rows are saved and the database is prepared again, the count is 0.
int PendentesNosRegistros(const ConsultasExecucao& q) {
    int soma = 0;
    // The braces build an initializer list of raw pointers taken from the registers' owners.
    // Nothing is owned or copied by the loop.
    for (const auto* registro :
         {q.qTabPoder.get(), q.qFoninduso.get(), q.qFongrupo.get(), q.qFoncodigo.get(), q.qVingrupo.get(), q.qVincodigo.get()})
        soma += registro->changeCount();
    return soma;
}

// ---- Look-up-or-insert ----

struct CasoRegistro {
    // Used by the name generator at the end of the suite, so each case needs a distinct name made
    // only of letters and digits.
    const char* nome;
    // Runs one look-up against the queries. The test calls it twice on the same registers, then
    // once more after the database is prepared again.
    std::function<std::string(ConsultasExecucao&)> chamada;
    std::string retorno;     // the code as passed
    int acrescimos;          // rows appended by the first call (the second adds none)
    const char* linhaNoBanco; // a select of the saved row's columns joined by "|"
    // The text that banco.texto returns for linhaNoBanco once the registers are saved. A missing
    // code's description is the placeholder text "Acertar Manualmente...", and a new source code
    // also gets TIPO 'P'.
    std::string esperada;
};

// PoderNaoAparado keeps the trailing blank of "9 " both in the return value and in the stored row;
// the brackets in its select make that blank visible.
const CasoRegistro CasosRegistro[] = {
    {"PoderSemNome", [](auto& q) { return execucao::Existe_TabPoder(q, "07", ""); }, "07", 1,
     "SELECT PODER || '|' || NOME FROM TABPODER WHERE PODER = '07'", "07|Acertar Manualmente..."},
    {"PoderComNome", [](auto& q) { return execucao::Existe_TabPoder(q, "08", "PODER JUDICIÁRIO"); }, "08", 1,
     "SELECT PODER || '|' || NOME FROM TABPODER WHERE PODER = '08'", "08|PODER JUDICIÁRIO"},
    {"PoderNaoAparado", [](auto& q) { return execucao::Existe_TabPoder(q, "9 ", ""); }, "9 ", 1,
     "SELECT '[' || PODER || ']' FROM TABPODER WHERE PODER STARTING WITH '9'", "[9 ]"},
    {"Foninduso", [](auto& q) { return execucao::Existe_Foninduso(q, "5"); }, "5", 1,
     "SELECT FONINDUSO || '|' || DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '5'", "5|Acertar Manualmente..."},
    {"Fongrupo", [](auto& q) { return execucao::Existe_Fongrupo(q, "33"); }, "33", 1,
     "SELECT FONGRUPO || '|' || FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '33'", "33|Acertar Manualmente..."},
    {"Foncodigo", [](auto& q) { return execucao::Existe_Foncodigo(q, "09"); }, "09", 1,
     "SELECT FONCODIGO || '|' || FONCODIGODESC || '|' || TIPO FROM FONCODIGO WHERE FONCODIGO = '09'",
     "09|Acertar Manualmente...|P"},
    {"Vingrupo", [](auto& q) { return execucao::Existe_vingrupo(q, "099"); }, "099", 1,
     "SELECT VINGRUPO || '|' || VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '099'", "099|Acertar Manualmente..."},
    // A new pair brings its group along.
    {"VincodigoEGrupo", [](auto& q) { return execucao::Existe_vincodigo(q, "099", "007"); }, "007", 2,
     "SELECT V.VINGRUPO || '|' || V.VINCODIGO || '|' || V.VINCODIGONOME || '|' || G.VINGRUPONOME FROM VINCODIGO V "
     "JOIN VINGRUPO G ON G.VINGRUPO = V.VINGRUPO WHERE V.VINGRUPO = '099'",
     "099|007|Acertar Manualmente...|Acertar Manualmente..."},
    // A pair of a group the register holds.
    {"Vincodigo", [](auto& q) { return execucao::Existe_vincodigo(q, "001", "007"); }, "007", 1,
     "SELECT VINGRUPO || '|' || VINCODIGO || '|' || VINCODIGONOME FROM VINCODIGO WHERE VINCODIGO = '007'",
     "001|007|Acertar Manualmente..."},
    // Codes the demo database holds: nothing is appended.
    {"FoncodigoExistente", [](auto& q) { return execucao::Existe_Foncodigo(q, "01"); }, "01", 0,
     "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '01'", "RECURSOS DO EXERCÍCIO"},
    {"VincodigoExistente", [](auto& q) { return execucao::Existe_vincodigo(q, "018", "000"); }, "000", 0,
     "SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '018' AND VINCODIGO = '000'", "FUNDEB - 60%"},
};

// Each parameter gets a fresh BancoDaExecucao, prepared in the constructor, so no appended row
// carries over from one case to the next.
class RegistrosAuxiliaresTest : public testing::TestWithParam<CasoRegistro> {
protected:
    RegistrosAuxiliaresTest() { banco.prepara(); }
    BancoDaExecucao banco;
};

TEST_P(RegistrosAuxiliaresTest, AMissingCodeIsAppendedOnceAndSavedWithTheRegisters) {
    const CasoRegistro& caso = GetParam();
    ConsultasExecucao& q = banco.consultas;
    // The look-up returns the code exactly as it was passed, whether it found it or appended it.
    EXPECT_EQ(caso.chamada(q), caso.retorno);
    EXPECT_EQ(PendentesNosRegistros(q), caso.acrescimos);
    // The second call must find the row the first call appended, so the pending count must stay at
    // acrescimos and not double.
    EXPECT_EQ(caso.chamada(q), caso.retorno); // found among the appended rows
    EXPECT_EQ(PendentesNosRegistros(q), caso.acrescimos);

    q.salvaTabelasAuxiliares();
    // The streamed first error is only evaluated when the assertion fails, which is the only time
    // the error list has an entry to show.
    ASSERT_FALSE(q.falhou()) << banco.ambiente.dm.ListaDeErros().front();
    // Reads the saved row back from the database rather than from the registers.
    EXPECT_EQ(banco.texto(caso.linhaNoBanco), caso.esperada);

    // The next run finds the saved row in the database.
    banco.prepara(4);
    // The returned code is ignored here. Only the pending count matters: 0 means the row came from
    // the database, not from a new append.
    caso.chamada(q);
    EXPECT_EQ(PendentesNosRegistros(q), 0);
}

// The generator turns each case's nome into the test name, for example
// Registros/RegistrosAuxiliaresTest.Foncodigo/Foncodigo.
INSTANTIATE_TEST_SUITE_P(Registros, RegistrosAuxiliaresTest, testing::ValuesIn(CasosRegistro),
                         [](const testing::TestParamInfo<CasoRegistro>& info) { return std::string(info.param.nome); });

// A code with blanks is searched with them and stored without: a later search with the blanks
// does not find the stored row, appends it again, and the database refuses the duplicate.
TEST(RegistroAuxiliarComBrancosTest, IsStoredTrimmedAndAppendedAgainByTheNextSearchWithBlanks) {
    BancoDaExecucao banco;
    banco.prepara();
    ConsultasExecucao& q = banco.consultas;
    // The blanks survive in the return value: " 33" comes back as " 33".
    EXPECT_EQ(execucao::Existe_Fongrupo(q, " 33"), " 33");
    // The search with "33" matches the row that the first call appended, so the count in the next
    // line is 1 and not 2.
    execucao::Existe_Fongrupo(q, "33"); // the stored form: found
    EXPECT_EQ(PendentesNosRegistros(q), 1);
    q.salvaTabelasAuxiliares();
    ASSERT_FALSE(q.falhou());
    // The brackets show that the saved code holds no blanks.
    EXPECT_EQ(banco.texto("SELECT '[' || FONGRUPO || ']' FROM FONGRUPO WHERE FONGRUPO STARTING WITH '3'"), "[33]");

    // After the save the search with " 33" no longer matches "33", so it appends a second row
    // whose stored form is again "33".
    execucao::Existe_Fongrupo(q, " 33");
    EXPECT_EQ(PendentesNosRegistros(q), 1);
    // Saving the duplicate reports exactly one message to the user, and the test expects it so
    // that the failure is not treated as unexpected.
    banco.ambiente.ui.expectMessages(1);
    q.salvaTabelasAuxiliares();
    EXPECT_TRUE(q.falhou());
}

// ---- Extra-budgetary kinds and fichas ----

// Besides the seed's kinds 1 (court code 1001, sub-type 1) and 2 (1003, sub-type 3), each bound to
// fichas 501-503 and 504-506 of entity 1 (sources 100, 101, 118): kinds that tie on their codes,
// kinds with an empty and a NULL court code, a kind of CODTIPO 4 and a kind of another entity's
// ficha; fichas with a NULL and an empty code, fichas that tie, and fichas outside the set.
const char* const TiposEFichas = R"(
INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO) VALUES (50, '7777', 1, 0);
INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO) VALUES (49, '7777', 1, 0);
INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO) VALUES (60, '', 1, 8);
INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO) VALUES (61, NULL, 1, 9);
INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO) VALUES (70, '8888', 4, 12);
INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO) VALUES (80, '9999', 1, 13);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, COD_TIPOEXTRA) VALUES (701, 1, '218810199', 50);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, COD_TIPOEXTRA) VALUES (702, 1, '218810199', 49);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, COD_TIPOEXTRA) VALUES (703, 1, '218810199', 60);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, COD_TIPOEXTRA) VALUES (704, 1, '218810199', 61);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, COD_TIPOEXTRA) VALUES (705, 1, '218810199', 70);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, COD_TIPOEXTRA) VALUES (706, 2, '218810199', 80);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (610, 1, '218810199', NULL, '00', '02', '000', '000', 1);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (611, 1, '218810199', '', '00', '03', '000', '000', 1);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (621, 1, '218810199', '0', '00', '04', '000', '000', 2);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (620, 1, '218810199', '0', '00', '04', '000', '000', 2);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (630, 1, '323700000', '0', '00', '05', '000', '000', 1);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (631, 1, '321100000', '0', '00', '06', '000', '000', 1);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (632, 1, NULL, '0', '00', '07', '000', '000', 1);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (640, 2, '218810199', '0', '00', '08', '000', '000', 1);
)";

class TiposEFichasExtraTest : public testing::Test {
protected:
    // The 2019 database gets the seed plus the TiposEFichas script before the registers are
    // prepared, so the queries load the extra kinds and fichas too.
    TiposEFichasExtraTest() : banco(2019, TiposEFichas) { banco.prepara(); }
    BancoDaExecucao banco;
};

struct CasoTipo {
    // The court code to search first. When it matches no kind, subTipo is read as an integer and
    // compared with CODSUBTIPO. The expected result, codigo, is the kind's CODIGO as text, or
    // empty when nothing matches.
    const char* codExt;
    const char* subTipo;
    const char* codigo;
    const char* porque;
};

TEST_F(TiposEFichasExtraTest, KindsAreFoundByCourtCodeThenBySubTypeAsAnInteger) {
    // Tracing "0000"/"0001": no kind has court code 0000, and "0001" reads as 1, which is kind 1's
    // sub-type, so the result is "1". With "" and "0001" the empty court code already matches kind
    // 60, so the sub-type is never used.
    const CasoTipo casos[] = {
        {"1001", "", "1", "court code"},
        {"1003", "1", "2", "the court code wins over the sub-type"},
        {"0000", "0001", "1", "sub-type by integer value"},
        {"0000", "1", "1", "sub-type"},
        {"0000", "3", "2", "sub-type"},
        {"0000", "9", "61", "sub-type of a kind without court code"},
        {"0000", "", "", "an empty sub-type is no integer: kinds of sub-type 0 do not match"},
        {"0000", "0", "49", "sub-type 0: of two kinds, the lowest"},
        {"7777", "", "49", "court code: of two kinds, the lowest"},
        {"", "0001", "60", "an empty court code finds the kind whose court code is empty"},
        {"8888", "12", "", "CODTIPO 4 is outside the set"},
        {"9999", "13", "", "a kind bound only to another entity's ficha"},
        {"AB", "AB", "", "nothing"},
    };
    // Every case runs against the same prepared registers, and the failure message names the codes
    // and the reason for the case.
    for (const CasoTipo& caso : casos)
        EXPECT_EQ(execucao::Existe_TipoExtra(banco.consultas, caso.codExt, caso.subTipo), caso.codigo)
            << caso.codExt << " / " << caso.subTipo << ": " << caso.porque;
}

TEST_F(TiposEFichasExtraTest, AnEmptyCourtCodeNeverFindsANullOne) {
    // The update goes straight to the database, and releTipoExtra reloads the kinds from it before
    // the searches that follow.
    banco.conexao().execute("UPDATE TIPO_EXTRA SET CODIGO_TCE = '6060' WHERE CODIGO = 60");
    banco.consultas.releTipoExtra();
    // Now no kind has an empty court code, and the empty sub-type is no integer, so nothing
    // matches.
    EXPECT_EQ(execucao::Existe_TipoExtra(banco.consultas, "", ""), ""); // kind 61 has NULL
    // Kind 60 is found through its new court code.
    EXPECT_EQ(execucao::Existe_TipoExtra(banco.consultas, "6060", ""), "60");
}

struct Codigos {
    std::string foninduso, fongrupo, foncodigo, vingrupo, vincodigo;
};

// Splits a source code with splitFonteRecurso into the five codes a ficha is searched by. The
// seed's fichas are bound to sources 100, 101 and 118.
Codigos DaFonte(const char* fonte) {
    const FonteRecurso f = splitFonteRecurso(fonte);
    return {f.FONINDUSO, f.FONGRUPO, f.FONCODIGO, f.VINGRUPO, f.VINCODIGO};
}

struct CasoFicha {
    Codigos codigos;
    const char* tipo;
    const char* extra;
    const char* porque;
};

TEST_F(TiposEFichasExtraTest, FichasAreFoundByTypedEqualityOfTheirCodesAndKind) {
    // Under kind 2 the seed's fichas are 504 to 506, so source 118 gives 506. Fichas 620 and 621
    // tie, and the lower one wins. Kind 50 exists but has no ficha with source 100's codes, so
    // that case yields nothing.
    const CasoFicha casos[] = {
        {DaFonte("100"), "1", "501", "the seed's INSS ficha of source 100"},
        {DaFonte("118"), "2", "506", "the seed's IRRF ficha of source 118"},
        {DaFonte("101"), "0001", "502", "the kind by integer value"},
        {DaFonte("100"), "50", "", "a kind bound to no ficha with these codes"},
        {{"", "00", "02", "000", "000"}, "1", "", "an empty code does not find a NULL one"},
        {{"", "00", "03", "000", "000"}, "1", "611", "an empty code finds an empty one"},
        {{"0", "00", "3", "000", "000"}, "1", "", "codes compare as text: 3 is not 03"},
        {{"0", "00", "04", "000", "000"}, "2", "620", "of two fichas, the lowest"},
        {{"0", "00", "05", "000", "000"}, "1", "", "account 3237 is outside the set"},
        {{"0", "00", "06", "000", "000"}, "1", "", "account 3211 is outside the set"},
        {{"0", "00", "07", "000", "000"}, "1", "", "a ficha without account is outside the set"},
        {{"0", "00", "08", "000", "000"}, "1", "", "another entity's ficha"},
        {DaFonte("100"), "", "", "no kind"},
    };
    for (const CasoFicha& caso : casos) {
        const Codigos& c = caso.codigos;
        // The search is for entity 1 with the fixed "D" and description arguments. It returns the
        // ficha's EXTRA number as text, or an empty string when no ficha matches.
        EXPECT_EQ(execucao::Existe_FichaExtra(banco.consultas, 1, "D", c.foninduso, c.fongrupo, c.foncodigo, c.vingrupo,
                                              c.vincodigo, "EXTRA - INCORPORAÇÃO", caso.tipo),
                  caso.extra)
            << caso.porque;
    }
}

} // namespace
} // namespace tce::test
