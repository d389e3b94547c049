#pragma once
#include <string>

namespace tce {

// The value of the environment variable `VarName`; the empty text when it is not set.
std::string GetEnvVarValue(const std::string& VarName);

} // namespace tce
