// The payment orders of OPS.CSV and their cancellations in AOP.CSV, imported record by record as the
// driver hands them over and saved as the driver saves the files' group, on a real year database
// that holds the commitments, liquidations and (2018) parcels an earlier month of the run's entity
// wrote: the rows each record writes, the messages of what is not found, the bank sub-account
// found or inserted, the kinds of document, the withholdings, the cancellations, and a month of
// 2,000 orders, each marked paid.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/ConversionError.h"
#include "generator/GeradorExecucao.h"
#include "generator/MesExecucao.h"
#include "import/execucao/BancoDaExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/CredoresEmpenho.h"
#include "import/execucao/importadores/Importacao.h"
#include "import/execucao/LayoutExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "support/AmbienteExecucao.h"
#include "support/ConjuntosDoMes.h"

namespace tce::test {
namespace {

// ---- The rows an earlier month (05) of entity 1 wrote ----

// DD.MM.YYYY of `ano`, as SQL literals take it.
std::string DataSql(const char* diaMes, int ano) { return std::string("'") + diaMes + "." + std::to_string(ano) + "'"; }

// A commitment of month 05 on budget line `ficha` of the seed (1001: unit 02.02.01, source 100;
// 1002: source 101), dated 3 May, with the creditor 3 (a person).
std::string Empenho(int pkemp, int nempg, int ficha, int ano, const char* produ) {
    return "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PRODU, CODIF, EMPRESA_INCORP, MES_INCORP) "
           "VALUES (" + std::to_string(pkemp) + ", " + std::to_string(nempg) + ", " + std::to_string(ficha) + ", " +
           DataSql("03.05", ano) + ", 'OR', 5000, '" + produ + "', 3, 1, '05');\n";
}

std::string Liquidacao(int pkemp, int numsub, const char* numero, const std::string& data, const char* produ) {
    return "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, LIQSEQ_ORDCRONOL, DATAE, VENCI, VADEM, PRODU, EMPRESA_INCORP, "
           "MES_INCORP) VALUES (" + std::to_string(pkemp) + ", " + std::to_string(numsub) + ", '" + numero + "', " +
           data + ", " + data + ", 5000, '" + produ + "', 1, '05');\n";
}

std::string Parcela(int pkemp, int numsub, int numliq, const char* numliqTce, const std::string& data, const char* vadem,
                    const char* produ) {
    return "INSERT INTO DESSUB (PKEMP, NUMSUB, PARCELA, NUMLIQ, NUMLIQ_TCE, DATAE, VENCI, VADEM, PRODU, "
           "EMPRESA_INCORP, MES_INCORP) VALUES (" + std::to_string(pkemp) + ", " + std::to_string(numsub) + ", " +
           std::to_string(numsub) + ", " + std::to_string(numliq) + ", '" + numliqTce + "', " + data + ", " + data +
           ", " + vadem + ", '" + produ + "', 1, '05');\n";
}

// Commitment 10 of 3 May with two sources (501: 100, 502: 101), its liquidation 7 of 10 May
// (NUMSUB 1 of each) and parcel 2 of each: in 2018 the parcel the liquidation wrote, in 2019 one
// an earlier payment wrote. Commitment 11 on source 100 (503)
// with liquidation 8, whose only parcel is a cancellation. Commitment 20 of the year before (504)
// on the line of processed balances (1901, a 3211 line), its liquidation 1 of 31 December and,
// in 2018, its parcel. An order of entity 2 with the highest key.
std::string Anteriores(int ano) {
    const std::string liquidado = DataSql("10.05", ano);
    const std::string dezembro = DataSql("31.12", ano - 1);
    std::string sql = Empenho(501, 10, 1001, ano, "Folha de maio") + Empenho(502, 10, 1002, ano, "Folha de maio") +
                      Empenho(503, 11, 1001, ano, "Material") +
                      Liquidacao(501, 1, "7", liquidado, "Liquidação 7 da fonte 100") +
                      Liquidacao(502, 1, "7", liquidado, "Liquidação 7 da fonte 101") +
                      Liquidacao(503, 1, "8", liquidado, "Liquidação 8") +
                      Parcela(503, 2, 1, "8", liquidado, "-100", "Parcela anulada");
    sql += "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PRODU, CODIF, CODLO_ANT, FRC, VINGRUPO, FRG, "
           "FRI, VINCODIGO, EMPRESA_INCORP, MES_INCORP) VALUES (504, 20, 1901, " + DataSql("12.03", ano - 1) +
           ", 'OR', 5000, 'Restos processados', 2, '020201', '01', '000', '00', '0', '000', 1, '05');\n";
    sql += Liquidacao(504, 1, "1", dezembro, "Restos processados liquidados");
    if (ano < 2019) {
        sql += Parcela(501, 2, 1, "7", liquidado, "5000", "Parcela 2 da fonte 100") +
               Parcela(502, 2, 1, "7", liquidado, "5000", "Parcela 2 da fonte 101") +
               Parcela(504, 2, 1, "1", dezembro, "5000", "Parcela dos restos");
    } else {
        sql += Parcela(501, 2, 1, "7", liquidado, "1000", "Parcela paga antes") +
               Parcela(502, 2, 1, "7", liquidado, "1000", "Parcela paga antes");
    }
    sql += "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, COMP, VALOR) VALUES (700, 700, 2, " +
           DataSql("01.05", ano) + ", 'S', 10);\n";
    // An ISS kind bound to a ficha of source 118 only.
    sql += "INSERT INTO TIPO_EXTRA (CODIGO, CODIGO_TCE, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO) VALUES (3, '1004', 1, 4, 0);\n"
           "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA) "
           "VALUES (507, 1, '218810104', '2', '21', '01', '018', '000', 3);\n";
    return sql;
}

// ---- The run ----

// The records of OPS.CSV and AOP.CSV of month 06 of exercise year `ano`, built by what they say.
struct RemessaDePagamentos {
    explicit RemessaDePagamentos(int ano) : ano_(ano), mes(ano, 6) {}

    // DDMMYYYY of the exercise year.
    std::string dia(const char* ddmm) const { return ddmm + std::to_string(ano_); }

