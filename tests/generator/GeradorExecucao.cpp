/*
 * Builds execution-remittance months for tests. A private Construtor appends records to a
 * MesExecucao, file by file. It also fills the month's seed with the budget lines, creditors,
 * extra-budgetary kinds, revenue lines and agreement that those records name. mesExecucao scripts
 * one small, coherent month whose commitments, liquidations, payments, cancellations, bank
 * movements and revenues refer to each other by unit, number and date. mesExecucaoDeTamanho builds
 * a seeded, reproducible month with any number of commitments, each one liquidated and paid in
 * full. Running counters in Construtor link records to one another, so the order of the calls
 * decides which record a later one belongs to.
 */
#include "generator/GeradorExecucao.h"

#include <cstdio>
#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>

namespace tce::test {

namespace {

// ---- The entity's units, budget classifications, creditors and accounts ----

// A budget unit as the files write it and the product's unit triple it stands for.
struct Unidade {
    // codOrgao and codUnidadeSub are the codes the files write. poder, orgao and unidade are what
    // semearDotacao copies into the seed's budget lines.
    std::string codOrgao;
    std::string codUnidadeSub;
    std::string poder, orgao, unidade;
};

// Both units belong to organ 02. Unidade1 writes a five-digit unit code and Unidade2 an
// eight-digit one.
const Unidade Unidade1{"02", "02001", "02", "02", "01"};
const Unidade Unidade2{"02", "02003001", "02", "03", "01"};

// A budget classification of the files with one budget line (ficha) per source of funds.
struct Dotacao {
    const Unidade* unidade;
    std::string funcao, subfuncao, programa, projativ;
    std::string natureza;    // six digits: category, group, modality, element
    std::string subElemento; // the commitment's sub-element
    // One seed budget line is made per source, in this order. mesExecucaoDeTamanho relies on every
    // classification having at least two sources.
    std::vector<std::string> fontes;
};

// Creditors of the seed: the entity itself, a company, a person and the social security.
const CredorSemente CredorEntidade{1, "PREFEITURA MUNICIPAL DE SERRA AZUL", CnpjEntidadeExecucao};
const CredorSemente CredorEmpresa{2, "ALFA COMÉRCIO DE MATERIAIS LTDA", "12345678000190"};
const CredorSemente CredorPessoa{3, "JOÃO DA SILVA", "12345678909"};
const CredorSemente CredorInss{4, "INSTITUTO NACIONAL DO SEGURO SOCIAL", "29979036000140"};

// Kinds of extra-budgetary items of the seed, each with a ficha per source.
const TipoExtraSemente TipoInss{1, "1001", 1, 1, 0, "INSS RETIDO"};
const TipoExtraSemente TipoIrrf{2, "1003", 1, 3, 0, "IRRF RETIDO"};
// semearBase gives each extra-budgetary kind one seed ficha per source listed here.
const std::vector<std::string> FontesDasContas = {"100", "101", "118"};

// The demo's bank account (audit-court code) that holds a source's sub-account.
std::string ContaDaFonte(const std::string& fonte) {
    // Source 118 is held by account 20456 and every other source by 10234. movimentoBancario uses
    // this to fill codCTB.
    return fonte == "118" ? "20456" : "10234";
}

// Revenue budget lines of the seed, on the demo's revenue codes.
const std::vector<FichaReceitaSemente> FichasReceita = {
    {3001, "1.1.1.2.50.01.00", "11125001", "100"},
    {3002, "1.1.1.2.50.01.00", "11125001", "101"},
    {3003, "1.7.1.8.01.21.00", "17180121", "118"},
    {3004, "1.1.1.3.03.11.00", "11130311", "100"},
};

// A deduction of the FUNDEB transfers (identifier "95"): the deduction's own line and the line it
// refers to, both of source 118.
const DeducaoReceitaSemente DeducaoFundeb{3005, "9.5.1.7.1.8.01.21", "17180121", "118", 3006, "9517180121"};

// The two budget lines of earlier years' commitments.
constexpr int FichaRestosProcessados = 1901;
constexpr int FichaRestosNaoProcessados = 1902;

// Any length other than 11 gives "2", an empty string included. Callers that must leave the column
// blank therefore test for an empty document first.
std::string TipoDocumento(const std::string& documento) {
    return documento.size() == 11 ? "1" : "2";
}

// ---- What the records describe ----

struct Valor {
    std::string fonte;
    long long centavos;
};

// The total over all sources. Headers write it as their amount, so that each one matches the sum
// of its per-source records.
long long Soma(const std::vector<Valor>& valores) {
    long long soma = 0;
    for (const auto& v : valores)
        soma += v.centavos;
    return soma;
}

// A commitment as later records name it.
struct RefEmpenho {
    // Later records name a commitment by its unit, number and date, not by its classification.
    const Unidade* unidade;
    std::string numero;
    std::string data;
};

struct Empenho {
    const Dotacao* dotacao;
    std::string numero;
    std::string data;
    std::string modalidade;
    std::string especificacao;
    std::vector<Valor> valores;
    const CredorSemente* credor; // nullptr: no creditor record
    // Takes the unit from the classification, so the reference points into the Dotacao's unit.
    RefEmpenho ref() const { return {dotacao->unidade, numero, data}; }
};

struct Liquidacao {
    RefEmpenho empenho;
    std::string numero;
    std::string data;
    std::string tipo; // tpLiquidacao
    std::vector<Valor> valores;
};

struct Retencao {
    std::string tipo;
    std::string descricao;
    long long centavos;
};

struct Pagamento {
    RefEmpenho empenho;
    std::string nroLiquidacao;
    std::string dtLiquidacao;
    std::string numero;
    std::string data;
    std::string tipoPagamento;
    std::string especificacao;
    std::vector<Valor> valores;
    std::string documentoCredor; // "": the entity itself
    // When set, an OPS 13 is written and its amount comes off the last bank document.
    std::optional<Retencao> retencao;
};

// ---- The builder: records of a month and the seed rows they refer to ----

class Construtor {
public:
    // Accepts month 13, which data() dates in December. The seed's base rows are in place before
    // any record is added.
    Construtor(int ano, int mes) : m_(ano, mes) {
        if (mes < 1 || mes > 13)
            throw std::invalid_argument("month 1-13 expected");
        semearBase();
    }

