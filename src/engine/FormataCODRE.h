#pragma once
#include <string>
#include <string_view>

namespace tce {

namespace db { class Attachment; }

// The raw revenue-code mask of the product, CADCLI.mascara_receita of its first row ("" when
// CADCLI is empty). Database errors propagate.
std::string LerMascaraReceita(db::Attachment& conexao);

// The revenue code laid into the product's revenue-code mask, the mask read anew from CADCLI
// (AplicaMascaraReceita in common/CodeMasks.h does the laying; a caller formatting many codes in
// one run reads the mask once with LerMascaraReceita and calls that instead).
std::string Formata_CODRE(db::Attachment& conexao, std::string_view CODRE);

} // namespace tce
