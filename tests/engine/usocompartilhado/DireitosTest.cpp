// A workstation configured with a database user that is not an administrator of the year
// database, through the test server: what it is told at the start and when it starts a run, an
// undo or an apportionment without a right these need, and that nothing is switched before it is
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "db/Generators.h"
#include "db/Statement.h"
#include "engine/EstadoDoEsquema.h"
#include "engine/RotinasIncorporacao.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/janela/FormularioFalso.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/Geradores.h"
#include "engine/preparacao/TravaEntidade.h"
#include "engine/rateio/RateioGeral.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "engine/usocompartilhado/PartidaNaBase.h"
#include "engine/usocompartilhado/PrivilegiosNoCatalogo.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/ConfigFixture.h"
#include "support/FilasDaJanela.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Junho = 6;

const char* const ComoConfigurar =
    "Configure no TAVO.INI, seção [TAVO], chaves UsuarioBD e SenhaBD (ou nas variáveis de ambiente ISC_USER e "
    "ISC_PASSWORD), o usuário SYSDBA, dono do banco de dados, ou outro usuário com esse direito.";
const char* const SemPermissaoNaMarca =
    "permissão de leitura e gravação (SELECT, INSERT, UPDATE e DELETE) na tabela MARCA_INCORP";
const char* const UmInicioConcede = " Iniciado uma vez com o usuário SYSDBA, o programa concede essa permissão a "
                                    "todos os usuários.";
const char* const JunhoInterrompido =
    "A incorporação do mês de Junho da entidade 1 foi interrompida. O banco de dados foi restaurado; incorpore o "
    "mês novamente.";

// What a refused workstation must leave as it found it.
struct Estado {
    std::vector<std::string> gatilhosInativos;
    std::map<std::string, std::string> restricoes;
    std::map<std::string, std::int64_t> geradores;
    std::string trava;
    bool marca;
    std::int64_t despesasDeJunho;
    bool operator==(const Estado&) const = default;
};

Estado EstadoDe(db::Attachment& conexao) {
    Estado estado{NomesInativos(conexao), RestricoesDeValor(conexao), {}, {}, false, 0};
    for (std::string_view gerador : GeradoresRealinhados())
        estado.geradores[std::string(gerador)] = db::generatorValue(conexao, gerador);
    const auto trava = db::Statement(conexao, "SELECT CAST(TRAVA AS VARCHAR(24)) FROM TABEMPRESA WHERE EMPRESA = 1")
                           .executeReturning();
    estado.trava = trava && !trava->at(0).isNull() ? trava->at(0).asText() : "";
    estado.marca = !db::Statement(conexao, "SELECT 1 FROM MARCA_INCORP").fetchAll().empty();
    estado.despesasDeJunho =
        db::Statement(conexao, "SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'").executeReturning()->at(0).asInteger();
    return estado;
}

// ---- The rules, on a small database of the embedded engine (which takes the user's name as
// given and applies the SQL privileges) ----

// What a run needs of a table T and a generator G owned by SYSDBA, and the creation of T2.
const std::vector<Direito> Necessarios = {
    {TipoDeObjeto::Tabela, Acesso::LeituraEGravacao, "T"},
    {TipoDeObjeto::Gerador, Acesso::Uso, "G"},
    {TipoDeObjeto::Tabela, Acesso::Alteracao, "T"},
    {TipoDeObjeto::Gerador, Acesso::Alteracao, "G"},
    {TipoDeObjeto::Tabela, Acesso::Criacao, "T2"},
};

struct CasoDeDireitos {
    const char* nome;
    const char* usuario;
    std::vector<const char*> concessoes; // by SYSDBA, to OUTRO or PUBLIC
    std::optional<Direito> falta;
};