    // Moves the month out; the builder holds a moved-from month afterwards.
    MesExecucao resultado() { return std::move(m_); }

    int ano() const { return m_.ano; }
    // mes * 100000 + n.
    std::string numero(int n) const { return std::to_string(m_.mes * 100000 + n); }
    // A day of the month as DDMMYYYY (month 13: December).
    std::string data(int dia) const {
        char texto[48];
        // Pads the day, month and year to DDMMYYYY; day 5 of month 13 of 2019 gives 05122019.
        std::snprintf(texto, sizeof texto, "%02d%02d%04d", dia, m_.mes > 12 ? 12 : m_.mes, m_.ano);
        return texto;
    }

    // Registers the budget lines of a classification (one per source) in the seed.
    void semearDotacao(const Dotacao& d) {
        // Splits the six-digit nature into category (1 digit), group (1), modality (2) and element
        // (2), so 339030 gives 3, 3, 90 and 30. Fichas are numbered from 1001, one per source, in
        // the order of the calls.
        const std::string natureza = d.natureza;
        for (const auto& fonte : d.fontes) {
            FichaDespesaSemente f;
            f.ficha = proximaFicha_++;
            f.poder = d.unidade->poder;
            f.orgao = d.unidade->orgao;
            f.unidade = d.unidade->unidade;
            f.funcao = d.funcao;
            f.subfuncao = d.subfuncao;
            f.programa = d.programa;
            f.projativ = d.projativ;
            f.categoria = natureza.substr(0, 1);
            f.grupo = natureza.substr(1, 1);
            f.modalidade = natureza.substr(2, 2);
            f.elemento = natureza.substr(4, 2);
            f.fonte = fonte;
            m_.semente.fichasDespesa.push_back(f);
        }
    }
    void semearCredor(const CredorSemente& c) { m_.semente.credores.push_back(c); }

    // ORGAO 10.
    void orgao() {
        // A single organ record, with organ 02 and the entity's CNPJ.
        m_.adicionar("ORGAO.CSV", "10").com("codOrgao", "02").com("cnpjOrgao", CnpjEntidadeExecucao);
    }

    // EMP 10, an EMP 11 per source, EMP 12 when the commitment names its creditor.
    void empenho(const Empenho& e) {
        // EMP 10's vlBruto is the sum over the sources. Every EMP 11 repeats the unit and the
        // number, which is what ties it to the header.
        const Dotacao& d = *e.dotacao;
        const Unidade& u = *d.unidade;
        m_.adicionar("EMP.CSV", "10")
            .com("codOrgao", u.codOrgao)
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("codFuncao", d.funcao)
            .com("codSubFuncao", d.subfuncao)
            .com("codPrograma", d.programa)
            .com("idAcao", d.projativ)
            .com("naturezaDespesa", d.natureza)
            .com("subElemento", d.subElemento)
            .com("nroEmpenho", e.numero)
            .com("dtEmpenho", e.data)
            .com("modalidadeEmpenho", e.modalidade)
            .com("vlBruto", quantiaArquivo(Soma(e.valores)))
            .com("especificacaoEmpenho", e.especificacao);
        for (const auto& v : e.valores)
            m_.adicionar("EMP.CSV", "11")
                .com("codUnidadeSub", u.codUnidadeSub)
                .com("nroEmpenho", e.numero)
                .com("codFontRecursos", v.fonte)
                .com("valorFonte", quantiaArquivo(v.centavos));
        // No EMP 12 is written without a creditor, as for e3 in mesExecucao.
        if (e.credor != nullptr)
            m_.adicionar("EMP.CSV", "12")
                .com("codUnidadeSub", u.codUnidadeSub)
                .com("nroEmpenho", e.numero)
                .com("tipoDocumento", TipoDocumento(e.credor->documento))
                .com("nroDocumento", e.credor->documento);
    }

    // EMP 20.
    void reforco(const Empenho& e, const Valor& v, const std::string& dataReforco) {
        // Writes reinforcement number 1 with a single source, and names the commitment by its
        // unit, number and date.
        m_.adicionar("EMP.CSV", "20")
            .com("codOrgao", e.dotacao->unidade->codOrgao)
            .com("codUnidadeSub", e.dotacao->unidade->codUnidadeSub)
            .com("nroEmpenho", e.numero)
            .com("dtEmpenho", e.data)
            .com("nroReforco", "1")
            .com("dtReforco", dataReforco)
            .com("codFontRecursos", v.fonte)
            .com("vlReforco", quantiaArquivo(v.centavos));
    }

    // ANL 10 and its ANL 11.
    void anulacaoEmpenho(const Empenho& e, const Valor& v, const std::string& dataAnulacao) {
        const Unidade& u = *e.dotacao->unidade;
        // The one source's value is the cancellation's total in ANL 10 and its source share in ANL
        // 11, with cancellation number 1 in both.
        m_.adicionar("ANL.CSV", "10")
            .com("codOrgao", u.codOrgao)
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("nroEmpenho", e.numero)
            .com("dtEmpenho", e.data)
            .com("dtAnulacao", dataAnulacao)
            .com("nroAnulacao", "1")
            .com("especAnulacaoEmpenho", "Anulação parcial do empenho")
            .com("vlAnulacao", quantiaArquivo(v.centavos));
        m_.adicionar("ANL.CSV", "11")
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("nroEmpenho", e.numero)
            .com("nroAnulacao", "1")
            .com("codFontRecursos", v.fonte)
            .com("vlAnulacaoFonte", quantiaArquivo(v.centavos));
    }

