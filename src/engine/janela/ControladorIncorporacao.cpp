/*
 * Drives the main window's incorporation and undo. Handlers check the user's choices on the
 * window's thread, then Executar switches the controls to their run states and hands the database
 * work to trabalho_; the controls return to normal when that work's end comes back. An
 * incorporation runs ConfirmarEIncorporar beside the window: the later-month check for execution
 * runs, the confirmation, the opening question, Cancelamento::Abrir, then ExecutarIncorporacao
 * (folder, Incorporar, end messages, apportionment). The undo asks its confirmation on the
 * window's thread and then runs RotinasIncorporacao::desincorporacao beside it. Form changes made
 * from the worker go through fila_, and emExecucao_ makes both buttons' handlers return while a
 * work is going.
 */
#include "engine/janela/ControladorIncorporacao.h"

#include <exception>
#include <filesystem>

#include "common/ComSeparadorFinal.h"
#include "common/IntegerText.h"
#include "common/Peganumero.h"
#include "common/Trecho.h"
#include "common/TrimText.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "engine/janela/FilaDaJanela.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/zip/ExtracaoZip.h"
#include "engine/IncorporacaoCancelada.h"
#include "engine/MesMantido.h"
#include "engine/MesPosteriorIncorporado.h"
#include "engine/janela/PartidaDoPrograma.h"
#include "engine/RotinasIncorporacao.h"