const CasoDeDireitos CasosDeDireitos[] = {
    {"Administrador", "SYSDBA", {}, std::nullopt},
    {"SemNada", "OUTRO", {}, Necessarios[0]},
    {"SoLeitura", "OUTRO", {"GRANT SELECT, INSERT, UPDATE ON T TO OUTRO"}, Necessarios[0]},
    {"DadosDoProduto", "OUTRO", {"GRANT SELECT, INSERT, UPDATE, DELETE ON T TO OUTRO"}, Necessarios[1]},
    {"DadosPeloPublico", "OUTRO",
     {"GRANT SELECT, INSERT, UPDATE, DELETE ON T TO PUBLIC", "GRANT USAGE ON SEQUENCE G TO PUBLIC"}, Necessarios[2]},
    {"AlterAnyTable", "OUTRO",
     {"GRANT ALL ON T TO OUTRO", "GRANT USAGE ON SEQUENCE G TO OUTRO", "GRANT ALTER ANY TABLE TO OUTRO"},
     Necessarios[3]},
    {"AlterAnySequence", "OUTRO",
     {"GRANT ALL ON T TO OUTRO", "GRANT USAGE ON SEQUENCE G TO OUTRO", "GRANT ALTER ANY TABLE TO OUTRO",
      "GRANT ALTER ANY SEQUENCE TO OUTRO"},
     Necessarios[4]},
    {"CreateTable", "OUTRO",
     {"GRANT ALL ON T TO OUTRO", "GRANT USAGE ON SEQUENCE G TO OUTRO", "GRANT ALTER ANY TABLE TO OUTRO",
      "GRANT ALTER ANY SEQUENCE TO OUTRO", "GRANT CREATE TABLE TO OUTRO"},
     std::nullopt},
};

class RegrasDeDireitos : public testing::TestWithParam<CasoDeDireitos> {};

TEST_P(RegrasDeDireitos, TheFirstRightMissingIsTheOneTheDatabaseWouldRefuse) {
    const TestDatabase banco = TestDatabase::fromScript("CREATE TABLE T (A INTEGER);\nCREATE SEQUENCE G;\n");
    {
        const auto administrador = banco.attach();
        for (const char* concessao : GetParam().concessoes)
            administrador->execute(concessao);
    }
    db::ConnectionParams parametros = banco.params();
    parametros.user = GetParam().usuario;
    db::Attachment conexao(testClient(), parametros);
    EXPECT_EQ(DireitoQueFalta(conexao, Necessarios), GetParam().falta);
}

INSTANTIATE_TEST_SUITE_P(Casos, RegrasDeDireitos, testing::ValuesIn(CasosDeDireitos),
                         [](const testing::TestParamInfo<CasoDeDireitos>& info) { return std::string(info.param.nome); });

// The database's owner is an administrator of it, and the owner of an object may do everything
// with that object.
TEST(RegrasDeDireitosDosDonos, TheDatabasesOwnerAndAnObjectsOwnerLackNothingOfTheirs) {
    const TestDatabase pasta = TestDatabase::empty();
    db::ConnectionParams doDono{(pasta.folder() / "DO_DONO.FDB").string(), "DONO", ""};
    std::filesystem::remove(doDono.database);
    {
        const auto dono = db::Attachment::create(testClient(), doDono);
        dono->execute("CREATE TABLE T (A INTEGER)");
        dono->execute("CREATE SEQUENCE G");
        EXPECT_EQ(UsuarioDaConexao(*dono).donoDaBase, "DONO");
        EXPECT_EQ(DireitoQueFalta(*dono, Necessarios), std::nullopt);
        dono->execute("GRANT CREATE TABLE TO OUTRO");
    }
    db::ConnectionParams deOutro = doDono;
    deOutro.user = "OUTRO";
    db::Attachment outro(testClient(), deOutro);
    outro.execute("CREATE TABLE DE_OUTRO (A INTEGER)");
    const std::vector<Direito> seus = {{TipoDeObjeto::Tabela, Acesso::LeituraEGravacao, "DE_OUTRO"},
                                       {TipoDeObjeto::Tabela, Acesso::Alteracao, "DE_OUTRO"}};
    EXPECT_EQ(DireitoQueFalta(outro, seus), std::nullopt);
    EXPECT_EQ(DireitoQueFalta(outro, Necessarios), Necessarios[0]);
    std::filesystem::remove(doDono.database);
}