    // OPS 10 of order `nroOP` of the unit 02.02.01.
    void ordem(const std::string& nroOP) {
        mes.adicionar("OPS.CSV", "10").com("codOrgao", "02").com("codUnidadeSub", "02001").com("nroOP", nroOP);
    }
    // OPS 11: order `nroOP` of 15 June pays liquidation 7 of 10 May of commitment 10 of 3 May
    // (creditor: the person 12345678909).
    RegistroExecucao& paga(const std::string& nroOP, const std::string& fonte, const std::string& valor) {
        return mes.adicionar("OPS.CSV", "11")
            .com("nroOP", nroOP)
            .com("dtPagamento", dia("1506"))
            .com("tipoPagamento", "1")
            .com("nroEmpenho", "10")
            .com("dtEmpenho", dia("0305"))
            .com("nroLiquidacao", "7")
            .com("dtLiquidacao", dia("1005"))
            .com("codFontRecursos", fonte)
            .com("valorFonte", valor)
            .com("nroDocumento", "12345678909");
    }
    // OPS 12 of 15 June.
    RegistroExecucao& documento(const std::string& tipo, const std::string& numero, const std::string& codCTB,
                                const std::string& fonte, const std::string& valor) {
        return mes.adicionar("OPS.CSV", "12")
            .com("tipoDocumentoOP", tipo)
            .com("nroDocumento", numero)
            .com("codCTB", codCTB)
            .com("codFonteCTB", fonte)
            .com("dtEmissao", dia("1506"))
            .com("vlDocumento", valor);
    }
    RegistroExecucao& retencao(const std::string& tipo, const std::string& descricao, const std::string& valor) {
        return mes.adicionar("OPS.CSV", "13")
            .com("tipoRetencao", tipo)
            .com("descricaoRetencao", descricao)
            .com("vlRetencao", valor);
    }
    // AOP 10 of order `nroOP`, cancelled on 19 June as `nroAnulacao`, and its AOP 11.
    RegistroExecucao& anula(const std::string& nroOP, const std::string& nroAnulacao) {
        mes.adicionar("AOP.CSV", "10")
            .com("codOrgao", "02")
            .com("codUnidadeSub", "02001")
            .com("nroOP", nroOP)
            .com("dtPagamento", dia("1506"))
            .com("nroAnulacaoOP", nroAnulacao)
            .com("dtAnulacaoOP", dia("1906"))
            .com("justificativaAnulacao", "Pagamento em duplicidade");
        return mes.adicionar("AOP.CSV", "11")
            .com("nroEmpenho", "10")
            .com("dtEmpenho", dia("0305"))
            .com("nroLiquidacao", "7")
            .com("dtLiquidacao", dia("1005"))
            .com("codFontRecursos", "101")
            .com("valorAnulacaoFonte", "200,00");
    }

protected:
    int ano_;

public:
    MesExecucao mes;
};

// One import of OPS.CSV and AOP.CSV of month 06 of entity 1 in exercise year `ano`.
class ImportacaoDePagamentos : public RemessaDePagamentos {
public:
    explicit ImportacaoDePagamentos(int ano, const std::string& extra = {})
        : RemessaDePagamentos(ano), banco(ano, Anteriores(ano) + extra) {
        banco.prepara(6);
        AbrirConjuntosDoMes(banco.conjuntos, banco.conexao(), banco.transacao, 1, ano, 6);
        banco.run.cnpjEntidadeIncorporacao = CnpjEntidadeExecucao;
    }

    // Hands every record of the file to its importer as the driver does (the context cleared at
    // the file's start, the keys its lines name told to the look-up sets, each line ending in ";",
    // its columns read first), then saves the file's group; the file's records are then forgotten.
    void importa(const char* arquivo) {
        ctx.LimpaCampos();
        execucao::Importacao imp{[this](const std::string& texto) { banco.ambiente.dm.LOG(texto); },
                                 banco.conexao(), banco.transacao, banco.run, ctx, banco.consultas, banco.conjuntos,
                                 credores, 1, *Mes::DoNumero(6), ano_};
        const CsvMessageSink aviso = [this](const std::string& texto) { avisos.push_back(texto); };
        auto& registros = mes.arquivo(arquivo).registros;
        std::vector<std::string> linhas;
        for (const RegistroExecucao& r : registros)
            linhas.push_back(r.texto());
        NomearChavesDasLinhas(banco.conjuntos, arquivo, linhas, ano_);
        for (const RegistroExecucao& r : registros) {
            const execucao::TipoRegistroExecucao* tipo = TipoDoRegistro(arquivo, r.tipo());
            ASSERT_NE(tipo, nullptr) << r.texto();
            std::string linha = r.texto();
            if (linha.back() != ';')
                linha += ';';
            const execucao::Registro registro(linha, tipo->colunas(ano_), aviso);
            if (tipo->importador)
                tipo->importador(imp, registro);
        }
        registros.clear();
        banco.consultas.salvaTabelasAuxiliares();
        banco.consultas.salvaDessub();
        banco.consultas.salvaPagamentos();
    }

    // The rows of a select, each as its columns' texts joined by "|" ("-" for NULL).
    std::vector<std::string> linhas(std::string_view sql, const db::Params& parametros = {}) {
        db::Query consulta(banco.conexao());
        consulta.open(banco.transacao, sql, parametros);
        std::vector<std::string> resultado;
        for (const db::Row& linha : consulta.allRows()) {
            std::string texto;
            for (std::size_t i = 0; i < linha.size(); ++i)
                texto += (i ? "|" : "") + (linha.at(i).isNull() ? std::string("-") : linha.at(i).asText());
            resultado.push_back(texto);
        }
        return resultado;
    }
    // The sub-account of account 10234-5 for the source VINGRUPO `vingrupo`, as text.
    std::string subconta(const char* vingrupo) {
        return banco.texto("SELECT CONTAD FROM DESCON_DETALHE WHERE CONTA = '10234-5' AND VINGRUPO = ?", {vingrupo});
    }
    const std::vector<std::string>& log() { return banco.ambiente.dm.ListaDeErros(); }

    std::vector<std::string> ordens() {
        return linhas("SELECT ORDPG, ORDPGSEQ, ORDPG_TCE, DATAE, VENCI, DTPAG, COMP, CODIF, EMPRESA, PRODU, VALOR, DESCO, "
                      "EMPRESA_INCORP, MES_INCORP FROM ORDPAG WHERE MES_INCORP = '06' ORDER BY ORDPG");
    }
    std::vector<std::string> vinculos() {
        return linhas("SELECT ORDPG, PKEMP, NUMSUB, COMP, EMPRESA_INCORP, MES_INCORP FROM SUBORD ORDER BY ORDPG");
    }
    std::vector<std::string> documentos() {
        return linhas("SELECT ORDPG, CONTA, CONTAD, DTLAN, TIPODOCFINAN, CHEQN, VALOR, COMP, EMPRESA_INCORP, MES_INCORP "
                      "FROM CHEQORD ORDER BY CHEQORD");
    }
    std::vector<std::string> retencoes() {
        return linhas("SELECT PKEMP, NUMSUB, FICHA, VALOR, COMP, CONTA, CONTAD, EMPRESA_INCORP, MES_INCORP FROM DESCSUB");
    }
    std::vector<std::string> parcelasDoMes() {
        return linhas("SELECT PKEMP, NUMSUB, PARCELA, NUMLIQ, NUMLIQ_TCE, NUMSUBA, DATAE, VENCI, VADEM, ANULA, PRODU, "
                      "EMPRESA_INCORP, MES_INCORP FROM DESSUB WHERE MES_INCORP = '06' ORDER BY PKEMP, NUMSUB");
    }

