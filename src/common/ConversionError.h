#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tce {

// A text that should hold a whole number, an amount or a date does not. The global error handler
// shows it as "Data ou Número Inválido. ..." followed by mensagemComLugar().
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

    // The file and the line (counted from 1) where the text was read; the reader of the file
    // sets them once, as the error passes. Empty and 0 while unknown.
    void definirLugar(std::string arquivo, std::size_t linha) {
        arquivo_ = std::move(arquivo);
        linha_ = linha;
    }
    // The line alone, for a text kept from an earlier line of the file being read; the reader
    // then adds the file and keeps this line.
    void definirLinha(std::size_t linha) { linha_ = linha; }
    const std::string& arquivo() const { return arquivo_; }
    std::size_t linha() const { return linha_; }

    // what(), followed by "\r\rArquivo: <file>\rLinha: <line>" when the place is known.
    std::string mensagemComLugar() const {
        if (arquivo_.empty())
            return what();
        return std::string(what()) + "\r\rArquivo: " + arquivo_ + "\rLinha: " + std::to_string(linha_);
    }

private:
    std::string arquivo_;
    std::size_t linha_ = 0;
};

} // namespace tce
