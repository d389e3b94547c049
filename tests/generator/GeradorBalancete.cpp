/*
 * Produces BALANCETE.CSV content for tests. It keeps a fixed table of register layouts with
 * example detail values, helpers that turn debits and credits into the six balance columns, and a
 * seeded random builder of trial balances of any size. textoLinha joins a line's fields with ';'.
 * bytesDeLinhas turns the lines into Windows-1252 bytes with CR LF. The result is then either
 * written to a file or packed into a ZIP named by nomeZipRemessa. Amounts travel as text in the
 * file's format and are parsed through Money only where movimento needs their difference.
 */
#include "generator/GeradorBalancete.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "common/Money.h"

namespace tce::test {

namespace {

// An amount that Money::parse rejects is the caller's error, so it throws std::invalid_argument
// instead of counting as zero.
Money Quantia(std::string_view texto) {
    if (auto valor = Money::parse(texto))
        return *valor;
    throw std::invalid_argument("amount expected: " + std::string(texto));
}

// Dividing the scaled value by Money::Scale / 100 gives whole cents, which quantiaArquivo formats
// with a decimal comma.
std::string TextoQuantia(Money valor) {
    return quantiaArquivo(valor.scaled() / (Money::Scale / 100));
}

// Accounts of the detail registers, by the kind of account they usually break down.
std::string_view PrefixoConta(std::string_view tipo) {
    // The first match wins. Any type not listed, here 10, 15, 16, 18 and 26, falls back to 2371.
    if (tipo == "11" || tipo == "13" || tipo == "24" || tipo == "27") return "5221";
    if (tipo == "14") return "6321";
    if (tipo == "12" || tipo == "23" || tipo == "25") return "6212";
    if (tipo == "17" || tipo == "22" || tipo == "28") return "1111";
    if (tipo == "19" || tipo == "20" || tipo == "21") return "8111";
    return "2371";
}

std::string Conta(std::string_view prefixo, int numero) {
    char texto[32];
    // The prefix is copied by its length because a string_view need not end in NUL. The number is
    // reduced modulo 100000 and padded to five digits, so Conta("5221", 7) gives "522100007", and
    // two numbers 100000 apart give the same account.
    std::snprintf(texto, sizeof texto, "%.*s%05d", static_cast<int>(prefixo.size()), prefixo.data(), numero % 100000);
    return texto;
}

// The example values of a layout (0) or of one of its variants (1 ..).
std::vector<std::string> ValoresDetalhe(const LayoutRegistro& layout, int variante) {
    // Variant k is variantes[k - 1], so variante must lie in 0 .. variantes.size().
    // balanceteDeTamanho keeps that range by drawing from 1 + variantes.size() choices.
    const auto& valores = variante == 0 ? layout.detalhe : layout.variantes[static_cast<std::size_t>(variante - 1)];
    return {valores.begin(), valores.end()};
}

} // namespace

const std::vector<LayoutRegistro>& layoutsBalancete() {
    // Each entry holds the type, its last column N, the first year the type exists, example detail
    // values and variants. The detail has N - 8 values (columns 3 .. N-6): type 11 with N = 18 has
    // ten, and type 10 with N = 8 has none. The static table is built on the first call and shared
    // after that.
    static const std::vector<LayoutRegistro> layouts = {
        {"10", 8, 2017, {}},
        {"11", 18, 2017, {"02", "01003", "04", "122", "0004", "2001", "", "319011", "01", "100"},
         {{"2", "0101", "4", "122", "12", "2001", "7", "339030", "", "142"},
          {"02", "01101", "10", "301", "0010", "1001", "0001", "319013", "00", "118"}}},
        {"12", 10, 2017, {"11125001", "100"}, {{"41121", "101"}}},
        {"13", 11, 2017, {"0004", "2001", "0001"}, {{"12", "2001", ""}}},
        {"14", 21, 2017, {"02", "01003", "01003", "04", "122", "0004", "2001", "", "339030", "01", "100", "000123", "2018"},
         {{"2", "01001005", "", "10", "301", "0010", "1001", "3", "319011", "", "219", "45", "2017"}}},
        {"15", 9, 2017, {"P"}, {{"F"}}},
        {"16", 10, 2017, {"F", "100"}, {{"P", "118"}}},
        {"17", 11, 2017, {"F", "10234", "100"}, {{"P", "10234", "101"}, {"F", "20456", "118"}}},
        {"18", 9, 2017, {"100"}, {{"1234"}}},
        {"19", 9, 2017, {"12345678000190"}, {{"12.345.678/0001-90"}}},
        {"20", 15, 2017, {"12345678000190", "1", "10", "301", "339039", "00", "102"},
         {{"12345678000190", "2", "010", "5", "339039", "", "100"}}},
        {"21", 10, 2017, {"12345678000190", "100"}},
        {"22", 10, 2017, {"F", "10234"}, {{"P", "20456"}}},
        {"23", 9, 2017, {"11125001"}, {{"17180121"}}},
        {"24", 10, 2017, {"02", "01003"}, {{"2", "103"}, {"02", "01101"}}},
        {"25", 10, 2017, {"F", "11125001"}, {{"P", "11130311"}}},
        {"26", 11, 2018, {"1", "12345678901", "P"}, {{"2", "12345678000190", "F"}, {"3", "X123", "P"}}},
        {"27", 12, 2019, {"02", "01003", "100", "F"}, {{"3", "0101", "118", "P"}}},
        {"28", 10, 2019, {"10234", "100"}, {{"20456", "118"}}},
    };
    return layouts;
}

// Searches the table linearly; the table has one entry per type, so the first hit is the only one.
const LayoutRegistro& layoutBalancete(std::string_view tipo) {
    for (const auto& layout : layoutsBalancete())
        if (layout.tipo == tipo)
            return layout;
    throw std::out_of_range("no register layout for type " + std::string(tipo));
}

Saldos movimento(std::string_view debitos, std::string_view creditos) {
    // Subtracts credits from debits. The closing balance is written as the absolute value, and the
    // sign goes into the nature: a negative result is C, zero or positive is D. For example,
    // debits 100,00 and credits 250,00 give 150,00 C. The opening balance keeps its default of
    // 0,00 D.
    const Money final = Quantia(debitos) - Quantia(creditos);
    Saldos s;
    s.totalDebitos = debitos;
    s.totalCreditos = creditos;
    s.saldoFinal = TextoQuantia(final < Money() ? -final : final);
    s.naturezaSaldoFinal = final < Money() ? "C" : "D";
    return s;
}

Saldos saldos(std::string_view inicial, std::string_view naturezaInicial, std::string_view debitos,
              std::string_view creditos, std::string_view final, std::string_view naturezaFinal) {
    // No consistency is checked, so balances that do not add up can be written as given.
    return {std::string(inicial), std::string(naturezaInicial), std::string(debitos),
            std::string(creditos), std::string(final), std::string(naturezaFinal)};
}

std::string textoLinha(const LinhaBalancete& linha) {
    std::vector<std::string> campos = {linha.tipo, linha.conta, linha.codFundo};
    // A line's own detail values win. Without them, the layout of the same type supplies its
    // examples, and a type with no layout adds no detail columns.
    if (!linha.detalhe.empty()) {
        campos.insert(campos.end(), linha.detalhe.begin(), linha.detalhe.end());
    } else {
        for (const auto& layout : layoutsBalancete())
            if (layout.tipo == linha.tipo)
                campos.insert(campos.end(), layout.detalhe.begin(), layout.detalhe.end());
    }
    const Saldos& s = linha.saldos;
    // The six balance columns always come after the detail, in the file's column order.
    for (const std::string* valor : {&s.saldoInicial, &s.naturezaSaldoInicial, &s.totalDebitos, &s.totalCreditos,
                                     &s.saldoFinal, &s.naturezaSaldoFinal})
        campos.push_back(*valor);

    std::string texto;
    // A ';' goes between fields and none after the last one, so an empty last field leaves the
    // text ending in ';'.
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (i > 0)
            texto += ';';
        texto += campos[i];
    }
    return texto;
}

