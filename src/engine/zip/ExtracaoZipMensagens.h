#pragma once
#include <cstdint>
#include <string>

namespace tce {

// Portuguese texts for what can go wrong while a remittance ZIP is extracted; the user sees
// them after "Erro ao tentar descompactar o arquivo ZIP na pasta do banco!".

// The reason behind one of libzip's error codes (ZIP_ER_*), such as "não é um arquivo ZIP"
// for ZIP_ER_NOZIP. `erroDoSistema` is the system's errno when libzip reports one (0 when not):
// its Portuguese text is added after ": ". An unknown code is named by its number.
std::string TextoErroZip(int codigoZip, int erroDoSistema = 0);

// The reason behind an errno value, such as "não há espaço livre no disco" for ENOSPC; an
// unknown value is named by its number.
std::string TextoErroDoSistema(int erro);

// A byte count as people read it: "1 GiB", "64 KiB", "1000 bytes" (the largest unit that
// divides it exactly).
std::string TextoTamanho(std::uint64_t bytes);

} // namespace tce