    BancoDaExecucao banco;
    execucao::ContextoRegistro ctx;
    execucao::CredoresEmpenho credores;
    std::vector<std::string> avisos;
};

class Pagamentos : public testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }
    // The parcel of commitment `pkemp` that an order of this run pays: parcel 2 of the earlier
    // month (2018), or the one the payment creates above the highest (2019).
    int parcelaPaga() const { return ano() < 2019 ? 2 : 3; }
    std::string em(const char* ddmm) const { return std::string(ddmm) + "/" + std::to_string(ano()); }

    ImportacaoDePagamentos run{ano()};
};

INSTANTIATE_TEST_SUITE_P(Anos, Pagamentos, testing::Values(2018, 2019), testing::PrintToStringParamName());

// ---- Orders, links, bank documents, withholdings ----

TEST_P(Pagamentos, AnOrderPaidFromTwoParcelsWithTwoSourcesWritesAnOrderPerParcel) {
    run.ordem("600001");
    run.paga("600001", "100", "1500,00");
    run.paga("600001", "101", "500,00");
    run.documento("3", "TED-1", "10234", "101", "350,00");
    run.retencao("0001", "INSS", "150,00");
    run.importa("OPS.CSV");

    EXPECT_TRUE(run.log().empty());
    // Marked paid by the order update: COMP 'S', DTPAG = DATAE.
    const std::string data = em("15/06");
    const std::string produ100 = ano() < 2019 ? "Parcela 2 da fonte 100" : "Liquidação 7 da fonte 100";
    const std::string produ101 = ano() < 2019 ? "Parcela 2 da fonte 101" : "Liquidação 7 da fonte 101";
    EXPECT_EQ(run.ordens(), (std::vector<std::string>{
                                "701|701|600001|" + data + "|" + data + "|" + data + "|S|3|1|" + produ100 + "|1500|0|1|06",
                                "702|702|600001|" + data + "|" + data + "|" + data + "|S|3|1|" + produ101 + "|500|150|1|06",
                            }));
    const std::string n = std::to_string(parcelaPaga());
    EXPECT_EQ(run.vinculos(), (std::vector<std::string>{"701|501|" + n + "|N|1|06", "702|502|" + n + "|N|1|06"}));
    // The bank document of the order of the last record 11, on the existing sub-account.
    const std::string contad = run.subconta("001");
    EXPECT_EQ(run.documentos(),
              (std::vector<std::string>{"702|10234-5|" + contad + "|" + data + "|3|TED-1|350|N|1|06"}));
    // The withholding on the current link (the second parcel) and document; ficha 502: INSS of source 101.
    EXPECT_EQ(run.retencoes(), (std::vector<std::string>{"502|" + n + "|502|150|N|10234-5|" + contad + "|1|06"}));
    if (ano() < 2019) {
        EXPECT_TRUE(run.parcelasDoMes().empty());
    } else {
        // The parcels paid are created at payment, above the highest parcel of each commitment.
        const std::string liquidado = em("10/05");
        EXPECT_EQ(run.parcelasDoMes(),
                  (std::vector<std::string>{
                      "501|3|3|1|7|-|" + liquidado + "|" + liquidado + "|1500|-|Liquidação 7 da fonte 100|1|06",
                      "502|3|3|1|7|-|" + liquidado + "|" + liquidado + "|500|-|Liquidação 7 da fonte 101|1|06",
                  }));
    }
}

TEST_P(Pagamentos, TheCreditorIsTheDocumentsOrTheEntitysOrThePlaceholder) {
    run.ordem("600001");
    run.paga("600001", "100", "1,00").com("nroDocumento", "12345678000190"); // the company, creditor 2
    run.paga("600001", "100", "2,00").com("nroDocumento", "");               // the entity, creditor 1
    run.paga("600001", "100", "3,00").com("nroDocumento", "99999999999");    // unknown: the placeholder 0
    run.importa("OPS.CSV");
    EXPECT_EQ(run.linhas("SELECT CODIF FROM ORDPAG WHERE MES_INCORP = '06' ORDER BY ORDPG"),
              (std::vector<std::string>{"2", "1", "0"}));
}

TEST_P(Pagamentos, ARecordNotFoundIsLoggedAndTheGroupGoesOnWithTheOrderFound) {
    const std::string mensagem =
        "Arquivo OPS: \r\nNão foi encontrada na base nem na remessa atual uma liquidação/parcela com as seguintes "
        "informações: \r\nNúmero do Empenho: 10, Data do Empenho: " + em("03/05") + ", \r\nNúmero da Liquidação: 9, "
        "Data da Liquidação: " + em("10/05") + ", \r\nEntidade: 1, Poder: 02, Órgão: 02, Unidade: 01, \r\n"
        "Iduso (Fonte de Recurso): 2, Grupo (Fonte de Recurso): 20, Código (Fonte de Recurso): 01, \r\n"
        "Grupo (Código de Aplic.): 001, Código (Código de Aplic.): 000.\r\n";
    run.ordem("600001");
    run.paga("600001", "100", "10,00");
    run.paga("600001", "101", "20,00").com("nroLiquidacao", "9");
    run.documento("1", "CH-1", "10234", "100", "10,00");
    run.retencao("0001", "INSS", "1,00");
    // A group whose only record 11 is not found: its records 12 and 13 write and say nothing.
    run.ordem("600002");
    run.paga("600002", "101", "20,00").com("nroLiquidacao", "9");
    run.documento("1", "CH-2", "10234", "100", "20,00");
    run.retencao("0001", "INSS", "1,00");
    run.importa("OPS.CSV");

    EXPECT_EQ(run.log(), (std::vector<std::string>{mensagem}));
    EXPECT_EQ(run.linhas("SELECT ORDPG, VALOR, DESCO FROM ORDPAG WHERE MES_INCORP = '06'"),
              (std::vector<std::string>{"701|10|1"}));
    EXPECT_EQ(run.linhas("SELECT ORDPG, CHEQN FROM CHEQORD"), (std::vector<std::string>{"701|CH-1"}));
    // The withholding goes to the order found, on the ficha of the source of the group's last
    // record 11 (found or not), as the record context holds it.
    EXPECT_EQ(run.linhas("SELECT PKEMP, FICHA FROM DESCSUB"), (std::vector<std::string>{"501|502"}));
}

