#pragma once
#include <string>
#include <string_view>

#include "db/Value.h"

namespace tce::execucao {

struct ContextoRegistro;

// The conversions a detail record makes of the values its group's header record left in the
// context (a commitment's number and date kept by EMP 10, the cancellation date of AOP 10, ...).
// They convert as Numero, DataDoRegistro and NumeroTexto do; a value that does not convert throws
// a ConversionError that names the header's line (ContextoRegistro::linhaDoCabecalho), where the
// bad value stands, instead of the line of the record that converted it.

int NumeroDoCabecalho(const ContextoRegistro& ctx, std::string_view texto);
db::Value DataDoCabecalho(const ContextoRegistro& ctx, std::string_view ddmmyyyy);
std::string NumeroTextoDoCabecalho(const ContextoRegistro& ctx, std::string_view texto);

} // namespace tce::execucao