// The year database, with June incorporated (the schema patch made), handed to the test server; the
// workstation `amb` is configured with a user of its own that is no administrator of it.
class DireitosNoServidor : public testing::Test {
protected:
    void SetUp() override {
        servidor = testServer();
        if (!servidor)
            GTEST_SKIP() << "TCE_SERVER_PASSWORD not set: no test server";
        amb.emplace(Ano);
        amb->escreverMes(mesExecucao(Ano, Junho));
        ASSERT_EQ(amb->incorporar(Junho), ResultadoIncorporacao::Concluida);
        amb->base.desconectar(); // the file goes to the server alone
        administrador = std::make_unique<db::Attachment>(testClient(), ParametrosDoAdministrador());
        usuario = "DIREITOS_" + std::to_string(std::random_device{}() % 1000000);
        senha = "s" + std::to_string(std::random_device{}());
        administrador->execute("CREATE OR ALTER USER " + usuario + " PASSWORD '" + senha + "'");
        std::ofstream(amb->raiz() / "programa" / "TAVO.INI", std::ios::binary)
            << "[TAVO]\r\nAno=" << Ano << "\r\nServidor=" << servidor->host
            << "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" << amb->raiz().string() << "/\r\nUsuarioBD=" << usuario
            << "\r\n";
        ambiente.set("ISC_USER", usuario);
        ambiente.set("ISC_PASSWORD", senha);
    }

    void TearDown() override {
        if (!administrador)
            return;
        amb->base.desconectar();
        administrador->execute("DROP USER " + usuario);
    }

    db::ConnectionParams ParametrosDoAdministrador() const {
        return {servidor->address(amb->arquivoAno()), servidor->user, servidor->password};
    }

