// The trial-balance driver against a real database: the register-10 queue, the deletion of the
// month's earlier rows, the numbering, the transaction, cancel and an empty file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/ConversionError.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "errors/AppException.h"
#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"

namespace tce::test {
namespace {

std::vector<std::string> Resumos(const std::vector<db::Row>& linhas) {
    std::vector<std::string> resumos;
    for (const auto& linha : linhas)
        resumos.push_back(ResumoCondia(linha));
    return resumos;
}

std::string L(const std::string& tipo, const std::string& conta, const std::string& debitos,
              const std::string& creditos) {
    return textoLinha(LinhaBalancete(tipo, conta, movimento(debitos, creditos)));
}

// Rows of earlier runs for the entities 1 and 2: January opening (IE 1 and 2) and movement,
// February, December movement and the closing rows of month 13 (IE 33 and 34).
constexpr const char* Semente[] = {
    "01.01.2019|1", "01.01.2019|2", "31.01.2019|4", "28.02.2019|4", "31.12.2019|4", "31.12.2019|33", "31.12.2019|34"};

void Semear(db::Attachment& conexao, int primeiraSequencia = 1) {
    db::Statement insere(conexao, "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) "
                                  "VALUES (?, ?, 'ANTIGA', ?, 1, 0, ?)");
    int sequencia = primeiraSequencia;
    for (int ug : {1, 2})
        for (std::string_view semente : Semente) {
            const auto barra = semente.find('|');
            insere.execute({sequencia++, ug, std::string(semente.substr(0, barra)),
                            std::string(semente.substr(barra + 1))});
        }
}

// The seeded rows of an entity still present, as "DD/MM/YYYY|IE".
std::vector<std::string> Antigas(AmbienteBalancete& amb, int ug) {
    std::vector<std::string> restantes;
    for (const auto& linha : amb.linhasCondia(ug))
        if (linha["BALCO"].asText() == "ANTIGA")
            restantes.push_back(linha["DATAE"].asText() + "|" + linha["IE"].asText());
    return restantes;
}

std::vector<std::string> Novas(AmbienteBalancete& amb, int ug = 1) {
    std::vector<std::string> novas;
    for (const auto& linha : amb.linhasCondia(ug))
        if (linha["BALCO"].asText() != "ANTIGA")
            novas.push_back(ResumoCondia(linha));
    return novas;
}

const std::vector<std::string> TodasAntigas = {"01/01/2019|1", "01/01/2019|2", "31/01/2019|4", "28/02/2019|4",
                                               "31/12/2019|4", "31/12/2019|33", "31/12/2019|34"};

// ---- The register-10 queue ----

struct CasoFila {
    const char* nome;
    int ano;
    std::vector<std::string> linhas;
    std::vector<std::string> esperadas; // BALCO|DEBIT of the rows, in SEQUENCIA order
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const CasoFila& caso, std::ostream* os) { *os << caso.nome; }

class FilaRegistro10 : public testing::TestWithParam<CasoFila> {};

TEST_P(FilaRegistro10, RowsInOrder) {
    const CasoFila& caso = GetParam();
    AmbienteBalancete amb(caso.ano);
    amb.escreverBalancete(caso.linhas);
    amb.incorporar(3);
    std::vector<std::string> obtidas;
    for (const auto& linha : amb.linhasCondia())
        obtidas.push_back(linha["BALCO"].asText() + "|" + linha["DEBIT"].asMoney().toString());
    EXPECT_EQ(obtidas, caso.esperadas);
    EXPECT_TRUE(amb.ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Balancete, FilaRegistro10,
    testing::Values(
        CasoFila{"OnlyRegister10LinesAreImportedAtTheEndInFileOrder", 2019,
                 {L("10", "111", "1,00", "0"), L("10", "222", "2,00", "0"), L("10", "333", "3,00", "0")},
                 {"111|1,0000", "222|2,0000", "333|3,0000"}},
        CasoFila{"ADetailLineOfTheAccountWithdrawsItsRegister10Line", 2019,
                 {L("10", "111", "9,00", "0"), L("18", "111", "4,00", "0"), L("18", "111", "5,00", "0")},
                 {"111|4,0000", "111|5,0000"}},
        CasoFila{"TwoRegister10LinesAndOneDetailLineKeepTheSecond", 2019,
                 {L("10", "111", "1,00", "0"), L("10", "111", "2,00", "0"), L("18", "111", "7,00", "0")},
                 {"111|7,0000", "111|2,0000"}},
        CasoFila{"ARegister10LineAfterTheDetailLinesIsStillImported", 2019,
                 {L("18", "111", "7,00", "0"), L("10", "111", "1,00", "0"), L("10", "222", "2,00", "0"),
                  L("18", "333", "3,00", "0")},
                 {"111|7,0000", "333|3,0000", "111|1,0000", "222|2,0000"}},
        CasoFila{"ATypeWithoutImporterWithdrawsToo", 2019,
                 {L("10", "111", "1,00", "0"), "99;111;x", L("10", "222", "2,00", "0")},
                 {"222|2,0000"}},
        CasoFila{"Register26In2017HasNoImporterButWithdraws", 2017,
                 {L("10", "111", "1,00", "0"), L("26", "111", "5,00", "0")},
                 {}},
        CasoFila{"Register26In2018IsImported", 2018,
                 {L("10", "111", "1,00", "0"), L("26", "111", "5,00", "0")},
                 {"111|5,0000"}},
        CasoFila{"Type10WithABlankIsIgnoredAndWithdraws", 2019,
                 {L("10", "111", "1,00", "0"), "10 ;111;00000001;0,00;D;6,00;0,00;6,00;D",
                  "10 ;222;00000001;0,00;D;6,00;0,00;6,00;D"},
                 {}},
        CasoFila{"BlankLinesAreSkipped", 2019,
                 {"", "   ", L("10", "111", "1,00", "0"), "\t"},
                 {"111|1,0000"}}),
    [](const testing::TestParamInfo<CasoFila>& info) { return std::string(info.param.nome); });

// ---- Deletion of the month's earlier rows ----

struct CasoExclusao {
    const char* nome;
    int mes;
    bool refazerAbertura;
    bool aberturaPelo13;
    std::vector<std::string> restantes; // seeded rows of entity 1 kept
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const CasoExclusao& caso, std::ostream* os) { *os << caso.nome; }

class ExclusaoDoMes : public testing::TestWithParam<CasoExclusao> {};

TEST_P(ExclusaoDoMes, OnlyTheMonthsRowsOfTheEntityAreReplaced) {
    const CasoExclusao& caso = GetParam();
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.escreverBalancete({textoLinha(LinhaBalancete("10", "NOVA", saldos("5,00", "D", "1,00", "0", "6,00", "D")))});
    amb.incorporar(caso.mes, caso.refazerAbertura, caso.aberturaPelo13);

    EXPECT_EQ(Antigas(amb, 1), caso.restantes);
    EXPECT_EQ(Antigas(amb, 2), TodasAntigas);
    EXPECT_FALSE(Novas(amb).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Balancete, ExclusaoDoMes,
    testing::Values(
        CasoExclusao{"JanuaryKeepsTheOpening", 1, false, false,
                     {"01/01/2019|1", "01/01/2019|2", "28/02/2019|4", "31/12/2019|4", "31/12/2019|33",
                      "31/12/2019|34"}},
        CasoExclusao{"JanuaryRedoingTheOpening", 1, true, false,
                     {"28/02/2019|4", "31/12/2019|4", "31/12/2019|33", "31/12/2019|34"}},
        CasoExclusao{"FebruaryReplacesTheMonth", 2, false, false,
                     {"01/01/2019|1", "01/01/2019|2", "31/01/2019|4", "31/12/2019|4", "31/12/2019|33",
                      "31/12/2019|34"}},
        CasoExclusao{"DecemberKeepsTheClosingRows", 12, false, false,
                     {"01/01/2019|1", "01/01/2019|2", "31/01/2019|4", "28/02/2019|4", "31/12/2019|33",
                      "31/12/2019|34"}},
        CasoExclusao{"Month13ReplacesOnlyTheClosingRows", 13, false, false,
                     {"01/01/2019|1", "01/01/2019|2", "31/01/2019|4", "28/02/2019|4", "31/12/2019|4"}},
        CasoExclusao{"Month13OptionReplacesOnlyJanuarysOpeningRows", 1, false, true,
                     {"01/01/2019|2", "31/01/2019|4", "28/02/2019|4", "31/12/2019|4", "31/12/2019|33",
                      "31/12/2019|34"}}),
    [](const testing::TestParamInfo<CasoExclusao>& info) { return std::string(info.param.nome); });

TEST(ExclusaoDoMes12, OnlyTheClosingRowsOf31DecemberOutliveADecemberRun) {
    AmbienteBalancete amb(2019);
    db::Statement insere(amb.conexao(), "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) "
                                        "VALUES (?, 1, 'ANTIGA', ?, 1, 0, ?)");
    insere.execute({1, std::string("15.12.2019"), 33});
    insere.execute({2, std::string("31.12.2019"), 33});
    insere.execute({3, std::string("31.12.2019"), 4});
    insere.execute({4, std::string("31.12.2019"), db::Value()});
    amb.escreverBalancete({L("10", "NOVA", "1,00", "0")});
    amb.incorporar(12);
    EXPECT_EQ(Antigas(amb, 1), std::vector<std::string>{"31/12/2019|33"});
}

TEST(ExclusaoDoMes2017, TheMonth13OptionDoesNotExistIn2017) {
    AmbienteBalancete amb(2017);
    db::Statement(amb.conexao(), "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE) VALUES "
                                 "(1, 1, 'ANTIGA', '31.01.2017', 4)")
        .execute();
    amb.escreverBalancete({L("10", "NOVA", "1,00", "0")});
    amb.incorporar(1, false, true); // the 2017 window never sets it; the module ignores it
    EXPECT_EQ(Resumos(amb.linhasCondia()), std::vector<std::string>{"NOVA|31/01/2017|1,0000|0,0000|4"});
}

// ---- The bank sub-account look-up set of each year ----

// A bank account of entity 1 whose court code differs from its CONTA_XML, with a sub-account of
// the source 100.
constexpr const char* ContaComCodigoTce =
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BALCO_TCE, NOME_COMPLETO, CODIGO_TCE, CONTA_XML, DV_CONTA_XML, "
    "AGENCIA_XML, DVAGENCIA_XML, BANCO, AGENCIA, CONTAC) VALUES ('55555-1', 1, '311201', '111110601', "
    "'BANCO COM CODIGO', '77777', '55555', '1', '4321', '0', '001', '4321', '55555-1');\n"
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA, CONTADNUM, DESCRICAO, BALCO_TAVO, BALCO_TCE, FONINDUSO, FONGRUPO, "
    "FONCODIGO, VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO) VALUES (0, '55555-1', 1, "
    "'BANCO COM CODIGO', '311201', '111110601', '0', '00', '01', '000', '000', '110', 0, 0, 0, 0);\n";

std::string Cliente(const char* cgc, int mexer) {
    return "UPDATE CADCLI SET CGC = '" + std::string(cgc) + "', MEXER = " + std::to_string(mexer) + ";\n";
}

constexpr const char* CgcClienteAntigo = "21401757/0001-67";

struct CasoContaBancaria {
    const char* nome;
    int ano;
    std::string script; // run on the year database before the run
    const char* conta;  // bank account and source of a register-17 line
    const char* fonte;
    bool achada;        // found in the look-up set by account and source
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const CasoContaBancaria& caso, std::ostream* os) { *os << caso.nome; }

class ContasBancariasDoAno : public testing::TestWithParam<CasoContaBancaria> {};

// The sub-account 2 of 10234-5 has FONGRUPO 20, FONCODIGO 01 and VINGRUPO 001: the three-digit
// source 101, or 2001 as FONGRUPO followed by FONCODIGO.
TEST_P(ContasBancariasDoAno, TheLookUpSetKeysFollowTheYearAndTheClient) {
    const CasoContaBancaria& caso = GetParam();
    AmbienteBalancete amb(caso.ano, caso.script);
    amb.escreverBalancete(
        {textoLinha(LinhaBalancete("17", "111110601", movimento("1,00", "0,00"), {"F", caso.conta, caso.fonte}))});
    amb.incorporar(3);

    ASSERT_EQ(amb.linhasCondia().size(), 1u);
    const std::string naoAchada = "CódigoTCE: " + std::string(caso.conta) + ", Fonte: " + caso.fonte;
    const bool achada = std::ranges::none_of(amb.dm.ListaDeErros(), [&](const std::string& erro) {
        return erro.find(naoAchada) != std::string::npos;
    });
    EXPECT_EQ(achada, caso.achada);
}

INSTANTIATE_TEST_SUITE_P(
    Balancete, ContasBancariasDoAno,
    testing::Values(
        CasoContaBancaria{"OldClientOf2017KeepsGroupAndCode", 2017, Cliente(CgcClienteAntigo, 2017), "10234", "2001", true},
        CasoContaBancaria{"OldClientOf2017HasNoThreeDigitSource", 2017, Cliente(CgcClienteAntigo, 2017), "10234", "101", false},
        CasoContaBancaria{"OldClientOf2017BeforeItsYearToo", 2017, Cliente(CgcClienteAntigo, 2016), "10234", "2001", true},
        CasoContaBancaria{"OldClientMovedPast2017GetsThreeDigits", 2017, Cliente(CgcClienteAntigo, 2018), "10234", "101", true},
        CasoContaBancaria{"OtherClientOf2017GetsThreeDigits", 2017, Cliente("18245678/0001-90", 2017), "10234", "101", true},
        CasoContaBancaria{"OtherClientOf2017HasNoGroupAndCode", 2017, Cliente("18245678/0001-90", 2017), "10234", "2001", false},
        CasoContaBancaria{"OldClientIn2018GetsThreeDigits", 2018, Cliente(CgcClienteAntigo, 2017), "10234", "101", true},
        CasoContaBancaria{"OldClientIn2019GetsThreeDigits", 2019, Cliente(CgcClienteAntigo, 2017), "10234", "101", true},
        // 2018 and 2019 know a bank account by its court code first, 2017 only by CONTA_XML.
        CasoContaBancaria{"CourtCodeIn2019", 2019, ContaComCodigoTce, "77777", "100", true},
        CasoContaBancaria{"CourtCodeReplacesContaXmlIn2018", 2018, ContaComCodigoTce, "55555", "100", false},
        CasoContaBancaria{"ContaXmlIn2017", 2017, ContaComCodigoTce, "55555", "100", true},
        CasoContaBancaria{"NoCourtCodeIn2017", 2017, ContaComCodigoTce, "77777", "100", false}),
    [](const testing::TestParamInfo<CasoContaBancaria>& info) { return std::string(info.param.nome); });

// ---- Numbering and the generator ----

TEST(NumeracaoBalancete, NewRowsFollowTheHighestSequenciaAndTheGeneratorEndsOnTheLast) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao(), 488); // the highest SEQUENCIA is 501
    db::restartGenerator(amb.conexao(), "GEN_CONDIA_TCE", 900);
    amb.escreverBalancete({L("10", "111", "1,00", "0"), L("10", "222", "2,00", "0"), L("18", "333", "3,00", "0")});
    amb.incorporar(3);

    std::vector<std::int64_t> sequencias;
    for (const auto& linha : amb.linhasCondia())
        if (linha["BALCO"].asText() != "ANTIGA")
            sequencias.push_back(linha["SEQUENCIA"].asInteger());
    EXPECT_EQ(sequencias, (std::vector<std::int64_t>{502, 503, 504}));
    EXPECT_EQ(amb.modulos.DMIncorporacao_2019.Balancete().PK_CondiaTCE, 504);
    EXPECT_EQ(db::generatorValue(amb.conexao(), "GEN_CONDIA_TCE"), 504);
}

// Every commit on the year database records the generator when it lies below the highest
// SEQUENCIA the commit makes visible: the product's next insert would then fail on the key.
constexpr const char* VigiaGerador = R"SQL(
CREATE TABLE GERADOR_ATRAS (GERADOR BIGINT, MAIOR BIGINT);
SET TERM ^ ;
CREATE TRIGGER VIGIA_GERADOR ON TRANSACTION COMMIT AS
  DECLARE G BIGINT;
  DECLARE M BIGINT;
BEGIN
  G = GEN_ID(GEN_CONDIA_TCE, 0);
  SELECT COALESCE(MAX(SEQUENCIA), 0) FROM CONDIA_TCE INTO :M;
  IF (G < M) THEN INSERT INTO GERADOR_ATRAS (GERADOR, MAIOR) VALUES (:G, :M);
END^
SET TERM ; ^
)SQL";

TEST(NumeracaoBalancete, TheGeneratorIsNeverBehindTheRowsAtTheCommit) {
    for (const int semeadas : {0, 7}) {
        AmbienteBalancete amb(2019, VigiaGerador);
        if (semeadas) {
            Semear(amb.conexao(), 1); // keys written by hand, the generator left behind them
            db::restartGenerator(amb.conexao(), "GEN_CONDIA_TCE", 2 * semeadas);
        }
        amb.conexao().execute("DELETE FROM GERADOR_ATRAS");
        amb.escreverBalancete({L("10", "111", "1,00", "0"), L("10", "222", "2,00", "0"), L("18", "333", "3,00", "0")});
        amb.incorporar(3);

        const std::int64_t maior = db::Statement(amb.conexao(), "SELECT MAX(SEQUENCIA) FROM CONDIA_TCE")
                                       .executeReturning()->at(0).asInteger();
        EXPECT_EQ(maior, 2 * semeadas + 3) << semeadas;
        EXPECT_EQ(db::generatorValue(amb.conexao(), "GEN_CONDIA_TCE"), maior) << semeadas;
        EXPECT_TRUE(db::Statement(amb.conexao(), "SELECT * FROM GERADOR_ATRAS").fetchAll().empty()) << semeadas;
    }
}

TEST(NumeracaoBalancete, ARefusedSaveLeavesTheGeneratorWhereTheRowsAre) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao(), 1);
    amb.escreverBalancete({L("10", "111", "1,00", "0"), L("10", std::string(25, '1'), "2,00", "0")});
    amb.ui.expectMessages(1);
    amb.incorporar(2);
    EXPECT_EQ(db::generatorValue(amb.conexao(), "GEN_CONDIA_TCE"), 14);
}

