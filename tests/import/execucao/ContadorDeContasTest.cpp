// The product's counter row GEN_ID_CONTAS while a month runs through the server and a product
// workstation (a second connection) takes numbers from it: what that workstation wrote is never
// lost, and a row it holds makes the run wait, not fail.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/IncorporacaoCancelada.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/usocompartilhado/ContadorDeContas.h"
#include "import/execucao/JanelaExecucao.h"
#include "support/AmbienteNoServidor.h"
#include "support/ConfigFixture.h"
#include "support/TestDatabase.h"
#include "support/ValorDaConsulta.h"

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Junho = 6;
const std::string FimDeJunho = "Fim da incorporação do mês de Junho";

// NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK of the one row.
using Contador = std::vector<std::int64_t>;

// A workstation whose program reaches the year database through the test server, with June's
// remittance chosen in its window, and a product workstation on the same database.
class ContadorNoServidor : public AmbienteNoServidor {
protected:
    ContadorNoServidor() : AmbienteNoServidor(Ano) {}

    void SetUp() override {
        AmbienteNoServidor::SetUp();
        if (IsSkipped())
            return;
        std::ofstream(amb.raiz() / "programa" / "TAVO.INI", std::ios::binary)
            << "[TAVO]\r\nAno=" << Ano << "\r\nServidor=" << servidor->host
            << "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" << amb.raiz().string() << "/\r\nUsuarioBD="
            << servidor->user << "\r\n";
        env.set("ISC_USER", servidor->user);
        env.set("ISC_PASSWORD", servidor->password);
        amb.escreverMes(mesExecucao(Ano, Junho));
        janela = std::make_unique<JanelaExecucao>(amb, mesExecucao(Ano, Junho));
        produto = std::make_unique<db::Attachment>(testClient(), administrador);
        // The orders' number below the stored keys, as a run leaves it to move up; the commitments'
        // numbers above them, as the product hands them out.
        produto->execute("DELETE FROM GEN_ID_CONTAS");
        produto->execute("INSERT INTO GEN_ID_CONTAS (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) "
                         "VALUES (900000, 0, 900000, 7, 0)");
    }

    Contador contador() {
        const auto linhas =
            db::Statement(*produto, "SELECT NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK FROM GEN_ID_CONTAS").fetchAll();
        EXPECT_EQ(linhas.size(), 1u);
        Contador valores;
        for (std::size_t i = 0; !linhas.empty() && i < 5; ++i)
            valores.push_back(linhas.front().at(i).asInteger());
        return valores;
    }
    std::int64_t maiorOrdem() { return ValorDaConsulta(*produto, "SELECT MAX(ORDPG) FROM ORDPAG"); }
    // The product takes the next commitment number, in a transaction still open.
    void tomaNumero(db::Transaction& numero) {
        produto->execute(numero, "UPDATE GEN_ID_CONTAS SET NEMPG = NEMPG + 1");
    }
    // "Incorporar" with the confirmation answered and the apportionment declined.
    void incorpora() {
        amb.ui.answers = {true, false};
        amb.ui.allowMessages(true);
        janela->controlador.btnIncorporarClick();
        janela->controlador.AguardarTrabalho();
    }
    int rotulosDeEspera() const {
        int vezes = 0;
        for (const auto& [rotulo, texto] : amb.ui.labels)
            vezes += rotulo == ProgressLabel::Info && texto == TextoAguardandoContador ? 1 : 0;
        return vezes;
    }

    ScopedEnv env;
    std::unique_ptr<JanelaExecucao> janela;
    std::unique_ptr<db::Attachment> produto;
};

// The product workstation holds the row when the run comes to it and commits its number while the
// run waits: the run moves the orders' numbers up around the number it took.
TEST_F(ContadorNoServidor, ANumberTheProductCommitsWhileTheRunWaitsIsKept) {
    std::optional<db::Transaction> numero;
    bool esperou = false;
    amb.ui.onSetLabel = [&](ProgressLabel, const std::string& texto) {
        if (!numero && texto.starts_with("Arquivo Atual: ARC.CSV")) {
            numero.emplace(*produto);
            tomaNumero(*numero);
        } else if (numero && numero->active() && texto == TextoAguardandoContador) {
            esperou = true;
            numero->commit();
        }
    };
    incorpora();

    ASSERT_FALSE(amb.ui.messages.empty());
    EXPECT_EQ(amb.ui.messages.front().text, FimDeJunho);
    EXPECT_TRUE(esperou);
    EXPECT_GT(ValorDaConsulta(*produto, "SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'"), 0);
    const std::int64_t ordens = maiorOrdem();
    EXPECT_EQ(contador(), (Contador{900001, ordens, 900000, 7, ordens}));
}

