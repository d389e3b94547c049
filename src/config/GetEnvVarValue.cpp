/*
 * Reads an environment variable and maps an unset variable to the empty text.
 */
#include "config/GetEnvVarValue.h"

#include <cstdlib>

namespace tce {

std::string GetEnvVarValue(const std::string& VarName) {
    const char* value = std::getenv(VarName.c_str());
    return value ? std::string(value) : std::string();
}

} // namespace tce
