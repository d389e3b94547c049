#include "import/balancete/DriverBalancete.h"

#include <algorithm>

#include "common/FileNameCase.h"
#include "db/Attachment.h"
#include "db/CachedTable.h"
#include "db/Generators.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/consultas/ConjuntoConsulta.h"
#include "engine/DMBaseDados.h"
#include "engine/Cancelamento.h"
#include "engine/DMIncorporacao.h"
#include "engine/DesfazMes.h"
#include "engine/arquivos/LeituraDeArquivo.h"
#include "import/balancete/ImportadorBalancete.h"

namespace tce::balancete {

namespace {

constexpr const char* PreInfo = "Arquivo Atual: BALANCETE.CSV - ";
constexpr const char* InfoGravacao = "Gravando no banco de dados: BALANCETE.CSV - ";
constexpr const char* GeradorCondia = "GEN_CONDIA_TCE";

// The client of 2017 whose sub-accounts keep their source as FONGRUPO followed by FONCODIGO.
constexpr const char* CgcClienteAntigo = "21401757/0001-67";
constexpr const char* FonteTresDigitos =
    " SUBSTRING(DESCON_DETALHE.FONCODIGO FROM 2 FOR 1) || SUBSTRING(DESCON_DETALHE.VINGRUPO FROM 2 FOR 2) ";
constexpr const char* FonteGrupoCodigo = " DESCON_DETALHE.FONGRUPO || DESCON_DETALHE.FONCODIGO ";

std::int64_t MaiorSequencia(db::Attachment& conexao) {
    db::Statement maxSeq(conexao, "SELECT COALESCE(MAX(SEQUENCIA), 0) AS MAXSEQ FROM CONDIA_TCE");
    const auto linha = maxSeq.executeReturning();
    return linha ? linha->at(0).asInteger() : 0;
}

} // namespace

DriverBalancete::DriverBalancete(DMIncorporacao& dm, const DescricaoAno& descricao) : dm_(dm), descricao_(descricao) {}

DriverBalancete::~DriverBalancete() = default;

bool DriverBalancete::aberturaPelo13(const ParametrosIncorporacao& parametros) const {
    return descricao_.aberturaPelo13 && parametros.AberturaPelo13Ant;
}

// ---- The run ----

ResultadoIncorporacao DriverBalancete::IncorporacaoMovContabDiarioBalancete(const ParametrosIncorporacao& parametros) {
    LeituraDeArquivo leitura(dm_, findFileIgnoringCase(parametros.PastaPlanilhas, Arquivo), PreInfo);
    if (const ResultadoIncorporacao carga = leitura.Carregar(); carga != ResultadoIncorporacao::Concluida)
        return carga;

    const int IncorporarMes = parametros.IncorporarMes.numero();
    db::Attachment& conexao = dm_.baseDados().ConexaoTAVO();
    numerarLinhas(conexao);
    Balancete_SQLs(parametros.CodigoEntidade, IncorporarMes);
    abrirCondiaTCE(conexao);
    fila_.limpar();
    if (aberturaPelo13(parametros))
        abrirCorrelacaoReceita(parametros.AnoAtual);

    ContextoBalancete ctx{.dm = dm_,
                          .qCondiaTCE = *qCondiaTCE_,
                          .PK_CondiaTCE = PK_CondiaTCE,
                          .consultas = consultas_,
                          .CodigoEntidade = parametros.CodigoEntidade,
                          .ExercicioAbertura = parametros.AnoAbertura,
                          .ExercicioAtual = parametros.AnoAtual,
                          .IncorporarMes = parametros.IncorporarMes,
                          .RefazerAbertura = parametros.RefazerAbertura,
                          .AnoModulo = descricao_.ano,
                          .AberturaPelo13Ant = aberturaPelo13(parametros)};
    ImportadorBalancete importador(ctx, fila_);
    ResultadoIncorporacao linhas = leitura.LerLinhas(
        [&](std::string_view linha, std::size_t numero) { importador.linhaDoArquivo(linha, numero); });
    fecharCorrelacaoReceita();
    if (linhas == ResultadoIncorporacao::Concluida)
        linhas = liberarFila(importador, leitura.NomeDoArquivo());
    if (linhas == ResultadoIncorporacao::Cancelada) {
        qCondiaTCE_->cancelUpdates(); // nothing of the run is written
        return ResultadoIncorporacao::Cancelada;
    }

    return gravar(parametros);
}

// The queued register-10 lines are imported after the last line. A cancel stops the run there too, before anything is written.
ResultadoIncorporacao DriverBalancete::liberarFila(ImportadorBalancete& importador, const std::string& arquivo) {
    const bool liberada = importador.liberarFila(arquivo, [&] {
        return !dm_.CancelarInc;
    });
    if (liberada)
        return ResultadoIncorporacao::Concluida;
    dm_.MostrarCancelamento();
    return ResultadoIncorporacao::Cancelada;
}

// The new rows are numbered from the highest SEQUENCIA; the generator is set to it first.
void DriverBalancete::numerarLinhas(db::Attachment& conexao) {
    db::restartGenerator(conexao, GeradorCondia, MaiorSequencia(conexao));
    PK_CondiaTCE = static_cast<int>(db::generatorValue(conexao, GeradorCondia));
}

void DriverBalancete::abrirCondiaTCE(db::Attachment& conexao) {
    qCondiaTCE_ = std::make_unique<db::CachedTable>(conexao);
    qCondiaTCE_->open("SELECT * FROM CONDIA_TCE WHERE SEQUENCIA = -1");
}

// The month's earlier rows and the new ones change in one transaction: a row the database refuses
// undoes the deletion too (Falhou), and so does "Cancelar", which stops the statement running
// (Cancelada), and an error; the transaction is undone to its start (DesfazMes), no record
// version of it left behind.
ResultadoIncorporacao DriverBalancete::gravar(const ParametrosIncorporacao& parametros) {
    if (!qCondiaTCE_->hasChanges())
        return AntesDoCommit(dm_, ResultadoIncorporacao::Concluida);
    db::Attachment& conexao = dm_.baseDados().ConexaoTAVO();
    db::Transaction transacao(conexao, db::Transaction::Undo::ToStart);
    try {
        return gravarNa(transacao, parametros);
    } catch (...) {
        DesfazMesAposErro(dm_, transacao);
        throw;
    }
}

ResultadoIncorporacao DriverBalancete::gravarNa(db::Transaction& transacao, const ParametrosIncorporacao& parametros) {
    db::Attachment& conexao = dm_.baseDados().ConexaoTAVO();
    const ResultadoIncorporacao gravado = AntesDoCommit(dm_, ExecutarCancelavel(dm_, conexao, [&] {
        ExcluirMovimentacao(transacao, parametros);
        return aplicarLinhas(transacao) > 0 ? ResultadoIncorporacao::Falhou : ResultadoIncorporacao::Concluida;
    }));
    if (gravado == ResultadoIncorporacao::Cancelada) {
        DesfazMes(dm_, transacao, gravado);
        qCondiaTCE_->cancelUpdates();
        return gravado;
    }
    if (gravado == ResultadoIncorporacao::Falhou) {
        const std::string motivo = qCondiaTCE_->lastApplyError(); // the database's reason
        DesfazMes(dm_, transacao, gravado);
        dm_.DispararMsg("Ocorreu um erro ao gravar a incorporação no banco de dados. A incorporação não foi "
                        "realizada!\r\rPor favor entre em contato com o suporte.\r\rO seguinte erro ocorreu: " +
                            motivo,
                        TipoIconeMsg::Error);
        dm_.LOG("INCORPORAÇÃO BALANCETE: Erro ao gravar a incorporação no banco de dados: " + motivo);
        return gravado;
    }
    // The product's next key must not fall on the rows written. GEN_ID takes effect outside the
    // transaction, so moving the generator before the commit leaves at worst a gap, never a
    // generator below the rows.
    db::advanceGeneratorTo(conexao, GeradorCondia, PK_CondiaTCE);
    transacao.commit();
    dm_.MesGravado();
    return gravado;
}

// Saves the cached rows inside `transacao`, showing the rows saved on the bar and its label; the
// number the database refused.
int DriverBalancete::aplicarLinhas(db::Transaction& transacao) {
    const int total = qCondiaTCE_->changeCount();
    dm_.ResetaProgresso(total);
    dm_.AtualizaLabel(ProgressLabel::Info, InfoGravacao);
    return qCondiaTCE_->applyUpdates(transacao, [&](int gravadas, int todas) { dm_.MostrarContagem(gravadas, todas); });
}

void DriverBalancete::ExcluirMovimentacao(db::Transaction& transacao, const ParametrosIncorporacao& parametros) {
    std::string sql = "DELETE FROM CONDIA_TCE WHERE UG = ? AND EXTRACT(MONTH FROM DATAE) = ?";
    const int IncorporarMes = parametros.IncorporarMes.numero();
    int mes = IncorporarMes;
    if (aberturaPelo13(parametros)) {
        sql += " AND IE = 1"; // only January's opening rows
    } else if (IncorporarMes == 13) {
        mes = 12;
        sql += " AND IE > 30"; // only the closing rows, dated 31 December
    } else if (IncorporarMes == 12) {
        // December keeps the closing rows of month 13 (IE above 30, dated 31 December).
        sql += " AND (IE IS NULL OR IE <= 30 OR EXTRACT(DAY FROM DATAE) <> 31)";
    } else if (IncorporarMes == 1 && !parametros.RefazerAbertura) {
        sql += " AND IE NOT IN (1,2)"; // January keeps its opening rows
    }
    dm_.baseDados().ConexaoTAVO().execute(transacao, sql, {parametros.CodigoEntidade, mes});
}

// ---- Look-up sets ----

void DriverBalancete::Balancete_SQLs(int CodigoEntidade, int /*IncorporarMes*/) {
    db::Query& qCadcli = dm_.AbrirCadcli();
    const bool temCliente = !qCadcli.isEmpty();
    const std::string cgc = temCliente ? qCadcli.field("CGC").asText() : std::string();
    const std::int64_t mexer = temCliente ? qCadcli.field("MEXER").asInteger() : 0;
    consultas_.mascaraReceita = temCliente ? qCadcli.field("MASCARA_RECEITA").asText() : std::string();

    const bool fonteGrupoCodigo = descricao_.fonteDoClienteAntigo && cgc == CgcClienteAntigo && mexer <= 2017;
    const std::string sqlContas =
        std::string("SELECT DESCON.EMPRESA, DESCON.BANCO, DESCON.AGENCIA, DESCON.CONTA, DESCON_DETALHE.CONTAD, "
                    "DESCON_DETALHE.CONTADNUM, DESCON.CONTAC, DESCON_DETALHE.FONINDUSO, DESCON_DETALHE.FONGRUPO, "
                    "DESCON_DETALHE.FONCODIGO, DESCON_DETALHE.VINGRUPO, DESCON_DETALHE.VINCODIGO, (") +
        (fonteGrupoCodigo ? FonteGrupoCodigo : FonteTresDigitos) + ") AS FONTE, " +
        std::string(descricao_.colunasConta) +
        "FROM DESCON_DETALHE INNER JOIN DESCON ON DESCON.CONTA = DESCON_DETALHE.CONTA "
        "WHERE DESCON.EMPRESA = ?";

    db::Attachment& conexao = dm_.baseDados().ConexaoTAVO();
    // One read of the sub-accounts serves both searches of the bank rule.
    qLocaliza_ = std::make_unique<ConjuntoConsulta>(conexao, sqlContas, db::Params{CodigoEntidade});
    qLocaliza_->indice(ConsultasBalancete::PorContaEFonte, ConsultasBalancete::PorContaEFonte);
    qLocaliza_->indice(ConsultasBalancete::PorConta, ConsultasBalancete::PorConta);
    qLocaliza_->ler();
    qLocaliza20_ = std::make_unique<db::Query>(conexao);
    qLocaliza20_->open("SELECT * FROM RECTAB");
    qLocaliza20_->setIndexFields("CODRENUMERO");

    consultas_.contasBancarias = qLocaliza_.get();
    consultas_.receitas = qLocaliza20_.get();
    consultas_.correlacaoReceita = nullptr;
}

void DriverBalancete::abrirCorrelacaoReceita(int ExercicioAtual) {
    qPCASP_ = std::make_unique<db::Query>(dm_.baseDados().ConexaoPCASP());
    qPCASP_->open("select * from correlacao_receita where uf = 'MG' and ano = ?", {ExercicioAtual});
    qPCASP_->setIndexFields("CODRE_ANT");
    consultas_.correlacaoReceita = qPCASP_.get();
}

void DriverBalancete::fecharCorrelacaoReceita() {
    if (qPCASP_)
        qPCASP_->close();
    qPCASP_.reset();
    consultas_.correlacaoReceita = nullptr;
}

} // namespace tce::balancete
