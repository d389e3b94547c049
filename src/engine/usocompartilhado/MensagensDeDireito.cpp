/*
 * Builds the Portuguese messages a user is shown when the configured database user lacks a right:
 * the right missing (from DescricaoDoDireito), followed by which user to configure and where. Each
 * public message puts SemODireito and ComoConfigurar together. The repair message begins with how
 * the interrupted run ended (ComoTerminou).
 */
#include "engine/usocompartilhado/MensagensDeDireito.h"

#include "engine/usocompartilhado/ExecucaoInterrompida.h"
#include "engine/usocompartilhado/TabelasDaMarca.h"

namespace tce {

namespace {

// Read and write on a table of the mark: what an administrator's start grants to every user.
bool AcessoAMarca(const Direito& direito) {
    // A right counts as access to the mark only when it is read and write on a table whose name is
    // one of TabelasDaMarca; any other kind, access or object gives false.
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
    // An owner other than the administrator is named beside the administrator. An empty owner
    // (never read for an administrator connection, or null in the catalogue) names the
    // administrator alone. An owner that is the administrator is called the owner.
    const std::string administrador = std::string("o usuário ") + UsuarioAdministrador;
    const bool outroDono = !usuario.donoDaBase.empty() && usuario.donoDaBase != UsuarioAdministrador;
    const std::string quem = outroDono ? administrador + ", o dono do banco de dados (" + usuario.donoDaBase + ")"
                             : usuario.donoDaBase.empty() ? administrador
                                                          : administrador + ", dono do banco de dados,";
    std::string texto = "Configure no TAVO.INI, seção [TAVO], chaves UsuarioBD e SenhaBD (ou nas variáveis de ambiente "
                        "ISC_USER e ISC_PASSWORD), " + quem + " ou outro usuário com esse direito.";
    // Only for read and write on a mark table, which an administrator's or owner's start grants to
    // every user, does the text add that one start with such a user is enough.
    if (AcessoAMarca(direito))
        texto += " Iniciado uma vez com " + administrador + (outroDono ? " ou com o dono do banco de dados" : "") +
                 ", o programa concede essa permissão a todos os usuários.";
    return texto;
}

} // namespace

std::string MensagemSemDireito(const UsuarioConectado& usuario, const Direito& direito, const std::string& operacao) {
    return "Não é possível realizar " + operacao + ": " + SemODireito(usuario, direito) + ". " +
           ComoConfigurar(usuario, direito);
}

std::string MensagemMarcaInacessivel(const UsuarioConectado& usuario, const Direito& direito) {
    std::string texto = SemODireito(usuario, direito);
    // SemODireito always begins with the lowercase "o usuário", so this message, which starts with
    // it, capitalises that first letter.
    texto[0] = 'O';
    return texto + ", pela qual as estações sabem de uma incorporação, uma desincorporação ou um rateio em andamento "
                   "ou interrompido. Enquanto não a tiver, não é possível incorporar, desincorporar nem ratear. " +
           ComoConfigurar(usuario, direito);
}

std::string MensagemReparoSemDireito(const UsuarioConectado& usuario, const Direito& direito,
                                     const MarcaDeExecucao& marca) {
    // The sentence starts with ComoTerminou, so the mark decides whether the run is told as
    // interrupted or as completed before the missing right is given.
    return ComoTerminou(marca) + ", e o banco de dados não pôde ser restaurado: " +
           SemODireito(usuario, direito) + ". Os gatilhos, os geradores e a data de trava da entidade serão restaurados "
           "na próxima vez que o programa for iniciado com um usuário que tenha esse direito. " +
           ComoConfigurar(usuario, direito);
}

} // namespace tce
