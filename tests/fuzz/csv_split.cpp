// Fuzz target: the fields of one CSV line (CsvFields, SplitCsv).
#include <algorithm>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "common/SplitCsv.h"

using namespace tce;

FUZZ_ENTRY {
    const std::string_view linha(reinterpret_cast<const char*>(dados), tamanho);
    int mensagens = 0;
    const CsvMessageSink sink = [&](const std::string&) { ++mensagens; };
    const CsvFields campos(linha, &sink);

    // The pieces between separators, plus the piece after the last ";" when it is not empty.
    const auto separadores = std::count(linha.begin(), linha.end(), ';');
    const bool ultimaPecaCheia = !linha.empty() && linha.back() != ';';
    FUZZ_CHECK(campos.count() == separadores + (ultimaPecaCheia ? 1 : 0));

    for (int i = 0; i < campos.count(); ++i) {
        const std::string_view campo = campos.field(i);
        FUZZ_CHECK(campo.find(';') == std::string_view::npos);
        FUZZ_CHECK(campo.empty() || (static_cast<unsigned char>(campo.front()) > ' ' &&
                                     static_cast<unsigned char>(campo.back()) > ' '));
        FUZZ_CHECK(campo.empty() || (campo.data() >= linha.data() && campo.data() + campo.size() <= linha.data() + linha.size()));
    }
    FUZZ_CHECK(mensagens == 0);

    // Outside the fields: one message per call and an empty text.
    for (const int fora : {-1, campos.count(), campos.count() + 1}) {
        FUZZ_CHECK(campos.field(fora).empty());
        FUZZ_CHECK(SplitCsv(linha, fora, sink).empty());
    }
    FUZZ_CHECK(mensagens == 6);

    // The one-call form cuts the line the same way.
    for (const int i : {0, campos.count() / 2, campos.count() - 1})
        if (i >= 0 && i < campos.count())
            FUZZ_CHECK(SplitCsv(linha, i, sink) == campos.text(i));
    FUZZ_CHECK(mensagens == 6);
    return 0;
}
