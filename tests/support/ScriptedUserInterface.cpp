/*
 * Implements the scripted window. Each dialog and progress call is recorded first, then checked
 * against queued expectations or answered from queued answers. A broken script goes to one
 * process-wide reporter, which by default prints to standard error and aborts. The destructor
 * reports leftover expectations and answers, so a run that stops early still fails.
 */
#include "support/ScriptedUserInterface.h"

#include <cstdlib>
#include <iostream>

namespace tce::test {

namespace {

void AbortaComAFalha(const std::string& falha) {
    std::cerr << "scripted window: " << falha << std::endl;
    std::abort();
}

// A single file-scope reporter serves every scripted window; DefinirRelatorDeFalhas replaces it
// for all of them at once.
RelatorDeFalhas relatorDeFalhas = AbortaComAFalha;

std::string EntreAspas(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

void DefinirRelatorDeFalhas(RelatorDeFalhas relator) {
    relatorDeFalhas = relator;
}

const char* toString(TipoIconeMsg kind) {
    switch (kind) {
    case TipoIconeMsg::Error: return "Error";
    case TipoIconeMsg::Warning: return "Warning";
    case TipoIconeMsg::Information: return "Information";
    case TipoIconeMsg::Confirmation: return "Confirmation";
    }
    // This is reached only for a value outside the four enumerators.
    return "?";
}

ScriptedUserInterface::~ScriptedUserInterface() {
    if (!expected_.empty())
        relatorDeFalhas(std::to_string(expected_.size()) + " expected message(s) never shown" +
                        (expected_.front() ? ", the first: " + EntreAspas(*expected_.front()) : std::string()));
    if (!answers.empty())
        relatorDeFalhas(std::to_string(answers.size()) + " scripted answer(s) never asked for");
}

void ScriptedUserInterface::expectMessage(std::string text) {
    expected_.emplace_back(std::move(text));
}

void ScriptedUserInterface::expectMessages(int n) {
    for (int i = 0; i < n; ++i)
        expected_.emplace_back(std::nullopt);
}

std::vector<std::string> ScriptedUserInterface::messageTexts() const {
    std::vector<std::string> texts;
    texts.reserve(messages.size());
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}

void ScriptedUserInterface::showMessage(const std::string& text, TipoIconeMsg kind) {
    // The message is recorded before any check, with the Info label as it stands, so `messages`
    // holds every dialog, including those that break the script or are allowed.
    messages.push_back({text, kind, infoLabel});
    if (onShowMessage)
        onShowMessage(text);
    // Allowing all skips the queue entirely, so any queued expectation stays there and the
    // destructor still reports it.
    if (allowAll_)
        return;
    if (expected_.empty()) {
        relatorDeFalhas(std::string("unexpected message (") + toString(kind) + "): " + EntreAspas(text));
        // A reporter that returns lets the run go on, and the message then consumes no
        // expectation.
        return;
    }
    auto wanted = std::move(expected_.front());
    expected_.pop_front();
    // A nullopt entry matches any text but is consumed all the same.
    if (wanted && *wanted != text)
        relatorDeFalhas(std::string("message (") + toString(kind) + ") differs from the expected text\n  expected: " +
                        EntreAspas(*wanted) + "\n  shown:    " + EntreAspas(text));
}

bool ScriptedUserInterface::askYesNo(const std::string& text, TipoIconeMsg kind) {
    questions.push_back({text, kind, infoLabel});
    if (answers.empty()) {
        relatorDeFalhas(std::string("unexpected question (") + toString(kind) + "): " + EntreAspas(text));
        // With no answer left, the question is reported and answered false, so a run under a
        // reporter that returns goes on as if No was chosen.
        return false;
    }
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedUserInterface::setProgressMaximum(int value) {
    maximum = value;
    maximums.push_back(value);
    if (onSetProgressMaximum)
        onSetProgressMaximum(value);
}

void ScriptedUserInterface::setProgressPosition(int value) {
    position = value;
    positions.push_back(value);
}

void ScriptedUserInterface::setLabel(ProgressLabel label, const std::string& text) {
    (label == ProgressLabel::Info ? infoLabel : qtdLabel) = text;
    labels.emplace_back(label, text);
    // The hook runs after the record, so it already sees infoLabel or qtdLabel holding `text`.
    if (onSetLabel)
        onSetLabel(label, text);
}

} // namespace tce::test