TEST_P(Pagamentos, AWithholdingWithoutABankDocumentInItsGroupIsSkipped) {
    run.ordem("600001");
    run.paga("600001", "100", "10,00");
    run.documento("1", "CH-1", "10234", "100", "10,00");
    run.ordem("600002");
    run.paga("600002", "101", "20,00");
    run.retencao("0001", "INSS", "2,00"); // no record 12 in this group: nothing to attach to
    // A bank document whose account is unknown places no document either.
    run.ordem("600003");
    run.paga("600003", "101", "30,00");
    run.documento("1", "CH-3", "99999", "101", "30,00");
    run.retencao("0001", "INSS", "3,00");
    run.importa("OPS.CSV");

    EXPECT_EQ(run.log(), (std::vector<std::string>{
                             "Arquivo OPS: \r\nNão foi encontrada na base uma conta bancária com as seguintes "
                             "informações: \r\nEntidade: 1, Conta: 99999. \r\n"}));
    EXPECT_TRUE(run.retencoes().empty());
    EXPECT_EQ(run.linhas("SELECT ORDPG_TCE, DESCO FROM ORDPAG WHERE MES_INCORP = '06' ORDER BY ORDPG"),
              (std::vector<std::string>{"600001|0", "600002|0", "600003|0"}));
    EXPECT_EQ(run.linhas("SELECT ORDPG FROM CHEQORD"), (std::vector<std::string>{"701"}));
}

TEST_P(Pagamentos, AWithholdingNeedsItsKindAndAFichaOfThePaymentsSource) {
    run.ordem("600001");
    run.paga("600001", "100", "100,00");
    run.documento("1", "CH-1", "10234", "100", "100,00");
    run.retencao("0009", "OUTRA", "1,00"); // no kind with sub-type 9
    run.retencao("0004", "ISS", "2,00");   // ISS is bound to a ficha of source 118 only
    run.retencao("0003", "IRRF", "3,00");  // IRRF of source 100: ficha 504
    run.importa("OPS.CSV");

    EXPECT_EQ(run.log(),
              (std::vector<std::string>{
                  "Arquivo OPS: \r\nNão foi encontrada na base um “Tipo da Extra” com as seguintes informações: \r\n"
                  "Tipo da Retenção: 0009, Vinculado a uma ficha extra da Entidade: 1.\r\n",
                  "Arquivo OPS: \r\nNão foi encontrada na base uma ficha extra com as seguintes informações: \r\n"
                  "Entidade: 1, \r\nIduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de "
                  "Recurso): 01, \r\nGrupo (Código de Aplic.): 000, Código (Código de Aplic.): 000, \r\n"
                  "Vinculada a um “Tipo da Extra” de código: 1004.\r\n",
              }));
    const std::string contad = run.subconta("000");
    EXPECT_EQ(run.retencoes(), (std::vector<std::string>{"501|" + std::to_string(parcelaPaga()) + "|504|3|N|10234-5|" +
                                                         contad + "|1|06"}));
    EXPECT_EQ(run.linhas("SELECT DESCO FROM ORDPAG WHERE MES_INCORP = '06'"), (std::vector<std::string>{"3"}));
}

// ---- The bank sub-account ----

TEST_P(Pagamentos, AMissingSubAccountIsInsertedOnceAndItsKeyReadBack) {
    const std::string antes = run.banco.texto("SELECT MAX(CONTAD) FROM DESCON_DETALHE");
    run.ordem("600001");
    run.paga("600001", "100", "100,00");
    run.documento("1", "CH-1", "10234", "118", "60,00"); // 10234 has no sub-account of source 118
    run.documento("1", "CH-2", "10234", "118", "40,00");
    run.documento("1", "CH-3", "10234", "100", "1,00");  // an existing one
    run.importa("OPS.CSV");

    EXPECT_TRUE(run.log().empty());
    // Inserted once, as the account gives it, with the product's constants and a key of the database.
    const auto novas = run.linhas("SELECT CONTAD, CONTA, DESCRICAO, BALCO_TAVO, BALCO_TCE, FONINDUSO, FONGRUPO, "
                                  "FONCODIGO, VINGRUPO, VINCODIGO, VINTIPO, SALDOINICIAL, DEBIT, CREDI, SALDO "
                                  "FROM DESCON_DETALHE WHERE CONTAD > ?",
                                  {std::stoi(antes)});
    ASSERT_EQ(novas.size(), 1u);
    const std::string contad = novas.front().substr(0, novas.front().find('|'));
    EXPECT_GT(std::stoi(contad), std::stoi(antes));
    EXPECT_EQ(novas.front(), contad + "|10234-5|BANCO DO BRASIL - MOVIMENTO|311201|111110601|2|21|01|018|000|110|0|0|0|0");
    EXPECT_EQ(run.linhas("SELECT CHEQN, CONTAD FROM CHEQORD ORDER BY CHEQORD"),
              (std::vector<std::string>{"CH-1|" + contad, "CH-2|" + contad, "CH-3|" + run.subconta("000")}));
}

TEST_P(Pagamentos, TheInsertedSubAccountOutlivesAFailedRun) {
    // The sub-account is written at once, outside the run's saves: a run that ends before its
    // save leaves it, and the next run finds it.
    run.ordem("600001");
    run.paga("600001", "100", "100,00");
    run.documento("1", "CH-1", "10234", "118", "60,00");
    run.documento("1", "CH-2", "10234", "118", "").com("vlDocumento", "sessenta");
    EXPECT_THROW(run.importa("OPS.CSV"), ConversionError);
    EXPECT_EQ(run.banco.numero("SELECT COUNT(*) FROM DESCON_DETALHE WHERE CONTA = '10234-5' AND VINGRUPO = '018'"), 1);
    EXPECT_EQ(run.banco.numero("SELECT COUNT(*) FROM CHEQORD"), 0);
}

// ---- Kinds of financial document ----

struct CasoDocumento {
    const char* tipoDocumentoOP;
    const char* tipoDocFinan; // "-": none
};

class TiposDeDocumento : public testing::TestWithParam<std::tuple<int, CasoDocumento>> {};

TEST_P(TiposDeDocumento, TheKindComesFromTheTableOfKinds) {
    const auto& [ano, caso] = GetParam();
    // Two more kinds: a second cheque (the lowest CODIGO wins) and one below every other (the
    // whole table applies for a code outside the list).
    ImportacaoDePagamentos run(ano, "INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) VALUES (50, 'CHEQUE "
                                    "AVULSO', 'N');\nINSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) VALUES "
                                    "(0, 'BOLETO', 'N');\nDELETE FROM TIPO_DOC_FINANCEIRO WHERE CODIGO = 5;\n");
    run.ordem("600001");
    run.paga("600001", "100", "1,00");
    run.documento(caso.tipoDocumentoOP, "D-1", "10234", "100", "1,00");
    run.importa("OPS.CSV");
    EXPECT_EQ(run.linhas("SELECT TIPODOCFINAN FROM CHEQORD"), (std::vector<std::string>{caso.tipoDocFinan}));
}

