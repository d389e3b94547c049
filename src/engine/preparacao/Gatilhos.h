#pragma once
#include <array>
#include <string_view>

namespace tce {

namespace db { class Attachment; }

// The product's triggers and check constraints that would interfere while the program writes an
// execution month (balance upkeep, the product's own keys of DESPES and ORDPAG, the check that an
// instalment or liquidation is not cancelled beyond its value). Each switch is a change of the
// schema, visible to every user of the database once committed. The switches of a list are made
// in one transaction committed once; when the database refuses that, one by one, each committed
// at once. A trigger name that the database does not have is skipped: it changes nothing, raises
// nothing.

// Switched off before the program writes, in this order.
inline constexpr std::array<std::string_view, 18> GatilhosDesligados = {
    "TI_DESALD_SALDOFICHA",         "TU_DESALD_SALDOFICHA",        "TD_DESALD_SALDOFICHA",
    "TD_DESALD",                    "TI_DESPES_SALDOFICHA",        "TU_DESPES_SALDOFICHA",
    "TU_DESDIS_SALDOFICHA",         "TU_DESCEMP",                  "TU_DESPES_SALDO_SUBEMPENHAR",
    "TU_DESSUB_DESCO",              "TU_DESPES",                   "TU_VIEWLIQ_SALDO_SUBEMPENHAR",
    "TU_DESDIS_SALDOFICHARESERVA",  "TB_DESPES",                   "TB_ORDPAG",
    "TB_ANULA_RESERVA",             "TI_RESERVA_SALDOFICHA",       "TU_RESERVA"};

// Switched on afterwards, in this order: every trigger switched off above (TD_DESALD_SALDOFICHA
// included, so that none stays off after a run or an undo) and five that are only ever switched
// on (TI_DESCSUB_DESCO, TU_DESCSUB, TU_DESCSUB_DESCO, TI_TRANSFENTIDADE, TU_TRANSFENTIDADE).
inline constexpr std::array<std::string_view, 23> GatilhosLigados = {
    "TI_DESALD_SALDOFICHA",         "TU_DESALD_SALDOFICHA",        "TD_DESALD_SALDOFICHA",
    "TU_DESPES_SALDOFICHA",         "TU_DESDIS_SALDOFICHA",        "TU_DESCEMP",
    "TU_DESPES_SALDO_SUBEMPENHAR",  "TU_DESSUB_DESCO",             "TU_DESPES",
    "TI_DESCSUB_DESCO",             "TU_DESCSUB",                  "TU_DESCSUB_DESCO",
    "TD_DESALD",                    "TU_VIEWLIQ_SALDO_SUBEMPENHAR", "TI_TRANSFENTIDADE",
    "TU_TRANSFENTIDADE",            "TI_DESPES_SALDOFICHA",        "TU_DESDIS_SALDOFICHARESERVA",
    "TB_ORDPAG",                    "TB_DESPES",                   "TB_ANULA_RESERVA",
    "TI_RESERVA_SALDOFICHA",        "TU_RESERVA"};

// The tables of the two check constraints that a run drops and adds again.
inline constexpr std::array<std::string_view, 2> TabelasDasRestricoes = {"VIEWLIQ", "DESSUB"};

// Switches the triggers of GatilhosDesligados off, then drops the check constraints
// VALOR__MENOR_ANULADO of VIEWLIQ and VALOR_MENOR_ANULADO of DESSUB (a constraint that is not
// there is ignored). A failing switch throws db::DbError at once; the switches before it stay.
void Desliga_Triggers(db::Attachment& conexao);

// Switches the triggers of GatilhosLigados on, then adds the two check constraints again with
// their definitions; a database error adding one (it exists, or a stored row breaks it) is
// ignored, so the table may stay without it. A failing switch does not stop the others: every
// trigger is tried and the constraints are added, then the first error is thrown.
void LIGA_TRIGGERS(db::Attachment& conexao);

} // namespace tce
