/*
 * Describes, for each execution file and record type, the columns of a CSV line: each column's
 * name and a sample value, plus the range of years in which that layout holds. The types that
 * changed in 2019 keep their 2018 column list as a named vector; the 2019 version is built from it
 * with Inserindo or Trocando, so both versions share every unchanged column. The full table lives
 * in a function-local static built on first use. Callers then filter it by year
 * (layoutsExecucaoDoAno), pick one row by file, type and year (layoutExecucao), and ask a row for
 * a column's 1-based position (posicao).
 */
#include "generator/LayoutsExecucao.h"

#include <stdexcept>

namespace tce::test {

// Scans the columns in order and returns the index of the first one with this name plus one, so
// positions count from 1 as CSV columns do. For example, ORGAO.CSV type 10 gives 3 for
// "cnpjOrgao", which is the column the driver reads for the entity's CNPJ. If two columns shared a
// name, the earlier one would win.
int LayoutExecucao::posicao(std::string_view nome) const {
    for (std::size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome == nome)
            return static_cast<int>(i) + 1;
    // An unknown name is a caller error, so this throws invalid_argument. The message names the
    // file, the record type and the column, e.g. "EMP.CSV 11 has no column vlBruto".
    throw std::invalid_argument(std::string(arquivo) + " " + std::string(tipo) + " has no column " + std::string(nome));
}

// The fifteen file names of a monthly remittance, in the order in which the layout table below
// lists its files. The vector is a function-local static, built once on the first call; every
// caller gets a reference to that same object.
const std::vector<std::string>& arquivosRemessaExecucao() {
    static const std::vector<std::string> arquivos = {"ORGAO.CSV", "EMP.CSV",    "ANL.CSV", "RSP.CSV", "LQD.CSV",
                                                      "ALQ.CSV",   "OPS.CSV",    "AOP.CSV", "OBELAC.CSV",
                                                      "AOB.CSV",   "EXT.CSV",    "AEX.CSV", "CTB.CSV", "REC.CSV",
                                                      "ARC.CSV"};
    return arquivos;
}

namespace {

// Short names for the year bounds each layout row carries as its fourth and fifth fields. A type
// valid in all years has Desde, Sempre. A type that changed is split into two rows, with Desde,
// 2018 and 2019, Sempre.
constexpr int Desde = PrimeiroAnoExecucao;
constexpr int Sempre = AindaEmVigor;

// The columns that several layouts share.
const std::vector<ColunaExecucao> MovimentoBancarioDaOrdem = {
    {"codReduzidoOP", "1"},
    {"tipoDocumentoOP", "3"}, // 1 cheque, 2 DOC, 3 TED, 4 bank debit, 5 cash, 99 other
    {"nroDocumento", "000123"},
    {"codCTB", "10234"}, // the account's audit-court code
    {"codFonteCTB", "100"},
    {"descTipoDocumentoOP", ""}, // only with kind 99
    {"dtEmissao", "15062019"},
    {"vlDocumento", "1500,00"},
};

// Like MovimentoBancarioDaOrdem above, this vector is shared by two record types, OPS.CSV 13 and
// EXT.CSV 32 (the bank document one by OPS 12 and EXT 31). Editing a column or sample value here
// therefore changes both files at once.
const std::vector<ColunaExecucao> RetencaoDaOrdem = {
    {"codReduzidoOP", "1"},
    {"tipoRetencao", "0001"}, // 0001 INSS, 0002 RPPS, 0003 IRRF, 0004 ISS
    {"descricaoRetencao", "INSS"},
    {"vlRetencao", "150,00"},
};

// ---- Layouts that changed in 2019: the 2018 columns, and the 2019 layout made from them ----

// The columns with `novas` inserted before the column `antesDe`.
std::vector<ColunaExecucao> Inserindo(std::vector<ColunaExecucao> colunas, std::string_view antesDe,
                                      const std::vector<ColunaExecucao>& novas) {
    // Precondition: a column named antesDe must be in colunas, because the search stops only on a
    // match. colunas arrives by value, so the 2018 vector it was copied from stays as it is.
    auto posicao = colunas.begin();
    while (posicao->nome != antesDe)
        ++posicao;
    // insert places the new columns before the found one. For CTB 21, valorEntrSaida is the sixth
    // 2018 column; dscOutrasMov becomes the sixth and valorEntrSaida moves to the seventh.
    colunas.insert(posicao, novas.begin(), novas.end());
    return colunas;
}

// The columns with `novas` in place of the column `substituida`.
std::vector<ColunaExecucao> Trocando(std::vector<ColunaExecucao> colunas, std::string_view substituida,
                                     const std::vector<ColunaExecucao>& novas) {
    // Same precondition as Inserindo: substituida must name one of the columns. Only the first
    // column with that name is replaced.
    auto posicao = colunas.begin();
    while (posicao->nome != substituida)
        ++posicao;
    // The iterator returned by erase points at the column after the removed one, and the insertion
    // goes there, so the new columns take the removed column's place. Reusing the old iterator
    // after erase would be invalid. Example: REC 11 in 2018 has four columns; replacing its third,
    // CNPJOrgaoContribuinte, with the four contributor columns gives seven, with vlArrecadadoFonte
    // now at position 7.
    posicao = colunas.erase(posicao);
    colunas.insert(posicao, novas.begin(), novas.end());
    return colunas;
}

// The contributor of revenue from 2019 on, where 2018 had CNPJOrgaoContribuinte: its document
// and the agreement the revenue comes from.
std::vector<ColunaExecucao> ContribuinteDesde2019(std::string_view tipoDocumento, std::string_view nroDocumento) {
    // Only the document kind and number take the caller's sample values; the agreement number and
    // its signing date stay empty. REC 11 and ARC 21 pass kind "2" with a CNPJ, while ARC 11 and
    // 12 pass both values empty.
    return {{"tipoDocumento", tipoDocumento},
            {"nroDocumento", nroDocumento},
            {"nroConvenio", ""},
            {"dataAssinatura", ""}};
}

// CTB 21 as it stood in 2018. The sample is the transfer written from the paying side: an exit (2)
// of kind 06 of 5000,00 from account 10234, source 100, to account 20456, source 118. The 2019 row
// adds dscOutrasMov just before the amount.
const std::vector<ColunaExecucao> MovimentacaoContaBancaria2018 = {
    {"codCTB", "10234"},
    {"codFontRecursos", "100"},
    {"codReduzidoMOV", "1"},
    {"tipoMovimentacao", "2"}, // 1 entry, 2 exit
    {"tipoEntrSaida", "06"},   // 05 transfer in, 06 transfer out
    {"valorEntrSaida", "5000,00"},
    {"codCTBTransf", "20456"},
    {"codFonteCTBTransf", "118"},
};

// CTB 22 as it stood in 2018: the revenue nature and amount of a bank movement. In 2019
// codFontRecursos is inserted before vlrReceitaCont, so the amount moves from position 5 to 6.
const std::vector<ColunaExecucao> ReceitaPorContaBancaria2018 = {
    {"codReduzidoMOV", "1"},
    {"eDeducaoDeReceita", "2"},
    {"identificadorDeducao", ""},
    {"naturezaReceita", "11125001"},
    {"vlrReceitaCont", "1200,00"},
};

// REC 11 as it stood in 2018, naming the contributor by a single CNPJ column. From 2019 that
// column becomes the four columns of ContribuinteDesde2019.
const std::vector<ColunaExecucao> ReceitaPorFonte2018 = {
    {"codReceita", "1"},
    {"codFontRecursos", "100"},
    {"CNPJOrgaoContribuinte", "12345678000190"},
    {"vlArrecadadoFonte", "1200,00"},
};

// ARC 11 in 2018, the source whose revenue a correction reduces. The contributor CNPJ is left
// blank here, and the 2019 replacement keeps document and agreement blank as well.
const std::vector<ColunaExecucao> RecReduzidasPorFonte2018 = {
    {"codCorrecao", "1"},
    {"codFonteReduzida", "100"},
    {"CNPJOrgaoContribuinte", ""},
    {"vlReduzidoFonte", "80,00"},
};

// ARC 12 in 2018, the source whose revenue the correction raises. Its amount, 80,00, matches the
// reduction in ARC 11 and the vlReduzidoAcrescido of ARC 10.
const std::vector<ColunaExecucao> RecAcrescidasPorFonte2018 = {
    {"codCorrecao", "1"},
    {"codFonteAcrescida", "100"},
    {"CNPJOrgaoContribuinte", ""},
    {"vlAcrescidoFonte", "80,00"},
};

// ARC 21 in 2018, the reversed amount per source. Its 60,00 matches vlEstornado of ARC 20, and the
// contributor CNPJ is the same one that REC 11 names.
const std::vector<ColunaExecucao> EstornoReceitaPorFonte2018 = {
    {"codEstorno", "1"},
    {"codFonteEstornada", "100"},
    {"CNPJOrgaoContribuinte", "12345678000190"},
    {"vlEstornadoFonte", "60,00"},
};

} // namespace

// Each row holds the file, the record type, a name (empty for ORGAO.CSV), the first and last year,
// and the columns with their sample values. Rows run through the files in the order of
// arquivosRemessaExecucao, with types ascending inside each file. A changed type appears twice,
// once as its 2018 row and once as its 2019 row.
const std::vector<LayoutExecucao>& layoutsExecucao() {
    // Being a function-local static, the table is built once, on the first call, so Inserindo and
    // Trocando run only then. Because it is never changed afterwards and lives until the program
    // ends, the pointers and references the lookups below hand out stay valid.
    static const std::vector<LayoutExecucao> layouts = {
        // ORGAO.CSV has no importer: the driver takes the entity's CNPJ from column 3 of the first
        // type-10 line.
        {"ORGAO.CSV", "10", "", Desde, Sempre,
         {{"codOrgao", "02"}, {"tipoOrgao", "02"}, {"cnpjOrgao", "18245678000190"}}},

        {"EMP.CSV", "10", "Empenho", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codUnidadeSub", "02001"}, // 5 characters (organ, unit) or 8 (power, organ, unit)
          {"codFuncao", "04"},
          {"codSubFuncao", "122"},
          {"codPrograma", "0004"},
          {"idAcao", "2001"},
          {"idSubAcao", ""},
          {"naturezaDespesa", "319011"}, // category, group, modality (2), element (2)
          {"subElemento", "01"},
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"modalidadeEmpenho", "1"}, // 1 ordinary, 2 estimated, 3 global
          {"tpEmpenho", "01"},
          {"vlBruto", "2000,00"},
          {"especificacaoEmpenho", "Folha de pagamento do mês"},
          {"despDecContrato", "2"},
          {"codOrgaoRespContrato", ""},
          {"codUnidadeSubRespContrato", ""},
          {"nroContrato", ""},
          {"dataAssinaturaContrato", ""},
          {"nroSequencialTermoAditivo", ""},
          {"despDecConvenio", "2"},
          {"nroConvenio", ""},
          {"dataAssinaturaConvenio", ""},
          {"despDecConvenioConge", "2"},
          {"nroConvenioConge", ""},
          {"dataAssinaturaConge", ""},
          {"despDecLicitacao", "1"},
          {"CodOrgaoRespLicit", ""},
          {"codUnidadeSubRespLicit", ""},
          {"nroProcessoLicitatorio", ""},
          {"exercicioProcessoLicitatorio", ""},
          {"tipoProcesso", ""},
          {"cpfOrdenador", "12345678909"},
          {"tipoDespesaEmpRPPS", ""}}},
        {"EMP.CSV", "11", "EmpenhoPorFonte", Desde, Sempre,
         {{"codUnidadeSub", "02001"}, {"nroEmpenho", "1"}, {"codFontRecursos", "100"}, {"valorFonte", "1500,00"}}},
        {"EMP.CSV", "12", "EmpenhoPorCredor", Desde, Sempre,
         {{"codUnidadeSub", "02001"},
          {"nroEmpenho", "1"},
          {"tipoDocumento", "2"}, // 1 CPF, 2 CNPJ
          {"nroDocumento", "12345678000190"}}},
        {"EMP.CSV", "20", "ReforcoEmpenho", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"nroReforco", "1"},
          {"dtReforco", "20062019"},
          {"codFontRecursos", "100"},
          {"vlReforco", "200,00"}}},

        {"ANL.CSV", "10", "EmpAnulacao", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"dtAnulacao", "21062019"},
          {"nroAnulacao", "1"},
          {"tipoAnulacao", "1"}, // 1 partial, 2 total
          {"especAnulacaoEmpenho", "Anulação parcial"},
          {"vlAnulacao", "200,00"}}},
        {"ANL.CSV", "11", "EmpAnulacaoPorFonte", Desde, Sempre,
         {{"codUnidadeSub", "02001"},
          {"nroEmpenho", "1"},
          {"nroAnulacao", "1"},
          {"codFontRecursos", "100"},
          {"vlAnulacaoFonte", "200,00"}}},

        {"RSP.CSV", "10", "Restos", Desde, Sempre,
         {{"codReduzidoRSP", "1"},
          {"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"codUnidadeSubOrig", "02001"},
          {"nroEmpenho", "900"},
          {"exercicioEmpenho", "2018"},
          {"dtEmpenho", "12032018"},
          {"dotOrig", "020010412200033903900100"}, // characters 14 to 21: nature and sub-element
          {"vlOriginal", "5000,00"},
          {"vlSaldoAntProce", "1000,00"},
          {"vlSaldoAntNaoProc", "2000,00"}}},
        {"RSP.CSV", "11", "RestosPorFonte", Desde, Sempre,
         {{"codReduzidoRSP", "1"},
          {"codFontRecursos", "100"},
          {"vlOriginalFonte", "5000,00"},
          {"vlSaldoAntProceFonte", "1000,00"},
          {"vlSaldoAntNaoProcFonte", "2000,00"}}},
        {"RSP.CSV", "12", "RestosPorCredor", Desde, Sempre,
         {{"codReduzidoRSP", "1"}, {"tipoDocumento", "2"}, {"nroDocumento", "12345678000190"}}},
        {"RSP.CSV", "20", "MovimentacaoRestos", Desde, Sempre,
         {{"codReduzidoMov", "1"},
          {"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"codUnidadeSubOrig", "02001"},
          {"nroEmpenho", "900"},
          {"exercicioEmpenho", "2018"},
          {"dtEmpenho", "12032018"},
          {"tipoRestosPagar", "2"}, // 1 processed, 2 unprocessed
          {"tipoMovimento", "1"},   // 1 cancellation
          {"dtMovimentacao", "25062019"},
          {"dotOrig", "020010412200033903900100"},
          {"vlMovimentacao", "100,00"},
          {"codOrgaoEncampAtribuic", ""},
          {"codUnidadeSubEncampAtribuic", ""},
          {"justificativa", "Cancelamento de restos a pagar"},
          {"atoCancelamento", "Decreto 12"},
          {"dataAtoCancelamento", "24062019"}}},
        {"RSP.CSV", "21", "MovimentacaoRestosPorFonte", Desde, Sempre,
         {{"codReduzidoMov", "1"}, {"codFontRecursos", "100"}, {"vlMovimentacaoFonte", "100,00"}}},
        {"RSP.CSV", "22", "MovimentacaoRestosPorCredor", Desde, Sempre,
         {{"codReduzidoMov", "1"}, {"tipoDocumento", "2"}, {"nroDocumento", "12345678000190"}}},

        {"LQD.CSV", "10", "Liquidacao", Desde, Sempre,
         {{"codReduzido", "1"},
          {"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"tpLiquidacao", "1"}, // 2019: "2" liquidates an unprocessed earlier-years balance
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"dtLiquidacao", "10062019"},
          {"nroLiquidacao", "1"},
          {"vlLiquidado", "2000,00"},
          {"cpfLiquidante", "12345678909"}}},
        {"LQD.CSV", "11", "LiquidacaoPorFonte", Desde, Sempre,
         {{"codReduzido", "1"}, {"codFontRecursos", "100"}, {"valorFonte", "1500,00"}}},
        {"LQD.CSV", "12", "DespesaExercAnt", Desde, Sempre,
         {{"codReduzido", "1"}, {"mesCompetencia", "12"}, {"exercicioCompetencia", "2018"}, {"vlDspExerAnt", "300,00"}}},

        {"ALQ.CSV", "10", "LiqAnulacao", Desde, Sempre,
         {{"codReduzido", "1"},
          {"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"dtLiquidacao", "10062019"},
          {"nroLiquidacao", "1"},
          {"dtAnulacaoLiq", "12062019"},
          {"nroLiquidacaoANL", "1"},
          {"tpLiquidacao", "1"},
          {"justificativaAnulacao", "Liquidação a maior"},
          {"vlAnulado", "100,00"}}},
        {"ALQ.CSV", "11", "LiqAnulacaoPorFonte", Desde, Sempre,
         {{"codReduzido", "1"}, {"codFontRecursos", "100"}, {"valorAnuladoFonte", "100,00"}}},
        {"ALQ.CSV", "12", "AnulacaoDespExercAnt", Desde, Sempre,
         {{"codReduzido", "1"},
          {"mesCompetencia", "12"},
          {"exercicioCompetencia", "2018"},
          {"vlAnuladoDspExerAnt", "100,00"}}},

        {"OPS.CSV", "10", "Pagamento", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"nroOP", "1"},
          {"dtPagamento", "15062019"},
          {"vlOP", "2000,00"},
          {"especificacaoOP", "Pagamento da folha"},
          {"cpfRespPgto", "12345678909"}}},
        {"OPS.CSV", "11", "PagamentoPorFonte", Desde, Sempre,
         {{"codReduzidoOP", "1"},
          {"codUnidadeSub", "02001"},
          {"nroOP", "1"},
          {"dtPagamento", "15062019"},
          {"tipoPagamento", "1"}, // read in 2019: "3" pays liquidation 1 of 31 December of the year before
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"nroLiquidacao", "1"},
          {"dtLiquidacao", "10062019"},
          {"codFontRecursos", "100"},
          {"valorFonte", "1500,00"},
          {"tipoDocumentoCredor", "1"},
          {"nroDocumento", "12345678909"}, // the creditor; blank: the entity itself
          {"codOrgaoEmpOP", "02"},
          {"codUnidadeEmpOP", "02001"}}},
        {"OPS.CSV", "12", "MovimentacaoOrdemPag", Desde, Sempre, MovimentoBancarioDaOrdem},
        {"OPS.CSV", "13", "RetencoesCompensacoes", Desde, Sempre, RetencaoDaOrdem},
        {"OPS.CSV", "14", "ValorExtraAntecipadoFolhaPgto", Desde, Sempre,
         {{"codReduzidoOP", "1"},
          {"tipoVlAntecipado", "1"},
          {"descricaoVlAntecipado", "Adiantamento salarial"},
          {"vlAntecipado", "50,00"}}},

        {"AOP.CSV", "10", "PagAnulacao", Desde, Sempre,
         {{"codReduzido", "1"},
          {"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"nroOP", "1"},
          {"dtPagamento", "15062019"},
          {"nroAnulacaoOP", "1"},
          {"dtAnulacaoOP", "18062019"},
          {"justificativaAnulacao", "Pagamento em duplicidade"},
          {"vlAnulacaoOP", "300,00"}}},
        {"AOP.CSV", "11", "PagAnulacaoPorFonte", Desde, Sempre,
         {{"codReduzido", "1"},
          {"tipoPagamento", "1"},
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"nroLiquidacao", "1"},
          {"dtLiquidacao", "10062019"},
          {"codFontRecursos", "100"},
          {"valorAnulacaoFonte", "300,00"}}},

        {"OBELAC.CSV", "10", "OutrasBaixasEmp", Desde, Sempre,
         {{"codReduzido", "1"},
          {"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"nroLancamento", "1"},
          {"dtLancamento", "22062019"},
          {"tipoLancamento", "1"},
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"nroLiquidacao", "1"},
          {"dtLiquidacao", "10062019"},
          {"espLancamento", "Baixa por compensação"},
          {"valorLancamento", "50,00"}}},
        {"OBELAC.CSV", "11", "OutrasBaixasEmpPorFonte", Desde, Sempre,
         {{"codReduzido", "1"}, {"codFontRecursos", "100"}, {"valorFonte", "50,00"}}},
        {"AOB.CSV", "10", "OutrasBaixasEmpAnulacao", Desde, Sempre,
         {{"codReduzido", "1"},
          {"codOrgao", "02"},
          {"codUnidadeSub", "02001"},
          {"nroLancamento", "1"},
          {"dtLancamento", "22062019"},
          {"tipoLancamento", "1"},
          {"nroAnulacaoLancamento", "1"},
          {"dtAnulacaoLancamento", "23062019"},
          {"nroEmpenho", "1"},
          {"dtEmpenho", "03062019"},
          {"nroLiquidacao", "1"},
          {"dtLiquidacao", "10062019"},
          {"valorAnulacaoLancamento", "50,00"}}},
        {"AOB.CSV", "11", "OutrasBaixasEmpAnulacaoPorFonte", Desde, Sempre,
         {{"codReduzido", "1"}, {"codFontRecursos", "100"}, {"valorAnulacaoFonte", "50,00"}}},

        {"EXT.CSV", "10", "Extra", Desde, Sempre,
         {{"codEXT", "1001"}, // the kind's audit-court code (TIPO_EXTRA.CODIGO_TCE)
          {"codOrgao", "02"},
          {"tipoLancamento", "01"},
          {"subTipo", "0001"},
          {"desdobraSubTipo", "0000"},
          {"descExtraOrc", "INSS retido"}}},
        {"EXT.CSV", "20", "SaldoExtraPorFonte", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codEXT", "1001"},
          {"codFontRecursos", "100"},
          {"vlSaldoAnteriorFonte", "450,00"},
          {"natSaldoAnteriorFonte", "C"},
          {"totalDebitos", "450,00"},
          {"totalCreditos", "150,00"},
          {"vlSaldoAtualFonte", "150,00"},
          {"natSaldoAtualFonte", "C"}}},
        {"EXT.CSV", "30", "PagamentosExtra", Desde, Sempre,
         {{"codEXT", "1001"},
          {"codFontRecursos", "100"},
          {"codReduzidoOP", "1"},
          {"nroOP", "90001"},
          {"codUnidadeSub", "02001"},
          {"dtPagamento", "20062019"},
          {"tipoDocumentoCredor", "2"},
          {"nroDocumentoCredor", "29979036000140"},
          {"vlOP", "450,00"},
          {"especificacaoOP", "Recolhimento do INSS retido"},
          {"cpfRespPgto", "12345678909"}}},
        {"EXT.CSV", "31", "MovimOrdemPagamentoExtra", Desde, Sempre, MovimentoBancarioDaOrdem},
        {"EXT.CSV", "32", "Retencoes", Desde, Sempre, RetencaoDaOrdem},
        {"AEX.CSV", "10", "PagamentoExtraAnulado", Desde, Sempre,
         {{"codEXT", "1001"},
          {"codFontRecursos", "100"},
          {"nroOP", "90001"},
          {"codUnidadeSub", "02001"},
          {"dtPagamento", "20062019"},
          {"nroAnulacaoOP", "1"},
          {"dtAnulacaoOP", "26062019"},
          {"vlAnulacaoOP", "50,00"}}},

        {"CTB.CSV", "10", "ContaBancaria", Desde, Sempre,
         {{"codCTB", "10234"},
          {"codOrgao", "02"},
          {"banco", "001"},
          {"agencia", "1234"},
          {"digitoVerificadorAgencia", "6"},
          {"contaBancaria", "10234"},
          {"digitoVerificadorContaBancaria", "5"},
          {"tipoConta", "1"}, // 1 current, 2 investment
          {"tipoAplicacao", ""},
          {"nroSeqAplicacao", ""},
          {"descContaBancaria", "Banco do Brasil - movimento"},
          {"contaConvenio", "2"}, // 2: no agreement, so the last two columns stay empty
          {"nroConvenio", ""},
          {"dataAssinaturaConvenio", ""}}},
        {"CTB.CSV", "20", "SaldoContaBancariaPorFonte", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codCTB", "10234"},
          {"codFontRecursos", "100"},
          {"vlSaldoInicialFonte", "10000,00"},
          {"vlSaldoFinalFonte", "5000,00"}}},
        {"CTB.CSV", "21", "MovimentacaoContaBancaria", Desde, 2018, MovimentacaoContaBancaria2018},
        {"CTB.CSV", "21", "MovimentacaoContaBancaria", 2019, Sempre,
         Inserindo(MovimentacaoContaBancaria2018, "valorEntrSaida", {{"dscOutrasMov", ""}})},
        {"CTB.CSV", "22", "ReceitaPorContaBancaria", Desde, 2018, ReceitaPorContaBancaria2018},
        {"CTB.CSV", "22", "ReceitaPorContaBancaria", 2019, Sempre,
         Inserindo(ReceitaPorContaBancaria2018, "vlrReceitaCont", {{"codFontRecursos", "100"}})},
        {"CTB.CSV", "30", "SaldoBancarioAgentesArrecadadores", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codAgenteArrecadador", "1"},
          {"cnpjAgenteArrecadador", "00000000000191"},
          {"vlSaldoInicial", "300,00"},
          {"vlSaldoFinal", "120,00"}}},
        {"CTB.CSV", "31", "SaldoBancarioAgentesArrecadadoresPorFonte", Desde, Sempre,
         {{"codAgenteArrecadador", "1"},
          {"codFontRecursos", "100"},
          {"vlSaldoInicialAgFonte", "300,00"},
          {"vlEntradaFonte", "820,00"},
          {"vlSaidaFonte", "1000,00"},
          {"vlSaldoFinalAgFonte", "120,00"}}},
        {"CTB.CSV", "40", "AlteracaoContasBancarias", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codCTB", "20456"},
          {"descContaBancaria", "Caixa Econômica Federal - FUNDEB"},
          {"nroConvenio", ""},
          {"dataAssinaturaConvenio", ""}}},
        {"CTB.CSV", "50", "EncerramentoReativacaoContaBancaria", Desde, Sempre,
         {{"codOrgao", "02"}, {"codCTB", "30999"}, {"situacaoConta", "E"}, {"dataSituacao", "28062019"}}},

        {"REC.CSV", "10", "Receita", Desde, Sempre,
         {{"codReceita", "1"},
          {"codOrgao", "02"},
          {"eDeducaoDeReceita", "2"}, // 1 deduction, 2 revenue
          {"identificadorDeducao", ""},
          {"naturezaReceita", "11125001"},
          {"vlArrecadado", "1200,00"}}},
        {"REC.CSV", "11", "ReceitaPorFonte", Desde, 2018, ReceitaPorFonte2018},
        {"REC.CSV", "11", "ReceitaPorFonte", 2019, Sempre,
         Trocando(ReceitaPorFonte2018, "CNPJOrgaoContribuinte", ContribuinteDesde2019("2", "12345678000190"))},

        {"ARC.CSV", "10", "CorrecaoReceita", Desde, Sempre,
         {{"codCorrecao", "1"},
          {"codOrgao", "02"},
          {"eDeducaoDeReceita", "2"},
          {"identificadorDeducaoRecReduzida", ""},
          {"naturezaReceitaReduzida", "11125001"},
          {"identificadorDeducaoRecAcrescida", ""},
          {"naturezaReceitaAcrescida", "11125301"},
          {"vlReduzidoAcrescido", "80,00"}}},
        {"ARC.CSV", "11", "RecReduzidasPorFonte", Desde, 2018, RecReduzidasPorFonte2018},
        {"ARC.CSV", "11", "RecReduzidasPorFonte", 2019, Sempre,
         Trocando(RecReduzidasPorFonte2018, "CNPJOrgaoContribuinte", ContribuinteDesde2019("", ""))},
        {"ARC.CSV", "12", "RecAcrescidasPorFonte", Desde, 2018, RecAcrescidasPorFonte2018},
        {"ARC.CSV", "12", "RecAcrescidasPorFonte", 2019, Sempre,
         Trocando(RecAcrescidasPorFonte2018, "CNPJOrgaoContribuinte", ContribuinteDesde2019("", ""))},
        {"ARC.CSV", "20", "EstornoReceita", Desde, Sempre,
         {{"codOrgao", "02"},
          {"codEstorno", "1"},
          {"eDeducaoDeReceita", "2"},
          {"identificadorDeducao", ""},
          {"naturezaReceitaEstornada", "11125001"},
          {"vlEstornado", "60,00"}}},
        {"ARC.CSV", "21", "EstornoReceitaPorFonte", Desde, 2018, EstornoReceitaPorFonte2018},
        {"ARC.CSV", "21", "EstornoReceitaPorFonte", 2019, Sempre,
         Trocando(EstornoReceitaPorFonte2018, "CNPJOrgaoContribuinte",
                  ContribuinteDesde2019("2", "12345678000190"))},
    };
    // Callers get the one shared table by const reference; nothing is copied.
    return layouts;
}

