// The second process of the crash tests of the execution kind and of the undo
// (import/execucao/ExecucaoMortaTest): runs the execution month, or its undo, through the engine on a
// workstation the test prepared, and tells the test on its standard output where it is, one word a
// line: "pronto" when the engine is about to start, the name of each file as the run starts it
// ("EMP.CSV", ...), "fim" when the run or the undo has returned. The test kills it with SIGKILL
// somewhere in between.
//
//   incorporar_execucao <workstation folder> <year> <month 1-13> incorporar|desincorporar
//
// Exits 0 after the run, 2 on a wrong call or an error (its text on standard error).

#include <cstdio>
#include <exception>
#include <string>

#include "Aviso.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/UserInterface.h"
#include "support/AmbienteExecucao.h"

namespace {

using tce::test::Avisar;

constexpr const char* PrefixoArquivo = "Arquivo Atual: ";

// A window that answers no question and shows its messages on standard error, but names each file
// the run starts.
class JanelaQueAvisa : public tce::UserInterface {
public:
    void showMessage(const std::string& text, tce::TipoIconeMsg) override {
        std::fprintf(stderr, "incorporar_execucao: message: %s\n", text.c_str());
    }
    bool askYesNo(const std::string&, tce::TipoIconeMsg) override { return false; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void setLabel(tce::ProgressLabel label, const std::string& text) override {
        if (label != tce::ProgressLabel::Info || !text.starts_with(PrefixoArquivo))
            return;
        const std::size_t inicio = std::string(PrefixoArquivo).size();
        const std::string arquivo = text.substr(inicio, text.find(" - ", inicio) - inicio);
        if (arquivo != arquivo_) {
            arquivo_ = arquivo;
            Avisar(arquivo_);
        }
    }

private:
    std::string arquivo_;
};

} // namespace

int main(int argc, char** argv) {
    const std::string operacao = argc == 5 ? argv[4] : "";
    if (operacao != "incorporar" && operacao != "desincorporar") {
        std::fprintf(stderr, "usage: %s <workstation folder> <year> <month> incorporar|desincorporar\n", argv[0]);
        return 2;
    }
    try {
        const int ano = std::stoi(argv[2]);
        const int mes = std::stoi(argv[3]);
        JanelaQueAvisa janela;
        tce::test::AmbienteExecucao ambiente(ano, janela, tce::test::AmbienteExecucao::PastaExistente{argv[1]});
        ambiente.conexao(); // the program starts: connected, the database checked
        Avisar("pronto");
        if (operacao == "incorporar")
            ambiente.incorporar(mes);
        else
            tce::desincorporacao(ambiente.dm, 1, mes, "1 - PREFEITURA");
        Avisar("fim");
        return 0;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "incorporar_execucao: %s\n", erro.what());
        return 2;
    }
}