    // RSP 10, 11, 12 of a commitment of the year before (processed and unprocessed balances of one
    // source), then its movement RSP 20, 21, 22 (a cancellation of part of the unprocessed balance).
    void restos(const RefEmpenho& e, const std::string& fonte, long long original, long long processado,
                long long naoProcessado, const CredorSemente& credor) {
        const Unidade& u = *e.unidade;
        // Thirteen fixed characters, then the eight-character nature 33903900, then the source;
        // source 100 gives "020010412200033903900100".
        const std::string dotOrig = "0200104122000" "33903900" + fonte; // characters 14 to 21: the nature
        // The commitment belongs to the year before the month's year.
        const std::string exercicio = std::to_string(ano() - 1);
        m_.adicionar("RSP.CSV", "10")
            .com("codReduzidoRSP", "1")
            .com("codOrgao", u.codOrgao)
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("codUnidadeSubOrig", u.codUnidadeSub)
            .com("nroEmpenho", e.numero)
            .com("exercicioEmpenho", exercicio)
            .com("dtEmpenho", e.data)
            .com("dotOrig", dotOrig)
            .com("vlOriginal", quantiaArquivo(original))
            .com("vlSaldoAntProce", quantiaArquivo(processado))
            .com("vlSaldoAntNaoProc", quantiaArquivo(naoProcessado));
        m_.adicionar("RSP.CSV", "11")
            .com("codReduzidoRSP", "1")
            .com("codFontRecursos", fonte)
            .com("vlOriginalFonte", quantiaArquivo(original))
            .com("vlSaldoAntProceFonte", quantiaArquivo(processado))
            .com("vlSaldoAntNaoProcFonte", quantiaArquivo(naoProcessado));
        m_.adicionar("RSP.CSV", "12")
            .com("codReduzidoRSP", "1")
            .com("tipoDocumento", TipoDocumento(credor.documento))
            .com("nroDocumento", credor.documento);
        // The cancelled part is a twentieth of the unprocessed balance, by integer division:
        // 200000 cents gives 10000 (100,00). The movement is dated the 25th and its act the 24th.
        const long long cancelado = naoProcessado / 20;
        m_.adicionar("RSP.CSV", "20")
            .com("codReduzidoMov", "1")
            .com("codOrgao", u.codOrgao)
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("codUnidadeSubOrig", u.codUnidadeSub)
            .com("nroEmpenho", e.numero)
            .com("exercicioEmpenho", exercicio)
            .com("dtEmpenho", e.data)
            .com("dtMovimentacao", data(25))
            .com("dotOrig", dotOrig)
            .com("vlMovimentacao", quantiaArquivo(cancelado))
            .com("dataAtoCancelamento", data(24));
        m_.adicionar("RSP.CSV", "21")
            .com("codReduzidoMov", "1")
            .com("codFontRecursos", fonte)
            .com("vlMovimentacaoFonte", quantiaArquivo(cancelado));
        m_.adicionar("RSP.CSV", "22")
            .com("codReduzidoMov", "1")
            .com("tipoDocumento", TipoDocumento(credor.documento))
            .com("nroDocumento", credor.documento);
    }

    // LQD 10 and an LQD 11 per source.
    void liquidacao(const Liquidacao& l) {
        // Liquidations are numbered 1, 2, ... in the order of the calls. despesaExercicioAnterior
        // reuses the last number, so it must be called right after the liquidation it belongs to.
        const std::string codReduzido = std::to_string(++reduzidoLiquidacao_);
        m_.adicionar("LQD.CSV", "10")
            .com("codReduzido", codReduzido)
            .com("codOrgao", l.empenho.unidade->codOrgao)
            .com("codUnidadeSub", l.empenho.unidade->codUnidadeSub)
            .com("tpLiquidacao", l.tipo)
            .com("nroEmpenho", l.empenho.numero)
            .com("dtEmpenho", l.empenho.data)
            .com("dtLiquidacao", l.data)
            .com("nroLiquidacao", l.numero)
            .com("vlLiquidado", quantiaArquivo(Soma(l.valores)));
        for (const auto& v : l.valores)
            m_.adicionar("LQD.CSV", "11")
                .com("codReduzido", codReduzido)
                .com("codFontRecursos", v.fonte)
                .com("valorFonte", quantiaArquivo(v.centavos));
    }

    // LQD 12 after the last liquidation: the part of it that belongs to the year before.
    void despesaExercicioAnterior(long long centavos) {
        // Uses the current counter without incrementing it. Called before any liquidation, it
        // would name 0.
        m_.adicionar("LQD.CSV", "12")
            .com("codReduzido", std::to_string(reduzidoLiquidacao_))
            .com("exercicioCompetencia", std::to_string(ano() - 1))
            .com("vlDspExerAnt", quantiaArquivo(centavos));
    }

    // ALQ 10, its ALQ 11 and an ALQ 12.
    void anulacaoLiquidacao(const Liquidacao& l, const Valor& v, const std::string& dataAnulacao) {
        // codReduzido and nroLiquidacaoANL are always 1. The same amount is written as the total
        // cancelled, as the source share and as the expense of the year before.
        m_.adicionar("ALQ.CSV", "10")
            .com("codReduzido", "1")
            .com("codOrgao", l.empenho.unidade->codOrgao)
            .com("codUnidadeSub", l.empenho.unidade->codUnidadeSub)
            .com("nroEmpenho", l.empenho.numero)
            .com("dtEmpenho", l.empenho.data)
            .com("dtLiquidacao", l.data)
            .com("nroLiquidacao", l.numero)
            .com("dtAnulacaoLiq", dataAnulacao)
            .com("nroLiquidacaoANL", "1")
            .com("tpLiquidacao", l.tipo)
            .com("vlAnulado", quantiaArquivo(v.centavos));
        m_.adicionar("ALQ.CSV", "11")
            .com("codReduzido", "1")
            .com("codFontRecursos", v.fonte)
            .com("valorAnuladoFonte", quantiaArquivo(v.centavos));
        m_.adicionar("ALQ.CSV", "12")
            .com("codReduzido", "1")
            .com("exercicioCompetencia", std::to_string(ano() - 1))
            .com("vlAnuladoDspExerAnt", quantiaArquivo(v.centavos));
    }

