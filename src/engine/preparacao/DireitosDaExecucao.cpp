/*
 * Works out which database rights a non-administrator needs for an incorporation, an undo, an
 * apportionment or the start-up repair. It reads the RDB$ system tables to learn which relations,
 * columns, indices, triggers and generators exist. It also builds the Portuguese messages that
 * name a missing right and how to configure a user that has it. UsuarioPodeExecutar and
 * PartidaNaBase collect Direito lists from the Direitos* functions and hand them to
 * DireitoQueFalta, and a single missing right is reported. PartidaNaBase first tries to grant the
 * mark's tables and ends in ReparaExecucaoInterrompida.
 */
#include "engine/preparacao/DireitosDaExecucao.h"

#include <map>
#include <set>
#include <utility>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Statement.h"
#include "engine/UserInterface.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/preparacao/ExecucaoInterrompida.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/Geradores.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/preparacao/TabelasDaMarca.h"
#include "engine/preparacao/TabelasDasOperacoes.h"

namespace tce {

namespace {

// Copies each name into a std::string parameter, so string_view lists such as TabelasDaMarca can
// be bound.
template <typename Lista>
db::Params Parametros(const Lista& nomes) {
    db::Params parametros;
    for (const auto& nome : nomes)
        parametros.emplace_back(std::string(nome));
    return parametros;
}

// The names of the first column of `sql`, whose one "IN" list is given by `nomes`.
template <typename Lista>
std::set<std::string> Encontrados(db::Attachment& conexao, const std::string& sql, const Lista& nomes) {
    std::set<std::string> encontrados;
    // The caller's sql ends in "IN ", and parameterList supplies the placeholders for nomes.size()
    // values. Only names that exist come back, so the result is a subset of nomes.
    db::Statement consulta(conexao, sql + db::parameterList(nomes.size()));
    for (const db::Row& linha : consulta.fetchAll(Parametros(nomes)))
        encontrados.insert(linha.at(0).asText());
    return encontrados;
}

std::string NomeDaOperacao(OperacaoMarcada operacao) {
    switch (operacao) {
    case OperacaoMarcada::Incorporacao: return "a incorporação";
    case OperacaoMarcada::Desincorporacao: return "a desincorporação";
    case OperacaoMarcada::Rateio: return "o rateio dos pagamentos";
    }
    // Reached only for a value outside the three enumerators; it falls back to the incorporation's
    // wording.
    return "a incorporação";
}

// Read and write on a table of the mark: what an administrator's start grants to every user.
bool AcessoAMarca(const Direito& direito) {
    // The type and the access are checked for each table; a right on another object, or with
    // another access, gives false.
    for (std::string_view tabela : TabelasDaMarca)
        if (direito.tipo == TipoDeObjeto::Tabela && direito.acesso == Acesso::LeituraEGravacao && direito.objeto == tabela)
            return true;
    return false;
}

// "o usuário do banco de dados configurado (ESTACAO) não tem <o direito>"
std::string SemODireito(const UsuarioConectado& usuario, const Direito& direito) {
    return "o usuário do banco de dados configurado (" + usuario.nome + ") não tem " + DescricaoDoDireito(direito);
}

// Which user to configure, and where; for a right on the mark's tables, that one start with an
// administrator grants it to every user.
std::string ComoConfigurar(const UsuarioConectado& usuario, const Direito& direito) {
    const std::string administrador = std::string("o usuário ") + UsuarioAdministrador;
    // outroDono means the owner is known and is not UsuarioAdministrador. An empty owner gives
    // only the administrator's name; an owner equal to the administrator adds ", dono do banco de
    // dados,".
    const bool outroDono = !usuario.donoDaBase.empty() && usuario.donoDaBase != UsuarioAdministrador;
    const std::string quem = outroDono ? administrador + ", o dono do banco de dados (" + usuario.donoDaBase + ")"
                             : usuario.donoDaBase.empty() ? administrador
                                                          : administrador + ", dono do banco de dados,";
    std::string texto = "Configure no TAVO.INI, seção [TAVO], chaves UsuarioBD e SenhaBD (ou nas variáveis de ambiente "
                        "ISC_USER e ISC_PASSWORD), " + quem + " ou outro usuário com esse direito.";
    // The note that one start grants the permission is added only for read-and-write on a mark
    // table.
    if (AcessoAMarca(direito))
        texto += " Iniciado uma vez com " + administrador + (outroDono ? " ou com o dono do banco de dados" : "") +
                 ", o programa concede essa permissão a todos os usuários.";
    return texto;
}

// An interrupted run's mark (its run is gone) that the connected user (`usuario`) may not
// repair, with the right it lacks. The probe's claim is released on return: the mark stays for a
// user that may. The table of marks must be complete, or the user must be able to complete it.
std::optional<std::pair<MarcaDeExecucao, Direito>> ReparoSemDireito(db::Attachment& conexao,
                                                                    const UsuarioConectado& usuario) {
    // Without a mark there is nothing to repair, so no rights are read.
    if (!HaMarca(conexao))
        return std::nullopt;
    // Rights are checked before the probe, so a user that may repair never reaches SondaMarca
    // here.
    const auto falta = DireitoQueFalta(conexao, usuario, DireitosDaRestauracao(conexao));
    if (!falta)
        return std::nullopt;
    const Sondagem sondagem = SondaMarca(conexao);
    // The short-circuit reads sondagem.marca only after the probe claimed the mark.
    if (!sondagem.reclamada || sondagem.marca->operacao == OperacaoMarcada::Rateio)
        return std::nullopt; // its run is alive on another workstation, or it is gone
    return std::make_pair(*sondagem.marca, *falta);
}

void Acrescenta(std::vector<Direito>& direitos, const std::vector<Direito>& outros) {
    direitos.insert(direitos.end(), outros.begin(), outros.end());
}

// The tables of the mark that the database holds.
std::set<std::string> TabelasDaMarcaExistentes(db::Attachment& conexao) {
    return Encontrados(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ",
                       TabelasDaMarca);
}

// The creation of each table of the mark that the database lacks.
void AcrescentaCriacaoDasTabelasDaMarca(db::Attachment& conexao, std::vector<Direito>& direitos) {
    const auto existentes = TabelasDaMarcaExistentes(conexao);
    for (std::string_view tabela : TabelasDaMarca)
        if (!existentes.count(std::string(tabela)))
            direitos.push_back({TipoDeObjeto::Tabela, Acesso::Criacao, std::string(tabela)});
}

// The privilege of a letter of RDB$USER_PRIVILEGES on a table, one by one.
Acesso AcessoDaLetra(char letra) {
    // Any letter other than I, U or D maps to Leitura.
    switch (letra) {
    case 'I': return Acesso::Insercao;
    case 'U': return Acesso::Atualizacao;
    case 'D': return Acesso::Exclusao;
    default: return Acesso::Leitura;
    }
}

} // namespace

std::vector<Direito> DireitosDasTabelas(db::Attachment& conexao, const std::vector<UsoDeTabela>& usos) {
    // Names are collected so existence is read in one query. Each letter of uso.privilegios on an
    // existing table yields one Direito; for example, "SI" gives Leitura and Insercao. Absent
    // tables add nothing.
    std::vector<std::string> tabelas;
    for (const UsoDeTabela& uso : usos)
        tabelas.push_back(uso.tabela);
    const auto existentes =
        Encontrados(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ", tabelas);
    std::vector<Direito> direitos;
    for (const UsoDeTabela& uso : usos)
        if (existentes.count(uso.tabela))
            for (char letra : uso.privilegios)
                direitos.push_back({TipoDeObjeto::Tabela, AcessoDaLetra(letra), uso.tabela});
    return direitos;
}

std::vector<Direito> DireitosDaMarca(db::Attachment& conexao) {
    std::vector<Direito> direitos;
    // Read-and-write is asked only for mark tables that exist; a missing one is covered by the
    // create right that DireitosDaConclusao and DireitosDoPatch add.
    const auto existentes = TabelasDaMarcaExistentes(conexao);
    for (std::string_view tabela : TabelasDaMarca)
        if (existentes.count(std::string(tabela)))
            direitos.push_back({TipoDeObjeto::Tabela, Acesso::LeituraEGravacao, std::string(tabela)});
    return direitos;
}

std::vector<Direito> DireitosDaConclusao(db::Attachment& conexao) {
    std::vector<Direito> direitos;
    // A missing or complete marks table needs nothing. Otherwise the first mark table must be
    // altered, and each absent mark table created.
    if (!TemTabelaDeMarcas(conexao) || TabelaDeMarcasCompleta(conexao))
        return direitos;
    direitos.push_back({TipoDeObjeto::Tabela, Acesso::Alteracao, std::string(TabelasDaMarca.front())});
    AcrescentaCriacaoDasTabelasDaMarca(conexao, direitos);
    return direitos;
}

std::vector<Direito> DireitosDoPatch(db::Attachment& conexao) {
    std::vector<Direito> direitos;
    std::map<std::string, int> colunas;
    // The two column names fill the "(?, ?)" and the marked tables follow for the second IN list,
    // matching the placeholder order in the SQL.
    db::Params parametros{std::string(ColunaMesMarcador), std::string(ColunaEntidadeMarcador)};
    const db::Params tabelas = Parametros(TabelasMarcadas);
    parametros.insert(parametros.end(), tabelas.begin(), tabelas.end());
    db::Statement consulta(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME IN "
                                    "(?, ?) AND RDB$RELATION_NAME IN " + db::parameterList(TabelasMarcadas.size()));
    for (const db::Row& linha : consulta.fetchAll(parametros))
        ++colunas[linha.at(0).asText()];
    std::vector<std::string> indices;
    for (std::string_view tabela : TabelasMarcadas)
        indices.push_back(IndiceMarcadorDe(tabela));
    const auto indicesExistentes =
        Encontrados(conexao, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ", indices);
    // operator[] yields 0 for a table with no row, so that table counts as lacking. A missing
    // column or a missing marker index asks for the alter right.
    for (std::string_view tabela : TabelasMarcadas)
        if (colunas[std::string(tabela)] < 2 || !indicesExistentes.count(IndiceMarcadorDe(tabela)))
            direitos.push_back({TipoDeObjeto::Tabela, Acesso::Alteracao, std::string(tabela)});
    AcrescentaCriacaoDasTabelasDaMarca(conexao, direitos);
    return direitos;
}

std::vector<Direito> DireitosDaRestauracao(db::Attachment& conexao) {
    // The set merges both trigger lists, so a trigger in both is bound once and matches the
    // placeholder count.
    std::set<std::string_view> gatilhos(GatilhosDesligados.begin(), GatilhosDesligados.end());
    gatilhos.insert(GatilhosLigados.begin(), GatilhosLigados.end());
    db::Params parametros = Parametros(TabelasDasRestricoes);
    const db::Params nomesDosGatilhos = Parametros(gatilhos);
    parametros.insert(parametros.end(), nomesDosGatilhos.begin(), nomesDosGatilhos.end());
    // Selecting from RDB$RELATIONS with an OR yields each table once, even one owning several
    // listed triggers; ORDER BY 1 fixes the order.
    db::Statement consulta(conexao, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN " +
                                        db::parameterList(TabelasDasRestricoes.size()) +
                                        " OR RDB$RELATION_NAME IN (SELECT RDB$RELATION_NAME FROM RDB$TRIGGERS WHERE "
                                        "RDB$TRIGGER_NAME IN " + db::parameterList(gatilhos.size()) +
                                        ") ORDER BY 1");
    std::vector<Direito> direitos;
    for (const db::Row& linha : consulta.fetchAll(parametros))
        direitos.push_back({TipoDeObjeto::Tabela, Acesso::Alteracao, linha.at(0).asText()});
    const std::vector<std::string_view> geradores = GeradoresRealinhados();
    const auto existentes = Encontrados(
        conexao, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN ", geradores);
    // Each realigned generator that exists needs both Uso and Alteracao; absent generators are
    // skipped.
    for (std::string_view gerador : geradores)
        if (existentes.count(std::string(gerador)))
            for (Acesso acesso : {Acesso::Uso, Acesso::Alteracao})
                direitos.push_back({TipoDeObjeto::Gerador, acesso, std::string(gerador)});
    Acrescenta(direitos, DireitosDasTabelas(conexao, TabelasDaRestauracao()));
    return direitos;
}

bool UsuarioPodeExecutar(db::Attachment& conexao, UserInterface& ui, OperacaoMarcada operacao) {
    const UsuarioConectado usuario = UsuarioDaConexao(conexao);
    if (usuario.administrador())
        return true; // one query: the lists below need not be read
    // Rights every operation needs: the mark tables and the completion of the marks table.
    std::vector<Direito> necessarios = DireitosDaMarca(conexao);
    Acrescenta(necessarios, DireitosDaConclusao(conexao));
    // Only incorporation and undo add the patch and restoration rights.
    if (operacao != OperacaoMarcada::Rateio) {
        Acrescenta(necessarios, DireitosDoPatch(conexao));
        Acrescenta(necessarios, DireitosDaRestauracao(conexao));
    }
    Acrescenta(necessarios, DireitosDasTabelas(conexao, TabelasDaOperacao(operacao)));
    if (const auto falta = DireitoQueFalta(conexao, usuario, necessarios)) {
        ui.showMessage(MensagemSemDireito(usuario, *falta, NomeDaOperacao(operacao)), TipoIconeMsg::Warning);
        return false;
    }
    // Only the apportionment checks here for an interrupted mark this user could not repair.
    if (operacao == OperacaoMarcada::Rateio) {
        if (const auto reparo = ReparoSemDireito(conexao, usuario)) {
            ui.showMessage(MensagemReparoSemDireito(usuario, reparo->second, reparo->first), TipoIconeMsg::Warning);
            return false;
        }
    }
    return true;
}

void PartidaNaBase(db::Attachment& conexao, UserInterface& ui) {
    try {
        ConcedeTabelasDaMarca(conexao);
    } catch (const db::DbError&) {
        // Refused (the table held by another workstation's statement): the next start tries again,
        // and the check below tells this user whether it can go on meanwhile.
    }
    const UsuarioConectado usuario = UsuarioDaConexao(conexao);
    if (!usuario.administrador()) { // an administrator lacks no right: only the repair is left
        // Without read-and-write on the mark, no later step can run, so this warning ends the
        // check.
        if (const auto falta = DireitoQueFalta(conexao, usuario, DireitosDaMarca(conexao))) {
            ui.showMessage(MensagemMarcaInacessivel(usuario, *falta), TipoIconeMsg::Warning);
            return;
        }
        // A mark in an earlier build's table is probed once the table is completed.
        if (const auto falta =
                HaMarca(conexao) ? DireitoQueFalta(conexao, usuario, DireitosDaConclusao(conexao)) : std::nullopt) {
            ui.showMessage(MensagemSemDireito(usuario, *falta, "o reparo de uma execução interrompida"),
                           TipoIconeMsg::Warning);
            return;
        }
        if (const auto reparo = ReparoSemDireito(conexao, usuario)) {
            ui.showMessage(MensagemReparoSemDireito(usuario, reparo->second, reparo->first), TipoIconeMsg::Warning);
            return;
        }
    }
    // Reached by an administrator directly, or by a user that passed all three checks.
    ReparaExecucaoInterrompida(conexao, ui);
}

std::string MensagemSemDireito(const UsuarioConectado& usuario, const Direito& direito, const std::string& operacao) {
    return "Não é possível realizar " + operacao + ": " + SemODireito(usuario, direito) + ". " +
           ComoConfigurar(usuario, direito);
}

std::string MensagemMarcaInacessivel(const UsuarioConectado& usuario, const Direito& direito) {
    std::string texto = SemODireito(usuario, direito);
    // Capitalizes the "o" that SemODireito starts with, because this text opens the message.
    texto[0] = 'O';
    return texto + ", pela qual as estações sabem de uma incorporação, uma desincorporação ou um rateio em andamento "
                   "ou interrompido. Enquanto não a tiver, não é possível incorporar, desincorporar nem ratear. " +
           ComoConfigurar(usuario, direito);
}

std::string MensagemReparoSemDireito(const UsuarioConectado& usuario, const Direito& direito,
                                     const MarcaDeExecucao& marca) {
    // The text opens with ComoTerminou(marca), then the missing right, when the restoration will
    // happen, and how to configure a user.
    return ComoTerminou(marca) + ", e o banco de dados não pôde ser restaurado: " +
           SemODireito(usuario, direito) + ". Os gatilhos, os geradores e a data de trava da entidade serão restaurados "
           "na próxima vez que o programa for iniciado com um usuário que tenha esse direito. " +
           ComoConfigurar(usuario, direito);
}

} // namespace tce
