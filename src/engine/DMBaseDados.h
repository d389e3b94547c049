#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "db/Attachment.h"
#include "engine/LeituraAoLado.h"
#include "engine/UserInterface.h"

namespace tce {

// The two Firebird connections of the program:
// - ConexaoTAVO, the product's year database TAVO<Ano>.FDB, on which every query of the engine
//   and the importers runs;
// - ConexaoPCASP, the audit court's chart database TCE_PCASP.FDB.
// Each connects on first use. Before every connect (the first one and every reconnect) the
// connect logic runs again: it reads TAVO.INI, checks that the client library can be loaded,
// test-opens the database file and only then connects. When the library is missing, or the
// database file is missing or cannot be opened, it shows the error dialog ("não encontrada" for a
// missing file, "Não foi possível abrir" with the database's reason otherwise) and throws
// FatalStartupError, without attempting the connection (the program ends; see
// FatalStartupError.h). What an interrupted execution run or undo left is repaired by those who
// connect: the program's start (the window's first show) and the start of a run, an undo or an
// apportionment (ExecucaoInterrompida.h).
class DMBaseDados {
public:
    // Where to connect and with which client library, as the connect logic worked it out.
    struct Parametros {
        std::string bibliotecaCliente;
        db::ConnectionParams conexao;
    };

    // `pastaPrograma`: the folder of the running program (TAVO.INI and the client library are
    // looked for there). `ui` shows the fatal start-up messages.
    DMBaseDados(std::string pastaPrograma, UserInterface& ui);
    ~DMBaseDados();
    DMBaseDados(const DMBaseDados&) = delete;
    DMBaseDados& operator=(const DMBaseDados&) = delete;

    // The product connection, connected on first use (the connect logic runs first; an interrupted
    // run's mark is then repaired).
    db::Attachment& ConexaoTAVO();
    // Disconnects (an open transaction is rolled back) and connects again, the connect logic
    // reading the configuration anew. The Attachment is a new object: see geracaoTAVO().
    db::Attachment& reconnectTAVO();
    // Counts the connects of ConexaoTAVO; a query kept over the connection is stale once it
    // changes.
    int geracaoTAVO() const { return geracaoTAVO_; }
    bool conectadoTAVO() const;

    // The chart connection, connected on first use.
    db::Attachment& ConexaoPCASP();
    bool conectadoPCASP() const;

    // Both connections closed (open transactions rolled back), once the read beside the window
    // has ended: nothing of the program holds the files then.
    void desconectar();

    // Runs `leitura` on a connection of its own to the year database, as the program connected to
    // it last, beside the window (LeituraAoLado): the program goes on meanwhile. Nothing before the
    // first connection.
    void LeAoLado(std::function<void(db::Attachment&)> leitura);
    // Stops that read, if one runs, and waits for it: work that would read the same pages collects
    // what it left itself, rather than beside it.
    void InterrompeLeituraAoLado();

    // The connect logic of each connection (BeforeConnect). Throws FatalStartupError after its
    // message; errors of the configuration (such as DirectoryCreationError) propagate.
    Parametros ConexaoTAVOBeforeConnect();
    Parametros ConexaoPCASPBeforeConnect();

    const std::string& pastaPrograma() const { return pastaPrograma_; }

private:
    Parametros beforeConnect(const std::string& arquivo, const char* tipoStatus, const char* tipoCaminho,
                             const std::string& dll);
    std::unique_ptr<db::Attachment> conectar(const Parametros& parametros);
    [[noreturn]] void fatal(const std::string& texto);

    std::string pastaPrograma_;
    UserInterface& ui_;
    std::unique_ptr<db::Attachment> tavo_;
    std::unique_ptr<db::Attachment> pcasp_;
    int geracaoTAVO_ = 0;
    std::optional<Parametros> parametrosTAVO_; // of the last connection to the year database
    LeituraAoLado aoLado_;                     // last: it ends before the connections go
};

// "A DLL necessária para o correto funcionamento do sistema não foi encontrado (<lib>) !!! ..."
std::string MensagemDllNaoEncontrada(const std::string& biblioteca);
// "Base de Dados do sistema não encontrada <arquivo>!!! O Sistema será finalizado."
std::string MensagemBaseNaoEncontrada(const std::string& arquivo);
// The database file is there but could not be opened (held by another program, damaged, refused):
// "Não foi possível abrir a Base de Dados do sistema <arquivo>!!!" with the reason.
std::string MensagemBaseNaoAberta(const std::string& arquivo, const std::string& motivo);
// The year or chart database held by another program: what to do, then the engine's own words.
std::string MensagemBaseEmUso(const std::string& arquivo, const std::string& motivo);

} // namespace tce