    // OPS 10, an OPS 11 per source, an OPS 12 per source (the withholding comes off the last
    // document), the OPS 13 of the withholding.
    void pagamento(const Pagamento& p) {
        const Unidade& u = *p.empenho.unidade;
        // Orders have their own counter, starting at 1. antecipacaoFolha names the last order
        // built.
        const std::string codReduzido = std::to_string(++reduzidoPagamento_);
        m_.adicionar("OPS.CSV", "10")
            .com("codOrgao", u.codOrgao)
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("nroOP", p.numero)
            .com("dtPagamento", p.data)
            .com("vlOP", quantiaArquivo(Soma(p.valores)))
            .com("especificacaoOP", p.especificacao);
        // Each OPS 11 repeats the order, the liquidation and the creditor. An empty creditor
        // document leaves both document columns empty.
        for (const auto& v : p.valores)
            m_.adicionar("OPS.CSV", "11")
                .com("codReduzidoOP", codReduzido)
                .com("codUnidadeSub", u.codUnidadeSub)
                .com("nroOP", p.numero)
                .com("dtPagamento", p.data)
                .com("tipoPagamento", p.tipoPagamento)
                .com("nroEmpenho", p.empenho.numero)
                .com("dtEmpenho", p.empenho.data)
                .com("nroLiquidacao", p.nroLiquidacao)
                .com("dtLiquidacao", p.dtLiquidacao)
                .com("codFontRecursos", v.fonte)
                .com("valorFonte", quantiaArquivo(v.centavos))
                .com("tipoDocumentoCredor", p.documentoCredor.empty() ? "" : TipoDocumento(p.documentoCredor))
                .com("nroDocumento", p.documentoCredor)
                .com("codOrgaoEmpOP", u.codOrgao)
                .com("codUnidadeEmpOP", u.codUnidadeSub);
        // Only the last source's bank document is reduced by the withholding. For p1 in
        // mesExecucao, 1700,00 and 500,00 are paid and the INSS of 150,00 comes off the second,
        // which is written as 350,00.
        const long long retido = p.retencao ? p.retencao->centavos : 0;
        for (std::size_t i = 0; i < p.valores.size(); ++i) {
            const Valor& v = p.valores[i];
            const bool ultimo = i + 1 == p.valores.size();
            // The document number is the order number followed by the source's position, starting
            // at 1; order 600001 gives 6000011 and 6000012.
            movimentoBancario("OPS.CSV", "12", codReduzido, p.numero + std::to_string(i + 1), v.fonte, p.data,
                              v.centavos - (ultimo ? retido : 0));
        }
        if (p.retencao)
            retencao("OPS.CSV", "13", codReduzido, *p.retencao);
    }

    // OPS 14 after the last order.
    void antecipacaoFolha(long long centavos) {
        // Uses the current order counter, so it belongs to the order paid just before it.
        m_.adicionar("OPS.CSV", "14")
            .com("codReduzidoOP", std::to_string(reduzidoPagamento_))
            .com("vlAntecipado", quantiaArquivo(centavos));
    }

    // AOP 10 and its AOP 11: the cancellation of one source of an order.
    void anulacaoPagamento(const Pagamento& p, const Valor& v, const std::string& dataAnulacao) {
        // Every cancellation written here has codReduzido 1 and the cancellation number
        // numero(801).
        m_.adicionar("AOP.CSV", "10")
            .com("codReduzido", "1")
            .com("codOrgao", p.empenho.unidade->codOrgao)
            .com("codUnidadeSub", p.empenho.unidade->codUnidadeSub)
            .com("nroOP", p.numero)
            .com("dtPagamento", p.data)
            .com("nroAnulacaoOP", numero(801))
            .com("dtAnulacaoOP", dataAnulacao)
            .com("vlAnulacaoOP", quantiaArquivo(v.centavos));
        m_.adicionar("AOP.CSV", "11")
            .com("codReduzido", "1")
            .com("tipoPagamento", p.tipoPagamento)
            .com("nroEmpenho", p.empenho.numero)
            .com("dtEmpenho", p.empenho.data)
            .com("nroLiquidacao", p.nroLiquidacao)
            .com("dtLiquidacao", p.dtLiquidacao)
            .com("codFontRecursos", v.fonte)
            .com("valorAnulacaoFonte", quantiaArquivo(v.centavos));
    }

    // OBELAC 10, 11 and their cancellation AOB 10, 11.
    void outrasBaixas(const Liquidacao& l, const Valor& v) {
        const Unidade& u = *l.empenho.unidade;
        // OBELAC posts the entry on day 22, and AOB cancels that same entry on day 23, each with
        // one source record of the same amount.
        auto& baixa = m_.adicionar("OBELAC.CSV", "10");
        baixa.com("codOrgao", u.codOrgao)
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("dtLancamento", data(22))
            .com("nroEmpenho", l.empenho.numero)
            .com("dtEmpenho", l.empenho.data)
            .com("nroLiquidacao", l.numero)
            .com("dtLiquidacao", l.data)
            .com("valorLancamento", quantiaArquivo(v.centavos));
        m_.adicionar("OBELAC.CSV", "11").com("codFontRecursos", v.fonte).com("valorFonte", quantiaArquivo(v.centavos));
        m_.adicionar("AOB.CSV", "10")
            .com("codOrgao", u.codOrgao)
            .com("codUnidadeSub", u.codUnidadeSub)
            .com("dtLancamento", data(22))
            .com("dtAnulacaoLancamento", data(23))
            .com("nroEmpenho", l.empenho.numero)
            .com("dtEmpenho", l.empenho.data)
            .com("nroLiquidacao", l.numero)
            .com("dtLiquidacao", l.data)
            .com("valorAnulacaoLancamento", quantiaArquivo(v.centavos));
        m_.adicionar("AOB.CSV", "11")
            .com("codFontRecursos", v.fonte)
            .com("valorAnulacaoFonte", quantiaArquivo(v.centavos));
    }

    // EXT 10 of a kind.
    void tipoExtra(const std::string& codExt, const std::string& subTipo, const std::string& descricao) {
        // Writes only the kind's code, sub-type and description.
        m_.adicionar("EXT.CSV", "10").com("codEXT", codExt).com("subTipo", subTipo).com("descExtraOrc", descricao);
    }

    // EXT 20 of a kind and source.
    void saldoExtra(const std::string& codExt, const std::string& fonte) {
        m_.adicionar("EXT.CSV", "20").com("codEXT", codExt).com("codFontRecursos", fonte);
    }