// ---- The transaction ----

const std::string ErroAoGravar = "Ocorreu um erro ao gravar a incorporação no banco de dados. A incorporação não "
                                 "foi realizada!\r\rPor favor entre em contato com o suporte.";

// The database's reason for refusing a row follows the message and goes to the error list; the run
// reports that it failed, so the window shows no end message.
TEST(GravacaoBalancete, ARefusedRowUndoesTheDeletionTooAndSaysWhy) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    const std::string contaLongaDemais(25, '1'); // BALCO holds 20 characters
    amb.escreverBalancete({L("10", "111", "1,00", "0"), L("10", contaLongaDemais, "2,00", "0")});
    amb.ui.expectMessages(1);
    EXPECT_EQ(amb.incorporar(2), ResultadoIncorporacao::Falhou);

    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    EXPECT_TRUE(Novas(amb).empty());
    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_EQ(amb.ui.messages[0].kind, TipoIconeMsg::Error);
    const std::string& texto = amb.ui.messages[0].text;
    EXPECT_TRUE(texto.starts_with(ErroAoGravar + "\r\rO seguinte erro ocorreu: ")) << texto;
    EXPECT_NE(texto.find("string right truncation"), std::string::npos) << texto;
    ASSERT_EQ(amb.dm.ListaDeErros().size(), 1u);
    EXPECT_TRUE(amb.dm.ListaDeErros()[0].starts_with(
        "INCORPORAÇÃO BALANCETE: Erro ao gravar a incorporação no banco de dados: "));
    EXPECT_NE(amb.dm.ListaDeErros()[0].find("string right truncation"), std::string::npos);
}

