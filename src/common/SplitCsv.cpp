/*
 * Cuts a ';'-separated line once into views and serves trimmed fields by position, reporting a bad
 * position through an optional message sink. SplitCsv builds a throwaway CsvFields on each call.
 */
#include "common/SplitCsv.h"

#include "common/TrimText.h"

namespace tce {

std::string MensagemPosicaoCsv(int posicao, int ultimaPosicao) {
    return "Posição maior ou menor que o tamanho da String!\r\rPosição: " + std::to_string(posicao) +
           "\r" + "Tamanho: " + std::to_string(ultimaPosicao);
}

void CsvFields::assign(std::string_view line) {
    fields_.clear();
    std::size_t start = 0;
    // The loop stops when start reaches the end, so a trailing ';' adds no empty last field and an
    // empty line gives none.
    while (start < line.size()) {
        const std::size_t separator = line.find(';', start);
        if (separator == std::string_view::npos) {
            fields_.push_back(line.substr(start));
            return;
        }
        fields_.push_back(line.substr(start, separator - start));
        start = separator + 1;
    }
}

std::string_view CsvFields::field(int posicao) const {
    if (posicao >= 0 && posicao < count())
        return trimView(fields_[static_cast<std::size_t>(posicao)]);
    // Both the pointer and the function it points to must be set; SplitCsv always passes a
    // pointer, possibly to an empty function.
    if (sink_ && *sink_)
        (*sink_)(MensagemPosicaoCsv(posicao, count() - 1));
    return {};
}

std::string SplitCsv(std::string_view TextoCsv, int Posicao, const CsvMessageSink& sink) {
    const CsvFields fields(TextoCsv, &sink);
    return fields.text(Posicao);
}

} // namespace tce
