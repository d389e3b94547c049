#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/ArquivosRemessa.h"

namespace tce::test {

// Layout of one register type of BALANCETE.CSV: N is the position of its last column (a line
// has N + 1 fields: 0 type, 1 account, 2 fund code, 3 .. N-6 detail, N-5 .. N the balance
// columns). `detalhe` holds example values of the detail columns 3 .. N-6, in column order;
// a line that gives no detail of its own takes them.
struct LayoutRegistro {
    std::string_view tipo;
    int ultimaColuna;
    int primeiroAno;
    std::vector<std::string_view> detalhe;
    // Further example values of the detail columns (the same width as `detalhe`); a sized file
    // takes `detalhe` or one of these. All of them agree with the demo seed (schema/demo_seed.sql):
    // its bank accounts and sub-accounts, its revenue codes.
    std::vector<std::vector<std::string_view>> variantes = {};
};

// Every register type 10 .. 28, in type order.
const std::vector<LayoutRegistro>& layoutsBalancete();
// The layout of `tipo`; throws std::out_of_range for an unknown type.
const LayoutRegistro& layoutBalancete(std::string_view tipo);

// The six balance columns, as text in the file's number format (decimal comma).
struct Saldos {
    std::string saldoInicial = "0,00";
    std::string naturezaSaldoInicial = "D";
    std::string totalDebitos = "0,00";
    std::string totalCreditos = "0,00";
    std::string saldoFinal = "0,00";
    std::string naturezaSaldoFinal = "D";
};

// One line of BALANCETE.CSV.
struct LinhaBalancete {
    LinhaBalancete() = default;
    LinhaBalancete(std::string tipo, std::string conta, Saldos saldos = {}, std::vector<std::string> detalhe = {})
        : tipo(std::move(tipo)), conta(std::move(conta)), saldos(std::move(saldos)), detalhe(std::move(detalhe)) {}

    std::string tipo = "10";
    std::string conta;
    Saldos saldos;
    std::vector<std::string> detalhe; // columns 3 .. N-6; empty: the layout's example values
                                      // (none for a type without layout)
    std::string codFundo = "00000001";
};

// A movement of the month: debits and credits, the balances following from them.
Saldos movimento(std::string_view debitos, std::string_view creditos);
// Opening balance and its nature, debits, credits, closing balance and its nature.
Saldos saldos(std::string_view inicial, std::string_view naturezaInicial, std::string_view debitos,
              std::string_view creditos, std::string_view final, std::string_view naturezaFinal);

// The text of a line: its fields joined by ";". As in the file format, an empty last field
// leaves nothing after the last ";", so that line has one field less.
std::string textoLinha(const LinhaBalancete& linha);

// A trial balance of `contas` accounts with a realistic spread: every account has its register-10
// line; most accounts are broken down by one to three lines of one detail register of the year
// (those lines withdraw the register-10 line), the rest keep only the register-10 line. The first
// accounts take the year's detail registers in turn, so a file of at least as many accounts as the
// year has detail registers holds every register type of its year; detail lines take the layout's
// example values or one of its variants.
// The same `semente` gives the same file.
std::vector<LinhaBalancete> balanceteDeTamanho(int contas, int ano, unsigned semente = 1);

// Writes BALANCETE.CSV lines to a file: Windows-1252, CR LF after every line.
void escreverBalancete(const std::filesystem::path& arquivo, const std::vector<LinhaBalancete>& linhas);

// A remittance ZIP named by nomeZipRemessa in `pasta` holding BALANCETE.CSV; returns its path.
std::filesystem::path remessaBalancete(const std::filesystem::path& pasta, int mes, int ano,
                                       const std::vector<LinhaBalancete>& linhas);

// The bytes of a BALANCETE.CSV as escreverBalancete writes it.
std::string bytesBalancete(const std::vector<LinhaBalancete>& linhas);

} // namespace tce::test
