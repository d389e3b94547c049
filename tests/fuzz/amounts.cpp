// Fuzz target: amounts and whole numbers written as text (Money, parseScaledDecimal, StrToInt,
// PreencheZeroEsquerda).
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "common/ConversionError.h"
#include "common/DecimalText.h"
#include "common/IntegerText.h"
#include "common/Money.h"
#include "common/PreencheZeroEsquerda.h"

using namespace tce;

FUZZ_ENTRY {
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);

    // An amount read back from its own text is the same amount.
    if (const auto valor = Money::parse(texto)) {
        const auto deNovo = Money::parse(valor->toString());
        FUZZ_CHECK(deNovo && *deNovo == *valor);
    }

    // Fewer decimals never turn a number into a non-number; a value that fits with more
    // decimals fits with fewer.
    DecimalTextStatus anterior = DecimalTextStatus::Ok;
    for (int decimais = 4; decimais >= 0; --decimais) {
        const ScaledDecimal numero = parseScaledDecimal(texto, decimais);
        if (decimais < 4 && anterior == DecimalTextStatus::Ok)
            FUZZ_CHECK(numero.status == DecimalTextStatus::Ok);
        if (numero.status != DecimalTextStatus::Ok)
            FUZZ_CHECK(numero.scaled == 0);
        anterior = numero.status;
    }

    try {
        const int inteiro = StrToInt(texto);
        FUZZ_CHECK(StrToInt(std::to_string(inteiro)) == inteiro);
        const std::string preenchido = PreencheZeroEsquerda(texto, 5);
        FUZZ_CHECK(preenchido.size() >= 5);
        FUZZ_CHECK(StrToInt(preenchido) == inteiro);
    } catch (const ConversionError&) {
    }
    return 0;
}
