#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace tce {

// A text that should hold a whole number or a date does not. The global error handler shows it
// as "Data ou Número Inválido. ..." followed by the message.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "'abc' is not a valid integer value"
    static ConversionError invalidInteger(std::string_view text) {
        return ConversionError("'" + std::string(text) + "' is not a valid integer value");
    }
    // "'31/13/2019' is not a valid date"
    static ConversionError invalidDate(std::string_view text) {
        return ConversionError("'" + std::string(text) + "' is not a valid date");
    }
};

} // namespace tce
