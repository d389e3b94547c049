#pragma once
#include <string_view>

namespace tce {

// What sets one exercise year's module apart from the others, for both kinds of incorporation.
// The trial-balance registers a year knows come from the register table (each register's first
// year).
struct DescricaoAno {
    int ano;
    // Offers the budget-execution kind ("Execução Orçamentária e Extras") beside the trial balance.
    bool execucao;
    // Knows the month-13 option: a January opened from the previous year's month-13 trial
    // balance, with revenue codes correlated through the chart database.
    bool aberturaPelo13;
    // Trial balance: account columns of the bank sub-account look-up set.
    std::string_view colunasConta;
    // Trial balance: one client of 2017 keeps its sub-accounts' source as FONGRUPO followed by
    // FONCODIGO.
    bool fonteDoClienteAntigo;
};

extern const DescricaoAno DescricaoAno2017;
extern const DescricaoAno DescricaoAno2018;
extern const DescricaoAno DescricaoAno2019;

} // namespace tce
