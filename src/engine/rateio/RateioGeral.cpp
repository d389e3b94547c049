#include "engine/rateio/RateioGeral.h"

#include <exception>
#include <memory>
#include <optional>
#include <span>

#include "common/ConversionError.h"
#include "common/Date.h"
#include "db/Attachment.h"
#include "engine/rateio/BancoDoRateio.h"
#include "db/Transaction.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/usocompartilhado/VerificacaoDeDireitos.h"
#include "engine/usocompartilhado/ExecucaoInterrompida.h"
#include "engine/rateio/DevolucaoDoRateio.h"
#include "engine/rateio/RateioDaOrdem.h"

namespace tce {

namespace {

constexpr const char* FimDoRateio = "FIM DO RATEIO";

Date DataDoPeriodo(const std::string& texto) {
    const auto data = Date::parseDMY(texto);
    if (!data)
        throw ConversionError::invalidDate(texto);
    return *data;
}

std::string MensagemDeErro(const std::string& motivo) {
    return "Atenção: O seguinte erro ocorreu: \r\r" + motivo + "\r" + "\r" + "Operação Cancelada !!!";
}

// The end of an apportionment whose mark could not be removed: whether the apportionment was
// written, why the mark stays, and who removes it.
std::string MensagemDaMarcaRestante(const std::optional<std::string>& erroDoRateio, const std::string& motivo) {
    const std::string rateio = erroDoRateio ? MensagemDeErro(*erroDoRateio) + "\r\rO rateio não foi gravado."
                                            : std::string(FimDoRateio) + "\r\rO rateio foi gravado.";
    return rateio + "\r\rHouve um erro ao encerrar o rateio: " + motivo +
           "\r\rA marca do rateio será removida na próxima vez que o programa for iniciado.";
}

// Removes the apportionment's mark; the reason when it could not.
std::optional<std::string> RemoveMarca(MarcaTravada* marca) {
    if (!marca)
        return std::nullopt;
    try {
        marca->Remove();
    } catch (const std::exception& erro) {
        return erro.what(); // the lock ends with the mark's object: the next probe finds it dead
    }
    return std::nullopt;
}

// The progress bar and its labels follow the orders, then the refunds.
class ProgressoDoRateio {
public:
    explicit ProgressoDoRateio(DMIncorporacao& dm) : dm_(dm) {}

    void Iniciar(std::size_t quantidade) { dm_.ResetaProgresso(static_cast<int>(quantidade)); }

    void Passo(const std::string& info) {
        dm_.AtualizaPositionBarra();
        dm_.AtualizaLabel(ProgressLabel::Info, info);
        dm_.AtualizaLabel(ProgressLabel::Qtd,
                          std::to_string(dm_.BarraPostion()) + " de " + std::to_string(dm_.BarraMax()));
    }

private:
    DMIncorporacao& dm_;
};

template <class Linha>
std::span<const Linha> DaOrdem(const PorOrdem<Linha>& linhas, std::int64_t ordpg) {
    const auto grupo = linhas.find(ordpg);
    if (grupo == linhas.end())
        return {};
    return grupo->second;
}

void Ratear(BancoDoRateio& banco, ProgressoDoRateio& progresso, Date de, Date ate) {
    const TipoDocFinanceiro tipoDocFinan = banco.TipoDocFinanPadrao();
    banco.DesmarcarOrdensSemValor();
    const std::vector<OrdemRateio> ordens = banco.Ordens(de, ate);
    const PorOrdem<ParcelaRateio> parcelas = banco.Parcelas(de, ate);
    const PorOrdem<ChequeRateio> cheques = banco.Cheques(de, ate);
    banco.ExcluirPeriodo(de, ate);

    progresso.Iniciar(ordens.size());
    for (const OrdemRateio& ordem : ordens) {
        progresso.Passo("Rateio dos pagamentos - Ordem de pagamento: " + std::to_string(ordem.ORDPG));
        for (const LinhaRateio& linha : RatearOrdem(ordem, DaOrdem(parcelas, ordem.ORDPG),
                                                    DaOrdem(cheques, ordem.ORDPG), tipoDocFinan, banco))
            banco.Gravar(linha);
    }

    const std::vector<DevolucaoRateio> devolucoes = banco.Devolucoes(de, ate);
    progresso.Iniciar(devolucoes.size());
    for (const DevolucaoRateio& devolucao : devolucoes) {
        progresso.Passo("Rateio dos pagamentos - Devoluções");
        if (const auto linha = LinhaDeDevolucao(devolucao, tipoDocFinan))
            banco.Gravar(*linha);
    }
}

// The apportionment of the period in its one transaction; the reason it failed, if it did.
std::optional<std::string> RateiaPeriodo(db::Attachment& conexao, ProgressoDoRateio& progresso, const std::string& DTI,
                                         const std::string& DTF) {
    try {
        const Date de = DataDoPeriodo(DTI);
        const Date ate = DataDoPeriodo(DTF);
        // The one transaction of the apportionment: every statement below runs in it; an error
        // undoes it to its start, no record version of it left behind.
        db::Transaction transacao(conexao, db::Transaction::Undo::ToStart);
        BancoDoRateio banco(conexao, transacao);
        Ratear(banco, progresso, de, ate);
        transacao.commit();
    } catch (const std::exception& erro) {
        return erro.what(); // rolled back by now: the transaction ended when the exception left its scope
    }
    return std::nullopt;
}

} // namespace

void RATEIO_GERAL(DMIncorporacao& dm, const std::string& DTI, const std::string& DTF) {
    db::Attachment& conexao = dm.baseDados().ConexaoTAVO();
    ProgressoDoRateio progresso(dm);
    // Until the orders are counted: the mark, the orders without a value, the period's reads.
    dm.ResetaProgresso(0);
    dm.AtualizaLabel(ProgressLabel::Info, "Preparando o rateio dos pagamentos...");
    dm.BarraOcupada();
    if (!UsuarioPodeExecutar(conexao, dm.ui(), OperacaoMarcada::Rateio))
        return; // told which right the configured user lacks
    // Under the mark, so that no run or undo of a month changes the orders it reads while it runs,
    // nor it theirs. A database without the table of marks has never had a run.
    std::unique_ptr<MarcaTravada> marca;
    if (TemTabelaDeMarcas(conexao)) {
        marca = IniciaExecucaoMarcada(conexao, dm.ui(), OperacaoMarcada::Rateio, 0, 0, dm.ExercicioAtual);
        if (!marca)
            return; // another workstation's run, undo or apportionment holds the database: told
    }
    const std::optional<std::string> erro = RateiaPeriodo(conexao, progresso, DTI, DTF);
    if (const auto erroDaMarca = RemoveMarca(marca.get()))
        dm.DispararMsg(MensagemDaMarcaRestante(erro, *erroDaMarca), TipoIconeMsg::Error);
    else if (erro)
        dm.DispararMsg(MensagemDeErro(*erro), TipoIconeMsg::Error);
    else
        dm.DispararMsg(FimDoRateio, TipoIconeMsg::Warning);
}

} // namespace tce