TEST(GravacaoBalancete, ARunAfterARefusedOneStartsClean) {
    AmbienteBalancete amb(2019);
    amb.escreverBalancete({L("10", std::string(25, '1'), "2,00", "0")});
    amb.ui.expectMessages(1);
    amb.incorporar(2);
    amb.escreverBalancete({L("10", "111", "1,00", "0")});
    amb.incorporar(2);
    EXPECT_EQ(Resumos(amb.linhasCondia()), std::vector<std::string>{"111|28/02/2019|1,0000|0,0000|4"});
}

TEST(GravacaoBalancete, AnAmountThatIsNoNumberStopsTheRunWithNothingWritten) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.escreverBalancete({L("18", "111", "1,00", "0"), "18;222;1;100;0;D;abc;0;0;D"});
    EXPECT_THROW(amb.incorporar(2), ConversionError);
    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    EXPECT_TRUE(Novas(amb).empty());
}

// A conversion error names the file and the line it was read from (counted from 1, blank lines
// too), also for a register-10 line imported after the last line; the error message shows it.
TEST(GravacaoBalancete, AConversionErrorNamesTheFileAndTheLine) {
    struct Caso {
        std::vector<std::string> linhas;
        std::size_t linha;
    };
    const std::vector<Caso> casos = {
        {{L("18", "111", "1,00", "0"), "", "18;222;1;100;0;D;abc;0;0;D"}, 3},
        {{"10;333;1;0,00;D;abc;0,00;0,00;D", L("18", "111", "1,00", "0"), L("10", "444", "1,00", "0")}, 1},
    };
    for (const Caso& caso : casos) {
        AmbienteBalancete amb(2019);
        amb.escreverBalancete(caso.linhas);
        try {
            amb.incorporar(2);
            ADD_FAILURE() << "no conversion error";
        } catch (const ConversionError& erro) {
            EXPECT_EQ(erro.arquivo(), "BALANCETE.CSV");
            EXPECT_EQ(erro.linha(), caso.linha);
            EXPECT_EQ(std::string(erro.what()), "'abc' is not a valid floating point value");
            const auto dialogo = errors::AppException(std::current_exception());
            ASSERT_TRUE(dialogo.has_value());
            EXPECT_TRUE(dialogo->text.ends_with("\r\rArquivo: BALANCETE.CSV\rLinha: " + std::to_string(caso.linha)))
                << dialogo->text;
        }
        EXPECT_TRUE(amb.linhasCondia().empty());
    }
}