    // EXT 30, its bank document EXT 31 and the withholding EXT 32; then its partial cancellation
    // AEX 10.
    void pagamentoExtra(const std::string& codExt, const Valor& v, const std::string& nroOP, const Retencao& r,
                        long long cancelado) {
        // The order is dated the 20th and its cancellation the 26th. Its unit is always Unidade1,
        // and the creditor is always the INSS creditor.
        const std::string dataPagamento = data(20);
        m_.adicionar("EXT.CSV", "30")
            .com("codEXT", codExt)
            .com("codFontRecursos", v.fonte)
            .com("codReduzidoOP", "1")
            .com("nroOP", nroOP)
            .com("codUnidadeSub", Unidade1.codUnidadeSub)
            .com("dtPagamento", dataPagamento)
            .com("tipoDocumentoCredor", TipoDocumento(CredorInss.documento))
            .com("nroDocumentoCredor", CredorInss.documento)
            .com("vlOP", quantiaArquivo(v.centavos))
            .com("especificacaoOP", "Recolhimento do INSS retido");
        // The bank document is the amount paid minus the withholding: 450,00 - 20,00 = 430,00 in
        // mesExecucao.
        movimentoBancario("EXT.CSV", "31", "1", nroOP + "1", v.fonte, dataPagamento, v.centavos - r.centavos);
        retencao("EXT.CSV", "32", "1", r);
        m_.adicionar("AEX.CSV", "10")
            .com("codEXT", codExt)
            .com("codFontRecursos", v.fonte)
            .com("nroOP", nroOP)
            .com("codUnidadeSub", Unidade1.codUnidadeSub)
            .com("dtPagamento", dataPagamento)
            .com("nroAnulacaoOP", numero(802))
            .com("dtAnulacaoOP", data(26))
            .com("vlAnulacaoOP", quantiaArquivo(cancelado));
    }

    // CTB 10 of the two accounts.
    void contasBancarias() {
        // The first CTB 10 is added with no column set here. The second describes account 20456.
        m_.adicionar("CTB.CSV", "10");
        m_.adicionar("CTB.CSV", "10")
            .com("codCTB", "20456")
            .com("banco", "104")
            .com("agencia", "0987")
            .com("digitoVerificadorAgencia", "1")
            .com("contaBancaria", "20456")
            .com("digitoVerificadorContaBancaria", "7")
            .com("descContaBancaria", "Caixa Econômica Federal - FUNDEB");
    }

    // CTB 20 of an account and source.
    void saldoConta(const std::string& codCTB, const std::string& fonte) {
        // Names the account and source that the following CTB 21 records move.
        m_.adicionar("CTB.CSV", "20").com("codCTB", codCTB).com("codFontRecursos", fonte);
    }

    // CTB 21 of a transfer: kind "06" (out of codCTB) or "05" (into it).
    void transferencia(const std::string& codCTB, const std::string& fonte, const std::string& tipo,
                       const std::string& outraConta, const std::string& outraFonte, long long centavos) {
        // Kind "05" becomes movement type 1, and any other kind type 2. Transfers and receipts
        // share one counter, so codReduzidoMOV numbers them all in the order of the calls.
        m_.adicionar("CTB.CSV", "21")
            .com("codCTB", codCTB)
            .com("codFontRecursos", fonte)
            .com("codReduzidoMOV", std::to_string(++reduzidoMovimento_))
            .com("tipoMovimentacao", tipo == "05" ? "1" : "2")
            .com("tipoEntrSaida", tipo)
            .com("valorEntrSaida", quantiaArquivo(centavos))
            .com("codCTBTransf", outraConta)
            .com("codFonteCTBTransf", outraFonte);
    }

    // CTB 21 of a receipt (kind "01", no other account) and its revenue CTB 22.
    void recebimento(const std::string& codCTB, const std::string& fonte, const std::string& natureza,
                     long long centavos) {
        // CTB 22 refers to its receipt through the same codReduzidoMOV.
        const std::string codReduzido = std::to_string(++reduzidoMovimento_);
        m_.adicionar("CTB.CSV", "21")
            .com("codCTB", codCTB)
            .com("codFontRecursos", fonte)
            .com("codReduzidoMOV", codReduzido)
            .com("tipoMovimentacao", "1")
            .com("tipoEntrSaida", "01")
            .com("valorEntrSaida", quantiaArquivo(centavos))
            .com("codCTBTransf", "")
            .com("codFonteCTBTransf", "");
        auto& receita = m_.adicionar("CTB.CSV", "22");
        receita.com("codReduzidoMOV", codReduzido)
            .com("naturezaReceita", natureza)
            .com("vlrReceitaCont", quantiaArquivo(centavos));
        // CTB 22 carries the source only from 2019 on.
        if (ano() >= 2019)
            receita.com("codFontRecursos", fonte);
    }

    // CTB 30, 31, 40, 50.
    void outrosRegistrosBancarios() {
        m_.adicionar("CTB.CSV", "30");
        m_.adicionar("CTB.CSV", "31");
        m_.adicionar("CTB.CSV", "40");
        m_.adicionar("CTB.CSV", "50").com("dataSituacao", data(28));
    }

    // REC 10 of a nature and a REC 11 per source, or their reversal ARC 20, ARC 21.
    // `convenio` (2019): the agreement's number and date, or none.
    void receita(bool estorno, const std::string& natureza, const std::vector<Valor>& valores,
                 const std::string& contribuinte, const ConvenioSemente* convenio = nullptr) {
        // Revenues and reversals have separate counters, so codReceita and codEstorno each start
        // at 1.
        const std::string arquivo = estorno ? "ARC.CSV" : "REC.CSV";
        const std::string codigo = std::to_string(estorno ? ++reduzidoEstorno_ : ++reduzidoReceita_);
        auto& cabecalho = m_.adicionar(arquivo, estorno ? "20" : "10");
        cabecalho.com(estorno ? "codEstorno" : "codReceita", codigo)
            .com(estorno ? "naturezaReceitaEstornada" : "naturezaReceita", natureza)
            .com(estorno ? "vlEstornado" : "vlArrecadado", quantiaArquivo(Soma(valores)));
        for (const auto& v : valores) {
            auto& fonte = m_.adicionar(arquivo, estorno ? "21" : "11");
            fonte.com(estorno ? "codEstorno" : "codReceita", codigo)
                .com(estorno ? "codFonteEstornada" : "codFontRecursos", v.fonte)
                .com(estorno ? "vlEstornadoFonte" : "vlArrecadadoFonte", quantiaArquivo(v.centavos));
            // From 2019, each per-source record names the taxpayer's document type and number and
            // the agreement; an empty taxpayer leaves the type empty too. Before 2019 it has only
            // the taxpayer's CNPJ column.
            if (ano() >= 2019) {
                fonte.com("tipoDocumento", contribuinte.empty() ? "" : TipoDocumento(contribuinte))
                    .com("nroDocumento", contribuinte)
                    .com("nroConvenio", convenio ? convenio->numero : "")
                    .com("dataAssinatura", convenio ? convenio->dataAssinatura : "");
            } else {
                fonte.com("CNPJOrgaoContribuinte", contribuinte);
            }
        }
    }

