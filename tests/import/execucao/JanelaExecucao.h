#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/janela/ControladorIncorporacao.h"
#include "engine/janela/FormularioFalso.h"
#include "engine/RotinasIncorporacao.h"
#include "generator/GeradorExecucao.h"
#include "support/FilasDaJanela.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {

// The main window of an execution workstation with the remittance ZIP of `mes` (written into the
// data folder beside the workstation) chosen for the first entity of the list, execution kind.
//
//   JanelaExecucao janela(amb, mesExecucao(2019, 6));
//   amb.ui.answers = {true, false};
//   janela.controlador.btnIncorporarClick();
//   janela.controlador.AguardarTrabalho();
struct JanelaExecucao {
    static constexpr int TipoExecucao = 1;

    JanelaExecucao(AmbienteExecucao& amb, const MesExecucao& mes)
        : pastaDados(std::filesystem::path(amb.pastaPlanilhas()).parent_path().parent_path() / "dados"),
          rotinas(RotinasDoMotor(amb.dm)),
          controlador(amb.dm, form, *rotinas, fila, [this] { return pastaDados.string() + "/"; }) {
        std::filesystem::create_directories(pastaDados);
        const std::filesystem::path zip = remessaExecucao(pastaDados, mes);
        controlador.FormShow();
        controlador.AguardarTrabalho(); // the start goes on beside the window
        std::vector<std::string> meses;
        for (int m = 1; m <= 13; ++m)
            meses.push_back(Mes::DoNumero(m)->itemDaLista());
        form.itens[static_cast<std::size_t>(ListaEscolha::Mes)] = meses;
        form.selecionar(ListaEscolha::Mes, mes.mes - 1);
        form.selecionar(ListaEscolha::Entidade, 0);
        form.selecionar(ListaEscolha::TipoIncorporacao, TipoExecucao);
        form.definirTextoZIP(zip.string());
        controlador.edtZIPExit();
    }

    std::filesystem::path pastaDados;
    FormularioFalso form;
    std::unique_ptr<RotinasIncorporacao> rotinas;
    FilaImediata fila;
    ControladorIncorporacao controlador;
};

} // namespace tce::test
