#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tce {

// Receives the text of the error dialog that a missing field shows (the engine passes it to
// DispararMsg with the error kind).
using CsvMessageSink = std::function<void(const std::string& texto)>;

// "Posição maior ou menor que o tamanho da String!\r\rPosição: <posicao>\rTamanho: <ultima>"
std::string MensagemPosicaoCsv(int posicao, int ultimaPosicao);

// The fields of one CSV line, cut once. Fields are separated by ";" with no quoting: the pieces
// between separators, empty ones included, plus the piece after the last ";" when it is not
// empty ("a;b;" has two fields, "a;;b" three, ";" one empty field, "" none).
//
// The fields are views into the line, which must outlive this object. assign() re-uses the
// storage, so one object can serve every line of a file.
class CsvFields {
public:
    CsvFields() = default;
    explicit CsvFields(std::string_view line, const CsvMessageSink* sink = nullptr) : sink_(sink) {
        assign(line);
    }

    void assign(std::string_view line);
    void setSink(const CsvMessageSink* sink) { sink_ = sink; }

    int count() const { return static_cast<int>(fields_.size()); }

    // Field `posicao` (0-based), trimmed of blanks and control characters. A position outside the
    // fields sends MensagemPosicaoCsv to the sink (once per call) and gives an empty text.
    std::string_view field(int posicao) const;
    std::string text(int posicao) const { return std::string(field(posicao)); }

private:
    std::vector<std::string_view> fields_;
    const CsvMessageSink* sink_ = nullptr;
};

// Field `Posicao` of the line `TextoCsv`, trimmed; cuts the line on every call. Outside the
// fields: sends the message to `sink` (when given) and returns "".
std::string SplitCsv(std::string_view TextoCsv, int Posicao, const CsvMessageSink& sink);

} // namespace tce
