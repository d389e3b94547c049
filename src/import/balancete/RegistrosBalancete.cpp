/*
 * Maps a register type text and an exercise year to the entry that describes that register. The
 * table is contiguous from type 10, so registroBalancete turns two decimal digits into a position
 * by subtraction. It then rejects positions outside the table and hides entries whose first year
 * is later than the one asked.
 */
#include "import/balancete/RegistroBalancete.h"

#include <array>

#include "import/balancete/DetalhesBalancete.h"

namespace tce::balancete {

namespace {

// The entry for a type sits at the type minus this value, so the rows must stay in type order with
// no gap.
constexpr int PrimeiroTipo = 10;

// Every register of BALANCETE.CSV, in register order (the position in the table is the type
// minus 10). N is the position of the last column; the balance columns are N-5 .. N.
const std::array<RegistroBalancete, 19> Registros = {{
    // tipo  importer suffix                              N  first year  detail writer
    {"10", "BalanceteContabil",                         8, 2017, nullptr},
    {"11", "CelulaDespesa",                            18, 2017, Detalhe_CelulaDespesa},
    {"12", "CelulaReceita",                            10, 2017, Detalhe_CelulaReceita},
    {"13", "ProgramaAcao",                             11, 2017, Detalhe_ProgramaAcao},
    {"14", "RestosPagar",                              21, 2017, Detalhe_RestosPagar},
    {"15", "AtributoSuperavitFinan",                    9, 2017, Detalhe_AtributoSuperavitFinan},
    {"16", "ControlePorFonteAtributoSF",               10, 2017, Detalhe_ControlePorFonteAtributoSF},
    {"17", "ControlePorFonteAtributoSFeContaBancaria", 11, 2017, Detalhe_ControlePorFonteAtributoSFeContaBancaria},
    {"18", "ControlePorFonte",                          9, 2017, Detalhe_ControlePorFonte},
    {"19", "IdentificacaoConsorcio",                    9, 2017, Detalhe_IdentificacaoConsorcio},
    {"20", "ControleConsorcio",                        15, 2017, Detalhe_ControleConsorcio},
    {"21", "IdentificacaoConsorcioFonteRecurso",       10, 2017, Detalhe_IdentificacaoConsorcioFonteRecurso},
    {"22", "ContaBancariaAtributoSF",                  10, 2017, Detalhe_ContaBancariaAtributoSF},
    {"23", "NaturezaReceita",                           9, 2017, Detalhe_NaturezaReceita},
    {"24", "Orgao",                                    10, 2017, Detalhe_Orgao},
    {"25", "NaturezaReceitaAtributoSF",                10, 2017, Detalhe_NaturezaReceitaAtributoSF},
    {"26", "PessoaAtributoSF",                         11, 2018, Detalhe_PessoaAtributoSF},
    {"27", "OrgaoUnidadeFonteAtributoSF",              12, 2019, Detalhe_OrgaoUnidadeFonteAtributoSF},
    {"28", "ContaBancariaFonte",                       10, 2019, Detalhe_ContaBancariaFonte},
}};

// Accepts exactly two ASCII digits; "1", " 10" or "1a" fail, so the look-up returns nullptr for
// them.
bool DoisDigitos(std::string_view tipo) {
    return tipo.size() == 2 && tipo[0] >= '0' && tipo[0] <= '9' && tipo[1] >= '0' && tipo[1] <= '9';
}

} // namespace

// A view of the static table, valid for the whole program.
std::span<const RegistroBalancete> registrosBalancete() {
    return Registros;
}

const RegistroBalancete* registroBalancete(std::string_view tipo, int ano) {
    if (!DoisDigitos(tipo))
        return nullptr;
    // Example: "17" gives 1*10 + 7 - 10 = 7; "09" gives -1 and "29" gives 19, and both are
    // rejected below.
    const int posicao = (tipo[0] - '0') * 10 + (tipo[1] - '0') - PrimeiroTipo;
    if (posicao < 0 || posicao >= static_cast<int>(Registros.size()))
        return nullptr;
    const RegistroBalancete& registro = Registros[posicao];
    // Year filter: "27" for 2018 gives nullptr, since its first year is 2019; for 2019 it gives
    // the entry.
    return registro.primeiroAno <= ano ? &registro : nullptr;
}

} // namespace tce::balancete
