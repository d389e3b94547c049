#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/UserInterface.h"

namespace tce::test {

// The window as a test sees it: records every message, question, progress change and label
// text exactly; answers questions from a queue; fails the test (see DefinirRelatorDeFalhas) on a
// dialog it was not told to expect.
//
//   ScriptedUserInterface ui;
//   ui.expectMessage("Fim da incorporação do mês de Janeiro");   // exact text, in order
//   ui.expectMessages(2);                                         // two more, any text
//   ui.answers = {true, false};                                   // askYesNo answers, in order
//   ui.onSetLabel = [&](ProgressLabel, const std::string& t) {   // "Cancelar" pressed mid-run
//       if (t.starts_with("Arquivo Atual")) engine.CancelarInc = true; };
//
// When destroyed it also fails the test if an expected message was not shown or an answer was
// left unused.
class ScriptedUserInterface : public UserInterface {
public:
    struct Shown {
        std::string text;
        TipoIconeMsg kind;
        std::string infoLabel; // ProgressLabel::Info as it stood behind the dialog
    };

    ScriptedUserInterface() = default;
    ~ScriptedUserInterface() override;
    ScriptedUserInterface(const ScriptedUserInterface&) = delete;
    ScriptedUserInterface& operator=(const ScriptedUserInterface&) = delete;

    // ---- Scripting ----
    // The next message must have exactly this text.
    void expectMessage(std::string text);
    // The next n messages may have any text.
    void expectMessages(int n);
    // true: every message is accepted without an expectation (none is checked).
    void allowMessages(bool allow) { allowAll_ = allow; }

    std::deque<bool> answers;                   // popped by askYesNo, front first
    std::function<void(ProgressLabel, const std::string&)> onSetLabel; // run by every setLabel, after it is recorded
    std::function<void(int)> onSetProgressMaximum; // run by every setProgressMaximum, after it is recorded
    std::function<void(const std::string&)> onShowMessage; // run by every showMessage, after it is recorded

    // ---- Records ----
    std::vector<Shown> messages;                // every showMessage, in order
    std::vector<Shown> questions;               // every askYesNo, in order
    int maximum = 0;                            // last setProgressMaximum
    int position = 0;                           // last setProgressPosition
    std::vector<int> maximums;                  // every setProgressMaximum
    std::vector<int> positions;                 // every setProgressPosition
    std::string infoLabel;                      // last text of ProgressLabel::Info
    std::string qtdLabel;                       // last text of ProgressLabel::Qtd
    std::vector<std::pair<ProgressLabel, std::string>> labels; // every setLabel

    // The texts of the recorded messages, in order.
    std::vector<std::string> messageTexts() const;

    // ---- UserInterface ----
    void showMessage(const std::string& text, TipoIconeMsg kind) override;
    bool askYesNo(const std::string& text, TipoIconeMsg kind) override;
    void setProgressMaximum(int value) override;
    void setProgressPosition(int value) override;
    void setLabel(ProgressLabel label, const std::string& text) override;

private:
    bool allowAll_ = false;
    std::deque<std::optional<std::string>> expected_; // nullopt: any text
};

const char* toString(TipoIconeMsg kind);

// Where the scripted windows report what breaks their script: an unexpected dialog, a text that
// differs, an expectation or answer left unused. The test programs' main reports to GoogleTest
// (a failure of the running test); without it (a benchmark, the demo tool) a report is written
// to standard error and the program aborts, so no broken script passes unseen.
using RelatorDeFalhas = void (*)(const std::string& falha);
void DefinirRelatorDeFalhas(RelatorDeFalhas relator);

} // namespace tce::test