namespace tce {

namespace {

// Waits, however the work ends, for the end dialog it showed without waiting.
class FimMostradoAguardado {
public:
    explicit FimMostradoAguardado(DMIncorporacao& dm) : dm_(dm) {}
    // Any exception is swallowed because a destructor that throws while the work is already
    // unwinding from another error would terminate the program.
    ~FimMostradoAguardado() {
        try {
            dm_.AguardarFimMostrado();
        } catch (...) {
        }
    }
    FimMostradoAguardado(const FimMostradoAguardado&) = delete;
    FimMostradoAguardado& operator=(const FimMostradoAguardado&) = delete;

private:
    DMIncorporacao& dm_;
};

// The selected index of the type list is compared with these values and cast to the enum, so the
// list's order must follow TipoIncorporacao.
constexpr int TipoBalancete = static_cast<int>(TipoIncorporacao::Balancete);
constexpr int TipoExecucao = static_cast<int>(TipoIncorporacao::Execucao);

// The label while the later-month check reads the database.
const std::string TextoVerificandoMeses = "Verificando os meses incorporados da entidade...";

// The label while the remittance's folder is emptied and the ZIP is extracted into it.
const std::string TextoDescompactando = "Descompactando a remessa: ";

// Used both as the caption of the option (FormShow) and quoted inside the warning of
// ValidaMesDoZIP.
constexpr const char* TextoAberturaPelo13 =
    "Fazer abertura do Movimento Contábil pelos arquivos do mês 13 do ano anterior";

// The text Peganumero takes from the ZIP name, trimmed; MesDoZIP and AnoDoZIP cut fixed positions
// out of it.
std::string DigitosDoNome(std::string_view nomeZIP) {
    return trimText(Peganumero(nomeZIP));
}

// The text before the first "-", trimmed ("01 - Janeiro" gives "01").
std::string CodigoAntesDoTraco(const std::string& texto) {
    return DMIncorporacao::PegaCodigoEntidade(trimText(texto));
}

// The ZIP required is the previous year's month 13: in 2019 the message asks for a month-13 ZIP of
// the year 2018.
std::string MensagemAberturaPelo13(int exercicio) {
    return std::string("Como a opção \"") + TextoAberturaPelo13 +
           "\" está marcada, deve ser selecionado:\r\nMês: \"01\"\r\n"
           "Tipo de incorporação: \"Movimento Contábil Diário Razão ( BALANCETE )\" \r\n"
           "Arquivo ZIP do mês \"13\" do ano " +
           std::to_string(exercicio - 1);
}

} // namespace

ControladorIncorporacao::ControladorIncorporacao(DMIncorporacao& dm, FormularioIncorporacao& form,
                                                 RotinasIncorporacao& rotinas, FilaDaJanela& fila,
                                                 std::function<std::string()> pastaDadosDoAno)
    : dm_(dm), form_(form), rotinas_(rotinas), fila_(fila), pastaDadosDoAno_(std::move(pastaDadosDoAno)),
      trabalho_(fila) {}

// Cancellation is requested before the wait, so a run that tests it stops at its next step instead
// of the window waiting for the whole run.
ControladorIncorporacao::~ControladorIncorporacao() {
    dm_.PedirCancelamento();
    try {
        trabalho_.Aguardar();
    } catch (...) {
        // The window is going: an error of its last run has no one left to tell.
    }
}

// ---- Rules ----

std::string ControladorIncorporacao::NomeDoZIP(std::string_view caminho) {
    // Both separators are accepted, so Windows and POSIX paths work; with no separator the whole
    // text is the file name.
    const auto barra = caminho.find_last_of("/\\");
    std::string nome(barra == std::string_view::npos ? caminho : caminho.substr(barra + 1));
    // The extension is the text from the last dot on; a name with no dot is returned unchanged.
    const auto ponto = nome.rfind('.');
    if (ponto == std::string::npos)
        return nome;
    const std::string extensao = nome.substr(ponto);
    // Every occurrence is erased, not only the final one: "a.zip.zip" takes ".zip" as its
    // extension, erases it at position 1 to give "a.zip", searches again from 1 and ends with "a".
    for (auto achado = nome.find(extensao); achado != std::string::npos; achado = nome.find(extensao, achado))
        nome.erase(achado, extensao.size());
    return nome;
}

std::string ControladorIncorporacao::MesDoZIP(std::string_view nomeZIP) {
    // Two characters from position 8 of the digit text: with digits "0000000122019" the month is
    // "12" and AnoDoZIP gives "2019".
    return std::string(Trecho(DigitosDoNome(nomeZIP), 8, 2));
}

std::string ControladorIncorporacao::AnoDoZIP(std::string_view nomeZIP) {
    return std::string(Trecho(DigitosDoNome(nomeZIP), 10, 4));
}

std::string ControladorIncorporacao::PastaDaIncorporacao(const std::string& pastaDados, const std::string& nomeZIP) {
    // Nothing is put between pastaDados and "INCORPORACAO/", so pastaDados must already end in its
    // separator; ComSeparadorFinal adds the final one after the ZIP name.
    return ComSeparadorFinal(pastaDados + "INCORPORACAO/" + nomeZIP);
}

PeriodoRateio ControladorIncorporacao::PeriodoDoRateio(Mes mesEscolhido, int exercicio) {
    // The chosen month is replaced by its calendar month (doCalendario), which is how the year-end
    // closing ends up as December.
    const Mes mes = *Mes::DoNumero(mesEscolhido.doCalendario());
    PeriodoRateio periodo;
    periodo.mes = mes.marcador();
    const std::string mesAno = "." + periodo.mes + "." + std::to_string(exercicio);
    periodo.dataDe = "01" + mesAno;
    // The day is written without padding, which is still always two digits since every last day is
    // 28 or more: March 2019 gives "01.03.2019" to "31.03.2019".
    periodo.dataAte = std::to_string(mes.ultimoDia(exercicio).day()) + mesAno;
    return periodo;
}

bool ControladorIncorporacao::ExercicioPronto(int exercicio) {
    // Only these three years have an incorporation module: ValidaCampos skips the ZIP month check
    // for the others, and ConfirmarEIncorporar refuses them after the confirmation.
    return exercicio == 2017 || exercicio == 2018 || exercicio == 2019;
}

std::string ControladorIncorporacao::TextoConfirmacaoIncorporacao(const std::string& tipo, const std::string& entidade,
                                                                  const std::string& mes, Mes mesEscolhido) {
    // "\r\r" separates the dialog's paragraphs; `mes` is the month list's text, while
    // mesEscolhido.nome() names the month inside the warning.
    return "Tem certeza que desejar realizar a incorporação: \r\r\"" + tipo + "\"" + "\r\r" + "Para a entidade: " +
           "\r" + "\"" + entidade + "\"" + "\r\r" + "Referente ao mês de: " + mes + " ? " + "\r\r" +
           "----- !!!!!!! ATENÇÃO !!!!!!! -----" + "\r\r" + "Ao clicar em \"Sim\", todas informaçãos referente ao mês de " +
           mesEscolhido.nome() + " para esta entidade serão apagadas, " +
           "e inseridas novamente conforme as informações presentes nos arquivos \".CSV\"." + "\r\r" +
           "Tem certeza que deseja continuar mesmo assim?";
}

std::string ControladorIncorporacao::TextoConfirmacaoDesincorporacao(const std::string& tipo,
                                                                     const std::string& entidade,
                                                                     const std::string& mes, Mes mesEscolhido) {
    return "Tem certeza que desejar realizar a desincorporação: \r\r\"" + tipo + "\"" + "\r\r" +
           "Para a entidade: " + "\r" + "\"" + entidade + "\"" + "\r\r" + "Referente ao mês de: " + mes + " ? " +
           "\r\r" + "----- !!!!!!! ATENÇÃO !!!!!!! -----" + "\r\r" +
           "Ao clicar em \"Sim\", todas informaçãos referente ao mês de " +
           mesEscolhido.nome() + " para esta entidade serão apagadas." +
           "\r\r" + "Tem certeza que deseja continuar mesmo assim?";
}

std::string ControladorIncorporacao::TextoMesPosterior(int mes, int maiorMes, const std::string& entidade) {
    return TextoRecusaMesPosterior("Incorporação", mes, maiorMes, entidade);
}

// ---- Show and close ----

void ControladorIncorporacao::FormShow() {
    form_.mostrarAba(AbaIncorporacao::Incorporacao);
    dm_.CancelarInc = false;
    auto& qCadcli = dm_.AbrirCadcli();
    qCadcli.first();
    // MEXER of CADCLI's first row is the current year; with no row it is 0, which makes
    // ExercicioAbertura -1 and hides the month-13 option.
    dm_.ExercicioAtual = qCadcli.eof() ? 0 : static_cast<int>(qCadcli.field("MEXER").asInteger());
    dm_.ExercicioAbertura = dm_.ExercicioAtual - 1;
    // The opening by the previous year's month 13 is offered only from 2018 on, e.g. 2018 offers
    // 2017's month 13.
    const bool mostrarOpcao13 = dm_.ExercicioAtual > 2017;
    form_.limparSelecao(ListaEscolha::Mes);
    dm_.AtualizaLabel(ProgressLabel::Info, "");
    dm_.AtualizaLabel(ProgressLabel::Qtd, "");
    form_.preencherLista(ListaEscolha::Entidade, dm_.CarregarEntidades());
    form_.preencherLista(ListaEscolha::TipoIncorporacao, dm_.CarregarTipoIncorporacao(dm_.ExercicioAtual));
    dm_.LimparListaDeErros();
    form_.configurarAberturaPelo13(mostrarOpcao13, std::string(TextoAberturaPelo13) + " (" +
                                                        std::to_string(dm_.ExercicioAtual - 1) + ")");
    // The start's work on the database (the repair of an interrupted run, the sweep of what it
    // left) goes beside the window, which shows its lists meanwhile; no run starts before its end.
    Executar([this, exercicio = dm_.ExercicioAtual] { PartidaDoPrograma(dm_, exercicio); },
             [this] { form_.focarMes(); });
}

void ControladorIncorporacao::FormClose() {
    dm_.LimparListaDeErros();
}

// ---- Validation ----

bool ControladorIncorporacao::ListaEscolhida(ListaEscolha lista, const char* mensagem) {
    // A choice counts only when an index is selected and its text is not blank; otherwise the
    // message is shown and the list is focused and opened.
    if (form_.indiceSelecionado(lista) >= 0 && !trimText(form_.textoLista(lista)).empty())
        return true;
    dm_.DispararMsg(mensagem, TipoIconeMsg::Error);
    form_.focarEAbrirLista(lista);
    return false;
}

bool ControladorIncorporacao::ValidaMesDoZIP() {
    // The code before the dash of the month list ("01 - Janeiro" gives "01") must equal the month
    // cut from the ZIP name.
    const std::string codMes = CodigoAntesDoTraco(form_.textoLista(ListaEscolha::Mes));
    const std::string mesZIP = MesDoZIP(nomeZIP_);
    const std::string anoZIP = AnoDoZIP(nomeZIP_);
    // With the month-13 option checked, only month 01, the balancete type and a ZIP of month 13 of
    // the previous year pass: in 2019 the ZIP must read month "13" and year "2018".
    if (form_.aberturaPelo13Marcada()) {
        if (codMes == "01" && form_.indiceSelecionado(ListaEscolha::TipoIncorporacao) == TipoBalancete &&
            mesZIP == "13" && anoZIP == std::to_string(dm_.ExercicioAtual - 1))
            return true;
        dm_.DispararMsg(MensagemAberturaPelo13(dm_.ExercicioAtual), TipoIconeMsg::Warning);
        return false;
    }
    // A name with too few digits gives a shorter or empty month text, which fails this comparison.
    if (codMes == mesZIP)
        return true;
    dm_.DispararMsg("O mês do arquivo ZIP selecionado não corresponde ao mês selecionado!!\r\rMês selecionado: " +
                        form_.textoLista(ListaEscolha::Mes) + "\r" + "Mês do arquivo ZIP: " + mesZIP + "\r\r" +
                        "Verifique se foi selecionado o arquivo ZIP correto ou o mês correto!",
                    TipoIconeMsg::Warning);
    return false;
}

bool ControladorIncorporacao::ValidaCampos() {
    // The lists are checked in this order and the first one not chosen stops the check, so the
    // user sees only one message.
    if (!ListaEscolhida(ListaEscolha::Mes, "Selecione um mês antes de realizar a incorporação!") ||
        !ListaEscolhida(ListaEscolha::Entidade, "Selecione a entidade que será incorporada!") ||
        !ListaEscolhida(ListaEscolha::TipoIncorporacao, "Selecione o tipo da incorporação!"))
        return false;
    if (trimText(form_.textoZIP()).empty()) {
        dm_.DispararMsg("Selecione a o arquivo \".ZIP\" da remessa dos arquivos!", TipoIconeMsg::Error);
        // With no ZIP given, the file dialog opens at once when its button is enabled; the check
        // still returns false, so the user must click "Incorporar" again.
        if (form_.botaoZIPHabilitado()) {
            form_.focarBotaoZIP();
            btnZIPClick();
        }
        return false;
    }
    // A year without a module is refused by the run itself, after the confirmation.
    if (!ExercicioPronto(dm_.ExercicioAtual))
        return true;
    return ValidaMesDoZIP();
}

int ControladorIncorporacao::CodigoEntidade() const {
    // The same split as CodigoAntesDoTraco but without trimming the text first, then converted to
    // a number.
    return StrToInt(DMIncorporacao::PegaCodigoEntidade(form_.textoLista(ListaEscolha::Entidade)));
}

// ---- Incorporation ----

bool ControladorIncorporacao::RecusadoPorMesPosterior(int codigoEntidade, const PeriodoRateio& periodo,
                                                      const std::string& entidade) {
    // periodo.mes is two digits such as "03", giving 3; month 13 already became "12" in
    // PeriodoDoRateio, so it is checked as December.
    const int mes = std::stoi(periodo.mes);
    const auto maiorMes = [&] {
        // The EtapaOcupada lives only inside the lambda, so whatever it shows during the query
        // ends before the warning below appears.
        const EtapaOcupada etapa(dm_, TextoVerificandoMeses);
        return rotinas_.MesPosteriorIncorporado(codigoEntidade, mes);
    }();
    // No later month holds commitments: the run goes on.
    if (!maiorMes)
        return false;
    dm_.DispararMsg(TextoMesPosterior(mes, *maiorMes, entidade), TipoIconeMsg::Warning);
    return true;
}

// The folder holds exactly the files of the ZIP afterwards. "Cancelar" stops the run while old
// files are deleted and the ZIP is extracted (Cancelada).
ResultadoIncorporacao ControladorIncorporacao::PrepararPasta(const std::string& pastaPlanilhas,
                                                             const std::string& zip, const std::string& nomeZIP) {
    static const std::string ErroExtracao = "Erro ao tentar descompactar o arquivo ZIP na pasta do banco!\r\n";
    // Checked before anything is deleted, as the ZIP name becomes a folder under INCORPORACAO/.
    if (!NomeDePastaSeguro(nomeZIP)) {
        dm_.DispararMsg(ErroExtracao + "O nome do arquivo ZIP não serve de nome de pasta: \"" + nomeZIP + "\"",
                        TipoIconeMsg::Error);
        return ResultadoIncorporacao::Falhou;
    }
    dm_.AtualizaLabel(ProgressLabel::Info, TextoDescompactando + nomeZIP);
    // Lets the deletion and the extraction call TestarCancelamento between their steps; a cancel
    // it raises reaches the outer catch.
    const Passo passo = [&] { dm_.TestarCancelamento(); };
    try {
        // A cancel reaches the outer catch only because IncorporacaoCancelada is not taken by the
        // inner std::exception catches, which would otherwise report it as a failure.
        try {
            // The error_code form never throws: a missing or unreadable folder is simply not
            // emptied.
            std::error_code erro;
            if (std::filesystem::is_directory(pastaPlanilhas, erro))
                ExcluirArquivosDaPasta(pastaPlanilhas, passo);
        } catch (const std::exception& erro) {
            dm_.DispararMsg(
                std::string("Erro ao tentar excluir arquivos dessa incorporação gerados anteriormente!\r\n") +
                    erro.what(),
                TipoIconeMsg::Error);
            return ResultadoIncorporacao::Falhou;
        }
        try {
            DescompactarZip(zip, pastaPlanilhas, passo);
        } catch (const std::exception& erro) {
            dm_.DispararMsg(ErroExtracao + erro.what(), TipoIconeMsg::Error);
            return ResultadoIncorporacao::Falhou;
        }
    } catch (const IncorporacaoCancelada&) {
        // The data module shows its cancel here; the caller's MostrarCancelamento then adds the
        // end message and the LOG.
        dm_.MostrarCancelamento();
        return ResultadoIncorporacao::Cancelada;
    }
    return ResultadoIncorporacao::Concluida;
}

void ControladorIncorporacao::MostrarFimDaIncorporacao(Mes mes) {
    // ComAvisosDoFim adds the run's end warnings to the text; the inconsistency warning and the
    // LOG follow only when the error list holds entries.
    dm_.DispararFim(dm_.ComAvisosDoFim("Fim da incorporação do mês de " + mes.nome()), TipoIconeMsg::Information);
    if (dm_.ListaDeErros().empty())
        return;
    dm_.DispararMsg("Houveram algumas inconsistências ao incorporar que podem ter deixado a incorporação incompleta!"
                    "\r\nVerifique, e se necessário, desincorpore o mês em questão, faça os ajustes e incorpore "
                    "novamente!",
                    TipoIconeMsg::Warning);
    MostrarLOG();
}

bool ControladorIncorporacao::CanceladaAntesDoInicio() {
    // Called before the questions and again after Cancelamento::Abrir, so a press at either point
    // ends the run with no further question.
    if (!dm_.CancelarInc)
        return false;
    dm_.MostrarCancelamento();
    MostrarCancelamento();
    return true;
}

// A cancelled run ended without writing anything of itself: no end message, no apportionment.
void ControladorIncorporacao::MostrarCancelamento() {
    dm_.DispararFim(TextoFimCancelado(), TipoIconeMsg::Information);
    MostrarLOG();
}

void ControladorIncorporacao::MostrarLOG() {
    // Queued to the window's thread, as it touches the form; the list is checked for emptiness
    // when the task runs there, not when it was queued.
    fila_.executar([this] {
        if (dm_.ListaDeErros().empty())
            return;
        form_.definirLOG(dm_.ListaDeErros());
        form_.mostrarAba(AbaIncorporacao::LOG);
    });
}

void ControladorIncorporacao::MostrarAba(AbaIncorporacao aba) {
    fila_.executar([this, aba] { form_.mostrarAba(aba); });
}

// The apportionment works where its bar is, on the tab "Incorporação"; the run's inconsistencies
// are on the LOG again afterwards.
void ControladorIncorporacao::OferecerRateio(const PeriodoRateio& periodo) {
    const bool sim = dm_.ui().askYesNoWithCaption(
        "Atenção",
        "Deseja efetuar o rateio dos pagamentos referentes ao mês incorporado? \r\nEssa opção efetua um rateio de "
        "todos os cheques das ordens de pagamento de um periodo, definindo quais cheques pagaram quais empenhos, "
        "alimentando assim uma tabela que controla quais cheques pagaram os empenhos. Poderá levar alguns minutos.");
    if (!sim)
        return;
    // Switches back through the queue, since this runs beside the window and the LOG may be
    // showing after MostrarFimDaIncorporacao.
    MostrarAba(AbaIncorporacao::Incorporacao);
    // Receives the period's limits in "DD.MM.YYYY" form.
    rotinas_.RATEIO_GERAL(periodo.dataDe, periodo.dataAte);
    MostrarLOG();
}

bool ControladorIncorporacao::Perguntar(const std::string& texto) {
    return dm_.ui().askYesNo(texto, TipoIconeMsg::Confirmation);
}

void ControladorIncorporacao::btnIncorporarClick() {
    if (emExecucao_)
        return;
    // Built before validation from nomeZIP_, as set by btnZIPClick or edtZIPExit.
    const std::string pastaPlanilhas = PastaDaIncorporacao(pastaDadosDoAno_(), nomeZIP_);
    dm_.ResetaProgresso(0);
    form_.mostrarAba(AbaIncorporacao::Incorporacao);
    if (!ValidaCampos())
        return;

    ParametrosIncorporacao parametros;
    parametros.CodigoEntidade = CodigoEntidade();
    parametros.AnoAbertura = dm_.ExercicioAbertura;
    parametros.AnoAtual = dm_.ExercicioAtual;
    // ValidaCampos has ensured a month index is selected before DoIndice is used.
    parametros.IncorporarMes = Mes::DoIndice(form_.indiceSelecionado(ListaEscolha::Mes)).value();
    // The type list's index is cast straight to the enum, which only holds while the list keeps
    // the enum's order.
    parametros.Tipo = static_cast<TipoIncorporacao>(form_.indiceSelecionado(ListaEscolha::TipoIncorporacao));
    parametros.PastaPlanilhas = pastaPlanilhas;
    parametros.AberturaPelo13Ant = form_.aberturaPelo13Marcada();
    std::optional<PeriodoRateio> rateio; // the execution kind offers the apportionment of its month
    if (parametros.Tipo == TipoIncorporacao::Execucao)
        rateio = PeriodoDoRateio(parametros.IncorporarMes, dm_.ExercicioAtual);
    EscolhasDaJanela escolhas{form_.textoLista(ListaEscolha::TipoIncorporacao),
                              form_.textoLista(ListaEscolha::Entidade), form_.textoLista(ListaEscolha::Mes),
                              form_.textoZIP(), nomeZIP_};
    // Everything the worker needs is captured by value, so later changes to the controls or to
    // nomeZIP_ do not reach the run.
    Executar([this, parametros, escolhas = std::move(escolhas), rateio] {
        ConfirmarEIncorporar(parametros, escolhas, rateio);
    });
}

void ControladorIncorporacao::ConfirmarEIncorporar(ParametrosIncorporacao parametros,
                                                   const EscolhasDaJanela& escolhas,
                                                   const std::optional<PeriodoRateio>& rateio) {
    // Only execution runs carry a period, so only they get the later-month check.
    if (rateio && RecusadoPorMesPosterior(parametros.CodigoEntidade, *rateio, escolhas.entidade))
        return;
    // A "Cancelar" pressed during that check stops the run here, before the confirmation is asked.
    if (CanceladaAntesDoInicio())
        return;
    if (!Perguntar(
            TextoConfirmacaoIncorporacao(escolhas.tipo, escolhas.entidade, escolhas.mes, parametros.IncorporarMes)))
        return;
    // The error list is cleared only after "Sim", so a declined confirmation keeps the previous
    // run's LOG.
    dm_.LimparListaDeErros();
    fila_.executar([this] { form_.definirLOG({}); });
    // Checked after the confirmation and the clearing of the list, so a refused year shows its
    // warning over an empty LOG.
    if (!ExercicioPronto(dm_.ExercicioAtual)) {
        dm_.DispararMsg("A incorporação para o exercício de " + dm_.ExercicioAtualStr() + " ainda não está pronta.",
                        TipoIconeMsg::Warning);
        return;
    }
    // Only a January balancete without the month-13 option asks about the opening; otherwise
    // RefazerAbertura keeps the value parametros started with.
    if (parametros.IncorporarMes.janeiro() && parametros.Tipo == TipoIncorporacao::Balancete &&
        !parametros.AberturaPelo13Ant)
        parametros.RefazerAbertura = Perguntar(
            "Deseja refazer os lançamentos de abertura? \r\r----- !!!!!!! ATENÇÃO !!!!!!! -----\r\rAo clicar em "
            "\"Sim\", todas informaçãos referente a abertura para esta entidade serão apagadas, e inseridas novamente "
            "conforme as informações presentes nos arquivos \".CSV\".\r\rClicando em \"Não\", as informações de "
            "abertura não serão apagadas. Apenas as informações referente ao mês de Janeiro serão apagadas e "
            "inseridas novamente conforme as informações presentes nos arquivos \".CSV\".\r\rDeseja realmente "
            "refazer os lançamentos de abertura?");
    // "Cancelar" stops the run from here on; one pressed during the questions ends it at once.
    dm_.cancelamento().Abrir();
    // The cancel just opened is closed again before returning, so nothing is left open by a run
    // that never began.
    if (CanceladaAntesDoInicio()) {
        dm_.cancelamento().Encerrar();
        return;
    }
    ExecutarIncorporacao(parametros, escolhas.zip, escolhas.nomeZIP, rateio);
}

void ControladorIncorporacao::Executar(std::function<void()> trabalho, std::function<void()> depois) {
    // Set on the window's thread before the work starts, so a second click meanwhile returns at
    // once.
    emExecucao_ = true;
    form_.definirEmExecucao(true);
    // Cleared before the work starts: a "Cancelar" of no run reaches no later work.
    dm_.CancelarInc = false;
    // The work ends once a dialog it left open is closed (a cancel's end, shown during the undo).
    // The collection an earlier work left beside the window stops: this work's reads do the rest.
    trabalho_.Iniciar([this, trabalho = std::move(trabalho)] {
        // Declared first in the work so its destructor runs after trabalho(), even when trabalho()
        // throws.
        const FimMostradoAguardado aguardado(dm_);
        dm_.baseDados().InterrompeLeituraAoLado();
        trabalho();
    }, [this, depois = std::move(depois)] {
        dm_.cancelamento().Encerrar(); // also after an error: the label is free again
        emExecucao_ = false;
        form_.definirEmExecucao(false);
        // Empty for runs and undos; FormShow passes the focus on the month list.
        if (depois)
            depois();
    });
}

void ControladorIncorporacao::ExecutarIncorporacao(const ParametrosIncorporacao& parametros, const std::string& zip,
                                                   const std::string& nomeZIP,
                                                   const std::optional<PeriodoRateio>& rateio) {
    // Incorporar runs only once the folder holds the ZIP's files; a failed or cancelled
    // preparation is then handled like the run's own result.
    ResultadoIncorporacao resultado = PrepararPasta(parametros.PastaPlanilhas, zip, nomeZIP);
    if (resultado == ResultadoIncorporacao::Concluida)
        resultado = rotinas_.Incorporar(parametros);
    dm_.EncerrarCancelamento(); // the run has ended: what follows is no longer stopped
    if (resultado == ResultadoIncorporacao::Falhou) {
        MostrarLOG(); // the run showed its error; the reason a database gave is on the list
        return;
    }
    if (resultado == ResultadoIncorporacao::Cancelada) {
        MostrarCancelamento();
        return;
    }
    MostrarFimDaIncorporacao(parametros.IncorporarMes);
    // The apportionment is offered only after a completed execution run, never after a failure or
    // a cancel.
    if (rateio)
        OferecerRateio(*rateio);
}

// ---- Undo ----

void ControladorIncorporacao::btnDesincorporarClick() {
    if (emExecucao_)
        return;
    // The same three lists are checked, but no ZIP is asked for, since the undo reads none.
    if (!ListaEscolhida(ListaEscolha::Mes, "Selecione um mês antes de realizar a Desincorporação!") ||
        !ListaEscolhida(ListaEscolha::Entidade, "Selecione a entidade que será Desincorporada!") ||
        !ListaEscolhida(ListaEscolha::TipoIncorporacao, "Selecione o tipo da Desincorporação!"))
        return;
    const Mes mes = Mes::DoIndice(form_.indiceSelecionado(ListaEscolha::Mes)).value();
    // Unlike the incorporation's, this confirmation is asked on the window's thread, before
    // Executar starts any work.
    if (!Perguntar(TextoConfirmacaoDesincorporacao(form_.textoLista(ListaEscolha::TipoIncorporacao),
                                                   form_.textoLista(ListaEscolha::Entidade),
                                                   form_.textoLista(ListaEscolha::Mes), mes)))
        return;
    form_.mostrarAba(AbaIncorporacao::Incorporacao); // the undo works where its bar is; the LOG keeps its texts
    // The entity's code and text are read now on the window's thread and captured, as the worker
    // reads no control; mes.numero() is the 1-13 month the undo receives.
    Executar([this, codigoEntidade = CodigoEntidade(), mes, entidade = form_.textoLista(ListaEscolha::Entidade)] {
        rotinas_.desincorporacao(codigoEntidade, mes.numero(), entidade);
    });
}

// ---- The other controls ----

// A year's folder that the configuration cannot give leaves the choice to the last folder: the
// dialog opens all the same.
std::string ControladorIncorporacao::PastaSemZIP() const {
    // Any std::exception from the year's folder lookup falls back to the last ZIP folder.
    try {
        std::error_code erro;
        const std::string remessasDoAno = pastaDadosDoAno_() + "INCORPORACAO/";
        // The error_code form returns false for a missing folder without throwing.
        if (std::filesystem::is_directory(remessasDoAno, erro))
            return remessasDoAno;
    } catch (const std::exception&) {
    }
    return ultimaPastaZIP_;
}

void ControladorIncorporacao::btnZIPClick() {
    // A dismissed dialog gives no value and leaves the field, nomeZIP_ and the last folder as they
    // were.
    if (auto arquivo = form_.escolherArquivoZIP(PastaSemZIP())) {
        form_.definirTextoZIP(*arquivo);
        nomeZIP_ = NomeDoZIP(*arquivo);
        // Kept for the next dialog, used when the year's remittance folder does not exist.
        ultimaPastaZIP_ = std::filesystem::path(*arquivo).parent_path().string();
    }
}

void ControladorIncorporacao::edtZIPExit() {
    // Recomputed when the user leaves the field, so a typed path also sets nomeZIP_.
    nomeZIP_ = NomeDoZIP(form_.textoZIP());
}

void ControladorIncorporacao::cbTipoIncorporacaoChange() {
    // "Desincorporar" is enabled only while the execution type is selected.
    form_.habilitarDesincorporar(form_.indiceSelecionado(ListaEscolha::TipoIncorporacao) == TipoExecucao);
}

void ControladorIncorporacao::btnCancelarClick() {
    // The same request the destructor makes; the work notices it at its next cancellation check.
    dm_.PedirCancelamento();
}

} // namespace tce
