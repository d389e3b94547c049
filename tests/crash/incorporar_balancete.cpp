// The second process of the crash test of the trial-balance save (import/balancete/BalanceteInterrompidoTest):
// runs one month of BALANCETE.CSV through the engine on a workstation the test prepared, and tells
// the test on its standard output where it is, one word a line: "lido" when the file has been
// read and the rows are about to be saved, "fim" when the run has returned. The test kills it with
// SIGKILL somewhere in between.
//
//   incorporar_balancete <workstation folder> <year> <month 1-13> <entity>
//
// Exits 0 after the run, 2 on a wrong call or an error (its text on standard error).

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "Aviso.h"
#include "engine/UserInterface.h"
#include "support/AmbienteBalancete.h"

namespace {

using tce::test::Avisar;

// A window that answers no question and shows nothing, but says "lido" when the label tells that
// the rows are being saved.
class JanelaQueAvisa : public tce::UserInterface {
public:
    void showMessage(const std::string& text, tce::TipoIconeMsg) override {
        std::fprintf(stderr, "incorporar_balancete: message: %s\n", text.c_str());
    }
    bool askYesNo(const std::string&, tce::TipoIconeMsg) override { return false; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void setLabel(tce::ProgressLabel label, const std::string& texto) override {
        if (!avisou_ && label == tce::ProgressLabel::Info && texto.starts_with("Gravando no banco de dados")) {
            avisou_ = true;
            Avisar("lido");
        }
    }

private:
    bool avisou_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <workstation folder> <year> <month> <entity>\n", argv[0]);
        return 2;
    }
    try {
        const int ano = std::stoi(argv[2]);
        const int mes = std::stoi(argv[3]);
        const int entidade = std::stoi(argv[4]);
        JanelaQueAvisa janela;
        tce::test::AmbienteBalancete ambiente(ano, janela, tce::test::AmbienteBalancete::PastaExistente{argv[1]});
        ambiente.incorporar(mes, false, false, entidade);
        Avisar("fim");
        return 0;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "incorporar_balancete: %s\n", erro.what());
        return 2;
    }
}
