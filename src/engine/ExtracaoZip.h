#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tce {

// The ZIP could not be read, or one of its entries would not land inside the target folder.
class ErroExtracaoZip : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs after each file deleted and each block extracted, so long work can let the window's events
// through; what it throws stops the work and passes.
using Passo = std::function<void()>;

// True when `nome` can be the name of one folder inside another: not empty, not "." or "..",
// without "/", "\\", a drive colon or control characters.
bool NomeDePastaSeguro(std::string_view nome);

// Deletes every file directly in `pasta` (sub-folders and their content stay). A file that
// cannot be deleted throws std::filesystem::filesystem_error: an old file must never be read
// as part of a new remittance.
void ExcluirArquivosDaPasta(const std::filesystem::path& pasta, const Passo& aCadaPasso = {});

// Extracts every entry of the ZIP into `pasta`, keeping their relative folders (created as
// needed; existing files are overwritten). Entry names are normalised ("\\" to "/"); an
// absolute name, a drive letter, a ".." component or a link refuses the whole ZIP before
// anything is written. Throws ErroExtracaoZip.
void DescompactarZip(const std::string& arquivoZip, const std::filesystem::path& pasta,
                     const Passo& aCadaPasso = {});

} // namespace tce
