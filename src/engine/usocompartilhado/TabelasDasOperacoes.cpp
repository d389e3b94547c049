#include "engine/usocompartilhado/TabelasDasOperacoes.h"

#include <algorithm>
#include <string_view>

#include "engine/consultas/TabelasMarcadas.h"
#include "engine/preparacao/Geradores.h"
#include "engine/preparacao/TravaEntidade.h"
#include "engine/usocompartilhado/ContadorDeContas.h"

namespace tce {

namespace {

constexpr const char* Privilegios = "SIUD";

// `privilegios` on `tabela` added to `usos`: to the table's entry where it has one.
void Acrescenta(std::vector<UsoDeTabela>& usos, std::string_view tabela, std::string_view privilegios) {
    auto uso = std::find_if(usos.begin(), usos.end(), [&](const UsoDeTabela& u) { return u.tabela == tabela; });
    if (uso == usos.end())
        uso = usos.insert(usos.end(), UsoDeTabela{std::string(tabela), {}});
    std::string juntos;
    for (const char* letra = Privilegios; *letra; ++letra)
        if (uso->privilegios.find(*letra) != std::string::npos || privilegios.find(*letra) != std::string_view::npos)
            juntos += *letra;
    uso->privilegios = juntos;
}

template <typename Lista>
void AcrescentaCada(std::vector<UsoDeTabela>& usos, const Lista& tabelas, std::string_view privilegios) {
    for (std::string_view tabela : tabelas)
        Acrescenta(usos, tabela, privilegios);
}

// The rows of a month removed (Desincorpora.h): every marked table's deleted, the links to them
// unset.
constexpr std::string_view LigacoesDesfeitas[] = {"ORDPAG", "DESPES", "EXTRA"};
// The later months looked for (MesPosteriorIncorporado.h).
constexpr std::string_view MesesPosteriores[] = {"DESPES", "DESDIS"};

// What an execution run's importers add to besides the marked tables: the placeholder creditor and
// the creditors, the bank sub-accounts, the auxiliary registers.
constexpr std::string_view CadastrosAcrescidos[] = {"DESFOR",    "DESCON_DETALHE", "TABPODER", "FONINDUSO",
                                                    "FONGRUPO",  "FONCODIGO",      "VINGRUPO", "VINCODIGO"};
// What its look-up sets read alone (ConjuntosExecucao): bank accounts, revenue and deduction
// fichas, financial document kinds, agreements (2019).
constexpr std::string_view TabelasConsultadas[] = {"DESCON", "RECTAB", "RECORC_DEDUCOES", "TIPO_DOC_FINANCEIRO",
                                                   "CADCONV"};

// What an apportionment reads (BancoDoRateio.h).
constexpr std::string_view LidasPeloRateio[] = {"TIPO_DOC_FINANCEIRO", "ORDPAG", "SUBORD", "DESSUB", "DESPES",
                                                "DESDIS", "CHEQORD", "ORDCRE", "DESCON", "DESCSUB"};

void AcrescentaRestauracao(std::vector<UsoDeTabela>& usos) {
    AcrescentaCada(usos, TabelasDasMaioresChaves(), "S");
    Acrescenta(usos, TabelaDoContador, "SIUD");
    Acrescenta(usos, TabelaDasTravas, "SU");
}

void AcrescentaDesincorporacao(std::vector<UsoDeTabela>& usos) {
    AcrescentaCada(usos, MesesPosteriores, "S");
    AcrescentaCada(usos, TabelasMarcadas, "SD");
    AcrescentaCada(usos, LigacoesDesfeitas, "U");
    AcrescentaRestauracao(usos);
}

void AcrescentaIncorporacao(std::vector<UsoDeTabela>& usos) {
    AcrescentaCada(usos, TabelasMarcadas, "SIUD");
    AcrescentaDesincorporacao(usos);
    AcrescentaCada(usos, CadastrosAcrescidos, "SI");
    AcrescentaCada(usos, TabelasConsultadas, "S");
}

void AcrescentaRateio(std::vector<UsoDeTabela>& usos) {
    AcrescentaCada(usos, LidasPeloRateio, "S");
    Acrescenta(usos, "ORDPAG", "U");
    Acrescenta(usos, "RATEIO_PAGAMENTO", "SID");
}

} // namespace

std::vector<UsoDeTabela> TabelasDaRestauracao() {
    std::vector<UsoDeTabela> usos;
    AcrescentaRestauracao(usos);
    return usos;
}

std::vector<UsoDeTabela> TabelasDaOperacao(OperacaoMarcada operacao) {
    std::vector<UsoDeTabela> usos;
    switch (operacao) {
    case OperacaoMarcada::Incorporacao: AcrescentaIncorporacao(usos); break;
    case OperacaoMarcada::Desincorporacao: AcrescentaDesincorporacao(usos); break;
    case OperacaoMarcada::Rateio: AcrescentaRateio(usos); break;
    }
    return usos;
}

} // namespace tce
