#include "import/execucao/IncorporarExecucao.h"

#include <exception>
#include <string>

#include "common/ConversionError.h"
#include "db/Attachment.h"
#include "db/Transaction.h"
#include "engine/DMBaseDados.h"
#include "engine/Cancelamento.h"
#include "engine/DMIncorporacao.h"
#include "engine/preparacao/DataTrava.h"
#include "engine/desincorporacao/Desincorpora.h"
#include "engine/FatalStartupError.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/EstatisticasDosIndices.h"
#include "engine/preparacao/ExecucaoInterrompida.h"
#include "engine/preparacao/Geradores.h"
#include "engine/MesMantido.h"
#include "engine/ModuloAno.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/preparacao/RestauraBase.h"
#include "engine/preparacao/TravaEntidade.h"
#include "import/execucao/DriverExecucao.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"

namespace tce::execucao {

namespace {

constexpr const char* TravaGeral = "TRA";
constexpr const char* TextoErroExecucao = "Houve erros na incorporação! Entrar em Contato com suporte!\r\n";

// The marker columns where missing, and fresh index statistics for the reads by key: nothing of
// the run is written yet, so a cancel (Cancelada) leaves nothing to restore.
ResultadoIncorporacao PreparaLeitura(DMIncorporacao& dm) {
    CriaCamposDB(dm.baseDados()); // may reconnect: the connection is taken afterwards
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();
    return ExecutarCancelavel(dm, conexao, [&] {
        AtualizaEstatisticasDosIndices(conexao, ConjuntosExecucao::TabelasLidasPorChave);
        dm.TestarCancelamento();
        return ResultadoIncorporacao::Concluida;
    });
}

// The database made ready for the program's writes, the run's mark left first; Falhou (the user
// told) while another workstation's run holds the database. Once the mark is the run's,
// "Cancelar" is seen after the steps and stops the one running (Cancelada).
ResultadoIncorporacao PreparaBase(DMIncorporacao& dm, const ParametrosIncorporacao& parametros) {
    const int CodigoEntidade = parametros.CodigoEntidade;
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();
    if (!IniciaExecucaoMarcada(conexao, dm.ui(), OperacaoMarcada::Incorporacao, CodigoEntidade,
                               parametros.IncorporarMes.numero(), parametros.AnoAtual))
        return ResultadoIncorporacao::Falhou;
    return ExecutarCancelavel(dm, conexao, [&] {
        conexao.execute("UPDATE TABEMPRESA SET INCORPORADO = 'S' WHERE EMPRESA = ?", {CodigoEntidade});
        TIRA_TRAVA_ENTIDADE(conexao, TravaGeral, CodigoEntidade);
        Desliga_Triggers(conexao);
        dm.TestarCancelamento();
        return ResultadoIncorporacao::Concluida;
    });
}

// The month in one transaction, from the removal of its earlier run to the orders marked paid,
// committed once when the driver completed; a cancel or a refused row rolls it back, and so does
// an error (the transaction's object ends with it). Before the driver the generators follow the
// keys as the transaction sees them (the earlier run removed), so a run gives the same keys as a
// run after an undo, and the driver's key counters start from those same keys (each table read
// once); afterwards they follow what is stored: before the commit, the keys seen
// before the driver or the run's own rows' (found by their markers, no table read whole); after a
// rollback, the month as it was (the error path and the repair of a killed run do the same).
ResultadoIncorporacao IncorporaMes(DMIncorporacao& dm, DriverExecucao& driver, const ParametrosIncorporacao& parametros,
                                   const std::string& dataTrava) {
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();
    ResultadoIncorporacao resultado = ResultadoIncorporacao::Falhou;
    {
        db::Transaction transacao(conexao);
        resultado = ExecutarCancelavel(dm, conexao, [&] {
            Desincorpora(conexao, transacao, parametros.CodigoEntidade, parametros.IncorporarMes.numero());
            const MaioresChaves antes = AjustaGeradores(conexao, transacao, parametros.AnoAtual);
            driver.preparaQuerys(parametros, transacao, antes);
            const ResultadoIncorporacao lido = driver.IncorporacaoExecucaoOrcamentariaExtra(parametros);
            if (lido == ResultadoIncorporacao::Concluida)
                AjustaGeradoresAposExecucao(conexao, transacao, parametros.AnoAtual, antes,
                                            {parametros.CodigoEntidade, parametros.IncorporarMes.marcador()});
            return lido;
        });
        resultado = AntesDoCommit(dm, resultado);
        if (resultado == ResultadoIncorporacao::Concluida) {
            transacao.commit();
        } else {
            transacao.rollback(); // the month as it was
        }
    }
    if (resultado != ResultadoIncorporacao::Concluida)
        AjustaGeradores(conexao, parametros.AnoAtual);
    LIGA_TRIGGERS(conexao);
    POE_TRAVA_ENTIDADE(conexao, TravaGeral, parametros.CodigoEntidade, dataTrava);
    EncerraExecucaoMarcada(conexao);
    return resultado;
}

std::string TextoDoErro(const std::exception& erro) {
    if (const auto* conversao = dynamic_cast<const ConversionError*>(&erro))
        return conversao->mensagemComLugar();
    return erro.what();
}

// The driver's end of a run, however the run ends.
class FimDaExecucao {
public:
    explicit FimDaExecucao(DriverExecucao& driver) : driver_(driver) {}
    ~FimDaExecucao() { driver_.FimDaExecucao(); }
    FimDaExecucao(const FimDaExecucao&) = delete;
    FimDaExecucao& operator=(const FimDaExecucao&) = delete;

private:
    DriverExecucao& driver_;
};

} // namespace

ResultadoIncorporacao IncorporarExecucao(DMIncorporacao& dm, ModuloAno& modulo, DriverExecucao& driver,
                                         const ParametrosIncorporacao& parametros) {
    if (!modulo.VerificaArquivos(TipoIncorporacao::Execucao, parametros.PastaPlanilhas))
        return ResultadoIncorporacao::Falhou; // the missing file was named; nothing changed
    const FimDaExecucao fim(driver);
    const int CodigoEntidade = parametros.CodigoEntidade;
    const std::string dataTrava = DataDaTrava(parametros.IncorporarMes.numero(), parametros.AnoAtual);

    // No trigger stays off and the lock date is set, also when the preparation fails half-way;
    // the error then goes on to the global handler.
    dm.ResetaProgresso(0);
    dm.AtualizaLabel(ProgressLabel::Info, "Preparando o banco de dados para a incorporação...");
    dm.BarraOcupada();
    try {
        if (const ResultadoIncorporacao lida = PreparaLeitura(dm); lida != ResultadoIncorporacao::Concluida)
            return lida;
        const ResultadoIncorporacao preparada = PreparaBase(dm, parametros);
        if (preparada == ResultadoIncorporacao::Falhou)
            return preparada; // another workstation's run holds the database
        if (preparada == ResultadoIncorporacao::Cancelada) {
            RestauraBaseAposErro(dm.baseDados().ConexaoTAVO(), CodigoEntidade, parametros.AnoAtual, dataTrava);
            return preparada;
        }
    } catch (const FatalStartupError&) {
        throw; // the program ends; its message has been shown
    } catch (...) {
        RestauraBaseAposErro(dm.baseDados().ConexaoTAVO(), CodigoEntidade, parametros.AnoAtual, dataTrava);
        throw;
    }

    try {
        return IncorporaMes(dm, driver, parametros, dataTrava);
    } catch (const FatalStartupError&) {
        throw;
    } catch (const std::exception& erro) {
        RestauraBaseAposErro(dm.baseDados().ConexaoTAVO(), CodigoEntidade, parametros.AnoAtual, dataTrava);
        dm.DispararMsg(TextoErroExecucao + TextoDoErro(erro) + "\r\n" + TextoMesMantido, TipoIconeMsg::Error);
        return ResultadoIncorporacao::Falhou;
    } catch (...) {
        RestauraBaseAposErro(dm.baseDados().ConexaoTAVO(), CodigoEntidade, parametros.AnoAtual, dataTrava);
        throw;
    }
}

} // namespace tce::execucao
