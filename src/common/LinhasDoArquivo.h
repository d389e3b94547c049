#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tce {

// True when `arquivo` names a regular file (a link to one counts).
bool ArquivoExiste(const std::string& arquivo);

// The text lines of the file, loaded whole: a byte-order mark (UTF-8, UTF-16) selects its Unicode
// encoding, otherwise the bytes are Windows-1252; a line ends at CR LF, LF or CR; a last line
// without a line break still counts; no line is trimmed or dropped. The lines are UTF-8.
//
// `aCadaPasso` (when given) runs after every block read and every few thousand lines split, so a
// long load can be stopped (a cancel); whatever it throws stops the load and passes.
// Throws std::runtime_error with the system's reason when the file cannot be read whole: a read
// error never passes for the end of the file.
std::vector<std::string> LinhasDoArquivo(const std::string& arquivo, const std::function<void()>& aCadaPasso = {});

} // namespace tce
