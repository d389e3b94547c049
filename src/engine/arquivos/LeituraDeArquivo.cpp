#include "engine/arquivos/LeituraDeArquivo.h"

#include <filesystem>

#include "common/FileNameCase.h"
#include "common/TrimText.h"
#include "engine/DMIncorporacao.h"
#include "engine/IncorporacaoCancelada.h"
#include "common/LinhasDoArquivo.h"

namespace tce {

namespace {

constexpr const char* DicaArquivo =
    "Verifique se o arquivo existe na pasta informada e as permissões de acesso da pasta e do arquivo. "
    "E execute o sistema como \"Administrador\"!";

bool ArquivoNaPasta(const std::string& pasta, const std::string& nome) {
    return std::filesystem::exists(findFileIgnoringCase(pasta, nome));
}

std::string MensagemArquivo(const char* inicio, const std::string& pasta, const std::string& nome) {
    return std::string(inicio) + "\r\r\"" + pasta + nome + "\" " + "\r\r" + DicaArquivo;
}

} // namespace

bool VerificaArquivosNaPasta(DMIncorporacao& dm, const std::string& PastaPlanilhas,
                             std::span<const std::string> arquivos) {
    std::string faltando;
    try {
        for (const auto& arquivo : arquivos)
            if (!ArquivoNaPasta(PastaPlanilhas, arquivo))
                faltando = arquivo; // every file is tested; the last missing one is named
    } catch (const std::exception&) {
        dm.DispararMsg(MensagemArquivo("Falha ao tentar verificar o arquivo: ", PastaPlanilhas, faltando),
                       TipoIconeMsg::Error);
        return false;
    }
    if (faltando.empty())
        return true;
    dm.DispararMsg(MensagemArquivo("Não foi possível encontrar o arquivo: ", PastaPlanilhas, faltando),
                   TipoIconeMsg::Error);
    return false;
}

LeituraDeArquivo::LeituraDeArquivo(DMIncorporacao& dm, std::string caminho, std::string preInfo)
    : dm_(dm), caminho_(std::move(caminho)), nome_(std::filesystem::path(caminho_).filename().string()),
      preInfo_(std::move(preInfo)) {}

ResultadoIncorporacao LeituraDeArquivo::Carregar() {
    dm_.AtualizaLabel(ProgressLabel::Info, preInfo_); // the file being loaded
    try {
        linhas_ = LinhasDoArquivo(caminho_, [this] { dm_.TestarCancelamento(); });
    } catch (const IncorporacaoCancelada&) {
        dm_.MostrarCancelamento();
        return ResultadoIncorporacao::Cancelada;
    } catch (const std::exception&) {
        return CarregarComMensagens();
    }
    dm_.ResetaContagem(static_cast<int>(linhas_.size())); // the file stays named
    dm_.AtualizaPositionBarra();
    return ResultadoIncorporacao::Concluida;
}

// A file that is missing or cannot be read is neither counted nor loaded, and the user is told of
// both: the count's message (the bar reset to its default maximum, as for a count of -1), then
// the load's message.
ResultadoIncorporacao LeituraDeArquivo::CarregarComMensagens() {
    linhas_.clear();
    dm_.ResetaProgresso(dm_.QuantidadeDeLinhas(caminho_));
    dm_.AtualizaPositionBarra();
    std::optional<std::vector<std::string>> linhas = dm_.CarregarArquivo(caminho_);
    if (!linhas)
        return ResultadoIncorporacao::Falhou;
    linhas_ = std::move(*linhas); // readable by now after all
    return ResultadoIncorporacao::Concluida;
}

namespace {

// The line as PreparoDaLinha says; `buffer` holds it when it is not a part of `bruta`.
std::string_view Preparada(const std::string& bruta, PreparoDaLinha preparo, std::string& buffer) {
    if (preparo == PreparoDaLinha::Aparada || (!bruta.empty() && bruta.back() == ';'))
        return trimView(bruta);
    buffer.assign(bruta);
    buffer += ';';
    return trimView(buffer);
}

} // namespace

void PercorrerLinhas(const std::vector<std::string>& linhas,
                     const std::function<void(std::string_view linha, std::size_t numero)>& porLinha,
                     PreparoDaLinha preparo) {
    std::string buffer;
    std::size_t numero = 0;
    for (const auto& linha : linhas) {
        ++numero;
        if (!trimView(linha).empty())
            porLinha(Preparada(linha, preparo, buffer), numero);
    }
}

ResultadoIncorporacao LeituraDeArquivo::LerLinhas(
    const std::function<void(std::string_view linha, std::size_t numero)>& porLinha, PreparoDaLinha preparo) {
    const auto cancelada = [&] {
        if (!dm_.CancelarInc)
            return false;
        dm_.MostrarCancelamento();
        return true;
    };
    std::string buffer;
    std::size_t numero = 0;
    for (const auto& linha : linhas_) {
        ++numero;
        if (cancelada())
            return ResultadoIncorporacao::Cancelada;
        if (numero == 1) // the label keeps its text from line to line
            dm_.AtualizaLabel(ProgressLabel::Info, preInfo_);
        dm_.AtualizaPositionBarra();
        dm_.AtualizaLabel(ProgressLabel::Qtd,
                          std::to_string(dm_.BarraPostion()) + " de " + std::to_string(dm_.BarraMax()));
        if (!trimView(linha).empty()) {
            const std::string_view LinhaLida = Preparada(linha, preparo, buffer);
            NaLinha(nome_, numero, [&] { porLinha(LinhaLida, numero); });
        }
    }
    // A file without lines, or a cancel during the last one, is seen here.
    return cancelada() ? ResultadoIncorporacao::Cancelada : ResultadoIncorporacao::Concluida;
}

} // namespace tce