    // What the product's workstations of this user may do: read and write every table but the
    // mark's (whose grant is the concern of the mark's tables themselves) and take keys from every
    // generator.
    void ConcedeOsDadosDoProduto() {
        for (const db::Row& linha :
             db::Statement(*administrador, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                           "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME <> 'MARCA_INCORP'")
                 .fetchAll())
            administrador->execute("GRANT SELECT, INSERT, UPDATE, DELETE ON " + linha.at(0).asText() + " TO " + usuario);
        for (const db::Row& linha : db::Statement(*administrador, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                                        .fetchAll())
            administrador->execute("GRANT USAGE ON SEQUENCE " + linha.at(0).asText() + " TO " + usuario);
    }

    // "o usuário do banco de dados configurado (DIREITOS_1) não tem <direito>"
    std::string SemODireito(const std::string& direito) const {
        return "o usuário do banco de dados configurado (" + usuario + ") não tem " + direito;
    }

    std::optional<TestServer> servidor;
    std::optional<AmbienteExecucao> amb;
    std::unique_ptr<db::Attachment> administrador;
    std::string usuario;
    std::string senha;
    ScopedEnv ambiente;
};

// Each of the three, as the window starts them; `nome` is how a refusal names it.
struct Operacao {
    const char* nome;
    void (*iniciar)(AmbienteExecucao& amb);
};
const Operacao Operacoes[] = {
    {"a incorporação",
     [](AmbienteExecucao& amb) { EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou); }},
    {"a desincorporação", [](AmbienteExecucao& amb) { desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA"); }},
    {"o rateio dos pagamentos", [](AmbienteExecucao& amb) { RATEIO_GERAL(amb.dm, "01.06.2019", "30.06.2019"); }},
};

// The mark's table as an earlier build created it, without the grant to every user, with no mark
// or with the mark of a run that died after switching the triggers off and clearing the lock date.
class MarcaSemConcessao : public DireitosNoServidor, public testing::WithParamInterface<bool> {};

TEST_P(MarcaSemConcessao, AUserThatMayNotReadTheMarkIsToldAtStartAndRefusedUntilAnAdministratorStarts) {
    if (!administrador)
        return;
    const bool marcaMorta = GetParam();
    ConcedeOsDadosDoProduto();
    administrador->execute("REVOKE SELECT, INSERT, UPDATE, DELETE ON MARCA_INCORP FROM PUBLIC");
    if (marcaMorta) {
        db::Attachment estacaoQueMorre(testClient(), ParametrosDoAdministrador());
        const auto marca = GravaMarca(estacaoQueMorre, OperacaoMarcada::Incorporacao, 1, Junho, Ano);
        ASSERT_TRUE(marca);
        TIRA_TRAVA_ENTIDADE(estacaoQueMorre, "TRA", 1);
        Desliga_Triggers(estacaoQueMorre);
    } // its connection ends with the mark left
    const Estado antes = EstadoDe(*administrador);

    // The window's start goes on, the user told what is missing and whom to configure, never the password.
    const std::string semPermissao = SemODireito(SemPermissaoNaMarca);
    amb->ui.expectMessage("O" + semPermissao.substr(1) +
                          ", pela qual as estações sabem de uma incorporação, uma desincorporação ou um rateio em "
                          "andamento ou interrompido. Enquanto não a tiver, não é possível incorporar, desincorporar "
                          "nem ratear. " + ComoConfigurar + UmInicioConcede);
    {
        FormularioFalso form;
        const auto rotinas = RotinasDoMotor(amb->dm);
        FilaImediata fila;
        ControladorIncorporacao janela(amb->dm, form, *rotinas, fila, [&] { return amb->raiz().string() + "/"; });
        EXPECT_NO_THROW({
            janela.FormShow();
            janela.AguardarTrabalho(); // the start goes on beside the window
        });
        EXPECT_FALSE(form.itens[static_cast<std::size_t>(ListaEscolha::Entidade)].empty()); // the window opened
    }
    for (const Operacao& operacao : Operacoes) {
        amb->ui.expectMessage(std::string("Não é possível realizar ") + operacao.nome + ": " + semPermissao + ". " +
                              ComoConfigurar + UmInicioConcede);
        operacao.iniciar(*amb);
    }
    for (const auto& mostrada : amb->ui.messages)
        EXPECT_EQ(mostrada.text.find(senha), std::string::npos);
    EXPECT_EQ(EstadoDe(*administrador), antes);

    // An administrator's start grants the table to every user (and repairs the dead run's mark).
    ScriptedUserInterface janelaDoAdministrador;
    if (marcaMorta)
        janelaDoAdministrador.expectMessage(JunhoInterrompido);
    PartidaNaBase(*administrador, janelaDoAdministrador);
    EXPECT_EQ(NomesInativos(*administrador), std::vector<std::string>{});
    EXPECT_FALSE(LeMarca(*administrador).has_value());

    // The user's next start and run find the mark readable: no message at the start, and the run
    // is refused for the schema right it lacks, no longer for the mark.
    amb->base.desconectar();
    amb->ui.messages.clear();
    amb->partida();
    EXPECT_EQ(amb->ui.messages.size(), 0u);
    amb->ui.expectMessages(1);
    amb->incorporar(Junho);
    ASSERT_EQ(amb->ui.messages.size(), 1u);
    EXPECT_EQ(amb->ui.messages[0].text.find("MARCA_INCORP"), std::string::npos) << amb->ui.messages[0].text;
}

INSTANTIATE_TEST_SUITE_P(Marcas, MarcaSemConcessao, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MarcaMorta" : "SemMarca");
                         });

// A user with the rights on every table and generator of the product, but not on its schema:
// refused before the mark, nothing switched, the right it lacks named; with the DDL privileges
// that name, it runs the month.
TEST_F(DireitosNoServidor, AUserWithoutSchemaRightsIsRefusedBeforeTheMarkAndRunsOnceGrantedThem) {
    if (!administrador)
        return;
    ConcedeOsDadosDoProduto();
    const Estado antes = EstadoDe(*administrador);
    const std::string semAlterarTabela = SemODireito("o direito de alterar a tabela ANULA_RESERVA (ALTER ANY TABLE)");
    amb->partida();
    for (const Operacao& operacao : {Operacoes[0], Operacoes[1]}) {
        amb->ui.expectMessage(std::string("Não é possível realizar ") + operacao.nome + ": " + semAlterarTabela + ". " +
                              ComoConfigurar);
        operacao.iniciar(*amb);
        EXPECT_EQ(EstadoDe(*administrador), antes) << operacao.nome;
    }
    // The apportionment switches nothing: it needs no schema right.
    amb->ui.expectMessages(1);
    RATEIO_GERAL(amb->dm, "01.06.2019", "30.06.2019");
    EXPECT_EQ(amb->ui.messages.back().text, "FIM DO RATEIO");

    administrador->execute("GRANT ALTER ANY TABLE TO " + usuario);
    amb->base.desconectar();
    amb->ui.expectMessage("Não é possível realizar a incorporação: " +
                          SemODireito("o direito de alterar o gerador GEN_DESPES (ALTER ANY SEQUENCE)") + ". " +
                          ComoConfigurar);
    EXPECT_EQ(amb->incorporar(Junho), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(EstadoDe(*administrador), antes);

    administrador->execute("GRANT ALTER ANY SEQUENCE TO " + usuario);
    amb->base.desconectar();
    EXPECT_EQ(amb->incorporar(Junho), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(NomesInativos(*administrador), std::vector<std::string>{});
    EXPECT_EQ(EstadoDe(*administrador).despesasDeJunho, antes.despesasDeJunho);
}

// A right on a table that the user lacks, with every right on the schema: which operation it
// starts, the privilege revoked, and the right the refusal names.
struct CasoDeTabela {
    const char* nome;
    int operacao; // in Operacoes
    const char* revogacao;
    const char* direito;
};
const CasoDeTabela CasosDeTabela[] = {
    {"IncorporacaoSemAtualizarTabempresa", 0, "REVOKE UPDATE ON TABEMPRESA FROM ",
     "o direito de atualizar as linhas da tabela TABEMPRESA (UPDATE)"},
    {"IncorporacaoSemInserirEmDespes", 0, "REVOKE INSERT ON DESPES FROM ",
     "o direito de inserir na tabela DESPES (INSERT)"},
    {"IncorporacaoSemOContador", 0, "REVOKE ALL ON GEN_ID_CONTAS FROM ",
     "o direito de ler a tabela GEN_ID_CONTAS (SELECT)"},
    {"IncorporacaoSemInserirCredores", 0, "REVOKE INSERT ON DESFOR FROM ",
     "o direito de inserir na tabela DESFOR (INSERT)"},
    {"IncorporacaoSemLerOrdcai", 0, "REVOKE SELECT ON ORDCAI FROM ", "o direito de ler a tabela ORDCAI (SELECT)"},
    {"DesincorporacaoSemExcluirDoContador", 1, "REVOKE DELETE ON GEN_ID_CONTAS FROM ",
     "o direito de excluir as linhas da tabela GEN_ID_CONTAS (DELETE)"},
    {"DesincorporacaoSemAtualizarTabempresa", 1, "REVOKE UPDATE ON TABEMPRESA FROM ",
     "o direito de atualizar as linhas da tabela TABEMPRESA (UPDATE)"},
    {"DesincorporacaoSemExcluirDeViewliq", 1, "REVOKE DELETE ON VIEWLIQ FROM ",
     "o direito de excluir as linhas da tabela VIEWLIQ (DELETE)"},
    {"RateioSemInserirRateios", 2, "REVOKE INSERT ON RATEIO_PAGAMENTO FROM ",
     "o direito de inserir na tabela RATEIO_PAGAMENTO (INSERT)"},
    {"RateioSemAtualizarOrdens", 2, "REVOKE UPDATE ON ORDPAG FROM ",
     "o direito de atualizar as linhas da tabela ORDPAG (UPDATE)"},
};

class DireitoNaTabela : public DireitosNoServidor, public testing::WithParamInterface<CasoDeTabela> {};

// A user with every right on the schema that lacks one privilege on a table the operation reads or
// writes: refused before the mark, with that right named, and nothing switched (triggers, check
// constraints, generators, lock date, mark, the month's rows).
TEST_P(DireitoNaTabela, IsRefusedBeforeAnythingIsSwitchedNamingTheRight) {
    if (!administrador)
        return;
    ConcedeOsDadosDoProduto();
    administrador->execute("GRANT ALTER ANY TABLE TO " + usuario);
    administrador->execute("GRANT ALTER ANY SEQUENCE TO " + usuario);
    administrador->execute(GetParam().revogacao + usuario);
    const Estado antes = EstadoDe(*administrador);
    amb->partida();

    const Operacao& operacao = Operacoes[GetParam().operacao];
    amb->ui.expectMessage(std::string("Não é possível realizar ") + operacao.nome + ": " +
                          SemODireito(GetParam().direito) + ". " + ComoConfigurar);
    operacao.iniciar(*amb);

    EXPECT_EQ(EstadoDe(*administrador), antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, DireitoNaTabela, testing::ValuesIn(CasosDeTabela),
                         [](const testing::TestParamInfo<CasoDeTabela>& info) { return std::string(info.param.nome); });

// A dead run's mark: whether its month was written, how a user that may not repair it is told
// the run ended, and what an administrator's repair says.
struct CasoDeMarcaMorta {
    const char* nome;
    bool mesGravado;
    const char* terminou;
    const char* reparada;
};
const CasoDeMarcaMorta CasosDeMarcaMorta[] = {
    {"MesNaoGravado", false, "foi interrompida", JunhoInterrompido},
    {"MesGravado", true, "foi concluída",
     "A incorporação do mês de Junho da entidade 1 foi concluída, mas terminou antes de restaurar o banco de dados. "
     "O banco de dados foi restaurado."},
};

class MarcaMortaSemDireito : public DireitosNoServidor, public testing::WithParamInterface<CasoDeMarcaMorta> {};

// An interrupted run's mark that the user may read but whose repair needs rights on the schema it
// lacks: the start tells so (the run "foi concluída" when the mark records its month written) and
// touches nothing, the apportionment (which would repair it first) is refused likewise, and an
// administrator's start repairs it.
TEST_P(MarcaMortaSemDireito, IsLeftForAnAdministratorAndToldAsItEnded) {
    if (!administrador)
        return;
    ConcedeOsDadosDoProduto();
    {
        db::Attachment estacaoQueMorre(testClient(), ParametrosDoAdministrador());
        const auto marca = GravaMarca(estacaoQueMorre, OperacaoMarcada::Incorporacao, 1, Junho, Ano);
        ASSERT_TRUE(marca);
        TIRA_TRAVA_ENTIDADE(estacaoQueMorre, "TRA", 1);
        Desliga_Triggers(estacaoQueMorre);
        if (GetParam().mesGravado)
            estacaoQueMorre.execute("UPDATE MARCA_INCORP SET MES_GRAVADO = 'S'");
    }
    const Estado antes = EstadoDe(*administrador);
    const std::string naoRestaurado =
        std::string("A incorporação do mês de Junho da entidade 1 ") + GetParam().terminou +
        ", e o banco de dados não pôde ser restaurado: " +
        SemODireito("o direito de alterar a tabela ANULA_RESERVA (ALTER ANY TABLE)") +
        ". Os gatilhos, os geradores e a data de trava da entidade serão restaurados na próxima vez que o programa for "
        "iniciado com um usuário que tenha esse direito. " + ComoConfigurar;

    amb->ui.expectMessage(naoRestaurado);
    EXPECT_NO_THROW(amb->partida());
    amb->ui.expectMessage(naoRestaurado);
    RATEIO_GERAL(amb->dm, "01.06.2019", "30.06.2019");
    EXPECT_EQ(EstadoDe(*administrador), antes);
    EXPECT_TRUE(antes.marca);

    ScriptedUserInterface janelaDoAdministrador;
    janelaDoAdministrador.expectMessage(GetParam().reparada);
    PartidaNaBase(*administrador, janelaDoAdministrador);
    EXPECT_EQ(NomesInativos(*administrador), std::vector<std::string>{});
    EXPECT_FALSE(LeMarca(*administrador).has_value());
}

INSTANTIATE_TEST_SUITE_P(Casos, MarcaMortaSemDireito, testing::ValuesIn(CasosDeMarcaMorta),
                         [](const testing::TestParamInfo<CasoDeMarcaMorta>& info) {
                             return std::string(info.param.nome);
                         });

// An earlier build's table of marks, granted to every user but without the parts this build adds,
// holding the mark of a run that died: probing it completes the table first, which this user may
// not; the start says so and changes nothing.
TEST_F(DireitosNoServidor, AMarkInAnEarlierBuildsTableThatTheUserMayNotCompleteIsLeftForAnAdministrator) {
    if (!administrador)
        return;
    ConcedeOsDadosDoProduto();
    administrador->execute("DROP TABLE MARCA_INCORP_TRAVA");
    administrador->execute("ALTER TABLE MARCA_INCORP DROP MES_GRAVADO");
    administrador->execute("INSERT INTO MARCA_INCORP (UNICA, OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO) "
                           "VALUES (1, 'I', 1, 6, 2019, -1)");
    const auto tabelas = [&] {
        return db::Statement(*administrador, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME "
                                             "STARTING WITH 'MARCA_INCORP'")
            .executeReturning()
            ->at(0)
            .asInteger();
    };
    const std::int64_t camposAntes = tabelas();

    amb->ui.expectMessage("Não é possível realizar o reparo de uma execução interrompida: " +
                          SemODireito("o direito de alterar a tabela MARCA_INCORP (ALTER ANY TABLE)") + ". " +
                          ComoConfigurar);
    EXPECT_NO_THROW(amb->partida());
    EXPECT_EQ(tabelas(), camposAntes);
    EXPECT_EQ(db::Statement(*administrador, "SELECT COUNT(*) FROM MARCA_INCORP").executeReturning()->at(0).asInteger(),
              1);
}

} // namespace
} // namespace tce::test
