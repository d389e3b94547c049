#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tce {

// The ZIP could not be read, or one of its entries would not land inside the target folder,
// would overwrite another entry, or would pass the size limit. The text is Portuguese.
class ErroExtracaoZip : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of an earlier incorporation could not be deleted. The text is Portuguese.
class ErroExclusaoArquivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most a remittance ZIP may expand to: every entry, and all of them together. A real
// month's files take a few hundred megabytes at most; a ZIP that expands beyond this is damaged
// or built to fill the disk (a "zip bomb").
inline constexpr std::uint64_t LimiteExtracaoZip = std::uint64_t{1} << 30; // 1 GiB

// Runs after each file deleted and each block extracted, so long work can let the window's events
// through; what it throws stops the work and passes.
using Passo = std::function<void()>;

// True when `nome` can be the name of one folder inside another: not empty, not "." or "..",
// without "/", "\\", a drive colon or control characters.
bool NomeDePastaSeguro(std::string_view nome);

// Deletes every file directly in `pasta` (sub-folders and their content stay). A file that
// cannot be deleted throws ErroExclusaoArquivo: an old file must never be read as part of a new
// remittance.
void ExcluirArquivosDaPasta(const std::filesystem::path& pasta, const Passo& aCadaPasso = {});

// Extracts every entry of the ZIP into `pasta`, keeping their relative folders (created as
// needed; existing files are overwritten). Throws ErroExtracaoZip.
// - Refused before anything is written: an entry whose name, normalised ("\\" to "/"), is
//   absolute, has a drive letter or a ".." component; a link; two entries of the same name
//   ignoring letter case (ASCII, as the folder's files are looked up), unless both are folders;
//   declared sizes that pass `limite` (an entry, or all entries together).
// - Refused while writing: more bytes than `limite` actually written (a header may lie).
// - `aCadaPasso` runs after each file deleted and each block written.
// - Each entry is read once and streamed to disk in blocks: memory stays small whatever the
//   size of the files.
// - A failure removes every file the call wrote and every folder it created (`pasta` included
//   when it made it); what was in the folder before, and not overwritten, stays.
void DescompactarZip(const std::string& arquivoZip, const std::filesystem::path& pasta,
                     const Passo& aCadaPasso = {}, std::uint64_t limite = LimiteExtracaoZip);

} // namespace tce