TEST(GravacaoBalancete, AnEmptyFileLeavesTheMonthUntouched) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.escreverBalancete({});
    amb.incorporar(1, true);
    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    EXPECT_TRUE(amb.ui.messages.empty());
}

TEST(GravacaoBalancete, LinesThatGiveNoRowLeaveTheMonthUntouched) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.escreverBalancete({L("10", "111", "0,00", "0,00"), "99;222"});
    amb.incorporar(2);
    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
}

// ---- Cancel and progress ----

TEST(CancelamentoBalancete, CancelBeforeTheFirstLineWritesAndDeletesNothing) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.escreverBalancete({L("10", "111", "1,00", "0"), L("18", "222", "1,00", "0")});
    amb.dm.CancelarInc = true;
    ParametrosIncorporacao parametros;
    parametros.CodigoEntidade = 1;
    parametros.AnoAbertura = 2018;
    parametros.AnoAtual = 2019;
    parametros.IncorporarMes = *Mes::DoIndice(1);
    parametros.Tipo = TipoIncorporacao::Balancete;
    parametros.PastaPlanilhas = amb.pastaPlanilhas();
    amb.dm.Incorporar(parametros);

    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    EXPECT_TRUE(Novas(amb).empty());
    EXPECT_EQ(amb.ui.infoLabel, "Incorporação cancelada pelo usuário!");
    EXPECT_TRUE(amb.ui.messages.empty());
}