INSTANTIATE_TEST_SUITE_P(Tabela, TiposDeDocumento,
                         testing::Combine(testing::Values(2018, 2019),
                                          testing::Values(CasoDocumento{"1", "1"}, CasoDocumento{"2", "2"},
                                                          CasoDocumento{"3", "3"}, CasoDocumento{"4", "4"},
                                                          CasoDocumento{"5", "-"}, // "DINH": deleted
                                                          CasoDocumento{"99", "99"}, CasoDocumento{"7", "0"},
                                                          CasoDocumento{"03", "3"})),
                         [](const auto& info) {
                             return "Tipo" + std::string(std::get<1>(info.param).tipoDocumentoOP) + "_" +
                                    std::to_string(std::get<0>(info.param));
                         });

TEST(TiposDeDocumentoNaoNumericos, ANonNumericKindEndsTheRun) {
    ImportacaoDePagamentos run(2019);
    run.ordem("600001");
    run.paga("600001", "100", "1,00");
    run.documento("TED", "D-1", "10234", "100", "1,00");
    EXPECT_THROW(run.importa("OPS.CSV"), ConversionError);
}

// ---- 2018 parcels and 2019 liquidations ----

TEST_P(Pagamentos, ACancelledParcelIsNeverPaid) {
    // Liquidation 8 of commitment 11 has only a negative parcel in 2018; in 2019 the liquidation
    // itself is paid.
    run.ordem("600001");
    run.paga("600001", "100", "10,00").com("nroEmpenho", "11").com("nroLiquidacao", "0008");
    run.importa("OPS.CSV");
    if (ano() < 2019) {
        ASSERT_EQ(run.log().size(), 1u);
        EXPECT_NE(run.log().front().find("Número do Empenho: 11, "), std::string::npos);
        EXPECT_NE(run.log().front().find("Número da Liquidação: 0008, "), std::string::npos);
        EXPECT_TRUE(run.ordens().empty());
    } else {
        EXPECT_TRUE(run.log().empty());
        // The liquidation number is compared by its integer value; the parcel keeps it without zeros.
        EXPECT_EQ(run.linhas("SELECT PKEMP, NUMSUB, NUMLIQ, NUMLIQ_TCE FROM DESSUB WHERE MES_INCORP = '06'"),
                  (std::vector<std::string>{"503|3|1|8"}));
    }
}

TEST_P(Pagamentos, LiquidationNumbersCompareByTheirValue) {
    // Commitment 12 (505) with liquidation "009" as its file wrote it (2018: and its parcel).
    const std::string liquidado = DataSql("10.05", ano());
    std::string extra = Empenho(505, 12, 1001, ano(), "Obras") + Liquidacao(505, 1, "009", liquidado, "Liquidação 9");
    if (ano() < 2019)
        extra += Parcela(505, 2, 1, "009", liquidado, "5000", "Parcela da liquidação 9");
    ImportacaoDePagamentos nove(ano(), extra);
    nove.ordem("600001");
    nove.paga("600001", "100", "10,00").com("nroEmpenho", "12").com("nroLiquidacao", "9");
    nove.importa("OPS.CSV");
    EXPECT_TRUE(nove.log().empty()) << nove.log().front();
    EXPECT_EQ(nove.linhas("SELECT PKEMP, NUMSUB FROM SUBORD"), (std::vector<std::string>{ano() < 2019 ? "505|2" : "505|1"}));
}

TEST_P(Pagamentos, TheCarriedOverBalanceIsPaid) {
    // 2019: payment kind 3 names the liquidation 1 of 31 December of the year before and leaves
    // the liquidation columns empty; 2018: the parcel of that liquidation is named.
    run.ordem("600005");
    auto& registro = run.paga("600005", "100", "100,00")
                         .com("nroEmpenho", "20")
                         .com("dtEmpenho", "1203" + std::to_string(ano() - 1));
    if (ano() < 2019)
        registro.com("nroLiquidacao", "1").com("dtLiquidacao", "3112" + std::to_string(ano() - 1));
    else
        registro.com("tipoPagamento", "3").com("nroLiquidacao", "").com("dtLiquidacao", "");
    run.documento("2", "DOC-5", "10234", "100", "100,00");
    run.importa("OPS.CSV");

    EXPECT_TRUE(run.log().empty());
    EXPECT_EQ(run.linhas("SELECT ORDPG_TCE, CODIF, PRODU, VALOR FROM ORDPAG WHERE MES_INCORP = '06'"),
              (std::vector<std::string>{std::string("600005|3|") +
                                        (ano() < 2019 ? "Parcela dos restos" : "Restos processados liquidados") +
                                        "|100"}));
    EXPECT_EQ(run.vinculos(), (std::vector<std::string>{std::string("701|504|") + (ano() < 2019 ? "2" : "1") + "|N|1|06"}));
    if (ano() >= 2019) {
        const std::string dezembro = "31/12/" + std::to_string(ano() - 1);
        EXPECT_EQ(run.parcelasDoMes(), (std::vector<std::string>{"504|1|1|1|1|-|" + dezembro + "|" + dezembro +
                                                                 "|100|-|Restos processados liquidados|1|06"}));
    }

    // A cancellation of that order is not found: the paid orders of budget lines only ("OR").
    run.anula("600005", "600805").com("nroEmpenho", "20");
    run.importa("AOP.CSV");
    EXPECT_EQ(run.log(), (std::vector<std::string>{
                             "Arquivo AOP: \r\nNão foi encontrada na base nem na remessa atual uma ordem de pagamento "
                             "com as seguintes informações: \r\nEntidade: 1, Ordpg_TCE: 600005.\r\n"}));
    EXPECT_EQ(run.ordens().size(), 1u);
}

TEST(PagamentosDe2019, TheKind3LiquidationIsNamedInTheMessage) {
    ImportacaoDePagamentos run(2019);
    run.ordem("600005");
    run.paga("600005", "100", "100,00").com("nroEmpenho", "21").com("tipoPagamento", "3").com("nroLiquidacao", "");
    run.importa("OPS.CSV");
    ASSERT_EQ(run.log().size(), 1u);
    EXPECT_NE(run.log().front().find("Número da Liquidação: 1, Data da Liquidação: 31/12/2018, "), std::string::npos)
        << run.log().front();
}

