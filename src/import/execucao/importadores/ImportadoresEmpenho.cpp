// EMP.CSV and ANL.CSV: a commitment row per commitment and source (EMP 10, 11) with its creditor
// (EMP 12), reinforcements (EMP 20) and cancellations (ANL 10, 11), all in DESPES.
#include "import/execucao/importadores/Importadores.h"

#include "common/Trecho.h"
#include "engine/consultas/ConjuntoConsulta.h"
#include "engine/consultas/TabelaMarcada.h"
#include "import/execucao/registro/CamposRegistro.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/CredoresEmpenho.h"
#include "import/execucao/importadores/DespesasExecucao.h"
#include "import/execucao/registro/MensagemExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "import/execucao/registro/ValoresDoCabecalho.h"

namespace tce::execucao {

namespace {

// The budget-line look-up on the nineteen classification fields.
constexpr std::string_view IndiceFicha = "FICHA_DESPESA";
// Key order of the budget-line index; ProcuraFicha passes its nineteen values in this same order,
// with the entity code standing for EMPRESA, so any change here must be mirrored there.
constexpr std::string_view CamposFicha =
    "EMPRESA;PODER;ORGAO;UNIDADE;FUNCAO;SUBFUNCAO;PROGRAMA;PROJATIV;ACAO;CATEGORIA;GRUPO;MODALIDADE;ELEMENTO;"
    "DESDOBRO;FONINDUSO;FONGRUPO;FONCODIGO;VINGRUPO;VINCODIGO";

// TPEM of a commitment's modality: 1 ordinary, 2 estimated, 3 global; '' for any other.
std::string ModalidadeEmpenho(std::string_view modalidadeEmpenho) {
    // The match is exact text: "1" gives "OR" but "01", " 1" or "4" all fall through to "", which
    // is then written as TPEM by EmpenhoPorFonte.
    if (modalidadeEmpenho == "1") return "OR";
    if (modalidadeEmpenho == "2") return "ES";
    if (modalidadeEmpenho == "3") return "GL";
    return "";
}

// Needs the EMP 10 header (Empenho) and the source split (DivideFonte) of the same group already
// in the context; returns null when no budget line carries all nineteen values.
const db::Row* ProcuraFicha(Importacao& imp) {
    const ContextoRegistro& c = imp.ctx;
    ConjuntoConsulta& fichas = *imp.conjuntos.qLocaliza;
    // The index is requested by name before every search, so procurar can rely on it even on the
    // first call.
    fichas.garantirIndice(IndiceFicha, CamposFicha);
    // The ficha is looked up with desdobroFichaAux, fixed to "00" by Empenho, not with the
    // record's own desdobro.
    return fichas.procurar(IndiceFicha, {imp.CodigoEntidade, c.poderAux, c.orgaoAux, c.unidadeAux, c.funcaoAux,
                                         c.subfuncaoAux, c.programaAux, c.projativAux, c.acaoAux, c.categoriaAux,
                                         c.grupoAux, c.modalidadeAux, c.elementoAux, c.desdobroFichaAux,
                                         c.fonindusoAux, c.fongrupoAux, c.foncodigoAux, c.vingrupoAux,
                                         c.vincodigoAux});
}

// Builds the log text naming the commitment number and every classification value that was
// searched, so the missing budget line can be created by hand.
std::string FichaNaoEncontrada(std::string_view nroEmpenho, int entidade, const ContextoRegistro& c) {
    const std::string funcional = "Função: " + c.funcaoAux + ", SubFunção: " + c.subfuncaoAux +
                                  ", Programa: " + c.programaAux + ", Proj/Ativ: " + c.projativAux +
                                  ", Ação: " + c.acaoAux + ", ";
    const std::string natureza = "Categoria: " + c.categoriaAux + ", Grupo: " + c.grupoAux +
                                 ", Modalidade: " + c.modalidadeAux + ", Elemento: " + c.elementoAux +
                                 ", Desdobro: " + c.desdobroFichaAux + ", ";
    return LinhasDaMensagem({"Arquivo EMP, Empenho nro. " + std::string(nroEmpenho),
                             "Não foi encontrada na base uma ficha da despesa com as seguintes informações: ",
                             LinhaDaUnidade(entidade, c), funcional, natureza, LinhaDaFonte(c),
                             LinhaDaAplicacao(c)});
}

// A row that points at the commitment `empenho` found in qLocaliza2 and takes its budget line,
// creditor, classification and description: the reinforcement (EMP 20: REFORCO "S", the
// commitment's TPEM) and the cancellation (ANL 11: TPEM "AN", ANULA equal to the negative VADEM).
struct LinhaDerivada {
    // Chooses TPEM "AN" with ANULA instead of the commitment's TPEM with REFORCO "S".
    bool anulacao;
    int nempg;
    // The reinforcement or cancellation date, not the commitment date used to find `empenho`.
    db::Value data;
    // Signed: positive for a reinforcement, already negated by EmpAnulacaoPorFonte for a
    // cancellation.
    Money vadem;
};

// Budget line, creditor, classification and description come from the found commitment row, while
// the source fields come from the current record's DivideFonte; PKEMPA ties the new row to the
// commitment's PKEMP.
void GravaDerivada(Importacao& imp, const db::Row& empenho, const LinhaDerivada& l) {
    const ContextoRegistro& c = imp.ctx;
    // PK_Despes holds the last key handed out: with 40 stored, this row gets 41 and the counter is
    // left at 41.
    const int pkemp = ++imp.run.PK_Despes;
    GravaLinha(*imp.consultas.qDespes,
               {{"PKEMP", pkemp}, {"PKEMPA", empenho["PKEMP"]}, {"FICHA", empenho["FICHA"]},
                {"CODIF", empenho["CODIF"]}, {"CATEGORIA", empenho["CATEGORIA"]}, {"GRUPO", empenho["GRUPO"]},
                {"MODALIDADE", empenho["MODALIDADE"]}, {"ELEMENTO", empenho["ELEMENTO"]},
                {"DESDOBRO", empenho["DESDOBRO"]}, {"NEMPG", l.nempg}, {"DATAE", l.data},
                {"TPEM", l.anulacao ? db::Value("AN") : empenho["TPEM"]}, {"PRODU", empenho["PRODU"]},
                {"FRC", c.foncodigoAux}, {"VINGRUPO", c.vingrupoAux}, {"FRG", c.fongrupoAux},
                {"FRI", c.fonindusoAux}, {"VINCODIGO", c.vincodigoAux}, {"VADEM", l.vadem},
                l.anulacao ? Campo{"ANULA", l.vadem} : Campo{"REFORCO", "S"}});
}

} // namespace

// EMP 10 only fills the context; no row is written until the EMP 11 records of the same group
// arrive.
void Empenho(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.IniciaGrupo(r.numero());
    DivideUnidade(c, r[1], r[2]);
    c.funcaoAux = r[3];
    c.subfuncaoAux = r[4];
    c.programaAux = r[5];
    c.projativAux = r[6];
    // Action and ficha desdobro are fixed values used only for the budget-line look-up.
    c.acaoAux = "0000";
    // The nature code is cut by position: one character for category, one for group, two for
    // modality and two for element.
    const std::string_view natureza = r[8];
    c.categoriaAux = Trecho(natureza, 1, 1);
    c.grupoAux = Trecho(natureza, 2, 1);
    c.modalidadeAux = Trecho(natureza, 3, 2);
    c.elementoAux = Trecho(natureza, 5, 2);
    c.desdobroFichaAux = "00";
    // Unlike desdobroFichaAux, this keeps the record's desdobro and is the one written to the
    // commitment row.
    c.desdobroEmpenhoAux = r[9];
    c.nroEmpenhoAux = r[10];
    c.dtEmpenhoAux = r[11];
    c.especifEmpAux = r[15];
    c.tpemAux = ModalidadeEmpenho(r[12]);
}

// One DESPES row per source of the current commitment; when no budget line matches, the record is
// logged and the group gets no despesa for this source.
void EmpenhoPorFonte(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    DivideFonte(c, r[3]);
    const db::Row* ficha = ProcuraFicha(imp);
    if (ficha == nullptr) {
        imp.LOG(FichaNaoEncontrada(r[2], imp.CodigoEntidade, c));
        return;
    }
    const int nempg = NumeroDoCabecalho(c, c.nroEmpenhoAux);
    const db::Value data = DataDoCabecalho(c, c.dtEmpenhoAux);
    const Money valor = Valor(r[4]);
    // Resolves the creditor from columns 1 and 2 together with the incorporated entity's CNPJ; the
    // code returned is written as CODIF.
    const int codif = imp.credores.ExisteRegistro12_EMP(r[1], r[2], imp.run.cnpjEntidadeIncorporacao,
                                                        *imp.conjuntos.qLocaliza5);
    // Each source gets its own PKEMP, so a commitment split over two sources yields two rows
    // sharing NEMPG and DATAE.
    const int pkemp = ++imp.run.PK_Despes;
    GravaLinha(*imp.consultas.qDespes,
               {{"PKEMP", pkemp}, {"FICHA", (*ficha)["FICHA"]}, {"CODIF", codif}, {"CATEGORIA", c.categoriaAux},
                {"GRUPO", c.grupoAux}, {"MODALIDADE", c.modalidadeAux}, {"ELEMENTO", c.elementoAux},
                {"DESDOBRO", c.desdobroEmpenhoAux}, {"NEMPG", nempg}, {"DATAE", data}, {"TPEM", c.tpemAux},
                {"PRODU", c.especifEmpAux}, {"FRC", c.foncodigoAux}, {"VINGRUPO", c.vingrupoAux},
                {"FRG", c.fongrupoAux}, {"FRI", c.fonindusoAux}, {"VINCODIGO", c.vincodigoAux}, {"VADEM", valor}});
    // Records the new key in the group so the EMP 12 creditor record that follows can reach this
    // row.
    DespesaDoGrupo(c, pkemp);
}

void EmpenhoPorCredor(Importacao& imp, const Registro& r) {
    CredorDoGrupo(imp, r[4]);
}

// EMP 20 is a single-record group: unit, source and the commitment to reinforce all come from the
// same row.
void ReforcoEmpenho(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.IniciaGrupo(r.numero());
    DivideUnidade(c, r[1], r[2]);
    DivideFonte(c, r[7]);
    // DESPES is saved before the look-up runs, which matters when the commitment was appended
    // earlier in this same import.
    imp.consultas.salvaDespes();
    const db::Row* empenho = ProcuraEmpenho(imp, Numero(r[3]), DataDoRegistro(r[4]));
    if (empenho == nullptr) {
        imp.LOG(EmpenhoNaoEncontrado("Arquivo EMP(Reforço): ", r[3], Data(r[4]), imp.CodigoEntidade, c));
        return;
    }
    // The commitment number is reused as NEMPG, while column 6 supplies the reinforcement date and
    // column 8 its positive value.
    GravaDerivada(imp, *empenho, {false, Numero(r[3]), DataDoRegistro(r[6]), Valor(r[8])});
}

// ANL 10 keeps the commitment number as normalised text; the cancellation number comes from column
// 6 and its date from column 5.
void EmpAnulacao(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    c.IniciaGrupo(r.numero());
    DivideUnidade(c, r[1], r[2]);
    c.nroEmpenhoAux = NumeroTexto(r[3]);
    c.dtEmpenhoAux = r[4];
    c.nroAnulaEmpAux = r[6];
    c.dtAnulaEmpAux = r[5];
}

// ANL 11 finds the commitment through the header's number and date and writes the value of column
// 5 negated, so 150 becomes VADEM and ANULA of -150, dated on the cancellation date.
void EmpAnulacaoPorFonte(Importacao& imp, const Registro& r) {
    ContextoRegistro& c = imp.ctx;
    DivideFonte(c, r[4]);
    imp.consultas.salvaDespes();
    const db::Row* empenho =
        ProcuraEmpenho(imp, NumeroDoCabecalho(c, c.nroEmpenhoAux), DataDoCabecalho(c, c.dtEmpenhoAux));
    if (empenho == nullptr) {
        imp.LOG(EmpenhoNaoEncontrado("Arquivo ANL: ", c.nroEmpenhoAux, Data(c.dtEmpenhoAux), imp.CodigoEntidade,
                                        c));
        return;
    }
    GravaDerivada(imp, *empenho, {true, NumeroDoCabecalho(c, c.nroEmpenhoAux), DataDoCabecalho(c, c.dtAnulaEmpAux),
                                 -Valor(r[5])});
}

} // namespace tce::execucao
