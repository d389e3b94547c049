#pragma once
#include <string>
#include <vector>

// The rows of the product database that a generated execution month refers to. They complement
// schema/demo_seed.sql, which already holds entity 1 (type 1: power "02"), the revenue codes of
// RECTAB, the bank accounts with their sub-accounts (DESCON, DESCON_DETALHE: codes 10234 and 20456
// and the cash account CAIXA-1), the source registers and the kinds of financial document.
namespace tce::test {

// A budget line (DESDIS). Ordinary lines have `extra` "N"; the two lines of earlier years'
// commitments have "S", a BALCO beginning with 3211 and RPROC "S" (processed) or "N" (not);
// their classification columns stay NULL. `fonte` is the audit court's three-digit source code;
// the row holds its five product columns. Empty texts are written as NULL.
struct FichaDespesaSemente {
    int ficha = 0;
    std::string poder, orgao, unidade;
    std::string funcao, subfuncao, programa, projativ, acao = "0000";
    std::string categoria, grupo, modalidade, elemento, desdobro = "00";
    std::string fonte;
    std::string extra = "N";
    std::string balco;
    std::string rproc;
};

// A creditor (DESFOR) found by its CPF or CNPJ (AUDESP_NUMERO).
struct CredorSemente {
    int codif = 0;
    std::string nome;
    std::string documento;
};

// A revenue budget line (RECDIS, EXTRA "N") on a revenue code of RECTAB (`codre`, in the
// client's mask, as the demo seed has it); the files carry the code's nature (`natureza`).
struct FichaReceitaSemente {
    int ficha = 0;
    std::string codre;
    std::string natureza;
    std::string fonte;
};

// A revenue deduction (RECORC_DEDUCOES) of the entity. Its own budget line `ficha` (RECDIS, EXTRA "N",
// source `fonte`) is on the revenue code `codre` (written to RECTAB too, its origin the nature
// `natureza` that the files carry); `codre` begins with 9, so the line is no revenue line of its
// own. The deduction refers by code to the budget line `fichaReferida` (RECDIS, created here too,
// same source), the line its entries are booked on, whose code `codreReferido` begins with the
// audit court's two-digit deduction identifier (the files' identificadorDeducao, e.g. "95"). The
// demo's masked codes begin with a digit and a dot, so the referred code is written unmasked.
struct DeducaoReceitaSemente {
    int ficha = 0;
    std::string codre;
    std::string natureza;
    std::string fonte;
    int fichaReferida = 0;
    std::string codreReferido;
};

// A kind of extra-budgetary item (TIPO_EXTRA) with its audit-court code (the files' codEXT) and
// its sub-type (the withholding code of the payment files: 1 INSS, 3 IRRF, ...).
struct TipoExtraSemente {
    int codigo = 0;
    std::string codigoTce;
    int codTipo = 1;
    int codSubtipo = 0;
    int codDesdobra = 0;
    std::string descricao;
};

// An extra-budgetary ficha (EXTRA) of the entity, bound to a kind, for one source. The product
// also keeps it as a budget line (DESDIS with the same number, EXTRA "S" and the same BALCO): the
// commitment of an extra-budgetary payment points at it, and the paid-orders look-up tells an
// extra-budgetary order by that line.
struct FichaExtraSemente {
    int extra = 0;
    int tipoExtra = 0;
    std::string balco;
    std::string fonte;
};

// An agreement (CADCONV), as the 2019 revenue lines name it: number and signing date (DDMMYYYY).
struct ConvenioSemente {
    int convenio = 0;
    std::string numero;
    std::string dataAssinatura;
};

struct SementeExecucao {
    int entidade = 1;
    std::vector<FichaDespesaSemente> fichasDespesa;
    std::vector<CredorSemente> credores;
    std::vector<FichaReceitaSemente> fichasReceita;
    std::vector<DeducaoReceitaSemente> deducoesReceita;
    std::vector<TipoExtraSemente> tiposExtra;
    std::vector<FichaExtraSemente> fichasExtra;
    std::vector<ConvenioSemente> convenios;
};

// The seed as an SQL script of INSERT statements (each ending with ";"), to run after
// schema/tavo_year.sql and schema/demo_seed.sql (runSqlScript, or a template database's script).
std::string sqlSemente(const SementeExecucao& semente);

} // namespace tce::test