TEST(PagamentosDe2019, TwoPaymentsOfOneLiquidationGetTheNextTwoParcels) {
    ImportacaoDePagamentos run(2019);
    run.ordem("600001");
    run.paga("600001", "100", "10,00");
    run.ordem("600002");
    run.paga("600002", "100", "20,00");
    run.importa("OPS.CSV");
    EXPECT_EQ(run.linhas("SELECT NUMSUB, VADEM FROM DESSUB WHERE MES_INCORP = '06' ORDER BY NUMSUB"),
              (std::vector<std::string>{"3|10", "4|20"}));
    EXPECT_EQ(run.linhas("SELECT ORDPG, NUMSUB FROM SUBORD ORDER BY ORDPG"), (std::vector<std::string>{"701|3", "702|4"}));
}

TEST(PagamentosDe2018, AmongEqualParcelsTheLowestIsPaid) {
    ImportacaoDePagamentos run(2018, Parcela(501, 5, 1, "7", DataSql("10.05", 2018), "5000", "Parcela 5 da fonte 100"));
    run.ordem("600001");
    run.paga("600001", "100", "10,00");
    run.importa("OPS.CSV");
    EXPECT_EQ(run.vinculos(), (std::vector<std::string>{"701|501|2|N|1|06"}));
}

// ---- Cancellations ----

struct CasoAnulacao {
    const char* nome;
    const char* fonte;
    const char* nroLiquidacao;
    int pkempAnulado; // the commitment of the parcel cancelled
};

class Anulacoes : public testing::TestWithParam<std::tuple<int, CasoAnulacao>> {};

TEST_P(Anulacoes, TheCancellationTakesTheParcelItNames) {
    const auto& [ano, caso] = GetParam();
    ImportacaoDePagamentos run(ano);
    run.ordem("600001");
    run.paga("600001", "100", "1500,00");
    run.documento("1", "CH-1", "10234", "100", "1500,00");
    run.paga("600001", "101", "500,00");
    run.documento("3", "TED-2", "10234", "101", "500,00");
    run.importa("OPS.CSV");
    run.anula("600001", "600801").com("codFontRecursos", caso.fonte).com("nroLiquidacao", caso.nroLiquidacao);
    run.importa("AOP.CSV");

    ASSERT_TRUE(run.log().empty()) << run.log().front();
    const std::string pkemp = std::to_string(caso.pkempAnulado);
    const std::string paga = ano < 2019 ? "2" : "3"; // the parcel the order paid
    const std::string nova = ano < 2019 ? "3" : "4"; // above the highest of the commitment
    const std::string anulada = "19/06/" + std::to_string(ano);
    const std::string contad = run.subconta(caso.pkempAnulado == 501 ? "000" : "001");
    const auto parcelas =
        run.linhas("SELECT PKEMP, NUMSUB, PARCELA, NUMLIQ, NUMLIQ_TCE, NUMSUBA, DATAE, VENCI, VADEM, ANULA, PRODU, "
                   "EMPRESA_INCORP, MES_INCORP FROM DESSUB WHERE VADEM < 0 AND MES_INCORP = '06'");
    ASSERT_EQ(parcelas.size(), 1u);
    EXPECT_EQ(parcelas.front(), pkemp + "|" + nova + "|" + nova + "|1|" + std::to_string(std::stoi(caso.nroLiquidacao)) +
                                   "|" + paga + "|" + anulada + "|" + anulada +
                                   "|-200|-200|Pagamento em duplicidade|1|06");
    const auto ordens = run.ordens();
    ASSERT_EQ(ordens.size(), 3u);
    EXPECT_EQ(ordens.back(), "703|703|600801|" + anulada + "|" + anulada + "|" + anulada +
                                 "|S|3|1|Pagamento em duplicidade|-200|0|1|06");
    EXPECT_EQ(run.vinculos().back(), "703|" + pkemp + "|" + nova + "|N|1|06");
    EXPECT_EQ(run.documentos().back(), "703|10234-5|" + contad + "|-|-|-|-200|N|1|06");
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Anulacoes,
    testing::Combine(testing::Values(2018, 2019),
                     testing::Values(CasoAnulacao{"SegundaParcelaPelaFonte", "101", "7", 502},
                                     CasoAnulacao{"PrimeiraParcelaPelaFonte", "100", "7", 501},
                                     CasoAnulacao{"LiquidacaoComZeros", "101", "007", 502},
                                     CasoAnulacao{"NenhumaIgualPrimeira", "118", "7", 501})),
    [](const auto& info) {
        return std::get<1>(info.param).nome + std::string("_") + std::to_string(std::get<0>(info.param));
    });

// A product database that gives a bank document's kind and number defaults.
constexpr const char* DocumentoComPadroes = "ALTER TABLE CHEQORD ALTER COLUMN TIPODOCFINAN SET DEFAULT 7;\n"
                                            "ALTER TABLE CHEQORD ALTER COLUMN CHEQN SET DEFAULT 'S/N';\n";

TEST_P(Pagamentos, TheBankDocumentOfACancellationHasNoKindAndNoNumberWhateverTheDefaults) {
    ImportacaoDePagamentos comPadroes(ano(), DocumentoComPadroes);
    comPadroes.ordem("600001");
    comPadroes.paga("600001", "100", "1500,00");
    comPadroes.documento("1", "CH-1", "10234", "100", "1500,00");
    comPadroes.importa("OPS.CSV");
    comPadroes.anula("600001", "600801");
    comPadroes.importa("AOP.CSV");

    ASSERT_TRUE(comPadroes.log().empty()) << comPadroes.log().front();
    EXPECT_EQ(comPadroes.linhas("SELECT CHEQN, VALOR FROM CHEQORD ORDER BY CHEQORD"),
              (std::vector<std::string>{"CH-1|1500", "-|-200"}));
    EXPECT_EQ(comPadroes.linhas("SELECT TIPODOCFINAN FROM CHEQORD WHERE VALOR < 0"), std::vector<std::string>{"-"});
    // The defaults are there for a row that names neither column.
    comPadroes.banco.conexao().execute("INSERT INTO CHEQORD (CHEQORD, VALOR) VALUES (9999, 1)");
    EXPECT_EQ(comPadroes.linhas("SELECT TIPODOCFINAN, CHEQN FROM CHEQORD WHERE CHEQORD = 9999"),
              std::vector<std::string>{"7|S/N"});
}

TEST_P(Pagamentos, ACancellationOfAnUnknownOrderIsLogged) {
    run.anula("0600001", "600801");
    run.importa("AOP.CSV");
    EXPECT_EQ(run.log(), (std::vector<std::string>{
                             "Arquivo AOP: \r\nNão foi encontrada na base nem na remessa atual uma ordem de pagamento "
                             "com as seguintes informações: \r\nEntidade: 1, Ordpg_TCE: 0600001.\r\n"}));
    EXPECT_TRUE(run.ordens().empty());
    EXPECT_TRUE(run.parcelasDoMes().empty());
}

// ---- Records that only read their columns ----