    // ARC 10, 11, 12: a correction that moves revenue from one nature to another.
    void correcaoReceita(long long centavos) {
        // Sets only the amount columns of ARC 10, 11 and 12, all to the same value.
        m_.adicionar("ARC.CSV", "10").com("vlReduzidoAcrescido", quantiaArquivo(centavos));
        m_.adicionar("ARC.CSV", "11").com("vlReduzidoFonte", quantiaArquivo(centavos));
        m_.adicionar("ARC.CSV", "12").com("vlAcrescidoFonte", quantiaArquivo(centavos));
    }

    // The first of the seed's agreements; semearBase always seeds exactly one.
    const ConvenioSemente& convenio() const { return m_.semente.convenios.front(); }

private:
    // What every month refers to: the creditors, the kinds and fichas of extra-budgetary items,
    // the revenue budget lines, the earlier years' budget lines and an agreement.
    void semearBase() {
        // Appends the four base creditors, with seed ids 1 .. 4, before any creditor of a sized
        // month.
        for (const auto* c : {&CredorEntidade, &CredorEmpresa, &CredorPessoa, &CredorInss})
            semearCredor(*c);
        m_.semente.tiposExtra = {TipoInss, TipoIrrf};
        // Extra fichas are numbered 501 .. 506: for each of the two kinds, one per source 100, 101
        // and 118, INSS with 218810101 and IRRF with 218810103.
        int extra = 501;
        for (const auto* tipo : {&TipoInss, &TipoIrrf})
            for (const auto& fonte : FontesDasContas)
                m_.semente.fichasExtra.push_back({extra++, tipo->codigo, tipo == &TipoInss ? "218810101" : "218810103", fonte});
        m_.semente.fichasReceita = FichasReceita;
        m_.semente.deducoesReceita = {DeducaoFundeb};
        // Two budget lines for earlier years' commitments, which differ only in ficha, balco and
        // rproc (S for processed, N for unprocessed). Assigning fichasDespesa replaces the list,
        // so this must run before any semearDotacao.
        FichaDespesaSemente processados;
        processados.ficha = FichaRestosProcessados;
        processados.extra = "S";
        processados.balco = "321110000";
        processados.rproc = "S";
        FichaDespesaSemente naoProcessados = processados;
        naoProcessados.ficha = FichaRestosNaoProcessados;
        naoProcessados.balco = "321120000";
        naoProcessados.rproc = "N";
        m_.semente.fichasDespesa = {processados, naoProcessados};
        // One agreement, numbered 12/<year> and dated 15 January of the month's year.
        m_.semente.convenios = {{1, "12/" + std::to_string(ano()), "1501" + std::to_string(ano())}};
    }

    void movimentoBancario(const std::string& arquivo, const std::string& tipo, const std::string& codReduzido,
                           const std::string& documento, const std::string& fonte, const std::string& dataEmissao,
                           long long centavos) {
        // codCTB follows from the source through ContaDaFonte, so a document of source 118 draws
        // on 20456.
        m_.adicionar(arquivo, tipo)
            .com("codReduzidoOP", codReduzido)
            .com("nroDocumento", documento)
            .com("codCTB", ContaDaFonte(fonte))
            .com("codFonteCTB", fonte)
            .com("dtEmissao", dataEmissao)
            .com("vlDocumento", quantiaArquivo(centavos));
    }

    void retencao(const std::string& arquivo, const std::string& tipo, const std::string& codReduzido,
                  const Retencao& r) {
        m_.adicionar(arquivo, tipo)
            .com("codReduzidoOP", codReduzido)
            .com("tipoRetencao", r.tipo)
            .com("descricaoRetencao", r.descricao)
            .com("vlRetencao", quantiaArquivo(r.centavos));
    }

