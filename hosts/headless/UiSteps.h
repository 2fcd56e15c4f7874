#pragma once
// The steps of a `pipwick ui` script ("tap:puzzleBtn;wait:2;back"): their table, checked
// before the run starts, and what each does to the game. A new step is one more entry of
// uiStepKinds().

#include <functional>
#include <string>
#include <vector>

namespace pipwick {

class UiSession;

struct UiStepKind {
    const char* name;  // the word before ':' ("tap"), or the whole step ("back")
    const char* form;  // how it is written, for messages ("tap:NAME")
    bool takesArgument;
    /// Checks the argument before anything runs: false with `error` set when it is malformed.
    std::function<bool(const std::string& arg, std::string& error)> check;
    /// Does the step: false with `error` set when it cannot be done on the screen as it is.
    std::function<bool(UiSession& session, const std::string& arg, std::string& error)> run;
};

/// Every step the command knows.
const std::vector<UiStepKind>& uiStepKinds();

struct UiStep {
    std::string text;  // as written
    const UiStepKind* kind = nullptr;
    std::string arg;
};

/// Splits a script at ';' (blanks around steps ignored, empty steps skipped) and checks every
/// step; false with `error` naming the first malformed one.
bool parseUiScript(const std::string& script, std::vector<UiStep>& steps, std::string& error);

}  // namespace pipwick
