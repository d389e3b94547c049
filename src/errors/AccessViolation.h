#pragma once
#include <stdexcept>

namespace tce::errors {

// An invalid memory access that the program detected itself. The global handler shows it only
// while a debugger is attached.
class AccessViolation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tce::errors