    MesExecucao m_;
    // Classification fichas start at 1001. The earlier-years lines use 1901 and 1902.
    int proximaFicha_ = 1001;
    // Running numbers, incremented before use so that the first is 1.
    int reduzidoLiquidacao_ = 0;
    int reduzidoPagamento_ = 0;
    int reduzidoMovimento_ = 0;
    int reduzidoReceita_ = 0;
    int reduzidoEstorno_ = 0;
};

Liquidacao LiquidacaoTotal(const Empenho& e, std::string numero, std::string data) {
    // Liquidates the whole commitment as type 1, with the commitment's own per-source values.
    return {e.ref(), std::move(numero), std::move(data), "1", e.valores};
}

Pagamento PagamentoDe(const Liquidacao& l, std::string numero, std::string data, std::string especificacao,
                      std::string documentoCredor) {
    // Pays the whole liquidation, with no withholding. tipoPagamento is 2 for a liquidation of
    // type 2 and 1 otherwise.
    return {l.empenho, l.numero, l.data, std::move(numero), std::move(data), l.tipo == "2" ? "2" : "1",
            std::move(especificacao), l.valores, std::move(documentoCredor), std::nullopt};
}

// The INSS withheld from p1: 15000 cents, 150,00.
const Retencao InssDaFolha{"0001", "INSS", 15000};

} // namespace

MesExecucao mesExecucao(int ano, int mes) {
    Construtor c(ano, mes);
    // Seeds fichas 1001 and 1002 for folha (sources 100, 101), 1003 and 1004 for material (101,
    // 118), and 1005 and 1006 for servicos (100, 118).
    const Dotacao folha{&Unidade1, "04", "122", "0004", "2001", "319011", "01", {"100", "101"}};
    const Dotacao material{&Unidade1, "12", "361", "0010", "2015", "339030", "16", {"101", "118"}};
    const Dotacao servicos{&Unidade2, "10", "301", "0012", "2030", "339039", "99", {"100", "118"}};
    for (const auto* d : {&folha, &material, &servicos})
        c.semearDotacao(*d);

    c.orgao();

    // In June, numero(1) is 600001. e1 and e2 come to 2000,00 each and e3 to 1000,00; e3 has no
    // creditor record.
    const Empenho e1{&folha, c.numero(1), c.data(2), "1", "Folha de pagamento do mês", {{"100", 150000}, {"101", 50000}},
                     &CredorPessoa};
    const Empenho e2{&material, c.numero(2), c.data(3), "2", "Aquisição de material escolar",
                     {{"101", 80000}, {"118", 120000}}, &CredorEmpresa};
    const Empenho e3{&servicos, c.numero(3), c.data(4), "3", "Serviços de manutenção", {{"100", 30000}, {"118", 70000}},
                     nullptr};
    for (const auto* e : {&e1, &e2, &e3})
        c.empenho(*e);
    // The reinforcement of 200,00 raises e1's source 100 to 1700,00, which l1 liquidates. The
    // cancellation of 200,00 lowers e2's source 118 to 1000,00, which l2 liquidates.
    c.reforco(e1, {"100", 20000}, c.data(6));
    c.anulacaoEmpenho(e2, {"118", 20000}, c.data(7));

    // A commitment of the year before, dated 12 March of that year and numbered numero(901).
    const RefEmpenho restos{&Unidade1, c.numero(901), "1203" + std::to_string(ano - 1)};
    // Original 5000,00, processed 1000,00 and unprocessed 2000,00; its RSP 20 cancels 100,00 of
    // the unprocessed part.
    c.restos(restos, "100", 500000, 100000, 200000, CredorEmpresa);

    const Liquidacao l1{e1.ref(), c.numero(1), c.data(10), "1", {{"100", 170000}, {"101", 50000}}};
    const Liquidacao l2{e2.ref(), c.numero(2), c.data(11), "1", {{"101", 80000}, {"118", 100000}}};
    const Liquidacao l3 = LiquidacaoTotal(e3, c.numero(3), c.data(12));
    // l4 liquidates the unprocessed 2000,00 of the earlier-year commitment as type 2, so its order
    // is of type 2 too.
    const Liquidacao l4{restos, c.numero(4), c.data(12), "2", {{"100", 200000}}};
    c.liquidacao(l1);
    c.liquidacao(l2);
    c.liquidacao(l3);
    // Comes right after l3, so its LQD 12 takes l3's number, 3.
    c.despesaExercicioAnterior(10000);
    c.liquidacao(l4);
    // Cancels 100,00 of l3's source 118.
    c.anulacaoLiquidacao(l3, {"118", 10000}, c.data(13));

    Pagamento p1 = PagamentoDe(l1, c.numero(1), c.data(15), "Pagamento da folha", CredorPessoa.documento);
    p1.retencao = InssDaFolha;
    const Pagamento p2 = PagamentoDe(l2, c.numero(2), c.data(16), "Pagamento de material", CredorEmpresa.documento);
    // p3 has no creditor document and pays 600,00 of source 118, less than the 700,00 liquidated.
    Pagamento p3 = PagamentoDe(l3, c.numero(3), c.data(17), "Pagamento de serviços", "");
    p3.valores = {{"100", 30000}, {"118", 60000}};
    const Pagamento p4 = PagamentoDe(l4, c.numero(4), c.data(18), "Pagamento de restos a pagar", CredorEmpresa.documento);
    c.pagamento(p1);
    // Comes right after p1, so the OPS 14 names order 1.
    c.antecipacaoFolha(5000);
    c.pagamento(p2);
    c.pagamento(p3);
    c.pagamento(p4);
    // From 2019 on, a fifth order pays the processed 1000,00 of the earlier-year commitment, as
    // payment type 3.
    if (ano >= 2019) {
        // The processed balance was liquidated on 31 December of the year before; payment kind 3
        // names that liquidation, so the file leaves its number and date empty.
        c.pagamento({restos, "", "", c.numero(5), c.data(18), "3", "Pagamento de restos processados",
                     {{"100", 100000}}, CredorEmpresa.documento, std::nullopt});
    }
    // Cancels the whole source 100 part of p3, 300,00.
    c.anulacaoPagamento(p3, {"100", 30000}, c.data(19));

    c.outrasBaixas(l2, {"101", 5000});

    c.tipoExtra(TipoInss.codigoTce, "0001", "INSS retido");
    c.tipoExtra(TipoIrrf.codigoTce, "0003", "IRRF retido");
    c.tipoExtra("1050", "0004", "ISS retido");
    c.saldoExtra(TipoInss.codigoTce, "100");
    // Pays 450,00 of the INSS kind with 20,00 of IRRF withheld, then cancels 50,00 of it.
    c.pagamentoExtra(TipoInss.codigoTce, {"100", 45000}, c.numero(901), {"0003", "IRRF", 2000}, 5000);

    c.contasBancarias();
    c.saldoConta("10234", "100");
    // The receipt of 1200,00 on account 10234, source 100, matches the source 100 part of revenue
    // 11125001 below.
    c.recebimento("10234", "100", "11125001", 120000);
    // 5000,00 leaves 10234/100 for 20456/118, and the matching "05" record below brings it into
    // 20456.
    c.transferencia("10234", "100", "06", "20456", "118", 500000);
    c.saldoConta("10234", "101");
    c.saldoConta("20456", "118");
    c.transferencia("20456", "118", "05", "10234", "100", 500000);
    c.outrosRegistrosBancarios();

    c.receita(false, "11125001", {{"100", 120000}, {"101", 30000}}, CredorEmpresa.documento);
    // Among these revenues, only 17180121 names the seed's agreement.
    c.receita(false, "17180121", {{"118", 500000}}, "", &c.convenio());
    c.receita(false, "11130311", {{"100", 10000}}, CredorPessoa.documento);

    c.correcaoReceita(8000);
    // Reverses 60,00 of revenue 11125001, source 100.
    c.receita(true, "11125001", {{"100", 6000}}, CredorEmpresa.documento);
    return c.resultado();
}

MesExecucao mesExecucaoDeTamanho(int ano, int mes, int empenhos, unsigned semente) {
    // Commitment numbers run from numero(1) to numero(empenhos); June's largest possible number is
    // 689999.
    if (empenhos < 1 || empenhos > 89999)
        throw std::invalid_argument("1 to 89999 commitments expected");
    Construtor c(ano, mes);
    std::mt19937 sorteio(semente);
    auto centavos = [&](long long minimo, long long maximo) {
        return std::uniform_int_distribution<long long>(minimo, maximo)(sorteio);
    };

    // The tables below are indexed cyclically by the loop counters.
    static const char* const Funcoes[] = {"04", "10", "12", "15", "26", "20"};
    static const char* const Subfuncoes[] = {"122", "301", "361", "451", "782", "606"};
    static const char* const Naturezas[] = {"319011", "319013", "339030", "339036", "339039", "449052"};
    static const std::vector<std::string> Pares[] = {{"100", "101"}, {"101", "118"}, {"100", "118"}};
    static const char* const Especificacoes[] = {"Aquisição de material de consumo", "Prestação de serviços",
                                                 "Folha de pagamento", "Obras e instalações"};
    // Twenty-four classifications cycle through the tables. Units alternate, the function follows
    // k % 6, the sub-function (k / 2) % 6, the nature (k / 3) % 6 and the source pair k % 3. With
    // two sources each, they take fichas 1001 .. 1048.
    constexpr int Dotacoes = 24;
    std::vector<Dotacao> dotacoes;
    dotacoes.reserve(Dotacoes);
    for (int k = 0; k < Dotacoes; ++k) {
        char programa[16];
        char projativ[16];
        // programa runs through 0004 .. 0011 and projativ through 2001 .. 2024.
        std::snprintf(programa, sizeof programa, "%04d", 4 + k % 8);
        std::snprintf(projativ, sizeof projativ, "%04d", 2001 + k);
        dotacoes.push_back({k % 2 == 0 ? &Unidade1 : &Unidade2, Funcoes[k % 6], Subfuncoes[(k / 2) % 6], programa,
                            projativ, Naturezas[(k / 3) % 6], "01", Pares[k % 3]});
        c.semearDotacao(dotacoes.back());
    }
    constexpr int Credores = 50;
    std::vector<CredorSemente> credores;
    for (int k = 0; k < Credores; ++k) {
        char documento[24];
        // Each document has 14 characters: '3', the creditor number in seven digits, 0001 and two
        // more digits. TipoDocumento therefore reads every one as type 2. Seed ids run from 101 to
        // 150.
        std::snprintf(documento, sizeof documento, "3%07d0001%02d", k + 1, k % 100);
        credores.push_back({101 + k, "FORNECEDOR " + std::to_string(k + 1), documento});
        c.semearCredor(credores.back());
    }

    c.orgao();
    std::vector<Liquidacao> liquidacoes;
    liquidacoes.reserve(static_cast<std::size_t>(empenhos));
    // Commitment i uses classification i % 24 and creditor i % 50, with 10,00 to 5000,00 on each
    // of its two sources, and is then liquidated in full.
    for (int i = 0; i < empenhos; ++i) {
        const Dotacao& d = dotacoes[static_cast<std::size_t>(i % Dotacoes)];
        const Empenho e{&d,
                        c.numero(i + 1),
                        c.data(2 + i % 5),
                        "1",
                        Especificacoes[i % 4],
                        {{d.fontes[0], centavos(1000, 500000)}, {d.fontes[1], centavos(1000, 500000)}},
                        &credores[static_cast<std::size_t>(i % Credores)]};
        c.empenho(e);
        liquidacoes.push_back(LiquidacaoTotal(e, c.numero(i + 1), c.data(10 + i % 5)));
    }
    // All liquidations follow all commitments, and all orders follow all liquidations, so the
    // liquidation and order of commitment i are both numbered i + 1.
    for (const auto& l : liquidacoes)
        c.liquidacao(l);
    for (int i = 0; i < empenhos; ++i) {
        const Liquidacao& l = liquidacoes[static_cast<std::size_t>(i)];
        Pagamento p = PagamentoDe(l, c.numero(i + 1), c.data(15 + i % 5), Especificacoes[i % 4],
                                  credores[static_cast<std::size_t>(i % Credores)].documento);
        // Every tenth order withholds INSS of one hundredth of its total, by integer division.
        if (i % 10 == 9)
            p.retencao = Retencao{"0001", "INSS", Soma(l.valores) / 100};
        c.pagamento(p);
    }

    // One revenue per ten commitments, and at least one, cycling through three natures.
    for (int g = 0, grupos = std::max(1, empenhos / 10); g < grupos; ++g) {
        switch (g % 3) {
        case 0:
            c.receita(false, "11125001", {{"100", centavos(100, 90000)}, {"101", centavos(100, 90000)}},
                      credores[static_cast<std::size_t>(g % Credores)].documento);
            break;
        case 1:
            c.receita(false, "17180121", {{"118", centavos(10000, 900000)}}, "");
            break;
        default:
            c.receita(false, "11130311", {{"100", centavos(100, 50000)}}, "");
        }
    }

    // One pair of transfers per hundred commitments, and at least one. The values are drawn first,
    // so both directions move the same amounts.
    const int transferencias = std::max(1, empenhos / 100);
    std::vector<long long> valores;
    for (int t = 0; t < transferencias; ++t)
        valores.push_back(centavos(10000, 2000000));
    c.contasBancarias();
    c.saldoConta("10234", "100");
    for (long long v : valores)
        c.transferencia("10234", "100", "06", "20456", "118", v);
    c.saldoConta("20456", "118");
    for (long long v : valores)
        c.transferencia("20456", "118", "05", "10234", "100", v);
    return c.resultado();
}

} // namespace tce::test