TEST(CancelamentoBalancete, CancelDuringTheLoopDropsTheCachedRows) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.escreverBalancete({L("18", "111", "1,00", "0"), L("18", "222", "1,00", "0"), L("10", "333", "1,00", "0")});
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        if (rotulo == ProgressLabel::Qtd && texto == "2 de 3")
            amb.dm.CancelarInc = true; // "Cancelar" pressed while line 1 is read
    };
    amb.incorporar(2);

    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    EXPECT_TRUE(Novas(amb).empty());
    EXPECT_EQ(amb.ui.infoLabel, "Incorporação cancelada pelo usuário!");
}

// "Cancelar" pressed while the last line is read: the queued register-10 lines are not imported and
// nothing is written.
TEST(CancelamentoBalancete, CancelAfterTheLastLineStopsTheQueueRelease) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.escreverBalancete({L("10", "111", "1,00", "0")}); // queued, imported after the last line
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        if (rotulo == ProgressLabel::Qtd && texto == "1 de 1")
            amb.dm.CancelarInc = true;
    };
    EXPECT_EQ(amb.incorporar(2), ResultadoIncorporacao::Cancelada);
    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    EXPECT_TRUE(Novas(amb).empty());
    EXPECT_EQ(amb.ui.infoLabel, "Incorporação cancelada pelo usuário!");
}

