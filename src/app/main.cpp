#include <QApplication>

#include "DMIcones.h"
#include "EncerramentoSemTela.h"
#include "FilaDaJanelaQt.h"
#include "InterfaceUsuarioQt.h"
#include "ModulosDoPrograma.h"
#include "SinaisDoSistema.h"
#include "TFrmIncorporacao.h"
#include "TraducaoQt.h"
#include "TratamentoExcecoes.h"
#include "config/CaminhoDB.h"
#include "engine/FatalStartupError.h"
#include "engine/janela/InterfaceEntreThreads.h"

int main(int argc, char* argv[]) {
    using namespace tce;
    QApplication app(argc, argv);
    app.setApplicationName("Incorporação");
    InstalarTraducaoQt(app);
    // The program's own handlers, before the first connection.
    SinaisDoSistema sinais;
    try {
        FilaDaJanelaQt filaDaJanela;
        InterfaceUsuarioQt ui;
        // The engine reaches the window through the window's thread, also from a run beside it.
        InterfaceEntreThreads interfaceDoMotor(ui, filaDaJanela);
        // The modules, in their order; none touches the database before the window is shown.
        ModulosDoPrograma modulos(DMIncorporacao::PathApp(), interfaceDoMotor);
        const std::string pastaPrograma = modulos.DMBaseDados.pastaPrograma();
        TFrmIncorporacao FrmIncorporacao(modulos.DMIncorporacao, *modulos.Rotinas, ui, filaDaJanela, modulos.DMIcones,
                                         [pastaPrograma] { return CaminhoDB(pastaPrograma, "D"); });
        TratamentoExcecoes::Registrar(&FrmIncorporacao);
        QObject::connect(&sinais, &SinaisDoSistema::pedidoDeEncerramento, &FrmIncorporacao,
                         [&FrmIncorporacao] { FrmIncorporacao.Encerrar(); });
        FrmIncorporacao.show(); // the first connection
        // The client library put its handlers in place at its first call.
        SinaisDoSistema::Reafirmar();
        if (TratamentoExcecoes::EncerramentoFatal())
            return ExitCodeFatalStartup;
        const EncerramentoSemTela semTela(FrmIncorporacao, modulos.DMBaseDados);
        const int codigo = app.exec();
        return TratamentoExcecoes::EncerramentoFatal() ? ExitCodeFatalStartup : codigo;
    } catch (const FatalStartupError&) {
        return ExitCodeFatalStartup;
    }
}
