/*
 * Checks the event pump against a clock the test moves by hand. talvez() lets the UI process
 * events on its first call, then only once at least 50 ms have passed since the last pass. A new
 * pump starts with a pass of its own.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/janela/BombaDeEventos.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

using namespace std::chrono_literals;

TEST(BombaDeEventos, LetsTheEventsThroughAtOnceThenAtMostEvery50Ms) {
    ScriptedUserInterface ui;
    // The clock is the captured variable agora, so each step moves time without any real wait.
    auto agora = std::chrono::steady_clock::time_point{} + 1h;
    BombaDeEventos bomba(ui, [&] { return agora; });
    struct Passo {
        std::chrono::milliseconds depois;
        int passagens; // processEvents calls so far
    };
    // Steps add up. After the first pass at t=0, the calls at 0, 10 and 49 ms give nothing, 50 ms
    // gives pass 2, 99 ms nothing, 100 ms pass 3, and 600 ms pass 4.
    const Passo passos[] = {{0ms, 1}, {0ms, 1}, {10ms, 1}, {39ms, 1}, {1ms, 2}, {49ms, 2}, {1ms, 3}, {500ms, 4}};
    for (const Passo& passo : passos) {
        agora += passo.depois;
        bomba.talvez();
        EXPECT_EQ(ui.processEventsCalls, passo.passagens) << "after " << passo.depois.count() << " ms more";
    }
}

TEST(BombaDeEventos, EachPieceOfWorkStartsWithAPass) {
    ScriptedUserInterface ui;
    const auto agora = std::chrono::steady_clock::time_point{} + 1h;
    BombaDeEventos primeira(ui, [&] { return agora; });
    primeira.talvez();
    BombaDeEventos segunda(ui, [&] { return agora; });
    segunda.talvez();
    EXPECT_EQ(ui.processEventsCalls, 2);
}

} // namespace
} // namespace tce::test
