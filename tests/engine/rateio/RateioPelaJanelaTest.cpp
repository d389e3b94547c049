/*
 * Drives the apportionment through the incorporation window. A fake form, a scripted user
 * interface and an immediate queue take the user's place, and ControladorIncorporacao runs an
 * execution incorporation and then the apportionment it offers. RotinasComRateioDoMotor records
 * each RATEIO_GERAL call and passes it on to the engine's own routine, so the test sees both the
 * period asked for and the rows written. The test checks that a monthly run apportions only that
 * month and that the closing period counts as December.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/AmbienteDoPrograma.h"
#include "CasosDoRateio.h"
#include "engine/janela/FormularioFalso.h"
#include "db/Statement.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/RotinasIncorporacao.h"
#include "generator/GeradorBalancete.h"
#include "support/FilasDaJanela.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

// The index of "EXECUÇÃO" in the kind list the fixture sets.
constexpr int Execucao = 1;

// The window's items of the month list: "01 - Janeiro" ... "12 - Dezembro", "13 - Encerramento".
std::vector<std::string> ItensDeMes() {
    std::vector<std::string> itens;
    for (std::size_t i = 0; i < DMIncorporacao::Meses.size(); ++i) {
        char numero[8];
        // Eight bytes hold the five characters of "12 - " and the terminating null.
        std::snprintf(numero, sizeof numero, "%02zu - ", i + 1);
        // The thirteenth name already carries its number, so it is used as it is.
        itens.push_back(i < 12 ? numero + DMIncorporacao::Meses[i] : DMIncorporacao::Meses[i]);
    }
    return itens;
}

// An execution run that writes nothing (the execution files are not incorporated by this build)
// and the engine's own apportionment.
class RotinasComRateioDoMotor : public RotinasFalsas {
public:
    // Owns the engine's routines, built on the same data module as the window.
    explicit RotinasComRateioDoMotor(DMIncorporacao& dm) : motor_(RotinasDoMotor(dm)) {}
    void RATEIO_GERAL(const std::string& DTI, const std::string& DTF) override {
        // Records the call first, then runs the real apportionment for the same period.
        RotinasFalsas::RATEIO_GERAL(DTI, DTF);
        motor_->RATEIO_GERAL(DTI, DTF);
    }

private:
    std::unique_ptr<RotinasIncorporacao> motor_;
};

class RateioPelaJanela : public ::testing::Test {
protected:
    RateioPelaJanela() {
        dm.ExercicioAtual = 2019;
        dm.ExercicioAbertura = 2018;
        form.itens = {ItensDeMes(), {"1 - PREFEITURA"}, {"BALANCETE", "EXECUÇÃO"}};
        SemearCadastros(banco());
    }

    db::Attachment& banco() { return dm.baseDados().ConexaoTAVO(); }

    // An execution incorporation of the month (list index), confirmed, and the apportionment
    // offered afterwards accepted.
    void incorporarExecucaoERatear(int indiceMes, const std::string& nomeDoMes) {
        // The remittance file is named for the month number (index plus one) and the year, and
        // holds a single EMP.CSV line.
        const std::filesystem::path pasta = ambiente.raiz() / "remessas";
        std::filesystem::create_directories(pasta);
        const std::filesystem::path zip = pasta / nomeZipRemessa(indiceMes + 1, 2019);
        empacotarZip(zip, {{"EMP.CSV", "10;\r\n"}});
        form.selecionar(ListaEscolha::Mes, indiceMes);
        form.selecionar(ListaEscolha::Entidade, 0);
        form.selecionar(ListaEscolha::TipoIncorporacao, Execucao);
        form.zip = zip.string();
        c.edtZIPExit();
        // Two yes answers: one confirms the incorporation and one accepts the apportionment
        // offered after it.
        ui.answers = {true, true};
        ui.expectMessage("Fim da incorporação do mês de " + nomeDoMes);
        ui.expectMessage("FIM DO RATEIO");
        c.btnIncorporarClick();
        // Waits for the work to end, so the checks run after both messages.
        c.AguardarTrabalho();
    }

    // The case's order paid on `dtpag` with its cheques dated `dtlan`.
    void ordemEm(int ordpg, Date dtpag, Date dtlan) {
        // The case is seeded with its own dates; then the payment date and every cheque's date are
        // replaced.
        SemearCaso(banco(), CasoDaOrdem(ordpg));
        banco().execute("UPDATE ORDPAG SET DTPAG = ? WHERE ORDPG = ?", {dtpag, ordpg});
        banco().execute("UPDATE CHEQORD SET DTLAN = ? WHERE ORDPG = ?", {dtlan, ordpg});
    }
    std::vector<std::string> ordensRateadas() {
        std::vector<std::string> ordens;
        for (const db::Row& linha :
             db::Statement(banco(), "SELECT DISTINCT ORDPG FROM RATEIO_PAGAMENTO ORDER BY ORDPG").fetchAll())
            ordens.push_back(linha.at(0).asText());
        return ordens;
    }

    // Members are built in declaration order, so ambiente, ui, base and dm exist before rotinas
    // and the controller that use them.
    AmbienteDoPrograma ambiente;
    ScriptedUserInterface ui;
    DMBaseDados base{ambiente.pastaPrograma(), ui};
    DMIncorporacao dm{base, ui};
    FormularioFalso form;
    RotinasComRateioDoMotor rotinas{dm};
    FilaImediata fila;
    ControladorIncorporacao c{dm, form, rotinas, fila, [this] { return ambiente.pastaDados(); }};
};

TEST_F(RateioPelaJanela, ExecutionRunApportionsItsMonthAndTheClosingCountsAsDecember) {
    // Order 101 is paid in February, 105 in November and 102 in December, with 102's cheques on
    // the 2nd.
    ordemEm(101, Fevereiro(20), Fevereiro(5));
    ordemEm(105, *Date::make(2019, 11, 30), *Date::make(2019, 11, 30));
    ordemEm(102, *Date::make(2019, 12, 31), *Date::make(2019, 12, 2));

    incorporarExecucaoERatear(1, "Fevereiro");
    EXPECT_EQ((std::vector<std::string>{"RATEIO_GERAL(01.02.2019,28.02.2019)"}), rotinas.chamadas);
    // Only February's order: 105 and 102 lie outside the period.
    EXPECT_EQ((std::vector<std::string>{"101"}), ordensRateadas());

    // Index 12 is the closing item, and its run asks for December.
    incorporarExecucaoERatear(12, "13 - Encerramento");
    EXPECT_EQ("RATEIO_GERAL(01.12.2019,31.12.2019)", rotinas.chamadas.back());
    // Order 101 stays from the February run; 105, paid in November, is never apportioned.
    EXPECT_EQ((std::vector<std::string>{"101", "102"}), ordensRateadas());
    // The rows of 102 take their DTLAN from its cheque, 2 December, not from the payment date of
    // 31 December.
    EXPECT_EQ((std::vector<std::string>{"1|102|102|102|5102|1|0|0|100|1234-5|7|CH-1021|02/12/2019|1|1021|2|-",
                                        "2|102|102|102|5102|2|0|0|50|1234-5|7|CH-1021|02/12/2019|1|1021|2|-"}),
              LinhasGravadas(banco(), "ORDPG = 102"));
    // The form is no longer in its running state once both messages were answered.
    EXPECT_FALSE(form.emExecucao);
}

} // namespace
} // namespace tce::test
