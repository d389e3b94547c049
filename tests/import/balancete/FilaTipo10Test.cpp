/*
 * Tests FilaTipo10, a queue of register-10 lines keyed by account. Enqueued lines keep their
 * order. retirar removes only the earliest line of the given account, compares accounts ignoring
 * letter case, and reports whether a line was there. limpar empties the queue.
 */
#include <gtest/gtest.h>

#include "import/balancete/FilaTipo10.h"

using tce::balancete::FilaTipo10;

namespace {

// Copies the pending lines' text in queue order, so that a test compares the whole queue with one
// vector.
std::vector<std::string> Pendentes(const FilaTipo10& fila) {
    std::vector<std::string> linhas;
    for (const auto& pendente : fila.pendentes())
        linhas.emplace_back(pendente.linha);
    return linhas;
}

TEST(FilaTipo10, KeepsQueueOrderAndWithdrawsTheFirstLineOfTheAccountOnly) {
    FilaTipo10 fila;
    fila.enfileirar("111", "10;111;a");
    fila.enfileirar("222", "10;222;b");
    fila.enfileirar("111", "10;111;c");

    // The first withdrawal of 111 removes "10;111;a" and not "c", so "b" then "c" remain in their
    // queue order.
    EXPECT_TRUE(fila.retirar("111"));
    EXPECT_EQ(Pendentes(fila), (std::vector<std::string>{"10;222;b", "10;111;c"}));
    EXPECT_TRUE(fila.retirar("111"));
    // Both lines of 111 are already gone, so this gives false, and so does an account that was
    // never queued.
    EXPECT_FALSE(fila.retirar("111"));
    EXPECT_FALSE(fila.retirar("333"));
    EXPECT_EQ(Pendentes(fila), (std::vector<std::string>{"10;222;b"}));
    EXPECT_EQ(fila.quantidadePendente(), 1u);
}

TEST(FilaTipo10, AccountsCompareIgnoringLetterCase) {
    FilaTipo10 fila;
    fila.enfileirar("1a2b", "10;1a2b");
    EXPECT_TRUE(fila.retirar("1A2B"));
    EXPECT_TRUE(Pendentes(fila).empty());
}

TEST(FilaTipo10, ALineQueuedAfterAWithdrawalWaitsAgain) {
    FilaTipo10 fila;
    EXPECT_FALSE(fila.retirar("111")); // a detail line before any register-10 line of its account
    fila.enfileirar("111", "10;111");
    EXPECT_EQ(Pendentes(fila), (std::vector<std::string>{"10;111"}));
}

TEST(FilaTipo10, LimparEmptiesTheQueue) {
    FilaTipo10 fila;
    fila.enfileirar("111", "10;111");
    fila.limpar();
    EXPECT_TRUE(Pendentes(fila).empty());
    EXPECT_FALSE(fila.retirar("111"));
}

} // namespace
