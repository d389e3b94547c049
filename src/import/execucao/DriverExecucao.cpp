#include "import/execucao/DriverExecucao.h"

#include <algorithm>
#include <stdexcept>

#include "common/FileNameCase.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/arquivos/LeituraDeArquivo.h"
#include "import/DescricaoAno.h"
#include "import/execucao/ChavesNomeadas.h"
#include "import/execucao/importadores/Importacao.h"
#include "import/execucao/registro/Registro.h"

namespace tce::execucao {

namespace {

constexpr const char* PrefixoInfo = "Arquivo Atual: ";
constexpr std::string_view ArquivoOrgao = "ORGAO.CSV";
constexpr std::string_view ArquivoEmpenhos = "EMP.CSV";
constexpr const char* RotinaAuxiliares = "salvaTabelasAuxiliares";

// The save routine of each member of a save group.
struct RotinaDeSalvamento {
    Salvamento salvamento;
    const char* nome;
    void (ConsultasExecucao::*salvar)();
};

constexpr RotinaDeSalvamento Rotinas[] = {
    {Salvamento::Despes, "salvaDespes", &ConsultasExecucao::salvaDespes},
    {Salvamento::Liq, "salvaLiq", &ConsultasExecucao::salvaLiq},
    {Salvamento::Dessub, "salvaDessub", &ConsultasExecucao::salvaDessub},
    {Salvamento::Pagamentos, "salvaPagamentos", &ConsultasExecucao::salvaPagamentos},
    {Salvamento::TransfBancaria, "salvaTransfBancaria", &ConsultasExecucao::salvaTransfBancaria},
    {Salvamento::Receita, "salvaReceita", &ConsultasExecucao::salvaReceita},
};

const RotinaDeSalvamento& RotinaDe(Salvamento salvamento) {
    return *std::ranges::find(Rotinas, salvamento, &RotinaDeSalvamento::salvamento);
}

} // namespace

DriverExecucao::DriverExecucao(DMIncorporacao& dm, const DescricaoAno& descricao)
    : dm_(dm), descricao_(descricao), consultas_(dm, run_), tipos_(TiposRegistroExecucao()) {
    consultas_.definirAoGravar([this](int gravadas, int todas) { dm_.MostrarContagem(gravadas, todas); });
}

DriverExecucao::~DriverExecucao() = default;

const std::vector<std::string>& DriverExecucao::arquivosExecucao() {
    static const std::vector<std::string> arquivos = {
        "ORGAO.CSV", "EMP.CSV", "ANL.CSV", "RSP.CSV", "LQD.CSV", "ALQ.CSV", "OPS.CSV", "AOP.CSV",
        "OBELAC.CSV", "AOB.CSV", "EXT.CSV", "AEX.CSV", "CTB.CSV", "REC.CSV", "ARC.CSV"};
    return arquivos;
}

void DriverExecucao::preparaQuerys(const ParametrosIncorporacao& parametros, db::Transaction& transacao,
                                   const MaioresChaves& maiores) {
    run_.ErrosApply = 0;
    transacao_ = &transacao;
    consultas_.preparaQuerys(dm_.baseDados().ConexaoTAVO(), transacao, parametros.CodigoEntidade,
                             parametros.IncorporarMes.numero(), maiores);
}

void DriverExecucao::FimDaExecucao() {
    credores_.Limpar();
    // The run's transaction has ended: nothing keeps it.
    transacao_ = nullptr;
    consultas_.FimDaExecucao();
    conjuntos_.FimDaExecucao();
}

ResultadoIncorporacao DriverExecucao::IncorporacaoExecucaoOrcamentariaExtra(const ParametrosIncorporacao& parametros) {
    if (!transacao_)
        throw std::logic_error("the execution driver runs only after preparaQuerys");
    // Nothing of an earlier run carries over: a detail record before its header finds an empty
    // context, fails its search and is logged, or is skipped by its gate flag.
    ctx_.LimpaCampos();
    credores_.Limpar();
    run_.cnpjEntidadeIncorporacao.clear();

    const CsvMessageSink aviso = [this](const std::string& texto) { dm_.DispararMsg(texto, TipoIconeMsg::Error); };
    db::Attachment& conexao = dm_.baseDados().ConexaoTAVO();
    conjuntos_.AbrirParaExecucao(conexao, *transacao_, parametros.CodigoEntidade, descricao_.ano,
                                 parametros.IncorporarMes.marcador());
    // A search after a save reads the run's rows again (all the liquidations saved so far, say).
    conjuntos_.AoRelerDaExecucao([this](const std::function<void()>& releitura) {
        const EtapaOcupada etapa(dm_, "Relendo o que a incorporação já gravou...");
        releitura();
    });
    Importacao importacao{.LOG = [this](const std::string& texto) { dm_.LOG(texto); },
                          .conexao = conexao,
                          .transacao = *transacao_,
                          .run = run_,
                          .ctx = ctx_,
                          .consultas = consultas_,
                          .conjuntos = conjuntos_,
                          .credores = credores_,
                          .CodigoEntidade = parametros.CodigoEntidade,
                          .mes = parametros.IncorporarMes,
                          .ano = descricao_.ano};
    for (const auto& arquivo : arquivosExecucao()) {
        ResultadoIncorporacao lido = lerArquivo(importacao, parametros.PastaPlanilhas, arquivo, aviso);
        if (lido == ResultadoIncorporacao::Concluida) {
            salvarGrupo(arquivo);
            if (consultas_.falhou())
                return ResultadoIncorporacao::Falhou; // the month is rolled back: reading on is wasted
            if (dm_.CancelarInc) { // pressed while the group was saved
                dm_.MostrarCancelamento();
                lido = ResultadoIncorporacao::Cancelada;
            }
        }
        if (lido == ResultadoIncorporacao::Cancelada) {
            consultas_.CancelarPendentes();
            return ResultadoIncorporacao::Cancelada;
        }
    }
    return ResultadoIncorporacao::Concluida;
}

// One file: loaded once (progress reset to its lines), read ahead where the driver needs it
// (ORGAO.CSV, EMP.CSV), the earlier months' rows its searches name read (a label of their own over
// a busy bar), then line by line with the cancel test before every line. Cancelada when
// the user stopped it; otherwise Concluida, also when it could not be loaded (after the messages:
// it contributes no lines).
ResultadoIncorporacao DriverExecucao::lerArquivo(Importacao& importacao, const std::string& pasta,
                                                 const std::string& arquivo, const CsvMessageSink& aviso) {
    ctx_.LimpaCampos(); // a group never spans two files
    LeituraDeArquivo leitura(dm_, findFileIgnoringCase(pasta, arquivo), PrefixoInfo + arquivo + " - ");
    if (const ResultadoIncorporacao carga = leitura.Carregar(); carga != ResultadoIncorporacao::Concluida)
        return carga == ResultadoIncorporacao::Cancelada ? carga : ResultadoIncorporacao::Concluida;

    if (arquivo == ArquivoOrgao) {
        run_.cnpjEntidadeIncorporacao = CredoresEmpenho::carregaCnpjEntidadeIncorp(leitura.Linhas(), aviso);
        return leitura.LerLinhas([](std::string_view, std::size_t) {}); // its lines reach no importer
    }
    if (arquivo == ArquivoEmpenhos)
        credores_.carregaEMP_Aux(leitura.Linhas(), aviso);
    {
        // The rows of earlier months that the file names are read before its lines.
        const EtapaOcupada etapa(dm_, "Buscando no banco de dados os registros citados em " + arquivo + "...");
        NomearChaves(conjuntos_, arquivo, leitura.Linhas(), tipos_, descricao_.ano);
    }

    std::vector<const TipoRegistroExecucao*> tiposDoArquivo;
    for (const auto& tipo : tipos_)
        if (tipo.arquivo == arquivo)
            tiposDoArquivo.push_back(&tipo);
    const int ano = descricao_.ano;
    // Each line comes trimmed and ending in ";"; its record type is the text before the first ";",
    // as it stands.
    const auto porLinha = [&](std::string_view dados, std::size_t numero) {
        const std::string_view tipoDaLinha = dados.substr(0, dados.find(';'));
        const auto tipo = std::ranges::find(tiposDoArquivo, tipoDaLinha, &TipoRegistroExecucao::tipo);
        if (tipo == tiposDoArquivo.end())
            return; // a record type the file does not list is passed over silently
        const Registro registro(dados, (*tipo)->colunas(ano), aviso, numero);
        if ((*tipo)->importador != nullptr)
            (*tipo)->importador(importacao, registro);
    };
    return leitura.LerLinhas(porLinha, PreparoDaLinha::TerminadaEmPontoEVirgula);
}

// After every file: the auxiliary registers, then the file's group, in the run's transaction (a
// routine with nothing pending applies nothing). The label says so while they are saved, the bar
// busy until the first table with rows to save counts them, and names the file read again
// afterwards with its count, as after its lines.
void DriverExecucao::salvarGrupo(const std::string& arquivo) {
    const EtapaOcupada etapa(dm_, "Gravando no banco de dados: " + arquivo + " - ");
    auto executar = [&](const char* nome, void (ConsultasExecucao::*salvar)()) {
        if (aoSalvar_)
            aoSalvar_(arquivo, nome);
        (consultas_.*salvar)();
    };
    executar(RotinaAuxiliares, &ConsultasExecucao::salvaTabelasAuxiliares);
    for (const Salvamento salvamento : GrupoDeSalvamento(arquivo, descricao_.ano)) {
        const RotinaDeSalvamento& rotina = RotinaDe(salvamento);
        executar(rotina.nome, rotina.salvar);
    }
}

} // namespace tce::execucao
