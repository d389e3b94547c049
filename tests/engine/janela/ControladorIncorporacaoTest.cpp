/*
 * Drives the incorporation window's controller against a test database. The fixture wires a data
 * module, a fake form, fake engine routines and a queue. Each test picks month, entity, kind and
 * ZIP on the form, presses a button, then waits with AguardarTrabalho. The tests cover validation,
 * the ZIP name rule, the confirmation and course of an incorporation or undo, cancels, failures,
 * and the window's start. Where a test builds its own FilaDeTeste and InterfaceEntreThreads, the
 * work runs on another thread. The test thread then acts as the window's, pumping the queue and
 * checking that dialogs and labels reach it alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <fstream>
#include <thread>

#include "engine/AmbienteDoPrograma.h"
#include "engine/EstadoDoEsquema.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "support/TestDatabase.h"
#include "engine/janela/FormularioFalso.h"
#include "common/ConversionError.h"
#include "common/Date.h"
#include "db/Attachment.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/DesfazMes.h"
#include "engine/IncorporacaoCancelada.h"
#include "engine/janela/InterfaceEntreThreads.h"
#include "engine/janela/PartidaDoPrograma.h"
#include "engine/usocompartilhado/TransacaoMorta.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "engine/MesPosteriorIncorporado.h"
#include "generator/GeradorBalancete.h"
#include "import/DMIncorporacaoAno.h"
#include "support/FilasDaJanela.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

namespace fs = std::filesystem;

// List index and month differ by one: index 0 is January and index 12 the closing month 13. So
// escolher(5, ...) picks "06 - Junho" and pairs with remessa(6).
const std::vector<std::string> kMeses = {"01 - Janeiro", "02 - Fevereiro", "03 - Março",    "04 - Abril",
                                         "05 - Maio",    "06 - Junho",     "07 - Julho",    "08 - Agosto",
                                         "09 - Setembro", "10 - Outubro",  "11 - Novembro", "12 - Dezembro",
                                         "13 - Encerramento"};
// The number before the dash is the entity code given to the engine. Picking index 1 makes
// Incorporar receive CodigoEntidade 2.
const std::string kPrefeitura = "1 - PREFEITURA MUNICIPAL DE SERRA AZUL";
const std::string kCamara = "2 - CÂMARA MUNICIPAL DE SERRA AZUL";
const std::string kBalancete = "Movimento Contábil Diário Razão ( BALANCETE )";
const std::string kExecucao = "Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )";

// Indexes in the kind list {kBalancete, kExecucao}, and also the TipoIncorporacao value Incorporar
// is expected to receive.
constexpr int Balancete = 0;
constexpr int Execucao = 1;
// Matched exactly wherever a run ends cancelled: during the lines, during the folder preparation
// or during the later-month check.
const std::string TextoCancelada =
    "Incorporação cancelada pelo usuário!\r\nO mês foi mantido como estava antes da incorporação.";

// Validation messages, one per choice, shown with the error icon and checked in the order month,
// entity, kind, ZIP.
const std::string kSemMes = "Selecione um mês antes de realizar a incorporação!";
const std::string kSemEntidade = "Selecione a entidade que será incorporada!";
const std::string kSemTipo = "Selecione o tipo da incorporação!";
const std::string kSemZIP = "Selecione a o arquivo \".ZIP\" da remessa dos arquivos!";
// Only the start of the message; the extraction error appends its reason after it.
const std::string kErroExtracao = "Erro ao tentar descompactar o arquivo ZIP na pasta do banco!\r\n";

// Shown when the month-13 option is on and the month, kind, ZIP month or ZIP year disagrees. The
// year in it matches the fixture's opening year 2018.
const std::string kAviso13 =
    "Como a opção \"Fazer abertura do Movimento Contábil pelos arquivos do mês 13 do ano anterior\" está marcada, "
    "deve ser selecionado:\r\nMês: \"01\"\r\nTipo de incorporação: \"Movimento Contábil Diário Razão ( BALANCETE )\" "
    "\r\nArquivo ZIP do mês \"13\" do ano 2018";

// Asked after an execution run that ended. A Yes makes the routines record RATEIO_GERAL with the
// month's first and last day.
const std::string kPerguntaRateio =
    "Deseja efetuar o rateio dos pagamentos referentes ao mês incorporado? \r\nEssa opção efetua um rateio de todos os "
    "cheques das ordens de pagamento de um periodo, definindo quais cheques pagaram quais empenhos, alimentando assim "
    "uma tabela que controla quais cheques pagaram os empenhos. Poderá levar alguns minutos.";

// Members are built in declaration order: ambiente before base, base before dm, and c last, after
// everything it refers to. A field moved above what it uses would receive an object not yet built.
class ControladorIncorporacaoTest : public ::testing::Test {
protected:
    ControladorIncorporacaoTest() {
        // Years are set directly so tests that never call FormShow still have the current year
        // 2019 and opening year 2018 that the checks and messages use.
        dm.ExercicioAtual = 2019;
        dm.ExercicioAbertura = 2018;
        // Lists in the order month, entity, kind; later tests reach them as itens[0], itens[1] and
        // itens[2].
        form.itens = {kMeses, {kPrefeitura, kCamara}, {kBalancete, kExecucao}};
        // The engine's later-month check on the test's database.
        rotinas.mesPosterior = [this](int entidade, int mes) { return MaiorMesIncorporadoApos(banco(), entidade, mes); };
    }

    // The user's choices: list indexes (-1: none) and the ZIP path (the edit box then loses focus).
    void escolher(int mes, int entidade, int tipo, const std::string& zip) {
        // Each list takes its index; -1 leaves it without a selection, which the validation then
        // reports.
        form.selecionar(ListaEscolha::Mes, mes);
        form.selecionar(ListaEscolha::Entidade, entidade);
        form.selecionar(ListaEscolha::TipoIncorporacao, tipo);
        form.zip = zip;
        // Sent after the path is set, as the window does on leaving the box, so NomeZIP and the
        // month check work on this file.
        c.edtZIPExit();
    }

    // A remittance ZIP of the month (01 ... 13) and year with a small BALANCETE.CSV.
    std::string remessa(int mes, int ano = 2019) {
        // Example: remessa(6) writes June 2019's ZIP under raiz()/remessas holding one
        // BALANCETE.CSV line. pastaDaRemessa(6) is where a run extracts it.
        const fs::path pasta = ambiente.raiz() / "remessas";
        fs::create_directories(pasta);
        const fs::path zip = pasta / nomeZipRemessa(mes, ano);
        empacotarZip(zip, {{"BALANCETE.CSV", "10;111110100;00000001;0,00;D;0,00;0,00;0,00;D\r\n"}});
        return zip.string();
    }

    // Built the way the controller names the extraction folder: the data folder, "INCORPORACAO/",
    // the ZIP name without folder or extension, and a closing slash. Tests compare it with
    // PastaPlanilhas.
    std::string pastaDaRemessa(int mes, int ano = 2019) {
        return ambiente.pastaDados() + "INCORPORACAO/" + ControladorIncorporacao::NomeDoZIP(nomeZipRemessa(mes, ano)) +
               "/";
    }

    // The data module's own connection, so rows inserted here are the ones the later-month check
    // and FormShow read.
    db::Attachment& banco() { return dm.baseDados().ConexaoTAVO(); }

    // A valued commitment of the entity dated in `mes` of 2019 (BALCO of its budget line as given).
    void empenho(int ficha, int entidade, int mes, const char* valor = "100", const char* balco = "331901")
    {
        // The ficha doubles as PKEMP, so each call needs a ficha not used before in the test. The
        // commitment is dated on the 10th of the month in 2019.
        banco().execute("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (?, ?, ?)", {ficha, entidade, balco});
        banco().execute("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (?, ?, ?, ?)",
                        {ficha, ficha, *Date::make(2019, mes, 10), *Money::parse(valor)});
    }

    AmbienteDoPrograma ambiente;
    ScriptedUserInterface ui;
    // Built from the program folder and the scripted ui; dm also takes its dialogs through this
    // same ui.
    DMBaseDados base{ambiente.pastaPrograma(), ui};
    DMIncorporacao dm{base, ui};
    FormularioFalso form;
    RotinasFalsas rotinas;
    FilaImediata fila;
    // The last argument returns the environment's data folder, under which the INCORPORACAO
    // folders the tests inspect are made.
    ControladorIncorporacao c{dm, form, rotinas, fila, [this] { return ambiente.pastaDados(); }};
};

// ---- Validation ----

TEST_F(ControladorIncorporacaoTest, ValidaCamposShowsOnlyTheFirstMissingChoiceAndOpensItsList) {
    struct Caso {
        int mes, entidade, tipo;
        std::string mensagem;
        std::vector<std::string> eventos;
    };
    // Only the first missing choice counts: with nothing chosen the message is still kSemMes
    // alone. A blank path ("  ") counts as no ZIP; the ZIP button then gets focus and its dialog
    // opens.
    const std::vector<Caso> casos = {
        {-1, -1, -1, kSemMes, {"abrir cbMes"}},
        {-1, 0, 0, kSemMes, {"abrir cbMes"}},
        {5, -1, 0, kSemEntidade, {"abrir cbEntidade"}},
        {5, 0, -1, kSemTipo, {"abrir cbTipoIncorporacao"}},
        {5, 0, 0, kSemZIP, {"foco btnZIP", "selecionaZIP"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        // The form persists across cases, so its events are cleared to compare each case's own.
        form.eventos.clear();
        escolher(caso.mes, caso.entidade, caso.tipo, "  ");
        // Declared before the call that shows it; each case expects exactly this one message.
        ui.expectMessage(caso.mensagem);
        EXPECT_FALSE(c.ValidaCampos());
        EXPECT_EQ(caso.eventos, form.eventos);
        EXPECT_EQ(TipoIconeMsg::Error, ui.messages.back().kind);
    }
}

// The entity text has no number, yet nothing throws, because the missing month stops the click
// before any conversion. Compare the later test where the same text throws. No question is asked
// and Incorporar is not called.
TEST_F(ControladorIncorporacaoTest, IncorporarWithNothingChosenConvertsAndQueriesNothing) {
    form.itens[1] = {"ABC - entidade sem número"};
    escolher(-1, 0, -1, "");
    ui.expectMessage(kSemMes);
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_TRUE(rotinas.incorporar.empty());
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(ControladorIncorporacaoTest, EmptyZipPathOpensTheDialogAndTakesTheChosenFile) {
    // An empty path makes the validation open the dialog. The file it returns becomes the ZIP, but
    // this validation still fails with kSemZIP.
    escolher(5, 0, 0, "");
    form.arquivoDoDialogo = "/remessas/BALANCETE_12345_01_06_2019.zip";
    ui.expectMessage(kSemZIP);
    EXPECT_FALSE(c.ValidaCampos());
    EXPECT_EQ("/remessas/BALANCETE_12345_01_06_2019.zip", form.zip);
    EXPECT_EQ("BALANCETE_12345_01_06_2019", c.NomeZIP());
    // Month index 5 is "06", the month in the chosen name, so the second validation passes.
    EXPECT_TRUE(c.ValidaCampos()) << "the chosen ZIP's month is June";
}

TEST_F(ControladorIncorporacaoTest, CancelledDialogChangesNothing) {
    escolher(5, 0, 0, "/a/BALANCETE_12345_01_06_2019.zip");
    // A reset file stands for a dialog closed without a choice; path and name stay as they were.
    form.arquivoDoDialogo.reset();
    c.btnZIPClick();
    EXPECT_EQ("/a/BALANCETE_12345_01_06_2019.zip", form.zip);
    EXPECT_EQ("BALANCETE_12345_01_06_2019", c.NomeZIP());
}

// "..." is offered, for a field that names no folder, the year's remittance folder when it exists,
// else the folder of the last ZIP chosen, else nothing (the dialog's home folder).
TEST_F(ControladorIncorporacaoTest, ZipDialogIsOfferedTheYearsRemittanceFolderElseTheLastFolderChosen) {
    const fs::path remessasDoAno = fs::path(ambiente.pastaDados()) / "INCORPORACAO";
    ASSERT_FALSE(fs::exists(remessasDoAno));
    const fs::path escolhida = ambiente.raiz() / "remessas";
    form.arquivoDoDialogo = (escolhida / "AM_12345_01_06_2019.zip").string();
    // First click: neither folder exists, so "" is offered. The dialog returns a file, and its
    // folder becomes the last folder chosen.
    c.btnZIPClick(); // neither folder yet
    form.arquivoDoDialogo.reset();
    // With the year's folder present, it is offered ahead of the last folder chosen.
    fs::create_directories(remessasDoAno);
    c.btnZIPClick();
    // Removed again, so the last folder chosen is offered.
    fs::remove(remessasDoAno);
    c.btnZIPClick();
    EXPECT_EQ(form.pastasDoDialogo,
              (std::vector<std::string>{"", ambiente.pastaDados() + "INCORPORACAO/", escolhida.string()}));
    EXPECT_EQ(form.zip, (escolhida / "AM_12345_01_06_2019.zip").string()) << "a dialog closed without a file";
}

TEST_F(ControladorIncorporacaoTest, ZipMonthMustBeTheChosenMonth) {
    escolher(5, 0, 0, "/r/BALANCETE_12345_01_06_2019.zip");
    EXPECT_TRUE(c.ValidaCampos());

    // Index 6 is "07 - Julho" while the ZIP says 06: refused with a warning icon, not an error.
    escolher(6, 0, 0, "/r/BALANCETE_12345_01_06_2019.zip");
    ui.expectMessage("O mês do arquivo ZIP selecionado não corresponde ao mês selecionado!!\r\rMês selecionado: "
                     "07 - Julho\rMês do arquivo ZIP: 06\r\rVerifique se foi selecionado o arquivo ZIP correto ou o "
                     "mês correto!");
    EXPECT_FALSE(c.ValidaCampos());
    EXPECT_EQ(TipoIconeMsg::Warning, ui.messages.back().kind);

    // The year of the ZIP is not compared without the month-13 option.
    escolher(5, 0, 0, "/r/BALANCETE_12345_01_06_2017.zip");
    EXPECT_TRUE(c.ValidaCampos());
}

TEST_F(ControladorIncorporacaoTest, NameWithFewerThanNineDigitsNeverMatchesAMonth) {
    for (int mes = 0; mes < 13; ++mes) {
        // Whatever month is picked, this short name is refused with one message, whose text is not
        // checked.
        escolher(mes, 0, 0, "/r/BALANCETE_1234_0.zip");
        ui.expectMessages(1);
        EXPECT_FALSE(c.ValidaCampos()) << kMeses[static_cast<std::size_t>(mes)];
    }
}

TEST_F(ControladorIncorporacaoTest, MonthThirteenOptionPassesOnlyJanuaryTrialBalanceFromPreviousYearsClosing) {
    struct Caso {
        int mes, tipo;
        std::string zip;
        bool passa;
    };
    // Only the first case passes: January, trial balance, ZIP of month 13 of 2018. Each other case
    // changes one of month, kind, ZIP month or ZIP year, and is refused with kAviso13.
    const std::vector<Caso> casos = {
        {0, Balancete, "BALANCETE_12345_01_13_2018.zip", true},
        {1, Balancete, "BALANCETE_12345_01_13_2018.zip", false},
        {0, Execucao, "BALANCETE_12345_01_13_2018.zip", false},
        {0, Balancete, "BALANCETE_12345_01_01_2019.zip", false},
        {0, Balancete, "BALANCETE_12345_01_13_2019.zip", false},
        {0, Balancete, "BALANCETE_12345_01_12_2018.zip", false},
    };
    // The option stays on for every case.
    form.abertura13 = true;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.zip + " month " + std::to_string(caso.mes) + " kind " + std::to_string(caso.tipo));
        escolher(caso.mes, 0, caso.tipo, "/r/" + caso.zip);
        if (!caso.passa)
            ui.expectMessage(kAviso13);
        EXPECT_EQ(caso.passa, c.ValidaCampos());
    }
}

TEST_F(ControladorIncorporacaoTest, YearWithoutModuleSkipsTheZipAndIsRefusedAfterTheConfirmation) {
    // Exact match: "20" is part of the text "2017, 2018, 2019" but is no year of the program.
    for (int ano : {2020, 20}) {
        SCOPED_TRACE(ano);
        // The validation passes for either year; the refusal comes only after the confirmation is
        // answered Yes.
        dm.ExercicioAtual = ano;
        escolher(6, 0, Balancete, "/r/BALANCETE_12345_01_06_2019.zip");
        EXPECT_TRUE(c.ValidaCampos());
        ui.answers = {true};
        ui.expectMessage("A incorporação para o exercício de " + std::to_string(ano) + " ainda não está pronta.");
        c.btnIncorporarClick();
        c.AguardarTrabalho();
        EXPECT_TRUE(rotinas.incorporar.empty());
        // No INCORPORACAO folder exists, so the refusal came before anything was extracted.
        EXPECT_FALSE(fs::exists(ambiente.pastaDados() + "INCORPORACAO"));
    }
}

// ---- The name rule ----

TEST(RegraDoNomeZIP, NameMonthAndYear) {
    struct Caso {
        std::string caminho, nome, mes, ano;
    };
    // The folder part is dropped for "/" and "\" alike, ".zip" and ".ZIP" both go, a name without
    // extension is kept, and "a.zip.zip" becomes "a". The full pattern yields month "06" and year
    // "2019". "BALANCETE_1234_01_06" yields "6" and no year. "X_12345_01_06_20" yields year "20".
    const std::vector<Caso> casos = {
        {"BALANCETE_12345_01_06_2019.zip", "BALANCETE_12345_01_06_2019", "06", "2019"},
        {"/home/x/remessas/BALANCETE_12345_01_06_2019.ZIP", "BALANCETE_12345_01_06_2019", "06", "2019"},
        {"C:\\Remessas\\AM_12345_02_13_2018.zip", "AM_12345_02_13_2018", "13", "2018"},
        {"/r/a.zip.zip", "a", "", ""},
        {"/r/BALANCETE_12345_01_06_2019", "BALANCETE_12345_01_06_2019", "06", "2019"},
        {"/r/BALANCETE_1234_01_06.zip", "BALANCETE_1234_01_06", "6", ""},
        {"/r/X_12345_01_06_20.zip", "X_12345_01_06_20", "06", "20"},
        {"", "", "", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caminho);
        const auto nome = ControladorIncorporacao::NomeDoZIP(caso.caminho);
        EXPECT_EQ(caso.nome, nome);
        EXPECT_EQ(caso.mes, ControladorIncorporacao::MesDoZIP(nome));
        EXPECT_EQ(caso.ano, ControladorIncorporacao::AnoDoZIP(nome));
    }
}

TEST(RegraDoNomeZIP, IncorporationFolder) {
    // Folder = data folder + "INCORPORACAO/" + ZIP name + "/", where the data folder already ends
    // in a slash.
    EXPECT_EQ("/dados/ARQ2019/INCORPORACAO/BALANCETE_12345_01_06_2019/",
              ControladorIncorporacao::PastaDaIncorporacao("/dados/ARQ2019/", "BALANCETE_12345_01_06_2019"));
}

TEST(RegraDoRateio, PeriodOfTheMonthWithClosingAsDecember) {
    struct Caso {
        int indiceMes, ano;
        std::string mes, de, ate;
    };
    // Index 1 ends on 29.02 in 2020, a leap year, against 28.02 in 2019. Index 12, the closing
    // month, takes December's period 01.12 to 31.12. Dates are dd.mm.yyyy.
    const std::vector<Caso> casos = {
        {1, 2019, "02", "01.02.2019", "28.02.2019"},
        {1, 2020, "02", "01.02.2020", "29.02.2020"},
        {0, 2019, "01", "01.01.2019", "31.01.2019"},
        {10, 2019, "11", "01.11.2019", "30.11.2019"},
        {11, 2019, "12", "01.12.2019", "31.12.2019"},
        {12, 2019, "12", "01.12.2019", "31.12.2019"},
    };
    for (const auto& caso : casos) {
        const auto periodo = ControladorIncorporacao::PeriodoDoRateio(*Mes::DoIndice(caso.indiceMes), caso.ano);
        EXPECT_EQ(caso.mes, periodo.mes);
        EXPECT_EQ(caso.de, periodo.dataDe);
        EXPECT_EQ(caso.ate, periodo.dataAte);
    }
}

// ---- The incorporation ----

TEST_F(ControladorIncorporacaoTest, ConfirmationTextAndNoStopsTheRun) {
    escolher(5, 0, Balancete, remessa(6));
    // A No to the confirmation ends the click: one question asked, nothing extracted, Incorporar
    // not called. The text names the kind, the entity and "06 - Junho".
    ui.answers = {false};
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(1u, ui.questions.size());
    EXPECT_EQ("Tem certeza que desejar realizar a incorporação: \r\r\"Movimento Contábil Diário Razão ( BALANCETE )\""
              "\r\rPara a entidade: \r\"1 - PREFEITURA MUNICIPAL DE SERRA AZUL\"\r\rReferente ao mês de: 06 - Junho ? "
              "\r\r----- !!!!!!! ATENÇÃO !!!!!!! -----\r\rAo clicar em \"Sim\", todas informaçãos referente ao mês de "
              "Junho para esta entidade serão apagadas, e inseridas novamente conforme as informações presentes nos "
              "arquivos \".CSV\".\r\rTem certeza que deseja continuar mesmo assim?",
              ui.questions[0].text);
    EXPECT_EQ(TipoIconeMsg::Confirmation, ui.questions[0].kind);
    EXPECT_TRUE(rotinas.incorporar.empty());
    EXPECT_FALSE(fs::exists(pastaDaRemessa(6)));
}

TEST_F(ControladorIncorporacaoTest, TrialBalanceRunExtractsAndCallsIncorporar) {
    // Leftovers of an earlier run: a set cancel flag and a LOG line. While this run works they are
    // gone: flag reset, error list and form log empty, and the ZIP already extracted.
    dm.CancelarInc = true;
    dm.LOG("de uma incorporação anterior");
    form.log = {"de uma incorporação anterior"};
    escolher(5, 1, Balancete, remessa(6));
    ui.answers = {true};
    ui.expectMessage("Fim da incorporação do mês de Junho");
    rotinas.durante = [&] {
        EXPECT_FALSE(dm.CancelarInc);
        EXPECT_TRUE(dm.ListaDeErros().empty());
        EXPECT_TRUE(form.log.empty());
        EXPECT_TRUE(fs::exists(pastaDaRemessa(6) + "BALANCETE.CSV"));
    };
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(1u, rotinas.incorporar.size());
    const auto& chamada = rotinas.incorporar[0];
    // Entity index 1 becomes code 2 from its text. IncorporarMes is the list index 5, for June,
    // not the month number.
    EXPECT_EQ(2, chamada.CodigoEntidade);
    EXPECT_EQ(2018, chamada.AnoAbertura);
    EXPECT_EQ(2019, chamada.AnoAtual);
    EXPECT_EQ(5, chamada.IncorporarMes);
    EXPECT_EQ(Balancete, chamada.TipoIncorporacao);
    EXPECT_EQ(pastaDaRemessa(6), chamada.PastaPlanilhas);
    EXPECT_FALSE(chamada.RefazerAbertura);
    EXPECT_FALSE(chamada.AberturaPelo13Ant);
    EXPECT_EQ(AbaIncorporacao::Incorporacao, form.aba);
    EXPECT_TRUE(rotinas.chamadas.empty()) << "no apportionment offer for the trial balance";
    // The running state is switched on once and off once for the run.
    EXPECT_EQ((std::vector<bool>{true, false}), form.mudancasDeExecucao);
}

TEST_F(ControladorIncorporacaoTest, JanuaryTrialBalanceAsksWhetherToRedoTheOpening) {
    escolher(0, 0, Balancete, remessa(1));
    // Two Yes answers: the confirmation, then the January-only question about redoing the opening,
    // which sets RefazerAbertura.
    ui.answers = {true, true};
    ui.expectMessage("Fim da incorporação do mês de Janeiro");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(2u, ui.questions.size());
    EXPECT_EQ("Deseja refazer os lançamentos de abertura? \r\r----- !!!!!!! ATENÇÃO !!!!!!! -----\r\rAo clicar em "
              "\"Sim\", todas informaçãos referente a abertura para esta entidade serão apagadas, e inseridas "
              "novamente conforme as informações presentes nos arquivos \".CSV\".\r\rClicando em \"Não\", as "
              "informações de abertura não serão apagadas. Apenas as informações referente ao mês de Janeiro serão "
              "apagadas e inseridas novamente conforme as informações presentes nos arquivos \".CSV\".\r\rDeseja "
              "realmente refazer os lançamentos de abertura?",
              ui.questions[1].text);
    ASSERT_EQ(1u, rotinas.incorporar.size());
    EXPECT_TRUE(rotinas.incorporar[0].RefazerAbertura);
}

TEST_F(ControladorIncorporacaoTest, MonthThirteenOptionAsksNothingAboutTheOpening) {
    // With the option on, January's trial balance asks only the confirmation. It passes the folder
    // of 2018's month-13 ZIP with AberturaPelo13Ant set.
    form.abertura13 = true;
    escolher(0, 0, Balancete, remessa(13, 2018));
    ui.answers = {true};
    ui.expectMessage("Fim da incorporação do mês de Janeiro");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(1u, rotinas.incorporar.size());
    EXPECT_TRUE(rotinas.incorporar[0].AberturaPelo13Ant);
    EXPECT_FALSE(rotinas.incorporar[0].RefazerAbertura);
    EXPECT_EQ(pastaDaRemessa(13, 2018), rotinas.incorporar[0].PastaPlanilhas);
}

TEST_F(ControladorIncorporacaoTest, InconsistenciesGoToTheLogTab) {
    escolher(5, 0, Balancete, remessa(6));
    ui.answers = {true};
    rotinas.durante = [&] {
        // Two lines that differ only in letter case reach the LOG once, as the first was written,
        // followed by "Fonte inválida".
        dm.LOG("Conta não encontrada: 1111");
        dm.LOG("CONTA NÃO ENCONTRADA: 1111");
        dm.LOG("Fonte inválida");
    };
    ui.expectMessage("Fim da incorporação do mês de Junho");
    // After the end message comes the inconsistency warning, and the LOG tab is selected.
    ui.expectMessage("Houveram algumas inconsistências ao incorporar que podem ter deixado a incorporação incompleta!"
                     "\r\nVerifique, e se necessário, desincorpore o mês em questão, faça os ajustes e incorpore "
                     "novamente!");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_EQ((std::vector<std::string>{"Conta não encontrada: 1111", "Fonte inválida"}), form.log);
    EXPECT_EQ(AbaIncorporacao::LOG, form.aba);
}

// A run that failed (a file missing, a save the database refused) has shown its error: the window
// adds no end message, no warning and no apportionment offer, and the reason the run put on the
// error list is on the LOG tab.
TEST_F(ControladorIncorporacaoTest, AFailedRunEndsWithItsErrorAndWithoutTheEndMessage) {
    // Both kinds fail the same way. Log, tab, messages and recorded calls are reset around each
    // pass so they do not carry over.
    for (const int tipo : {Balancete, Execucao}) {
        SCOPED_TRACE(tipo);
        form.log.clear();
        form.aba = AbaIncorporacao::Incorporacao;
        escolher(5, 0, tipo, remessa(6));
        ui.answers = {true};
        // The fake run reports failure after it has shown its own error and logged the reason.
        rotinas.resultado = ResultadoIncorporacao::Falhou;
        rotinas.durante = [&] {
            dm.DispararMsg("Ocorreu um erro ao gravar", TipoIconeMsg::Error);
            dm.LOG("o motivo do banco de dados");
        };
        ui.expectMessage("Ocorreu um erro ao gravar");
        c.btnIncorporarClick();
        c.AguardarTrabalho();
        // Only the run's own error is shown: no end message and no inconsistency warning are
        // added.
        EXPECT_EQ(std::vector<std::string>{"Ocorreu um erro ao gravar"}, ui.messageTexts());
        EXPECT_EQ(std::vector<std::string>{"o motivo do banco de dados"}, form.log);
        EXPECT_EQ(AbaIncorporacao::LOG, form.aba);
        EXPECT_TRUE(rotinas.chamadas.empty()) << "no apportionment after a failed execution run";
        EXPECT_FALSE(form.emExecucao);
        ui.messages.clear();
        rotinas.incorporar.clear();
    }
}

// A cancelled run of either kind says so and that the month was kept; it never says the month
// ended and never offers the apportionment. The LOG tab shows what was logged until then.
TEST_F(ControladorIncorporacaoTest, ACancelledRunSaysTheMonthWasKeptWithoutEndMessageOrApportionment) {
    for (const int tipo : {Balancete, Execucao}) {
        form.aba = AbaIncorporacao::Incorporacao;
        escolher(5, 0, tipo, remessa(6));
        ui.answers = {true}; // the confirmation only: an apportionment question would fail the test
        // The fake run reports a cancel after logging one line.
        rotinas.resultado = ResultadoIncorporacao::Cancelada;
        rotinas.durante = [&] { dm.LOG("lido antes do cancelamento"); };
        ui.expectMessage(TextoCancelada);
        c.btnIncorporarClick();
        c.AguardarTrabalho();
        EXPECT_EQ(std::vector<std::string>{TextoCancelada}, ui.messageTexts()) << tipo;
        // The cancel message carries the information icon.
        EXPECT_EQ(ui.messages.at(0).kind, TipoIconeMsg::Information);
        EXPECT_EQ(std::vector<std::string>{"lido antes do cancelamento"}, form.log);
        EXPECT_EQ(AbaIncorporacao::LOG, form.aba);
        EXPECT_TRUE(rotinas.chamadas.empty()) << "no apportionment after a cancelled run";
        ui.messages.clear();
    }
}

// ---- The window stays alive while the folder is prepared ----

// A ZIP with a file large enough to be extracted in many blocks.
std::string RemessaGrande(const fs::path& pasta) {
    fs::create_directories(pasta);
    const fs::path zip = pasta / nomeZipRemessa(6, 2019);
    std::string balancete;
    // Each of the 40000 lines has its own account number, 1000000 + i.
    for (int i = 0; i < 40000; ++i)
        balancete += "10;" + std::to_string(1000000 + i) + ";00000001;0,00;D;1,00;0,00;1,00;D\r\n";
    empacotarZip(zip, {{"BALANCETE.CSV", balancete}});
    return zip.string();
}

// The window's side of a run beside it: records on which thread each dialog and label reached it.
class JanelaQueVeAThread : public ScriptedUserInterface {
public:
    std::vector<std::thread::id> threads;

    void showMessage(const std::string& text, TipoIconeMsg kind) override {
        threads.push_back(std::this_thread::get_id());
        ScriptedUserInterface::showMessage(text, kind);
    }
    bool askYesNo(const std::string& text, TipoIconeMsg kind) override {
        threads.push_back(std::this_thread::get_id());
        return ScriptedUserInterface::askYesNo(text, kind);
    }
    void setLabel(ProgressLabel label, const std::string& text) override {
        threads.push_back(std::this_thread::get_id());
        ScriptedUserInterface::setLabel(label, text);
    }
};

// "Incorporar" returns while the run goes beside the window; the run's message, its end, the
// inconsistencies and the apportionment question are shown by the window's thread in the order of
// a run, the answers reach the run, and the LOG and the labels arrive there too.
TEST_F(ControladorIncorporacaoTest, TheRunGoesBesideTheWindowWhoseThreadShowsItsDialogsInOrder) {
    FilaDeTeste filaDaJanela; // this thread is the window's
    JanelaQueVeAThread janela;
    // The engine's dialogs and labels go through this interface, which reaches janela by way of
    // the window's queue.
    InterfaceEntreThreads interfaceDoMotor(janela, filaDaJanela);
    // A second data module over the same base, whose UI is the cross-thread interface rather than
    // the window itself.
    DMIncorporacao motor{base, interfaceDoMotor};
    motor.ExercicioAtual = 2019;
    motor.ExercicioAbertura = 2018;
    RotinasFalsas rotinasAoLado;
    ControladorIncorporacao aoLado{motor, form, rotinasAoLado, filaDaJanela, [this] { return ambiente.pastaDados(); }};
    form.selecionar(ListaEscolha::Mes, 1);
    form.selecionar(ListaEscolha::Entidade, 0);
    form.selecionar(ListaEscolha::TipoIncorporacao, Execucao);
    form.zip = remessa(2);
    aoLado.edtZIPExit();

    std::thread::id trabalhador;
    // Called twice. First inside the run, where it records the worker thread and sends a label, a
    // message and a LOG line. Then inside the apportionment, where the thread is already known and
    // it returns.
    rotinasAoLado.durante = [&] {
        if (trabalhador != std::thread::id{})
            return; // the apportionment
        trabalhador = std::this_thread::get_id();
        motor.AtualizaLabel(ProgressLabel::Info, "Arquivo Atual: EMP.CSV - ");
        motor.DispararMsg("Mensagem do motor", TipoIconeMsg::Error);
        motor.LOG("Inconsistência do motor");
    };
    // Answers are taken in order: Yes to the confirmation, then Yes to the apportionment question.
    janela.answers = {true, true}; // the confirmation, then the apportionment
    janela.expectMessage("Mensagem do motor");
    janela.expectMessage("Fim da incorporação do mês de Fevereiro");
    janela.expectMessages(1); // the inconsistencies' warning
    // Returns while the run still goes on, with the form in its running state and the window not
    // closable.
    aoLado.btnIncorporarClick();
    // The run cannot end before the window's thread has shown its dialogs.
    EXPECT_TRUE(aoLado.emExecucao());
    EXPECT_TRUE(form.emExecucao);
    EXPECT_FALSE(aoLado.podeFechar());
    // The run's dialogs are shown here, on this thread, as the queue is pumped until the run ends.
    filaDaJanela.ProcessarAte([&] { return !aoLado.emExecucao(); });
    aoLado.AguardarTrabalho();

    EXPECT_NE(trabalhador, std::thread::id{});
    EXPECT_NE(trabalhador, std::this_thread::get_id());
    for (const auto& thread : janela.threads)
        EXPECT_EQ(thread, std::this_thread::get_id()) << "the window is touched by its own thread only";
    ASSERT_EQ(2u, janela.questions.size());
    EXPECT_EQ(kPerguntaRateio, janela.questions[1].text);
    // RATEIO_GERAL for February 2019, 01.02 to 28.02, shows that the window's Yes went back to the
    // worker.
    EXPECT_EQ((std::vector<std::string>{"RATEIO_GERAL(01.02.2019,28.02.2019)"}), rotinasAoLado.chamadas)
        << "the answer reached the run";
    const std::pair<ProgressLabel, std::string> rotuloDoMotor{ProgressLabel::Info, "Arquivo Atual: EMP.CSV - "};
    EXPECT_NE(std::find(janela.labels.begin(), janela.labels.end(), rotuloDoMotor), janela.labels.end());
    // The end set this label, so the engine's file label is no longer showing.
    EXPECT_EQ("Fim da incorporação do mês de Fevereiro", janela.infoLabel) << "the end's label, behind its message";
    EXPECT_EQ((std::vector<std::string>{"Inconsistência do motor"}), form.log);
    EXPECT_EQ(AbaIncorporacao::LOG, form.aba);
    EXPECT_FALSE(form.emExecucao);
}

// A cancelled month's end dialog comes while the month is still being undone beside the window:
// the end's line behind it; closed before the undo is done, the label says the undo goes on, and
// the end's line comes back once it is done; the run's end then shows no second dialog. Closed
// after the undo, the label never leaves the end's line.
TEST_F(ControladorIncorporacaoTest, ACancelsEndDialogComesDuringTheUndoAndTheLabelFollowsTheUndo) {
    // Both orders of closing the dialog and finishing the undo are run, each pass with its own
    // queue, window and engine.
    for (const bool fechadoAntes : {true, false}) {
        SCOPED_TRACE(fechadoAntes ? "closed before the undo is done" : "closed after it");
        FilaDeTeste filaDaJanela; // this thread is the window's
        ScriptedUserInterface janela;
        InterfaceEntreThreads interfaceDoMotor(janela, filaDaJanela);
        DMIncorporacao motor{base, interfaceDoMotor};
        std::promise<void> desfazer;
        std::atomic<bool> desfeito = false;
        std::atomic<bool> terminou = false;
        janela.expectMessage(TextoCancelada);
        // Plays a cancelled ending on its own thread: the end dialog first, then the undo held by
        // the promise, then the undo's end and the run's own end.
        std::thread run([&] {
            motor.MostrarFimAntesDeDesfazer(TextoCancelada, TextoDesfazendoMes);
            desfazer.get_future().wait(); // the undo
            motor.DesfazerConcluido();
            desfeito = true;
            motor.DispararFim(TextoCancelada, TipoIconeMsg::Information);
            terminou = true;
        });
        if (fechadoAntes) {
            // Pump until the cancel dialog has been shown; by then it is closed while the undo is
            // still held.
            filaDaJanela.ProcessarAte([&] { return !janela.messages.empty(); });
            EXPECT_EQ(TextoIncorporacaoCancelada, janela.messages[0].infoLabel) << "the end's line behind it";
            EXPECT_EQ(TextoDesfazendoMes, janela.infoLabel) << "closed while the undo goes on";
            desfazer.set_value();
        } else {
            // The undo finishes before the queue is touched, so the dialog closes only after it.
            desfazer.set_value();
            while (!desfeito)
                std::this_thread::yield();
        }
        // Pump in 10 ms slices until the run's end has returned; that end adds no dialog of its
        // own.
        while (!terminou)
            filaDaJanela.ProcessarUma(std::chrono::milliseconds(10));
        run.join();
        // Drain whatever is still posted, without waiting, before the counts.
        while (filaDaJanela.ProcessarUma(std::chrono::milliseconds(0))) {
        }
        EXPECT_EQ(1u, janela.messages.size()) << "the run's end waited for the dialog it showed";
        EXPECT_EQ(TextoIncorporacaoCancelada, janela.infoLabel);
        const auto desfazendo = std::count(janela.labels.begin(), janela.labels.end(),
                                           std::pair<ProgressLabel, std::string>{ProgressLabel::Info, TextoDesfazendoMes});
        // The undo label shows once when the dialog closed first, and never when it closed last.
        EXPECT_EQ(fechadoAntes ? 1 : 0, desfazendo);
    }
}

// The later-month check reads the database beside the window: while it works, the window's thread
// handles its events with the controls in their run states (the window's wait cursor), and the
// refusal or the confirmation comes when it has ended, as before the check left the window.
TEST_F(ControladorIncorporacaoTest, TheLaterMonthCheckRunsBesideTheWindowAndTheQuestionFollowsIt) {
    // A valued August commitment of entity 1, list index 0. May (index 4) is refused; September
    // (index 8) is not and reaches the confirmation, answered No.
    empenho(1, 1, 8);
    struct Caso {
        int mes; // list index
        bool recusado;
    };
    for (const Caso caso : {Caso{4, true}, Caso{8, false}}) {
        SCOPED_TRACE(caso.mes);
        FilaDeTeste filaDaJanela; // this thread is the window's
        ScriptedUserInterface janela;
        InterfaceEntreThreads interfaceDoMotor(janela, filaDaJanela);
        DMIncorporacao motor{base, interfaceDoMotor};
        motor.ExercicioAtual = 2019;
        RotinasFalsas rotinasAoLado;
        ControladorIncorporacao aoLado{motor, form, rotinasAoLado, filaDaJanela,
                                       [this] { return ambiente.pastaDados(); }};
        escolher(caso.mes, 0, Execucao, remessa(caso.mes + 1));
        aoLado.edtZIPExit();

        std::promise<void> liberar;
        const std::shared_future<void> liberada = liberar.get_future().share();
        std::atomic<bool> verificando = false;
        // Fails if the check runs on the window's thread. On the worker it marks that it started,
        // then holds until released, so the window can be looked at meanwhile.
        rotinasAoLado.mesPosterior = [&](int entidade, int mes) {
            if (filaDaJanela.naJanela())
                ADD_FAILURE() << "the check read the database on the window's thread";
            else {
                verificando = true;
                liberada.wait(); // held until the window has been looked at
            }
            return MaiorMesIncorporadoApos(banco(), entidade, mes);
        };
        if (caso.recusado)
            janela.expectMessage("A Incorporação não pode ser efetuada porque existem Incorporações do Mês de: "
                                 "\"Agosto\" para a empresa: 1 - PREFEITURA MUNICIPAL DE SERRA AZUL. \r\n\r\n"
                                 "SOLUÇÃO: Desincorpore do mês: \"Junho\" até: \"Agosto\"");
        else
            janela.answers = {false};
        aoLado.btnIncorporarClick();
        // Pump until the check is under way, or the work has already ended, which the next line
        // then reports.
        while (!verificando && aoLado.emExecucao())
            filaDaJanela.ProcessarUma(std::chrono::milliseconds(10));
        EXPECT_TRUE(verificando);
        EXPECT_TRUE(form.emExecucao) << "the controls wait, with the wait cursor";
        EXPECT_FALSE(aoLado.podeFechar());
        EXPECT_TRUE(janela.questions.empty()) << "the question waits for the check";
        EXPECT_TRUE(janela.messages.empty());
        // Released, the check finishes, and its refusal or question is shown as the queue is
        // pumped.
        liberar.set_value();
        filaDaJanela.ProcessarAte([&] { return !aoLado.emExecucao(); });
        aoLado.AguardarTrabalho();
        // The refusal asks nothing; the September case asks only the confirmation.
        EXPECT_EQ(caso.recusado ? 0u : 1u, janela.questions.size());
        EXPECT_TRUE(rotinasAoLado.incorporar.empty());
        EXPECT_FALSE(form.emExecucao);
    }
}

// A run that collected inconsistencies shows the LOG; the apportionment accepted then, and an undo
// started there, work on the tab "Incorporação", where their bar is; the LOG keeps its texts.
TEST_F(ControladorIncorporacaoTest, ApportionmentAndUndoWorkOnTheIncorporationTabAndTheLogStays) {
    // Yes to the confirmation and Yes to the apportionment; later, one Yes to the undo's
    // confirmation.
    escolher(5, 0, Execucao, remessa(6));
    ui.answers = {true, true};
    ui.expectMessage("Fim da incorporação do mês de Junho");
    ui.expectMessages(1); // the inconsistencies' warning
    std::vector<AbaIncorporacao> abas;
    rotinas.durante = [&] {
        // The first call is the run itself: it logs one inconsistency so the LOG tab is shown
        // afterwards. The later calls are the apportionment and the undo, each checking that the
        // LOG kept its line.
        if (rotinas.incorporar.size() == 1 && rotinas.chamadas.empty() && abas.empty()) {
            dm.LOG("Inconsistência do motor");
            abas.push_back(form.aba); // the run itself
            return;
        }
        abas.push_back(form.aba);
        EXPECT_EQ(std::vector<std::string>{"Inconsistência do motor"}, form.log);
    };
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(1u, rotinas.chamadas.size()) << "the apportionment ran";

    // The LOG tab is showing when the undo starts, yet the undo must still work on the
    // incorporation tab.
    form.aba = AbaIncorporacao::LOG;
    ui.answers = {true};
    c.btnDesincorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(2u, rotinas.chamadas.size()) << "the undo ran";
    EXPECT_EQ((std::vector<AbaIncorporacao>{AbaIncorporacao::Incorporacao, AbaIncorporacao::Incorporacao,
                                            AbaIncorporacao::Incorporacao}),
              abas);
    EXPECT_EQ(std::vector<std::string>{"Inconsistência do motor"}, form.log);
}

struct CasoCancelaPreparo {
    const char* nome;
    bool arquivoAntigo; // an old file to delete first
};

// Each parameter case gets a fresh fixture, so old files and flags do not pass between them.
class CancelaNoPreparo : public ControladorIncorporacaoTest,
                         public testing::WithParamInterface<CasoCancelaPreparo> {};

// "Cancelar" pressed while old files are deleted or the ZIP is extracted stops the run as a cancel
// during the lines does: Incorporar is not called, the label says so, and the window says that
// the run was cancelled and the month kept (no end message).
TEST_P(CancelaNoPreparo, StopsTheRunLikeACancelDuringTheLines) {
    const fs::path pasta = pastaDaRemessa(6);
    if (GetParam().arquivoAntigo) {
        fs::create_directories(pasta);
        // Two old files from an earlier extraction of the same ZIP.
        std::ofstream(pasta / "EMP.CSV") << "antigo";
        std::ofstream(pasta / "LQD.CSV") << "antigo";
    }
    escolher(5, 0, Balancete, RemessaGrande(ambiente.raiz() / "remessas"));
    ui.answers = {true};
    ui.expectMessage(TextoCancelada);
    // Sets the cancel flag the first time the info label announces the extraction, as if Cancelar
    // were pressed then.
    ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        if (rotulo == ProgressLabel::Info && texto.starts_with("Descompactando a remessa: "))
            dm.CancelarInc = true; // pressed while the folder is prepared
    };
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_TRUE(rotinas.incorporar.empty());
    EXPECT_EQ("Incorporação cancelada pelo usuário!", ui.infoLabel);
    EXPECT_FALSE(form.emExecucao);
    EXPECT_FALSE(fs::exists(pasta / "BALANCETE.CSV")) << "nothing is extracted after the cancel";
    if (GetParam().arquivoAntigo) {
        // Exactly one of the two old files is gone: the cancel is noticed after the first deletion
        // and before the second.
        EXPECT_EQ(1, fs::exists(pasta / "EMP.CSV") + fs::exists(pasta / "LQD.CSV"))
            << "the cancel is seen after the first old file went";
    }
}

// Each case's test name comes from its nome field.
INSTANTIATE_TEST_SUITE_P(Preparo, CancelaNoPreparo,
                         testing::Values(CasoCancelaPreparo{"WhileOldFilesAreDeleted", true},
                                         CasoCancelaPreparo{"WhileTheZipIsExtracted", false}),
                         [](const testing::TestParamInfo<CasoCancelaPreparo>& info) {
                             return std::string(info.param.nome);
                         });

TEST_F(ControladorIncorporacaoTest, OldFilesOfTheSameZipAreDeletedOthersStay) {
    const fs::path pasta = pastaDaRemessa(6);
    const fs::path outra = ambiente.pastaDados() + "INCORPORACAO/OUTRA_REMESSA";
    fs::create_directories(pasta / "sub");
    fs::create_directories(outra);
    // Only the same ZIP's top-level files are old files: a file in its subfolder and another ZIP's
    // folder are left alone.
    std::ofstream(pasta / "EMP.CSV") << "antigo";
    std::ofstream(pasta / "sub" / "fica.txt") << "fica";
    std::ofstream(outra / "EMP.CSV") << "outra";
    escolher(5, 0, Balancete, remessa(6));
    ui.answers = {true};
    ui.expectMessage("Fim da incorporação do mês de Junho");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_FALSE(fs::exists(pasta / "EMP.CSV"));
    EXPECT_TRUE(fs::exists(pasta / "BALANCETE.CSV"));
    EXPECT_TRUE(fs::exists(pasta / "sub" / "fica.txt"));
    EXPECT_TRUE(fs::exists(outra / "EMP.CSV"));
}

TEST_F(ControladorIncorporacaoTest, ZipPathNamingNoZipFailsTheExtraction) {
    // The path names a ZIP that was never written.
    escolher(5, 0, Balancete, (ambiente.raiz() / "BALANCETE_12345_01_06_2019.zip").string());
    ui.answers = {true};
    ui.expectMessages(1);
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(1u, ui.messages.size());
    // rfind at position 0 tests the start: the message opens with kErroExtracao and a reason
    // follows.
    EXPECT_EQ(0u, ui.messages[0].text.rfind(kErroExtracao, 0)) << ui.messages[0].text;
    EXPECT_GT(ui.messages[0].text.size(), kErroExtracao.size()) << "the reason follows";
    EXPECT_TRUE(rotinas.incorporar.empty());
    EXPECT_FALSE(form.emExecucao);
}

TEST_F(ControladorIncorporacaoTest, ZipNameThatIsNoSafeFolderNameIsRefused) {
    const fs::path zip = ambiente.raiz() / "X:_12345_01_06_2019.zip";
    // A copy of a valid remittance under a name with ":", so only the name can cause the refusal.
    fs::copy_file(remessa(6), zip);
    escolher(5, 0, Balancete, zip.string());
    ui.answers = {true};
    ui.expectMessage(kErroExtracao + "O nome do arquivo ZIP não serve de nome de pasta: \"X:_12345_01_06_2019\"");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_TRUE(rotinas.incorporar.empty());
}

TEST_F(ControladorIncorporacaoTest, InvalidEntityCodeReachesTheGlobalHandlerAfterTheChecks) {
    form.itens[1] = {"ABC - entidade sem número"};
    escolher(5, 0, Balancete, remessa(6));
    // The entity text has no number. The conversion error passes validation and leaves the click
    // or the wait for the caller, and the running state is still cleared.
    EXPECT_THROW({ c.btnIncorporarClick(); c.AguardarTrabalho(); }, ConversionError);
    EXPECT_FALSE(form.emExecucao);
}

TEST_F(ControladorIncorporacaoTest, ExecutionRefusedWhileALaterMonthHoldsCommitments) {
    // Only this commitment counts for entity 1 after May; the others are excluded by account,
    // value, entity or month as noted. So the message names August and proposes undoing June
    // through August.
    empenho(1, 1, 8);
    empenho(2, 1, 9, "100", "321101");   // carried-over account: not counted
    empenho(3, 1, 10, "0");              // no value: not counted
    empenho(4, 2, 12);                   // another entity
    empenho(5, 1, 3);                    // an earlier month
    escolher(4, 0, Execucao, remessa(5));
    ui.expectMessage("A Incorporação não pode ser efetuada porque existem Incorporações do Mês de: \"Agosto\" para a "
                     "empresa: 1 - PREFEITURA MUNICIPAL DE SERRA AZUL. \r\n\r\nSOLUÇÃO: Desincorpore do mês: "
                     "\"Junho\" até: \"Agosto\"");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_EQ(TipoIconeMsg::Warning, ui.messages.back().kind);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(rotinas.incorporar.empty());
}

TEST_F(ControladorIncorporacaoTest, LaterMonthRightAfterTheChosenOneProposesThatMonthAlone) {
    // June is the month right after May, so the solution names June alone.
    empenho(1, 1, 6);
    escolher(4, 0, Execucao, remessa(5));
    ui.expectMessage("A Incorporação não pode ser efetuada porque existem Incorporações do Mês de: \"Junho\" para a "
                     "empresa: 1 - PREFEITURA MUNICIPAL DE SERRA AZUL. \r\n\r\nSOLUÇÃO: Desincorpore o mês de: "
                     "\"Junho\" ");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_TRUE(rotinas.incorporar.empty());
}

TEST_F(ControladorIncorporacaoTest, ClosingMonthIsComparedWithDecemberAndNeverRefused) {
    // The closing month (index 12) is compared as December, so a December commitment does not
    // block it. IncorporarMes is 12 and the apportionment covers December.
    empenho(1, 1, 12);
    escolher(12, 0, Execucao, remessa(13));
    ui.answers = {true, true};
    ui.expectMessage("Fim da incorporação do mês de 13 - Encerramento");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(1u, rotinas.incorporar.size());
    EXPECT_EQ(12, rotinas.incorporar[0].IncorporarMes);
    EXPECT_EQ((std::vector<std::string>{"RATEIO_GERAL(01.12.2019,31.12.2019)"}), rotinas.chamadas);
}

TEST_F(ControladorIncorporacaoTest, ApportionmentIsOfferedAfterAnExecutionRun) {
    escolher(1, 0, Execucao, remessa(2));
    // First run: Yes to the apportionment. Second run: No, so the call count stays at one.
    ui.answers = {true, true};
    ui.expectMessage("Fim da incorporação do mês de Fevereiro");
    rotinas.durante = [&] { EXPECT_TRUE(form.emExecucao) << "the apportionment runs in the running state too"; };
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(2u, ui.questions.size());
    EXPECT_EQ(kPerguntaRateio, ui.questions[1].text);
    EXPECT_EQ((std::vector<std::string>{"RATEIO_GERAL(01.02.2019,28.02.2019)"}), rotinas.chamadas);

    ui.answers = {true, false};
    ui.expectMessage("Fim da incorporação do mês de Fevereiro");
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_EQ(1u, rotinas.chamadas.size()) << "No: no apportionment";
}

TEST_F(ControladorIncorporacaoTest, SecondRunIsRefusedWhileOneRunsAndTheWindowStaysOpen) {
    escolher(5, 0, Balancete, remessa(6));
    ui.answers = {true};
    ui.expectMessage("Fim da incorporação do mês de Junho");
    // Inside the run, a second Incorporar and an undo are ignored with no extra calls, while
    // Cancelar still sets the flag.
    rotinas.durante = [&] {
        EXPECT_TRUE(form.emExecucao);
        EXPECT_TRUE(c.emExecucao());
        EXPECT_FALSE(c.podeFechar());
        c.btnIncorporarClick();
        c.btnDesincorporarClick();
        c.btnCancelarClick();
    };
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_EQ(1u, rotinas.incorporar.size());
    EXPECT_TRUE(rotinas.chamadas.empty());
    EXPECT_TRUE(dm.CancelarInc) << "Cancelar works during a run";
    EXPECT_FALSE(form.emExecucao);
    EXPECT_TRUE(c.podeFechar());
}

// "Cancelar" during a run says so on the label at once, and the label keeps saying so, whatever the
// run shows meanwhile, until the run has stopped; after the run's point of no return, and during an
// undo, which has no cancel, the click changes no label.
TEST_F(ControladorIncorporacaoTest, CancelIsAcknowledgedOnTheLabelUntilTheRunHasStopped) {
    escolher(5, 0, Execucao, remessa(6));
    ui.answers = {true, false};
    ui.expectMessage("Fim da incorporação do mês de Junho");
    rotinas.durante = [&] {
        // Cancelar sets the label at once, and the engine's next label does not replace it.
        c.btnCancelarClick();
        EXPECT_EQ(ui.infoLabel, "Cancelando a incorporação...");
        dm.AtualizaLabel(ProgressLabel::Info, "Arquivo Atual: EMP.CSV - ");
        EXPECT_EQ(ui.infoLabel, "Cancelando a incorporação...");
        EXPECT_FALSE(dm.cancelamento().Encerrar()) << "the run stops before its commit";
        // Once Encerrar has been called the label is no longer held: the engine's next label
        // shows, and a further Cancelar changes nothing.
        dm.AtualizaLabel(ProgressLabel::Info, "Arquivo Atual: EMP.CSV - ");
        EXPECT_EQ(ui.infoLabel, "Arquivo Atual: EMP.CSV - ");
        c.btnCancelarClick();
        EXPECT_EQ(ui.infoLabel, "Arquivo Atual: EMP.CSV - ") << "no cancel after the point of no return";
    };
    c.btnIncorporarClick();
    c.AguardarTrabalho();

    ui.answers = {true};
    // During an undo the click sets CancelarInc but leaves the label the undo put up.
    ui.infoLabel = "Desincorporando";
    rotinas.durante = [&] { c.btnCancelarClick(); };
    c.btnDesincorporarClick();
    c.AguardarTrabalho();
    EXPECT_EQ(ui.infoLabel, "Desincorporando");
    EXPECT_TRUE(dm.CancelarInc);
}

TEST_F(ControladorIncorporacaoTest, RunningStateEndsWhenTheEngineThrows) {
    escolher(5, 0, Balancete, remessa(6));
    ui.answers = {true};
    // The exception leaves the click or the wait; the running state still ends and no end message
    // follows.
    rotinas.durante = [] { throw std::runtime_error("falha do motor"); };
    EXPECT_THROW({ c.btnIncorporarClick(); c.AguardarTrabalho(); }, std::runtime_error);
    EXPECT_FALSE(form.emExecucao);
    EXPECT_TRUE(c.podeFechar());
    EXPECT_TRUE(ui.messages.empty()) << "no end message after an error";
}

TEST_F(ControladorIncorporacaoTest, CancelWithoutARunDoesNotReachTheNextRun) {
    // A click with nothing running sets the flag; the next run clears it before its work starts.
    c.btnCancelarClick();
    EXPECT_TRUE(dm.CancelarInc);
    escolher(5, 0, Balancete, remessa(6));
    ui.answers = {true};
    ui.expectMessage("Fim da incorporação do mês de Junho");
    rotinas.durante = [&] { EXPECT_FALSE(dm.CancelarInc); };
    c.btnIncorporarClick();
    c.AguardarTrabalho();
}

// "Cancelar" pressed while the later months are read is kept: the run ends there, cancelled, with
// no question asked and nothing started.
TEST_F(ControladorIncorporacaoTest, ACancelDuringTheLaterMonthCheckEndsTheRunBeforeItStarts) {
    escolher(5, 0, Execucao, remessa(6));
    // Cancelar is pressed during the check, which then reports no later month. The run still stops
    // there as cancelled.
    rotinas.mesPosterior = [&](int, int) -> std::optional<int> {
        c.btnCancelarClick();
        return std::nullopt;
    };
    ui.expectMessage(TextoCancelada);
    c.btnIncorporarClick();
    c.AguardarTrabalho();
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(rotinas.incorporar.empty());
    EXPECT_TRUE(rotinas.chamadas.empty());
    EXPECT_EQ("Incorporação cancelada pelo usuário!", ui.infoLabel);
    EXPECT_FALSE(fs::exists(pastaDaRemessa(6))) << "nothing extracted";
    EXPECT_FALSE(form.emExecucao);
}

// ---- The undo ----

TEST_F(ControladorIncorporacaoTest, UndoChecksTheListsWithItsOwnTexts) {
    struct Caso {
        int mes, entidade, tipo;
        std::string mensagem;
    };
    // Undo texts speak of Desincorporação; no ZIP is needed, so an empty path is accepted.
    const std::vector<Caso> casos = {
        {-1, 0, 1, "Selecione um mês antes de realizar a Desincorporação!"},
        {4, -1, 1, "Selecione a entidade que será Desincorporada!"},
        {4, 0, -1, "Selecione o tipo da Desincorporação!"},
    };
    for (const auto& caso : casos) {
        escolher(caso.mes, caso.entidade, caso.tipo, "");
        ui.expectMessage(caso.mensagem);
        c.btnDesincorporarClick();
        c.AguardarTrabalho();
    }
    EXPECT_TRUE(rotinas.chamadas.empty());
}

// Work that starts stops the collection an earlier run or undo left beside the window (its reads
// collect the rest themselves rather than beside it), however far the read has come: here it
// waits for a row another transaction holds.
TEST_F(ControladorIncorporacaoTest, WorkThatStartsStopsTheReadBesideTheWindow) {
    banco().execute("CREATE TABLE RETIDA (I INTEGER)");
    banco().execute("INSERT INTO RETIDA VALUES (1)");
    // An open transaction on the main connection holds the row, so the read beside the window
    // blocks on it.
    db::Transaction retem(banco());
    banco().execute(retem, "UPDATE RETIDA SET I = 2");
    std::atomic<bool> esperando = false;
    std::atomic<int> fim = 0; // 1: stopped, 2: the row taken
    // Reads on its own attachment, waiting up to 60 s for the held row. A DbError reporting
    // cancellation sets fim to 1; any other error sets 3.
    base.LeAoLado([&](db::Attachment& propria) {
        db::TransactionOptions opcoes;
        opcoes.lockTimeoutSeconds = 60;
        db::Transaction espera(propria, opcoes);
        esperando = true;
        try {
            propria.execute(espera, "UPDATE RETIDA SET I = 3");
            fim = 2;
        } catch (const db::DbError& erro) {
            fim = erro.cancelled() ? 1 : 3;
        }
    });
    // Wait until the read is about to block before starting the undo.
    while (!esperando)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    escolher(12, 1, Execucao, "");
    ui.answers = {true};
    c.btnDesincorporarClick();
    c.AguardarTrabalho();
    // The undo's start cancelled the blocked read instead of waiting out the lock timeout.
    EXPECT_EQ(1, fim.load()) << "stopped when the undo started";
    EXPECT_EQ(1u, rotinas.chamadas.size());
    // Releases the row and the connections once the undo has finished.
    retem.rollback();
    base.desconectar();
}

TEST_F(ControladorIncorporacaoTest, UndoConfirmsAndCallsDesincorporacaoWithMonthOneToThirteen) {
    escolher(12, 1, Execucao, "");
    // The first confirmation is answered No, so nothing runs; the second click gets Yes and runs
    // the undo in the running state.
    ui.answers = {false, true};
    c.btnDesincorporarClick();
    c.AguardarTrabalho();
    EXPECT_TRUE(rotinas.chamadas.empty());
    rotinas.durante = [&] { EXPECT_TRUE(form.emExecucao); };
    c.btnDesincorporarClick();
    c.AguardarTrabalho();
    ASSERT_EQ(2u, ui.questions.size());
    EXPECT_EQ("Tem certeza que desejar realizar a desincorporação: \r\r\"Execução Orçamentária e Extras ( "
              "ACOMPANHAMENTO MENSAL )\"\r\rPara a entidade: \r\"2 - CÂMARA MUNICIPAL DE SERRA AZUL\"\r\rReferente "
              "ao mês de: 13 - Encerramento ? \r\r----- !!!!!!! ATENÇÃO !!!!!!! -----\r\rAo clicar em \"Sim\", todas "
              "informaçãos referente ao mês de 13 - Encerramento para esta entidade serão apagadas.\r\rTem certeza "
              "que deseja continuar mesmo assim?",
              ui.questions[1].text);
    // Index 12 becomes month 13, and entity index 1 becomes code 2 with the entity's list text.
    EXPECT_EQ((std::vector<std::string>{"desincorporacao(2,13,2 - CÂMARA MUNICIPAL DE SERRA AZUL)"}),
              rotinas.chamadas);
    EXPECT_FALSE(form.emExecucao);
}

TEST_F(ControladorIncorporacaoTest, UndoButtonFollowsTheKind) {
    form.selecionar(ListaEscolha::TipoIncorporacao, Execucao);
    // The undo button is enabled for the execution kind only.
    c.cbTipoIncorporacaoChange();
    EXPECT_TRUE(form.desincorporarHabilitado);
    form.selecionar(ListaEscolha::TipoIncorporacao, Balancete);
    c.cbTipoIncorporacaoChange();
    EXPECT_FALSE(form.desincorporarHabilitado);
}

// ---- Showing the window ----

TEST_F(ControladorIncorporacaoTest, FormShowReadsTheExerciseYearAndFillsTheLists) {
    ModulosAno modulos(dm);
    // CADCLI.MEXER gives the year 2019, with 2018 as the opening year. TABEMPRESA rows become
    // "code - name" entries.
    banco().execute("INSERT INTO CADCLI (MEXER) VALUES (2019)");
    banco().execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA MUNICIPAL DE SERRA AZUL')");
    banco().execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL DE SERRA AZUL')");
    form.itens = {kMeses, {}, {}};
    form.selecionar(ListaEscolha::Mes, 3);
    // Stale state FormShow must reset: year 0, cancel flag on, LOG tab, and a month selected.
    dm.ExercicioAtual = 0;
    dm.CancelarInc = true;
    form.aba = AbaIncorporacao::LOG;

    c.FormShow();
    c.AguardarTrabalho();
    EXPECT_EQ(2019, dm.ExercicioAtual);
    EXPECT_EQ("2019", dm.ExercicioAtualStr());
    EXPECT_EQ(2018, dm.ExercicioAbertura);
    EXPECT_FALSE(dm.CancelarInc);
    EXPECT_EQ(AbaIncorporacao::Incorporacao, form.aba);
    EXPECT_EQ(-1, form.indiceSelecionado(ListaEscolha::Mes));
    EXPECT_EQ((std::vector<std::string>{kPrefeitura, kCamara}), form.itens[1]);
    EXPECT_EQ((std::vector<std::string>{kBalancete, kExecucao}), form.itens[2]);
    EXPECT_EQ(-1, form.indiceSelecionado(ListaEscolha::Entidade));
    EXPECT_EQ(-1, form.indiceSelecionado(ListaEscolha::TipoIncorporacao));
    EXPECT_TRUE(form.abertura13Visivel);
    EXPECT_EQ("Fazer abertura do Movimento Contábil pelos arquivos do mês 13 do ano anterior (2018)",
              form.legendaAbertura13);
    // Focus goes to the month list, the first choice to make.
    EXPECT_EQ(std::vector<std::string>{"foco cbMes"}, form.eventos);
    EXPECT_EQ("", ui.infoLabel);
    EXPECT_EQ("", ui.qtdLabel);
}

// The program's start repairs a run that another start of it left interrupted.
TEST_F(ControladorIncorporacaoTest, FormShowRepairsARunThatAnotherStartLeftInterrupted) {
    ModulosAno modulos(dm);
    banco().execute("INSERT INTO CADCLI (MEXER) VALUES (2019)");
    // Next, a mark for an entity-1 June 2019 incorporation, with triggers turned off, is written
    // through a second attachment that closes without putting things back.
    CriaTabelaDeMarcas(banco());
    {
        db::Attachment morta(testClient(), embeddedParams(ambiente.pastaDados() + "TAVO2019.FDB"));
        ASSERT_TRUE(GravaMarca(morta, OperacaoMarcada::Incorporacao, 1, 6, 2019));
        Desliga_Triggers(morta);
    } // its connection ends without putting the database back
    ui.expectMessage("A incorporação do mês de Junho da entidade 1 foi interrompida. O banco de dados foi "
                     "restaurado; incorpore o mês novamente.");
    c.FormShow();
    c.AguardarTrabalho();
    // Repaired: no inactive names remain and the mark is gone.
    EXPECT_EQ(NomesInativos(banco()), std::vector<std::string>{});
    EXPECT_FALSE(LeMarca(banco()).has_value());
}

// A start whose repair fails (here the probe of the mark meets a table of marks it cannot read)
// still shows the year's lists and the month-13 option, tells in Portuguese what failed and why,
// and leaves the window working.
TEST_F(ControladorIncorporacaoTest, AStartWhoseRepairFailsStillFillsTheWindowAndSaysWhatFailed) {
    ModulosAno modulos(dm);
    banco().execute("INSERT INTO CADCLI (MEXER) VALUES (2019)");
    banco().execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA MUNICIPAL DE SERRA AZUL')");
    // A table of marks with only a UNICA column, so reading the mark fails. The database's error,
    // naming OPERACAO, ends up in the message.
    banco().execute("CREATE TABLE MARCA_INCORP (UNICA SMALLINT)");
    banco().execute("INSERT INTO MARCA_INCORP (UNICA) VALUES (1)");
    form.itens = {kMeses, {}, {}};
    dm.ExercicioAtual = 0;
    ui.expectMessages(1);

    // The failure is shown as a warning, not thrown; lists and caption are filled anyway.
    EXPECT_NO_THROW({
        c.FormShow();
        c.AguardarTrabalho();
    });
    EXPECT_EQ(2019, dm.ExercicioAtual);
    EXPECT_EQ(2018, dm.ExercicioAbertura);
    EXPECT_EQ(13u, form.itens[0].size());
    EXPECT_EQ((std::vector<std::string>{kPrefeitura}), form.itens[1]);
    EXPECT_EQ((std::vector<std::string>{kBalancete, kExecucao}), form.itens[2]);
    EXPECT_EQ("Fazer abertura do Movimento Contábil pelos arquivos do mês 13 do ano anterior (2018)",
              form.legendaAbertura13);
    ASSERT_EQ(1u, ui.messages.size());
    const std::string& mensagem = ui.messages[0].text;
    EXPECT_TRUE(mensagem.starts_with("Não foi possível verificar se alguma incorporação, desincorporação ou rateio "
                                     "foi interrompido neste banco de dados."))
        << mensagem;
    EXPECT_NE(mensagem.find("OPERACAO"), std::string::npos) << "the database's reason: " << mensagem;
    EXPECT_EQ(TipoIconeMsg::Warning, ui.messages[0].kind);
    EXPECT_FALSE(form.emExecucao) << "the window works";
    EXPECT_TRUE(c.podeFechar());
    EXPECT_EQ("", ui.infoLabel);
}

// The engine's interface as the engine calls it: the thread of each label, then on to the window.
class RotulosComThread : public UserInterface {
public:
    explicit RotulosComThread(UserInterface& janela) : janela_(janela) {}
    // Info labels in order of arrival, each with the thread that sent it; every call is then
    // forwarded to the wrapped interface.
    std::vector<std::pair<std::string, std::thread::id>> rotulos;

    void showMessage(const std::string& text, TipoIconeMsg kind) override { janela_.showMessage(text, kind); }
    bool askYesNo(const std::string& text, TipoIconeMsg kind) override { return janela_.askYesNo(text, kind); }
    void setProgressMaximum(int maximum) override { janela_.setProgressMaximum(maximum); }
    void setProgressPosition(int position) override { janela_.setProgressPosition(position); }
    void setLabel(ProgressLabel label, const std::string& text) override {
        if (label == ProgressLabel::Info)
            rotulos.emplace_back(text, std::this_thread::get_id());
        janela_.setLabel(label, text);
    }

private:
    UserInterface& janela_;
};

// The start sweeps the database only when a transaction that never committed lies behind (here one
// whose rollback was more than the engine undoes), and then beside the window: once the lists are
// shown, under its own label, with the controls in their run states, never on the window's thread.
TEST_F(ControladorIncorporacaoTest, TheStartSweepsBesideTheWindowOnlyWhenADeadTransactionLags) {
    banco().execute("INSERT INTO CADCLI (MEXER) VALUES (2019)");
    banco().execute("CREATE TABLE MUITAS (I INTEGER)");
    for (const bool morta : {false, true}) {
        SCOPED_TRACE(morta ? "a dead transaction" : "none");
        // The first pass has no dead transaction. The second inserts 150000 rows and rolls them
        // back to leave one.
        if (morta) {
            db::Transaction desfeita(banco());
            banco().execute(desfeita, "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                                      "WHILE (I < 150000) DO BEGIN INSERT INTO MUITAS VALUES (:I); I = I + 1; END END");
            desfeita.rollback();
        }
        // Precondition for each pass: the probe reports a dead transaction exactly when one was
        // made.
        ASSERT_EQ(morta, HaTransacaoMorta(banco()));
        FilaDeTeste filaDaJanela; // this thread is the window's
        ScriptedUserInterface janela;
        InterfaceEntreThreads interfaceDoMotor(janela, filaDaJanela);
        RotulosComThread rotulos(interfaceDoMotor);
        DMIncorporacao motor{base, rotulos};
        ModulosAno modulos(motor);
        RotinasFalsas rotinasAoLado;
        ControladorIncorporacao aoLado{motor, form, rotinasAoLado, filaDaJanela,
                                       [this] { return ambiente.pastaDados(); }};
        // Returns with the lists filled and the running state on, while the start's work goes on
        // beside the window.
        aoLado.FormShow();
        EXPECT_EQ((std::vector<std::string>{kBalancete, kExecucao}), form.itens[2]) << "the lists first";
        EXPECT_TRUE(form.emExecucao) << "the controls wait while the start works";
        EXPECT_FALSE(aoLado.podeFechar());
        filaDaJanela.ProcessarAte([&] { return !aoLado.emExecucao(); });
        aoLado.AguardarTrabalho();

        std::vector<std::thread::id> varreduras;
        for (const auto& [texto, thread] : rotulos.rotulos)
            if (texto == TextoLimpandoTransacaoMorta)
                varreduras.push_back(thread);
        // The sweep's label appears once, from another thread, when there was a dead transaction,
        // and never otherwise.
        ASSERT_EQ(morta ? 1u : 0u, varreduras.size());
        if (morta) {
            EXPECT_NE(std::this_thread::get_id(), varreduras[0]);
        }
        EXPECT_FALSE(HaTransacaoMorta(banco())) << "swept";
        EXPECT_EQ("", janela.infoLabel);
        EXPECT_FALSE(form.emExecucao);
        EXPECT_EQ("foco cbMes", form.eventos.back());
    }
}

TEST_F(ControladorIncorporacaoTest, FormShowOf2017HidesTheMonthThirteenOptionAndOffersOnlyTheTrialBalance) {
    ModulosAno modulos(dm);
    // For 2017 only the trial balance is offered and the month-13 option is hidden. There are no
    // TABEMPRESA rows here, so the entity list is empty.
    banco().execute("INSERT INTO CADCLI (MEXER) VALUES (2017)");
    c.FormShow();
    c.AguardarTrabalho();
    EXPECT_FALSE(form.abertura13Visivel);
    EXPECT_EQ((std::vector<std::string>{kBalancete}), form.itens[2]);
    EXPECT_TRUE(form.itens[1].empty());
}

TEST_F(ControladorIncorporacaoTest, KindsOfIncorporationFollowTheYearModules) {
    ModulosAno modulos(dm);
    // Kinds per year: none for 2016 and 2020, the trial balance alone for 2017, and both kinds for
    // 2018 and 2019.
    const std::vector<std::pair<int, std::vector<std::string>>> casos = {
        {2016, {}},
        {2017, {kBalancete}},
        {2018, {kBalancete, kExecucao}},
        {2019, {kBalancete, kExecucao}},
        {2020, {}},
    };
    for (const auto& [ano, tipos] : casos)
        EXPECT_EQ(tipos, dm.CarregarTipoIncorporacao(ano)) << ano;
}

} // namespace
} // namespace tce::test
