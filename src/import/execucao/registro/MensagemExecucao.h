#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace tce::execucao {

struct ContextoRegistro;

// The texts shared by the messages the execution records pass to LOG when a search finds nothing.

// The lines, each followed by CR LF (so the text ends with one).
std::string LinhasDaMensagem(std::initializer_list<std::string_view> linhas);

// "Entidade: <entidade>, Poder: <poderAux>, Órgão: <orgaoAux>, Unidade: <unidadeAux>, "
std::string LinhaDaUnidade(int entidade, const ContextoRegistro& ctx);
// "Iduso (Fonte de Recurso): <fonindusoAux>, Grupo (Fonte de Recurso): <fongrupoAux>,
// Código (Fonte de Recurso): <foncodigoAux>, " (one line)
std::string LinhaDaFonte(const ContextoRegistro& ctx);
// "Grupo (Código de Aplic.): <vingrupoAux>, Código (Código de Aplic.): <vincodigoAux>."
std::string LinhaDaAplicacao(const ContextoRegistro& ctx);

} // namespace tce::execucao