// The product workstation holds the row through the whole run: the month is written all the same,
// the end message says that the counter is moved up later, and the program's next start does it,
// keeping the number the product committed meanwhile.
TEST_F(ContadorNoServidor, ARowHeldThroughTheRunIsMovedUpAtTheNextStart) {
    std::optional<db::Transaction> numero(std::in_place, *produto);
    tomaNumero(*numero);
    incorpora();

    ASSERT_FALSE(amb.ui.messages.empty());
    EXPECT_EQ(amb.ui.messages.front().text, FimDeJunho + "\r\n" + TextoContadorPendente);
    EXPECT_GT(rotulosDeEspera(), 0);
    EXPECT_GT(ValorDaConsulta(*produto, "SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'"), 0);
    EXPECT_EQ(amb.gatilhosInativos(), std::vector<std::string>{});
    EXPECT_EQ(amb.trava(), "30/06/2019");
    EXPECT_EQ(contador(), (Contador{900000, 0, 900000, 7, 0}));

    numero->commit();
    janela->controlador.FormShow(); // the program's next start
    janela->controlador.AguardarTrabalho();
    const std::int64_t ordens = maiorOrdem();
    EXPECT_GT(ordens, 0);
    EXPECT_EQ(contador(), (Contador{900001, ordens, 900000, 7, ordens}));
}

// The undo waits for the row as a run does, and says so in its end message when it stayed held.
TEST_F(ContadorNoServidor, AnUndoWhileTheProductHoldsTheRowSaysTheCounterIsMovedLater) {
    incorpora();
    amb.ui.messages.clear();
    produto->execute("INSERT INTO ORDPAG (ORDPG) VALUES (999999)"); // an order of the product's own
    produto->execute("UPDATE GEN_ID_CONTAS SET ORDPG = 0, ORDPGPK = 0");
    db::Transaction numero(*produto);
    tomaNumero(numero);

    desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA");

    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_EQ(amb.ui.messages.front().text, "Desincorporação realizada com sucesso!\r\n" + std::string(TextoContadorPendente));
    EXPECT_GT(rotulosDeEspera(), 0);
    EXPECT_EQ(ValorDaConsulta(*produto, "SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'"), 0);
    numero.commit();
    janela->controlador.FormShow();
    janela->controlador.AguardarTrabalho();
    EXPECT_EQ(contador(), (Contador{900001, 999999, 900000, 7, 999999}));
}

// "Cancelar" while the run waits for the row that the product workstation holds: the wait ends,
// and the run ends as a cancel, the database as it was and the held row left as it is.
TEST_F(ContadorNoServidor, ACancelWhileTheRunWaitsForTheRowEndsTheRunAsACancel) {
    std::optional<db::Transaction> numero(std::in_place, *produto);
    tomaNumero(*numero);
    int esperas = 0;
    amb.ui.onSetLabel = [&](ProgressLabel, const std::string& texto) {
        if (texto == TextoAguardandoContador && ++esperas == 1)
            janela->controlador.btnCancelarClick();
    };
    amb.ui.answers = {true};
    amb.ui.allowMessages(true);
    janela->controlador.btnIncorporarClick();
    janela->controlador.AguardarTrabalho();

    EXPECT_EQ(esperas, 1);
    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_TRUE(amb.ui.messages.front().text.starts_with(TextoIncorporacaoCancelada)) << amb.ui.messages.front().text;
    EXPECT_EQ(ValorDaConsulta(*produto, "SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'"), 0);
    EXPECT_EQ(ValorDaConsulta(*produto, "SELECT COUNT(*) FROM MARCA_INCORP"), 0);
    EXPECT_EQ(amb.gatilhosInativos(), std::vector<std::string>{});
    numero->commit();
    EXPECT_EQ(contador(), (Contador{900001, 0, 900000, 7, 0}));
}

} // namespace
} // namespace tce::test