std::vector<LinhaBalancete> balanceteDeTamanho(int contas, int ano, unsigned semente) {
    // Keeps every layout except 10 whose first year is not after ano. For 2017 that leaves types
    // 11 .. 25 and drops 26, 27 and 28.
    std::vector<const LayoutRegistro*> detalhes;
    for (const auto& layout : layoutsBalancete())
        if (layout.tipo != "10" && layout.primeiroAno <= ano)
            detalhes.push_back(&layout);

    // A fixed seed and a fixed order of draws make the output reproducible. Adding, removing or
    // reordering any draw changes every value after it.
    std::mt19937 sorteio(semente);
    // Cents are drawn from 1 to maximo, so no drawn amount is zero. qualquer(n) draws 0 .. n - 1.
    auto centavos = [&](int maximo) { return std::uniform_int_distribution<long long>(1, maximo)(sorteio); };
    auto qualquer = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(sorteio); };

    std::vector<LinhaBalancete> linhas;
    // Reserves for the register-10 line plus up to two detail lines per account; the vector grows
    // if more are needed.
    linhas.reserve(static_cast<std::size_t>(contas) * 3);
    for (int i = 0; i < contas; ++i) {
        // The first accounts take every detail register of the year in turn.
        const bool emSequencia = i < static_cast<int>(detalhes.size());
        // Accounts 0 .. detalhes.size() - 1 take each detail layout of the year in order. Later
        // accounts draw a layout at random.
        const LayoutRegistro& detalhe =
            *detalhes[static_cast<std::size_t>(emSequencia ? i : qualquer(static_cast<int>(detalhes.size())))];
        // Accounts in the sequence are always broken down, and the short-circuit spends no draw on
        // them. Each later account is broken down with probability 7 in 10, and an account that is
        // not broken down uses prefix 1112.
        const bool detalhada = emSequencia || qualquer(10) < 7;
        const std::string conta = Conta(detalhada ? PrefixoConta(detalhe.tipo) : "1112", i);
        // A broken-down account gets one to three detail lines; any other account gets none.
        const int partes = detalhada ? 1 + qualquer(3) : 0;

        long long debitosConta = 0;
        long long creditosConta = 0;
        std::vector<LinhaBalancete> partesDaConta;
        for (int p = 0; p < partes; ++p) {
            const long long debitos = centavos(5'000'000);
            // About one detail line in three has no credits.
            const long long creditos = qualquer(3) == 0 ? 0 : centavos(5'000'000);
            debitosConta += debitos;
            creditosConta += creditos;
            // Each detail line carries its own movement and picks, at random, either the layout's
            // examples or one of its variants.
            partesDaConta.emplace_back(std::string(detalhe.tipo), conta, movimento(quantiaArquivo(debitos), quantiaArquivo(creditos)),
                                       ValoresDetalhe(detalhe, qualquer(1 + static_cast<int>(detalhe.variantes.size()))));
        }
        // An account with no detail lines draws its own totals, each up to 90 000,00.
        if (partes == 0) {
            debitosConta = centavos(9'000'000);
            creditosConta = centavos(9'000'000);
        }
        // The register-10 line's debits and credits are the sums over its detail lines, so the
        // breakdown adds up. Its closing balance is computed from those sums before the random
        // opening balance is put in.
        Saldos totais = movimento(quantiaArquivo(debitosConta), quantiaArquivo(creditosConta));
        totais.saldoInicial = quantiaArquivo(centavos(20'000'000));
        // The register-10 line comes first and its detail lines follow it.
        linhas.emplace_back("10", conta, totais);
        for (auto& parte : partesDaConta)
            linhas.push_back(std::move(parte));
    }
    return linhas;
}

std::string bytesBalancete(const std::vector<LinhaBalancete>& linhas) {
    std::vector<std::string> textos;
    textos.reserve(linhas.size());
    for (const auto& linha : linhas)
        textos.push_back(textoLinha(linha));
    // Uses bytesDeLinhas' default format: Windows-1252 with CR LF after every line.
    return bytesDeLinhas(textos);
}

void escreverBalancete(const std::filesystem::path& arquivo, const std::vector<LinhaBalancete>& linhas) {
    escreverBytes(arquivo, bytesBalancete(linhas));
}

std::filesystem::path remessaBalancete(const std::filesystem::path& pasta, int mes, int ano,
                                       const std::vector<LinhaBalancete>& linhas) {
    // An existing ZIP of the same name in pasta is replaced.
    const auto zip = pasta / nomeZipRemessa(mes, ano);
    empacotarZip(zip, {{"BALANCETE.CSV", bytesBalancete(linhas)}});
    return zip;
}

} // namespace tce::test