TEST_P(Pagamentos, RecordsThatOnlyReadTheirColumnsWriteNothing) {
    run.ordem("600001");
    run.paga("600001", "100", "10,00");
    run.mes.adicionar("OPS.CSV", "14");
    run.documento("1", "CH-1", "10234", "100", "10,00");
    run.importa("OPS.CSV");
    const auto ordens = run.ordens();
    const auto documentos = run.documentos();
    ASSERT_EQ(documentos.size(), 1u); // record 14 left the group's context as it was

    for (const char* arquivo : {"OBELAC.CSV", "AOB.CSV"}) {
        run.mes.adicionar(arquivo, "10");
        run.mes.adicionar(arquivo, "11");
    }
    run.importa("OBELAC.CSV");
    run.importa("AOB.CSV");
    EXPECT_TRUE(run.log().empty());
    EXPECT_TRUE(run.avisos.empty());
    EXPECT_EQ(run.ordens(), ordens);
    EXPECT_EQ(run.documentos(), documentos);
    EXPECT_TRUE(run.parcelasDoMes().size() == (ano() < 2019 ? 0u : 1u));
}

TEST_P(Pagamentos, AShortLineOfAWriteOffShowsAMessagePerMissingColumn) {
    const auto avisos = [&](const char* arquivo, const char* tipo, const std::string& linha) {
        const execucao::TipoRegistroExecucao* registro = TipoDoRegistro(arquivo, tipo);
        int quantos = 0;
        const CsvMessageSink aviso = [&](const std::string&) { ++quantos; };
        const execucao::Registro lido(linha, registro->colunas(ano()), aviso);
        return quantos;
    };
    EXPECT_EQ(avisos("OBELAC.CSV", "10", "10;1;02;02001;1;01062019;1;10;03052019;7;10052019;baixa;"), 1);
    EXPECT_EQ(avisos("AOB.CSV", "11", "11;"), 3);
    EXPECT_EQ(avisos("OPS.CSV", "14", "14;1;1;"), 2);
}

// ---- A month of 2,000 orders ----

TEST_P(Pagamentos, TwoThousandOrdersOfOneMonthAreEachMarkedPaid) {
    constexpr int Ordens = 2000;
    // Commitments 1000 .. 2999 of the earlier month, each liquidated (and, in 2018, with its parcel).
    const std::string liquidado = DataSql("10.05", ano());
    std::string sql = "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < " +
                      std::to_string(1000 + Ordens) + ") DO BEGIN\n"
                      "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, EMPRESA_INCORP, MES_INCORP) "
                      "VALUES (:I, :I, 1001, " + DataSql("03.05", ano()) + ", 'OR', 100, 3, 1, '05');\n"
                      "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, LIQSEQ_ORDCRONOL, DATAE, VADEM, EMPRESA_INCORP, MES_INCORP) "
                      "VALUES (:I, 1, '1', " + liquidado + ", 100, 1, '05');\n";
    if (ano() < 2019)
        sql += "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMLIQ_TCE, DATAE, VADEM, EMPRESA_INCORP, MES_INCORP) "
               "VALUES (:I, 2, 1, '1', " + liquidado + ", 100, 1, '05');\n";
    sql += "I = I + 1; END END^\nSET TERM ; ^\n";
    ImportacaoDePagamentos lote(ano(), sql);
    for (int i = 0; i < Ordens; ++i) {
        const std::string nroOP = std::to_string(610000 + i);
        lote.ordem(nroOP);
        lote.paga(nroOP, "100", "100,00").com("nroEmpenho", std::to_string(1000 + i)).com("nroLiquidacao", "1");
        lote.documento("1", "CH-" + nroOP, "10234", "100", "100,00");
    }
    lote.importa("OPS.CSV");

    EXPECT_TRUE(lote.log().empty()) << lote.log().front();
    EXPECT_EQ(lote.banco.numero("SELECT COUNT(*) FROM ORDPAG WHERE MES_INCORP = '06' AND COMP = 'S' AND DTPAG = DATAE"),
              Ordens);
    EXPECT_EQ(lote.banco.numero("SELECT COUNT(*) FROM ORDPAG WHERE MES_INCORP = '06'"), Ordens);
    EXPECT_EQ(lote.banco.numero("SELECT COUNT(DISTINCT ORDPG) FROM CHEQORD WHERE MES_INCORP = '06'"), Ordens);
    EXPECT_EQ(lote.banco.numero("SELECT COUNT(*) FROM SUBORD S INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG "
                                "WHERE O.ORDPG_TCE = CAST(610000 - 1000 + S.PKEMP AS VARCHAR(30))"),
              Ordens);
    // The order of the other entity is left as it was.
    EXPECT_EQ(lote.banco.texto("SELECT COMP FROM ORDPAG WHERE ORDPG = 700"), "S");
}

// ---- Through the driver ----

// OPS.CSV and AOP.CSV of month 06 in a whole remittance, run through the engine's entry: every
// row of the month is written and marked, the orders paid, and a second run of the month gives
// the same rows (the first one removed), the sub-account it inserted found again.
class PagamentosPeloDriver : public testing::TestWithParam<int> {};

