#include "import/execucao/IncorporarExecucao.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "common/ConversionError.h"
#include "db/Attachment.h"
#include "db/Transaction.h"
#include "engine/DMBaseDados.h"
#include "engine/Cancelamento.h"
#include "engine/DMIncorporacao.h"
#include "engine/DesfazMes.h"
#include "engine/desincorporacao/Desincorpora.h"
#include "engine/desincorporacao/RecolheMesRemovido.h"
#include "engine/FatalStartupError.h"
#include "engine/usocompartilhado/ContadorDeContas.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/usocompartilhado/VerificacaoDeDireitos.h"
#include "engine/preparacao/EstatisticasDosIndices.h"
#include "engine/usocompartilhado/ExecucaoInterrompida.h"
#include "engine/preparacao/Geradores.h"
#include "engine/MesMantido.h"
#include "engine/ModuloAno.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/usocompartilhado/RestauraAposErro.h"
#include "engine/preparacao/TravaEntidade.h"
#include "import/execucao/DriverExecucao.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"

namespace tce::execucao {

namespace {

constexpr const char* TravaGeral = "TRA";
constexpr const char* TextoErroExecucao = "Houve erros na incorporação! Entrar em Contato com suporte!\r\n";
// The label of the run's end: the generators, the commit, the triggers on again.
const std::string TextoFinalizando = "Finalizando a incorporação do mês de ";

// The database marked for the run, or why not.
struct BaseMarcada {
    ResultadoIncorporacao resultado;
    std::unique_ptr<MarcaTravada> marca; // only when Concluida
};

// Before this run's mark is written nothing has been switched: the database made ready for the
// program's writes (the schema patch, fresh index statistics for the reads by key) only once no
// other workstation's run holds it, then the run's mark left. Falhou (the user told) while another
// workstation's run holds the database, or when the configured user lacks a right the run needs;
// Cancelada (the label says so) when "Cancelar" came first: nothing is to be restored then.
BaseMarcada MarcaABase(DMIncorporacao& dm, const ParametrosIncorporacao& parametros) {
    if (!UsuarioPodeExecutar(dm.baseDados().ConexaoTAVO(), dm.ui(), OperacaoMarcada::Incorporacao))
        return {ResultadoIncorporacao::Falhou, nullptr};
    if (!BaseLivreParaExecucao(dm.baseDados().ConexaoTAVO(), dm.ui()))
        return {ResultadoIncorporacao::Falhou, nullptr};
    CriaCamposDB(dm.baseDados()); // may reconnect: the connection is taken afterwards
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();
    const ResultadoIncorporacao preparada = ExecutarCancelavel(dm, conexao, [&] {
        AtualizaEstatisticasDosIndices(conexao, ConjuntosExecucao::TabelasLidasPorChave);
        dm.TestarCancelamento();
        return ResultadoIncorporacao::Concluida;
    });
    if (preparada != ResultadoIncorporacao::Concluida)
        return {preparada, nullptr};
    auto marca = IniciaExecucaoMarcada(conexao, dm.ui(), OperacaoMarcada::Incorporacao, parametros.CodigoEntidade,
                                       parametros.IncorporarMes.numero(), parametros.AnoAtual);
    if (!marca)
        return {ResultadoIncorporacao::Falhou, nullptr};
    return {ResultadoIncorporacao::Concluida, std::move(marca)};
}

// Under the mark: the entity marked as incorporated, its lock date cleared, the triggers off.
void PreparaBase(db::Attachment& conexao, int CodigoEntidade) {
    conexao.execute("UPDATE TABEMPRESA SET INCORPORADO = 'S' WHERE EMPRESA = ?", {CodigoEntidade});
    TIRA_TRAVA_ENTIDADE(conexao, TravaGeral, CodigoEntidade);
    Desliga_Triggers(conexao);
}

// The month in one transaction, from the removal of its earlier run to the orders marked paid,
// committed once when the driver completed; a cancel, a refused row or an error undoes it to its
// start and leaves the month exactly as it was, no record version of the run behind (DesfazMes).
// The driver's key counters start from the keys as the transaction sees them (the earlier run
// removed), so a run gives the same keys as a run after an undo; the generators only move up to
// them (AjustaGeradores), and before the commit up to the run's own keys (found by their markers,
// no table read whole). The counter row that another workstation holds is waited for a few
// seconds, then left for the next run or start to move up (the end message says so): the month is
// written all the same. "Cancelar" stops the statement running or that wait, and is seen once more
// right before the commit; one pressed after it is answered on the label (DMIncorporacao::MesGravado).
// The run's mark records in the same transaction that the month was written, so a repair knows
// whether it committed. `encerramento` holds the busy bar of the run's end from the month read on;
// its label stays until the end's own replaces it.
ResultadoIncorporacao IncorporaMes(DMIncorporacao& dm, db::Attachment& conexao, DriverExecucao& driver,
                                   const ParametrosIncorporacao& parametros, MarcaTravada& marca,
                                   std::optional<BarraOcupadaDurante>& encerramento) {
    db::Transaction transacao(conexao, db::Transaction::Undo::ToStart);
    try {
        const ResultadoIncorporacao resultado = AntesDoCommit(dm, ExecutarCancelavel(dm, conexao, [&] {
            Desincorpora(conexao, transacao, parametros.CodigoEntidade, parametros.IncorporarMes.numero());
            const MaioresChaves antes =
                AjustaGeradores(conexao, transacao, parametros.AnoAtual, EsperaCancelavel(dm));
            driver.preparaQuerys(parametros, transacao, antes);
            const ResultadoIncorporacao lido = driver.IncorporacaoExecucaoOrcamentariaExtra(parametros);
            if (lido == ResultadoIncorporacao::Concluida) {
                encerramento.emplace(dm);
                dm.AtualizaLabel(ProgressLabel::Info, TextoFinalizando + parametros.IncorporarMes.nome() + "...");
                if (!AjustaGeradoresAposExecucao(conexao, transacao, parametros.AnoAtual, antes,
                                                 {parametros.CodigoEntidade, parametros.IncorporarMes.marcador()},
                                                 EsperaCancelavel(dm)))
                    dm.AvisosDoFim.emplace_back(TextoContadorPendente);
            }
            return lido;
        }));
        if (resultado != ResultadoIncorporacao::Concluida) {
            DesfazMes(dm, transacao, resultado);
            return resultado;
        }
        marca.RegistraMesGravado(transacao);
        transacao.commit();
        dm.MesGravado();
        return resultado;
    } catch (...) {
        DesfazMesAposErro(dm, transacao);
        throw;
    }
}

// After the month's transaction ended: a committed month's end, or the database put back as it
// was (the generators given back what the rolled-back run took).
void EncerraExecucao(db::Attachment& conexao, MarcaTravada& marca, bool gravado) {
    if (gravado)
        EncerraExecucaoMarcada(conexao, marca);
    else
        RestauraEEncerra(conexao, marca);
}

std::string TextoDoErro(const std::exception& erro) {
    if (const auto* conversao = dynamic_cast<const ConversionError*>(&erro))
        return conversao->mensagemComLugar();
    return erro.what();
}

// What the user is told after an error under the mark: whether the month was written, and, when
// the database could not be put back, that the next start does it.
std::string MensagemDoErro(const std::exception& erro, bool gravado, bool restaurada) {
    std::string mensagem = TextoErroExecucao + TextoDoErro(erro) + "\r\n" + (gravado ? TextoMesIncorporado : TextoMesMantido);
    if (!restaurada)
        mensagem += std::string(" ") + TextoRestauraNoProximoInicio;
    return mensagem;
}

// Puts the database back after an error (the generators only up when the month was committed);
// whether it could.
bool Restaura(db::Attachment& conexao, MarcaTravada& marca) {
    try {
        RestauraEEncerra(conexao, marca);
        return true;
    } catch (const FatalStartupError&) {
        throw;
    } catch (...) {
        return false; // the mark stays: the next start repairs the database
    }
}

// The driver's end of a run, however the run ends.
class FimDoDriver {
public:
    explicit FimDoDriver(DriverExecucao& driver) : driver_(driver) {}
    ~FimDoDriver() { driver_.FimDaExecucao(); }
    FimDoDriver(const FimDoDriver&) = delete;
    FimDoDriver& operator=(const FimDoDriver&) = delete;

private:
    DriverExecucao& driver_;
};

} // namespace

ResultadoIncorporacao IncorporarExecucao(DMIncorporacao& dm, ModuloAno& modulo, DriverExecucao& driver,
                                         const ParametrosIncorporacao& parametros) {
    if (!modulo.VerificaArquivos(TipoIncorporacao::Execucao, parametros.PastaPlanilhas))
        return ResultadoIncorporacao::Falhou; // the missing file was named; nothing changed
    const FimDoDriver fim(driver);
    const int CodigoEntidade = parametros.CodigoEntidade;

    dm.ResetaProgresso(0);
    dm.AtualizaLabel(ProgressLabel::Info, "Preparando o banco de dados para a incorporação...");
    dm.BarraOcupada();
    // An error before the mark leaves for the global handler, and a cancel ends the run here: this
    // run switched nothing.
    BaseMarcada marcada = MarcaABase(dm, parametros);
    if (marcada.resultado != ResultadoIncorporacao::Concluida)
        return marcada.resultado;
    const std::unique_ptr<MarcaTravada> marca = std::move(marcada.marca);
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();

    // No trigger stays off and the lock date is set, also when the preparation fails half-way;
    // the error then goes on to the global handler.
    try {
        const ResultadoIncorporacao preparada = ExecutarCancelavel(dm, conexao, [&] {
            PreparaBase(conexao, CodigoEntidade);
            dm.TestarCancelamento();
            return ResultadoIncorporacao::Concluida;
        });
        if (preparada == ResultadoIncorporacao::Cancelada) {
            RestauraEEncerra(conexao, *marca);
            return preparada;
        }
    } catch (const FatalStartupError&) {
        throw; // the program ends; its message has been shown
    } catch (...) {
        RestauraAposErro(conexao, *marca);
        throw;
    }

    bool gravado = false;
    std::optional<BarraOcupadaDurante> encerramento; // from the month read to the run's end
    try {
        const ResultadoIncorporacao resultado =
            IncorporaMes(dm, conexao, driver, parametros, *marca, encerramento);
        gravado = resultado == ResultadoIncorporacao::Concluida;
        EncerraExecucao(conexao, *marca, gravado);
        if (gravado)
            RecolheMesRemovidoAoLado(dm.baseDados(), CodigoEntidade, parametros.IncorporarMes.numero());
        return resultado;
    } catch (const FatalStartupError&) {
        throw;
    } catch (const std::exception& erro) {
        const bool restaurada = Restaura(conexao, *marca);
        encerramento.reset();
        dm.DispararFim(MensagemDoErro(erro, gravado, restaurada), TipoIconeMsg::Error);
        return ResultadoIncorporacao::Falhou;
    } catch (...) {
        RestauraAposErro(conexao, *marca);
        throw;
    }
}

} // namespace tce::execucao
