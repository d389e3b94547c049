#pragma once
#include <string>
#include <string_view>

namespace tce {

// An eight-digit expense classification with points: "33903900" gives "3.3.90.39.00"; a shorter
// text leaves empty parts ("339039" gives "3.3.90.39.", "" gives "....").
std::string Formata_CATEC(std::string_view CATEC);

// The revenue code laid into the product's revenue-code mask, given the raw text of
// CADCLI.mascara_receita (the trial-balance driver reads it once per run). The mask is trimmed,
// every "\" removed and cut before its first ";" (a mask without ";" gives ""). Each mask digit
// takes the next digit of the code (its digits followed by ten "0"; "0" once these run out);
// other mask characters are copied: mask "9.9.9.9.99.99" and code "41121" give "4.1.1.2.10.00".
std::string AplicaMascaraReceita(std::string_view CODRE, std::string_view mascaraReceita);

} // namespace tce