TEST(ProgressoBalancete, TheBarFollowsTheLinesAndThenTheSave) {
    AmbienteBalancete amb(2019);
    amb.escreverBalancete({L("10", "111", "1,00", "0"), "", L("10", "222", "1,00", "0")});
    amb.incorporar(2);
    // The lines: advanced once before the first line and once per line, never past the maximum:
    // the first line shows 2 of 3, the last two 3 of 3. Then the save: the two rows written.
    EXPECT_EQ(amb.ui.positions, (std::vector<int>{0, 1, 2, 3, 0, 2}));
    EXPECT_EQ(amb.ui.maximum, 2);
    std::vector<std::string> quantidades;
    std::vector<std::string> informacoes;
    for (const auto& [rotulo, texto] : amb.ui.labels)
        (rotulo == ProgressLabel::Qtd ? quantidades : informacoes).push_back(texto);
    EXPECT_EQ(quantidades, (std::vector<std::string>{"0 de 3", "2 de 3", "3 de 3", "3 de 3", "0 de 2", "2 de 2"}));
    // The file is named while it is loaded and again from its first line on.
    EXPECT_EQ(std::count(informacoes.begin(), informacoes.end(), "Arquivo Atual: BALANCETE.CSV - "), 2);
    EXPECT_EQ(amb.ui.infoLabel, "Gravando no banco de dados: BALANCETE.CSV - ");
}

