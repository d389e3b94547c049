/*
 * Trial-balance test workstation helpers write BALANCETE.CSV into the incorporation folder, run a
 * month's trial-balance incorporation for one entity through dm.Incorporar, and read the entity's
 * CONDIA_TCE rows back. ResumoCondia turns such a row into "|"-joined text, so rows can be
 * compared as strings.
 */
#include "support/AmbienteBalancete.h"

#include <fstream>

#include "common/TextEncoding.h"
#include "db/Query.h"

namespace tce::test {

void AmbienteBalancete::escreverBalancete(const std::vector<std::string>& linhas) {
    std::string texto;
    for (const auto& linha : linhas)
        texto += linha + "\r\n";
    // Every line, the last one included, ends in CR LF. The text is converted to Windows-1252 and
    // written in binary mode, replacing any earlier file.
    std::ofstream(pastaPlanilhas() + "BALANCETE.CSV", std::ios::binary | std::ios::trunc) << utf8ToWin1252(texto);
}

ResultadoIncorporacao AmbienteBalancete::incorporar(int mes, bool refazerAbertura, bool aberturaPelo13,
                                                   int entidade) {
    dm.CancelarInc = false;
    // The year before ano() is passed as the opening year, e.g. 2018 for a 2019 workstation; the
    // two opening flags are then set on the parameters.
    ParametrosIncorporacao parametros = parametrosDoMes(TipoIncorporacao::Balancete, mes, ano() - 1, entidade);
    parametros.RefazerAbertura = refazerAbertura;
    parametros.AberturaPelo13Ant = aberturaPelo13;
    return dm.Incorporar(parametros);
}

std::vector<db::Row> AmbienteBalancete::linhasCondia(int entidade) {
    db::Query consulta(conexao());
    consulta.open("SELECT * FROM CONDIA_TCE WHERE UG = ? ORDER BY SEQUENCIA", {entidade});
    std::vector<db::Row> linhas;
    for (consulta.first(); !consulta.eof(); consulta.next())
        linhas.push_back(consulta.currentRow());
    return linhas;
}

// NULL becomes "-", amounts use Money's own text form, and any other value its text.
std::string ResumoCondia(const db::Row& linha) {
    auto texto = [&](const char* coluna) {
        const db::Value& valor = linha[coluna];
        if (valor.isNull())
            return std::string("-");
        return valor.isMoney() ? valor.asMoney().toString() : valor.asText();
    };
    return texto("BALCO") + "|" + texto("DATAE") + "|" + texto("DEBIT") + "|" + texto("CREDI") + "|" + texto("IE");
}

} // namespace tce::test