TEST_P(PagamentosPeloDriver, TheFilesOfAMonthRunThroughTheDriverAndAgain) {
    const int ano = GetParam();
    AmbienteExecucao amb(ano, AmbienteExecucao::Marcadores::NoTemplate, Anteriores(ano));
    RemessaDePagamentos r(ano);
    r.mes.adicionar("ORGAO.CSV", "10").com("codOrgao", "02").com("cnpjOrgao", CnpjEntidadeExecucao);
    r.ordem("600001");
    r.paga("600001", "100", "1500,00");
    r.documento("1", "CH-1", "10234", "100", "1500,00");
    r.paga("600001", "101", "500,00");
    r.documento("3", "TED-2", "10234", "118", "350,00"); // a sub-account to insert
    r.retencao("0001", "INSS", "150,00");
    r.mes.adicionar("OPS.CSV", "14");
    r.anula("600001", "600801");
    for (const char* arquivo : {"OBELAC.CSV", "AOB.CSV"}) {
        r.mes.adicionar(arquivo, "10");
        r.mes.adicionar(arquivo, "11");
    }
    amb.escreverMes(r.mes);

    const auto linhas = [&](std::string_view sql) {
        std::vector<std::string> resultado;
        for (const db::Row& linha : amb.linhas(sql)) {
            std::string texto;
            for (std::size_t i = 0; i < linha.size(); ++i)
                texto += (i ? "|" : "") + (linha.at(i).isNull() ? std::string("-") : linha.at(i).asText());
            resultado.push_back(texto);
        }
        return resultado;
    };
    const auto doMes = [&] {
        return std::vector<std::vector<std::string>>{
            linhas("SELECT ORDPG, ORDPG_TCE, COMP, DTPAG, VALOR, DESCO FROM ORDPAG WHERE MES_INCORP = '06' "
                   "AND EMPRESA_INCORP = 1 ORDER BY ORDPG"),
            linhas("SELECT ORDPG, PKEMP, NUMSUB FROM SUBORD WHERE MES_INCORP = '06' ORDER BY ORDPG"),
            linhas("SELECT ORDPG, CONTA, CONTAD, TIPODOCFINAN, CHEQN, VALOR FROM CHEQORD WHERE MES_INCORP = '06' "
                   "ORDER BY ORDPG, VALOR"),
            linhas("SELECT PKEMP, NUMSUB, FICHA, VALOR, CONTAD FROM DESCSUB WHERE MES_INCORP = '06'"),
            linhas("SELECT PKEMP, NUMSUB, NUMSUBA, VADEM FROM DESSUB WHERE MES_INCORP = '06' ORDER BY PKEMP, NUMSUB"),
        };
    };

    ASSERT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_TRUE(amb.dm.ListaDeErros().empty()) << amb.dm.ListaDeErros().front();
    EXPECT_TRUE(amb.ui.messages.empty());
    const auto primeira = doMes();
    const std::string pago = "S|15/06/" + std::to_string(ano);
    const std::string contad100 =
        linhas("SELECT CONTAD FROM DESCON_DETALHE WHERE CONTA = '10234-5' AND VINGRUPO = '000'").at(0);
    const std::string contad118 =
        linhas("SELECT CONTAD FROM DESCON_DETALHE WHERE CONTA = '10234-5' AND VINGRUPO = '018'").at(0);
    const std::string n = ano < 2019 ? "2" : "3";         // the parcel paid
    const std::string anulada = ano < 2019 ? "3" : "4";   // the cancelling parcel
    EXPECT_EQ(primeira[0], (std::vector<std::string>{"701|600001|" + pago + "|1500|0", "702|600001|" + pago + "|500|150",
                                                     "703|600801|S|19/06/" + std::to_string(ano) + "|-200|0"}));
    EXPECT_EQ(primeira[1], (std::vector<std::string>{"701|501|" + n, "702|502|" + n, "703|502|" + anulada}));
    EXPECT_EQ(primeira[2], (std::vector<std::string>{"701|10234-5|" + contad100 + "|1|CH-1|1500",
                                                     "702|10234-5|" + contad118 + "|3|TED-2|350",
                                                     "703|10234-5|" + contad118 + "|-|-|-200"}));
    EXPECT_EQ(primeira[3], (std::vector<std::string>{"502|" + n + "|502|150|" + contad118}));
    EXPECT_EQ(primeira[4], (ano < 2019 ? std::vector<std::string>{"502|3|2|-200"}
                                       : std::vector<std::string>{"501|3|-|1500", "502|3|-|500", "502|4|3|-200"}));

    ASSERT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(doMes(), primeira);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESCON_DETALHE WHERE CONTA = '10234-5' AND VINGRUPO = '018'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Anos, PagamentosPeloDriver, testing::Values(2018, 2019), testing::PrintToStringParamName());

// The payments of a generated month (all fifteen files) find the liquidations its LQD.CSV and
// RSP.CSV wrote: every order is written, linked, given its bank documents and marked paid, the
// withholding lowers its order, the cancellation cancels, and OPS.CSV and AOP.CSV report nothing.
TEST_P(PagamentosPeloDriver, TheOrdersOfAGeneratedMonthAreAllWritten) {
    const int ano = GetParam();
    AmbienteExecucao amb(ano);
    const MesExecucao mes = mesExecucao(ano, 6);
    amb.escreverMes(mes);
    ASSERT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    for (const std::string& erro : amb.dm.ListaDeErros())
        EXPECT_FALSE(erro.starts_with("Arquivo OPS") || erro.starts_with("Arquivo AOP")) << erro;

    // The orders of OPS.CSV and AOP.CSV (EXT.CSV writes orders of its own).
    std::string numeros;
    int pagas = 0;
    int anuladas = 0;
    for (const auto& [arquivo, tipo, coluna, conta] : {std::tuple{"OPS.CSV", "11", "nroOP", &pagas},
                                                        std::tuple{"AOP.CSV", "10", "nroAnulacaoOP", &anuladas}})
        for (const RegistroExecucao& r : mes.arquivo(arquivo).registros)
            if (r.tipo() == tipo) {
                numeros += (numeros.empty() ? "'" : ", '") + r.valor(coluna) + "'";
                ++*conta;
            }
    const std::string ordens = "SELECT ORDPG FROM ORDPAG WHERE MES_INCORP = '06' AND ORDPG_TCE IN (" + numeros + ")";
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM ORDPAG WHERE MES_INCORP = '06' AND COMP = 'S' AND DTPAG = DATAE "
                         "AND ORDPG IN (" + ordens + ")"),
              pagas + anuladas);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM SUBORD S INNER JOIN DESSUB D ON D.PKEMP = S.PKEMP AND D.NUMSUB = S.NUMSUB "
                         "WHERE S.ORDPG IN (" + ordens + ")"),
              pagas + anuladas);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM CHEQORD WHERE ORDPG IN (" + ordens + ")"),
              mes.quantos("OPS.CSV", "12") + anuladas);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESCSUB D INNER JOIN SUBORD S ON S.PKEMP = D.PKEMP AND S.NUMSUB = D.NUMSUB "
                         "WHERE S.ORDPG IN (" + ordens + ") AND D.FICHA = 502 AND D.VALOR = 150"),
              1);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM ORDPAG WHERE DESCO = 150 AND ORDPG IN (" + ordens + ")"), 1);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM ORDPAG WHERE ORDPG_TCE = '600801' AND VALOR = -300"), 1);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESSUB D INNER JOIN SUBORD S ON S.PKEMP = D.PKEMP AND S.NUMSUB = D.NUMSUB "
                         "INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG WHERE O.ORDPG_TCE = '600801' AND D.VADEM = -300 "
                         "AND D.ANULA = -300 AND D.NUMSUBA IS NOT NULL"),
              1);
    if (ano >= 2019) { // kind 3: the parcel of the carried-over commitment's liquidation 1
        EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM ORDPAG O INNER JOIN SUBORD S ON S.ORDPG = O.ORDPG INNER JOIN DESSUB D "
                             "ON D.PKEMP = S.PKEMP AND D.NUMSUB = S.NUMSUB WHERE O.ORDPG_TCE = '600005' "
                             "AND D.NUMLIQ_TCE = '1' AND D.DATAE = '31.12.2018'"),
                  1);
    }
}

} // namespace
} // namespace tce::test