// Returns pointers into the static table, in table order, for the rows that valeNoAno accepts for
// this year. The two rows of a changed type carry the bounds Desde to 2018 and 2019 to Sempre. So
// for 2018 the result holds the 2018 version of CTB 21, and for 2019 the version that includes
// dscOutrasMov.
std::vector<const LayoutExecucao*> layoutsExecucaoDoAno(int ano) {
    std::vector<const LayoutExecucao*> doAno;
    for (const auto& layout : layoutsExecucao())
        if (layout.valeNoAno(ano))
            doAno.push_back(&layout);
    return doAno;
}

// Returns the first row that matches file, type and year. For example, ("CTB.CSV", "21", 2019)
// passes over the 2018 row, which fails valeNoAno, and returns the inserted-column version. The
// returned reference points into the static table.
const LayoutExecucao& layoutExecucao(std::string_view arquivo, std::string_view tipo, int ano) {
    for (const auto& layout : layoutsExecucao())
        if (layout.arquivo == arquivo && layout.tipo == tipo && layout.valeNoAno(ano))
            return layout;
    // No row matched, either because the type is not in the table (say REC.CSV type 12) or because
    // no row of that type accepts the year. The out_of_range message gives the file, the type and
    // the year.
    throw std::out_of_range("no layout for " + std::string(arquivo) + " type " + std::string(tipo) + " in " +
                            std::to_string(ano));
}

} // namespace tce::test
