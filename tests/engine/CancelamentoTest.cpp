#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/Cancelamento.h"

namespace tce::test {
namespace {

// The steps of a run that may be stopped, in their order.
enum class Passo { Abrir, AoCommit, MesGravado, Encerrar };
constexpr Passo Passos[] = {Passo::Abrir, Passo::AoCommit, Passo::MesGravado, Passo::Encerrar};

struct Caso {
    const char* nome;
    int passosAntes;                   // the run's steps done when "Cancelar" is clicked
    std::vector<std::string> respostas; // what the label was told, and when
    bool paradaNoCommit;               // AoCommit refused the commit
};

class CancelarEmCadaFase : public testing::TestWithParam<Caso> {};

// "Cancelar" is answered in every phase of a run but after its end: taken while the run may be
// stopped, and, once the run is past its point of no return, told as soon as the month's commit is
// done that the month is written. Whatever answer the label got stays until the run's end.
TEST_P(CancelarEmCadaFase, IsAnsweredOnTheLabelUntilTheRunsEnd) {
    const Caso& caso = GetParam();
    std::atomic<bool> pedido = false;
    Cancelamento cancelamento(pedido);
    std::vector<std::string> respostas;
    std::string quando = "no passo";
    const auto aceitar = [&] { respostas.push_back("aceito " + quando); };
    const auto recusar = [&] { respostas.push_back("mês gravado " + quando); };
    bool paradaNoCommit = false;
    const auto executar = [&](Passo passo) {
        switch (passo) {
        case Passo::Abrir: cancelamento.Abrir(); break;
        case Passo::AoCommit: paradaNoCommit = !cancelamento.AoCommit(); break;
        case Passo::MesGravado:
            if (!paradaNoCommit)
                cancelamento.MesGravado(recusar);
            break;
        case Passo::Encerrar: cancelamento.Encerrar(); break;
        }
    };
    for (int i = 0; i < caso.passosAntes; ++i)
        executar(Passos[i]);
    quando = "no clique";
    cancelamento.Pedir(aceitar, recusar);
    EXPECT_TRUE(pedido);
    quando = "no passo";
    bool rotuloPreso = false; // a text of the run was held back after the answer
    for (int i = caso.passosAntes; i < 4; ++i) {
        if (Passos[i] == Passo::Encerrar)
            rotuloPreso = !cancelamento.SeORotuloEstaLivre([] {});
        executar(Passos[i]);
    }
    EXPECT_EQ(respostas, caso.respostas);
    EXPECT_EQ(paradaNoCommit, caso.paradaNoCommit);
    EXPECT_EQ(rotuloPreso, !caso.respostas.empty() && caso.passosAntes < 4);
    EXPECT_TRUE(cancelamento.SeORotuloEstaLivre([] {})) << "the run's end frees the label";
}

INSTANTIATE_TEST_SUITE_P(
    Fases, CancelarEmCadaFase,
    testing::Values(Caso{"WhileTheRunMayBeStopped", 1, {"aceito no clique"}, true},
                    Caso{"BetweenThePointOfNoReturnAndTheCommit", 2, {"mês gravado no passo"}, false},
                    Caso{"AfterTheCommit", 3, {"mês gravado no clique"}, false},
                    Caso{"AfterTheRunsEnd", 4, {}, false}),
    [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce::test