TEST(ArquivoBalancete, MissingFileChangesNothing) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    amb.ui.expectMessages(1);
    EXPECT_EQ(amb.incorporar(2), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_TRUE(amb.ui.messages[0].text.starts_with("Não foi possível encontrar o arquivo: "));
}

// A BALANCETE.CSV that is there but cannot be read (here a folder of that name): the count's
// message with the bar reset to a maximum of 100, then the load's message; the run fails with the
// month as it was.
TEST(ArquivoBalancete, AFileThatCannotBeReadGivesBothMessagesAndResetsTheBar) {
    AmbienteBalancete amb(2019);
    Semear(amb.conexao());
    std::filesystem::create_directories(amb.pastaPlanilhas() + "BALANCETE.CSV");
    amb.ui.expectMessages(2);
    EXPECT_EQ(amb.incorporar(2), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(Antigas(amb, 1), TodasAntigas);
    ASSERT_EQ(amb.ui.messages.size(), 2u);
    EXPECT_TRUE(amb.ui.messages[0].text.starts_with("Não foi possível verificar a quantidade de linhas do arquivo: "));
    EXPECT_TRUE(amb.ui.messages[1].text.starts_with("Não foi possível carregar as informações do arquivo: "));
    EXPECT_EQ(amb.ui.maximum, 100);
}

} // namespace
} // namespace tce::test
