#pragma once
#include <string>
#include <string_view>

namespace tce {

// The path of the file `name` in `folder`, the name matched ignoring letter case (EmCaixaAlta): an
// exact match first, else the first entry whose name differs only in case. When none exists,
// folder + name. `folder` ends with "/" or is empty (the current folder).
std::string findFileIgnoringCase(const std::string& folder, std::string_view name);

} // namespace tce
