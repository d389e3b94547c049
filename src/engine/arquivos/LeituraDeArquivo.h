#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ConversionError.h"
#include "engine/ResultadoIncorporacao.h"

namespace tce {

class DMIncorporacao;

// The file check of a kind (VerificaArquivos): true when every file of `arquivos` lies in
// `PastaPlanilhas` (which ends with a separator; names matched ignoring letter case). All are
// tested; when some are missing, the last missing one is named in the error dialog "Não foi
// possível encontrar o arquivo: ..." and the result is false. An error while testing gives the
// dialog "Falha ao tentar verificar o arquivo: ..." (naming the missing file found so far) and
// false.
bool VerificaArquivosNaPasta(DMIncorporacao& dm, const std::string& PastaPlanilhas,
                             std::span<const std::string> arquivos);

// Runs `f` for line `numero` (counted from 1) of the file `arquivo`: a ConversionError that leaves
// it carries the file and the line, unless an inner reader named them already; a line already
// named (a value kept from an earlier line of the file) stays.
template <class F>
void NaLinha(const std::string& arquivo, std::size_t numero, F&& f) {
    try {
        f();
    } catch (ConversionError& erro) {
        if (erro.arquivo().empty())
            erro.definirLugar(arquivo, erro.linha() != 0 ? erro.linha() : numero);
        throw;
    }
}

// How a line reaches the driver: trimmed (the trial balance); or, for the execution files, with ";"
// appended when it does not end in one and then trimmed, so that its last field is closed.
enum class PreparoDaLinha { Aparada, TerminadaEmPontoEVirgula };

// The lines of a file (`linhas`, as LeituraDeArquivo::Linhas() holds them) as LerLinhas hands
// them to `porLinha` (prepared, blank ones skipped, with their numbers), with no progress, label
// or cancel test: a driver's look ahead.
void PercorrerLinhas(const std::vector<std::string>& linhas,
                     const std::function<void(std::string_view linha, std::size_t numero)>& porLinha,
                     PreparoDaLinha preparo);

// One file of a remittance as a driver reads it, the same for both kinds:
//   LeituraDeArquivo leitura(dm, caminho, "Arquivo Atual: BALANCETE.CSV - ");
//   if (leitura.Carregar() != Concluida) ...      // loaded once; progress set to its lines
//   ... the driver's preparation ...
//   leitura.LerLinhas([&](std::string_view linha, std::size_t numero) { ... });
// InfoInc shows the file while it loads and while its lines are read. A cancel ("Cancelar" sets
// CancelarInc, read while it loads and before every line) ends either step as Cancelada with the label "Incorporação
// cancelada pelo usuário!"; the reading never calls the driver but through the per-line callback.
class LeituraDeArquivo {
public:
    // `caminho`: the file; `preInfo`: what InfoInc shows while its lines are read.
    LeituraDeArquivo(DMIncorporacao& dm, std::string caminho, std::string preInfo);

    // Loads the file whole, once. Concluida: the progress is reset to its number of lines
    // (ResetaContagem) and advanced once, InfoInc still naming the file. Falhou: it is missing or unreadable, after both
    // messages of such a file: QuantidadeDeLinhas's (the bar reset to a maximum of 100) and
    // CarregarArquivo's. Cancelada: the user stopped the load.
    ResultadoIncorporacao Carregar();

    // The line loop over the loaded file, in file order. Before every line and after the last (a
    // file without lines too): when CancelarInc is set, the label shows the cancel text and the
    // loop ends (Cancelada). Then InfoInc shows `preInfo`
    // (from the first line on), the bar advances by one and QtdInc shows "<position> de <maximum>";
    // the line, prepared as `preparo` says, goes to `porLinha` with its number (a blank one is
    // skipped). A ConversionError from `porLinha` names the file and the line (NaLinha); any error
    // passes.
    ResultadoIncorporacao LerLinhas(const std::function<void(std::string_view linha, std::size_t numero)>& porLinha,
                                    PreparoDaLinha preparo = PreparoDaLinha::Aparada);

    // The file's name without its folder, as found on disk.
    const std::string& NomeDoArquivo() const { return nome_; }
    std::size_t QuantidadeDeLinhas() const { return linhas_.size(); }
    // The loaded lines as the file holds them (not trimmed); line `numero` is Linhas()[numero - 1].
    const std::vector<std::string>& Linhas() const { return linhas_; }

private:
    ResultadoIncorporacao CarregarComMensagens();

    DMIncorporacao& dm_;
    std::string caminho_;
    std::string nome_;
    std::string preInfo_;
    std::vector<std::string> linhas_;
};

} // namespace tce
