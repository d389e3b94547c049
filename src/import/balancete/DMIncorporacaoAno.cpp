/*
 * Implements the trial-balance year module: the file check, the reading of BALANCETE.CSV and the
 * writing of CONDIA_TCE rows. A run checks the file, sizes the progress bar, sets the key
 * generator to the highest SEQUENCIA and opens the look-up sets and an empty CONDIA_TCE cached
 * table. It can also open the revenue correlation, then hands each trimmed non-blank line to
 * ImportadorBalancete, which fills the cached table and the register-10 queue through
 * ContextoBalancete and consultas_. After the loop the queue is flushed, and gravar replaces the
 * month's earlier rows with the cached ones in one transaction and then moves the generator past
 * the last key used.
 */
#include "import/balancete/DMIncorporacaoAno.h"

#include <algorithm>
#include <filesystem>

#include "common/FileNameCase.h"
#include "common/TrimText.h"
#include "db/Attachment.h"
#include "db/CachedTable.h"
#include "db/Generators.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "engine/DMBaseDados.h"
#include "engine/BombaDeEventos.h"
#include "engine/DMIncorporacao.h"
#include "import/balancete/ImportadorBalancete.h"

namespace tce::balancete {

namespace {

// Kind numbers compared with the TipoIncorporacao argument of VerificaArquivos and
// ExcluirMovimentacao.
constexpr int TipoBalancete = 0;
constexpr int TipoExecucao = 1;
constexpr const char* ArquivoBalancete = "BALANCETE.CSV";
constexpr const char* GeradorCondia = "GEN_CONDIA_TCE";

constexpr const char* DicaArquivo =
    "Verifique se o arquivo existe na pasta informada e as permissões de acesso da pasta e do arquivo. "
    "E execute o sistema como \"Administrador\"!";

// The client of 2017 whose sub-accounts keep their source as FONGRUPO followed by FONCODIGO.
constexpr const char* CgcClienteAntigo = "21401757/0001-67";
// The default source is the second character of FONCODIGO followed by characters 2-3 of VINGRUPO;
// the other form joins FONGRUPO and FONCODIGO whole.
constexpr const char* FonteTresDigitos =
    " SUBSTRING(DESCON_DETALHE.FONCODIGO FROM 2 FOR 1) || SUBSTRING(DESCON_DETALHE.VINGRUPO FROM 2 FOR 2) ";
constexpr const char* FonteGrupoCodigo = " DESCON_DETALHE.FONGRUPO || DESCON_DETALHE.FONCODIGO ";

bool ArquivoExiste(const std::string& pasta, const std::string& nome) {
    // The name is looked up ignoring letter case before the existence test.
    return std::filesystem::exists(findFileIgnoringCase(pasta, nome));
}

std::string MensagemArquivo(const char* inicio, const std::string& pasta, const std::string& nome) {
    // The folder and the name are joined as given, with no separator added between them.
    return std::string(inicio) + "\r\r\"" + pasta + nome + "\" " + "\r\r" + DicaArquivo;
}

std::int64_t MaiorSequencia(db::Attachment& conexao) {
    db::Statement maxSeq(conexao, "SELECT COALESCE(MAX(SEQUENCIA), 0) AS MAXSEQ FROM CONDIA_TCE");
    const auto linha = maxSeq.executeReturning();
    // With no row returned the value is 0, the same as COALESCE gives on an empty table.
    return linha ? linha->at(0).asInteger() : 0;
}

} // namespace

TDMIncorporacaoAno::TDMIncorporacaoAno(DMIncorporacao& dm, const DescricaoAno& descricao)
    : dm_(dm), descricao_(descricao) {}

TDMIncorporacaoAno::~TDMIncorporacaoAno() = default;

const std::vector<std::string>& TDMIncorporacaoAno::arquivosExecucao() {
    // A function-local static is built once, so the returned reference stays valid after the call.
    static const std::vector<std::string> arquivos = {
        "ORGAO.CSV", "EMP.CSV", "ANL.CSV",    "RSP.CSV", "LQD.CSV", "ALQ.CSV", "OPS.CSV", "AOP.CSV",
        "OBELAC.CSV", "AOB.CSV", "EXT.CSV", "AEX.CSV", "CTB.CSV", "REC.CSV", "ARC.CSV"};
    return arquivos;
}

std::vector<std::string> TDMIncorporacaoAno::PreencherTiposIncorporacao() const {
    std::vector<std::string> tipos = {"Movimento Contábil Diário Razão ( BALANCETE )"};
    if (descricao_.execucao)
        tipos.push_back("Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )");
    return tipos;
}

bool TDMIncorporacaoAno::aberturaPelo13() const {
    // The option applies only when both the year knows it and the engine's AberturaPelo13Ant is
    // set, so the 2017 module ignores the engine flag.
    return descricao_.aberturaPelo13 && dm_.AberturaPelo13Ant;
}

// ---- File check ----

bool TDMIncorporacaoAno::VerificaArquivos(int TipoIncorporacao, const std::string& PastaPlanilhas) {
    // An unknown kind, or the execution kind in a year without it, leaves the list empty, so the
    // check passes without a message.
    std::vector<std::string> arquivos;
    if (TipoIncorporacao == TipoBalancete)
        arquivos = {ArquivoBalancete};
    else if (TipoIncorporacao == TipoExecucao && descricao_.execucao)
        arquivos = arquivosExecucao();

    std::string faltando;
    try {
        // If the lookup throws, the message names the last missing file found so far, which is
        // empty when the first test throws.
        for (const auto& arquivo : arquivos)
            if (!ArquivoExiste(PastaPlanilhas, arquivo))
                faltando = arquivo; // every file is tested; the last missing one is named
    } catch (const std::exception&) {
        dm_.DispararMsg(MensagemArquivo("Falha ao tentar verificar o arquivo: ", PastaPlanilhas, faltando),
                        TipoIconeMsg::Error);
        return false;
    }
    if (faltando.empty())
        return true;
    dm_.DispararMsg(MensagemArquivo("Não foi possível encontrar o arquivo: ", PastaPlanilhas, faltando),
                    TipoIconeMsg::Error);
    return false;
}

// ---- Trial-balance driver ----

bool TDMIncorporacaoAno::IncorporacaoMovContabDiarioBalancete(int CodigoEntidade, int ExercicioAbertura,
                                                              int ExercicioAtual, int IncorporarMes,
                                                              const std::string& PastaPlanilhas,
                                                              bool RefazerAbertura) {
    if (!VerificaArquivos(TipoBalancete, PastaPlanilhas))
        return false;
    // The path found ignoring case is the one counted and read below.
    const std::string ArquivoCsv = findFileIgnoringCase(PastaPlanilhas, ArquivoBalancete);

    // The bar's maximum is the line count, and the loop advances it once per line, blank lines
    // included.
    dm_.ResetaProgresso(dm_.QuantidadeDeLinhas(ArquivoCsv));
    dm_.AtualizaPositionBarra();
    const std::vector<std::string> SLdoArquivo = dm_.CsvToStringList(ArquivoCsv);

    db::Attachment& conexao = dm_.conexaoTAVO();
    // The generator, the look-up sets and the CONDIA_TCE set must exist before ctx takes
    // references to them. The queue is emptied of any entries left by an earlier run.
    numerarLinhas(conexao);
    Balancete_SQLs(CodigoEntidade, IncorporarMes);
    abrirCondiaTCE(conexao);
    fila_.limpar();
    if (aberturaPelo13())
        abrirCorrelacaoReceita(ExercicioAtual);

    // ctx holds references to qCondiaTCE_, PK_CondiaTCE and consultas_, so the importer advances
    // this module's key and sees correlacaoReceita only while it is open.
    ContextoBalancete ctx{.dm = dm_,
                          .qCondiaTCE = *qCondiaTCE_,
                          .PK_CondiaTCE = PK_CondiaTCE,
                          .consultas = consultas_,
                          .CodigoEntidade = CodigoEntidade,
                          .ExercicioAbertura = ExercicioAbertura,
                          .ExercicioAtual = ExercicioAtual,
                          .IncorporarMes = IncorporarMes,
                          .RefazerAbertura = RefazerAbertura,
                          .AnoModulo = Ano(),
                          .AberturaPelo13Ant = aberturaPelo13()};
    ImportadorBalancete importador(ctx, fila_);
    const bool completa = lerLinhas(importador, SLdoArquivo);
    fecharCorrelacaoReceita();
    // A cancelled run still returns true, with its cached rows dropped, the queue not flushed and
    // nothing deleted or written.
    if (!completa)
        return true;

    // Queued register-10 entries reach the cached table only once the whole file has been read.
    importador.liberarFila();
    dm_.ProcessarEventos(); // the bar shows the end of the file before the rows are saved
    gravar(CodigoEntidade, IncorporarMes, RefazerAbertura);
    return true;
}

// The new rows are numbered from the highest SEQUENCIA; the generator is set to it first.
void TDMIncorporacaoAno::numerarLinhas(db::Attachment& conexao) {
    // PK_CondiaTCE starts from the generator's value read back after it is restarted at
    // MAX(SEQUENCIA), or at 0 on an empty table.
    db::restartGenerator(conexao, GeradorCondia, MaiorSequencia(conexao));
    PK_CondiaTCE = static_cast<int>(db::generatorValue(conexao, GeradorCondia));
}

void TDMIncorporacaoAno::abrirCondiaTCE(db::Attachment& conexao) {
    qCondiaTCE_ = std::make_unique<db::CachedTable>(conexao);
    // As long as no row has SEQUENCIA -1, the set opens with the table's columns and no rows, and
    // collects the new rows.
    qCondiaTCE_->open("SELECT * FROM CONDIA_TCE WHERE SEQUENCIA = -1");
}

bool TDMIncorporacaoAno::lerLinhas(ImportadorBalancete& importador, const std::vector<std::string>& linhas) {
    static const std::string PreInfo = "Arquivo Atual: BALANCETE.CSV - ";
    BombaDeEventos bomba(dm_);
    bool primeira = true;
    for (const auto& linha : linhas) {
        // Cancelling is checked before each line, so it takes effect between lines.
        if (dm_.CancelarInc) {
            cancelar();
            return false;
        }
        if (primeira) // the label keeps its text from line to line
            dm_.AtualizaLabel(ProgressLabel::Info, PreInfo);
        primeira = false;
        dm_.AtualizaPositionBarra();
        dm_.AtualizaLabel(ProgressLabel::Qtd,
                          std::to_string(dm_.BarraPostion()) + " de " + std::to_string(dm_.BarraMax()));
        // Surrounding blanks are trimmed; a blank line moves the bar but reaches no importer.
        const std::string_view LinhaLida = trimView(linha);
        if (!LinhaLida.empty())
            importador.linhaDoArquivo(LinhaLida);
        bomba.Talvez();
    }
    return true;
}

void TDMIncorporacaoAno::cancelar() {
    dm_.AtualizaLabel(ProgressLabel::Info, "Incorporação cancelada pelo usuário!");
    // No delete has run yet, so the month's earlier rows stay in the table.
    qCondiaTCE_->cancelUpdates();
}

// The month's earlier rows and the new ones change in one transaction: a row the database refuses
// undoes the deletion too.
void TDMIncorporacaoAno::gravar(int CodigoEntidade, int IncorporarMes, bool RefazerAbertura) {
    // With no cached rows nothing is deleted, so the month's earlier rows are kept.
    if (!qCondiaTCE_->hasChanges())
        return;
    db::Attachment& conexao = dm_.conexaoTAVO();
    {
        db::TransactionScope transacao(conexao);
        ExcluirMovimentacao(CodigoEntidade, TipoBalancete, IncorporarMes, RefazerAbertura);
        // A result above 0 is handled as a failure, and the rollback also undoes the delete above.
        if (qCondiaTCE_->applyUpdates() > 0) {
            conexao.rollback();
            dm_.DispararMsg("Ocorreu um erro ao gravar a incorporação no banco de dados. A incorporação não foi "
                            "realizada!\r\rPor favor entre em contato com o suporte.",
                            TipoIconeMsg::Error);
            return;
        }
        transacao.commit();
    }
    // The product's next key must not collide with the rows just written.
    const std::int64_t gerador = db::generatorValue(conexao, GeradorCondia);
    // Taking the maximum keeps the generator from moving back: for a value of 480 and a
    // PK_CondiaTCE of 520, it restarts at 520.
    db::restartGenerator(conexao, GeradorCondia, std::max<std::int64_t>(gerador, PK_CondiaTCE));
}

void TDMIncorporacaoAno::ExcluirMovimentacao(int CodigoEntidade, int TipoIncorporacao, int IncorporarMes,
                                             bool RefazerAbertura) {
    // The execution kind deletes nothing here.
    if (TipoIncorporacao != TipoBalancete)
        return;
    std::string sql = "DELETE FROM CONDIA_TCE WHERE UG = ? AND EXTRACT(MONTH FROM DATAE) = ?";
    int mes = IncorporarMes;
    // With the month-13 opening, only the rows of IncorporarMes with IE = 1 are deleted.
    if (aberturaPelo13()) {
        sql += " AND IE = 1"; // only January's opening rows
    } else if (IncorporarMes == 13) {
        // Month 13's rows are dated in December, so the filter uses month 12 and keeps only the IE
        // > 30 rows.
        mes = 12;
        sql += " AND IE > 30"; // only the closing rows, dated 31 December
    } else if (IncorporarMes == 12) {
        // December keeps the closing rows of month 13 (IE above 30, dated 31 December).
        sql += " AND (IE IS NULL OR IE <= 30 OR EXTRACT(DAY FROM DATAE) <> 31)";
    } else if (IncorporarMes == 1 && !RefazerAbertura) {
        sql += " AND IE NOT IN (1,2)"; // January keeps its opening rows
    }
    // For entity 5 and month 3 with no extra condition, every row of UG 5 whose DATAE falls in
    // March is deleted.
    dm_.conexaoTAVO().execute(sql, {CodigoEntidade, mes});
}

// ---- Look-up sets ----

void TDMIncorporacaoAno::Balancete_SQLs(int CodigoEntidade, int /*IncorporarMes*/) {
    db::Query& qCadcli = dm_.AbrirCadcli();
    const bool temCliente = !qCadcli.isEmpty();
    const std::string cgc = temCliente ? qCadcli.field("CGC").asText() : std::string();
    const std::int64_t mexer = temCliente ? qCadcli.field("MEXER").asInteger() : 0;
    consultas_.mascaraReceita = temCliente ? qCadcli.field("MASCARA_RECEITA").asText() : std::string();

    // The group-and-code source applies only when the year flags it, the client's CGC equals
    // CgcClienteAntigo and MEXER is 2017 or less; with no client row, the three-digit form is
    // used.
    const bool fonteGrupoCodigo = descricao_.fonteDoClienteAntigo && cgc == CgcClienteAntigo && mexer <= 2017;
    const std::string sqlContas =
        std::string("SELECT DESCON.EMPRESA, DESCON.BANCO, DESCON.AGENCIA, DESCON.CONTA, DESCON_DETALHE.CONTAD, "
                    "DESCON_DETALHE.CONTADNUM, DESCON.CONTAC, DESCON_DETALHE.FONINDUSO, DESCON_DETALHE.FONGRUPO, "
                    "DESCON_DETALHE.FONCODIGO, DESCON_DETALHE.VINGRUPO, DESCON_DETALHE.VINCODIGO, (") +
        (fonteGrupoCodigo ? FonteGrupoCodigo : FonteTresDigitos) + ") AS FONTE, " +
        std::string(descricao_.colunasConta) +
        "FROM DESCON_DETALHE INNER JOIN DESCON ON DESCON.CONTA = DESCON_DETALHE.CONTA "
        "WHERE DESCON.EMPRESA = ?";

    db::Attachment& conexao = dm_.conexaoTAVO();
    qLocaliza_ = std::make_unique<db::Query>(conexao);
    qLocaliza_->open(sqlContas, {CodigoEntidade});
    qLocaliza_->setIndexFields("CONTA_XML;FONTE");
    // The bank rule's second search (the bank account alone) has an index of its own.
    qLocalizaPorConta_ = std::make_unique<db::Query>(conexao);
    // The same query is opened twice so that each set keeps its own index.
    qLocalizaPorConta_->open(sqlContas, {CodigoEntidade});
    qLocalizaPorConta_->setIndexFields("CONTA_XML");
    qLocaliza20_ = std::make_unique<db::Query>(conexao);
    qLocaliza20_->open("SELECT * FROM RECTAB");
    qLocaliza20_->setIndexFields("CODRENUMERO");

    // consultas_ holds plain pointers that stay valid until the next Balancete_SQLs replaces these
    // sets.
    consultas_.contasBancarias = qLocaliza_.get();
    consultas_.contasBancariasPorConta = qLocalizaPorConta_.get();
    consultas_.receitas = qLocaliza20_.get();
    // The correlation pointer is set only by abrirCorrelacaoReceita, so a run without the month-13
    // opening sees null.
    consultas_.correlacaoReceita = nullptr;
}

void TDMIncorporacaoAno::abrirCorrelacaoReceita(int ExercicioAtual) {
    qPCASP_ = std::make_unique<db::Query>(dm_.baseDados().ConexaoPCASP());
    // These are the current year's rows for UF 'MG' on the PCASP connection, indexed by the
    // earlier revenue code.
    qPCASP_->open("select * from correlacao_receita where uf = 'MG' and ano = ?", {ExercicioAtual});
    qPCASP_->setIndexFields("CODRE_ANT");
    consultas_.correlacaoReceita = qPCASP_.get();
}

void TDMIncorporacaoAno::fecharCorrelacaoReceita() {
    if (qPCASP_)
        qPCASP_->close();
    // The pointer is cleared even when the set was never opened, so consultas_ never points to a
    // closed set.
    qPCASP_.reset();
    consultas_.correlacaoReceita = nullptr;
}

// ---- The program's year modules ----

ModulosAno::ModulosAno(DMIncorporacao& dm)
    : DMIncorporacao_2017(dm, DescricaoAno2017), DMIncorporacao_2018(dm, DescricaoAno2018),
      DMIncorporacao_2019(dm, DescricaoAno2019) {
    // Each module is registered in year order, after all three are built.
    dm.RegistrarModuloAno(DMIncorporacao_2017);
    dm.RegistrarModuloAno(DMIncorporacao_2018);
    dm.RegistrarModuloAno(DMIncorporacao_2019);
}

} // namespace tce::balancete
