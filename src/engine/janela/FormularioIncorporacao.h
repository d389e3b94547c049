#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tce {

// The three drop-down lists of the main window.
enum class ListaEscolha { Mes, Entidade, TipoIncorporacao };

// The two tabs of the main window.
enum class AbaIncorporacao { Incorporacao, LOG };

// The controls of the main window as its controller sees them. The Qt window implements it
// with its widgets; tests implement it with a plain fake.
class FormularioIncorporacao {
public:
    virtual ~FormularioIncorporacao() = default;

    // ---- The user's choices ----
    // Index of the selected item, or -1.
    virtual int indiceSelecionado(ListaEscolha lista) const = 0;
    virtual std::string textoLista(ListaEscolha lista) const = 0;
    virtual std::string textoZIP() const = 0;
    virtual void definirTextoZIP(const std::string& caminho) = 0;
    virtual bool aberturaPelo13Marcada() const = 0;

    // ---- Lists, focus, dialogs ----
    // Replaces the items; no item is selected and the text is empty.
    virtual void preencherLista(ListaEscolha lista, const std::vector<std::string>& itens) = 0;
    virtual void limparSelecao(ListaEscolha lista) = 0;
    // Gives the list the focus and drops it down, when it is enabled.
    virtual void focarEAbrirLista(ListaEscolha lista) = 0;
    virtual void focarMes() = 0;
    virtual bool botaoZIPHabilitado() const = 0;
    virtual void focarBotaoZIP() = 0;
    // The open-file dialog for the remittance ZIP, in the folder of the ZIP in the field, else in
    // `pastaSemZIP` (when given and existing), else in the user's home folder; the chosen file's
    // full path, or nothing.
    virtual std::optional<std::string> escolherArquivoZIP(const std::string& pastaSemZIP) = 0;

    // ---- States ----
    virtual void configurarAberturaPelo13(bool visivel, const std::string& legenda) = 0;
    virtual void habilitarDesincorporar(bool habilitado) = 0;
    virtual void mostrarAba(AbaIncorporacao aba) = 0;
    virtual void definirLOG(const std::vector<std::string>& linhas) = 0;
    // While a run, an undo or an apportionment goes: the controls that could start another one
    // and "Fechar" disabled, "Cancelar" enabled.
    virtual void definirEmExecucao(bool emExecucao) = 0;
};

} // namespace tce
