// The scripted window fails the running test on whatever breaks its script: the test programs'
// main hands its reports to GoogleTest.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

// Each case pairs a script that breaks the ScriptedUserInterface with text that must appear in the
// failure it reports.
struct RoteiroQuebrado {
    const char* nome;
    std::function<void(ScriptedUserInterface&)> passos;
    const char* falha; // part of the report
};

TEST(ScriptedUserInterface, WhatBreaksTheScriptFailsTheTest) {
    const RoteiroQuebrado casos[] = {
        {"message nobody expected", [](ScriptedUserInterface& ui) { ui.showMessage("Olá", TipoIconeMsg::Error); },
         "unexpected message (Error): \"Olá\""},
        {"another text",
         [](ScriptedUserInterface& ui) {
             ui.expectMessage("Fim da incorporação");
             ui.showMessage("Fim", TipoIconeMsg::Information);
         },
         "expected: \"Fim da incorporação\"\n  shown:    \"Fim\""},
        {"question nobody answers",
         [](ScriptedUserInterface& ui) { ui.askYesNo("Continuar?", TipoIconeMsg::Confirmation); },
         "unexpected question (Confirmation): \"Continuar?\""},
        {"expectation left", [](ScriptedUserInterface& ui) { ui.expectMessage("Pronto"); },
         "1 expected message(s) never shown, the first: \"Pronto\""},
        {"answer left", [](ScriptedUserInterface& ui) { ui.answers = {true, false}; },
         "2 scripted answer(s) never asked for"},
    };
    for (const RoteiroQuebrado& caso : casos) {
        // Names the case in any failure message, since every case runs in one test.
        SCOPED_TRACE(caso.nome);
        // The block must produce exactly one nonfatal failure containing `falha`. The ui is
        // destroyed inside the block, so failures it reports at the end of its life, such as a
        // leftover expectation or answer, are caught here too.
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedUserInterface ui;
                caso.passos(ui);
            },
            caso.falha);
    }
}

TEST(ScriptedUserInterface, AScriptFollowedPasses) {
    ScriptedUserInterface ui;
    ui.expectMessage("Fim da incorporação");
    ui.expectMessages(1);
    ui.answers = {true};
    ui.showMessage("Fim da incorporação", TipoIconeMsg::Information);
    // The single scripted answer is used by this question, which leaves no answer unused at the
    // end.
    EXPECT_TRUE(ui.askYesNo("Continuar?", TipoIconeMsg::Confirmation));
    ui.showMessage("qualquer texto", TipoIconeMsg::Warning);
    // The text matched by expectMessage is kept in the shown list as well, in the order shown.
    EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{"Fim da incorporação", "qualquer texto"}));
}

} // namespace
} // namespace tce::test
