#pragma once
// Branching a running game: each branch is a child process forked from this one (the whole
// game, its board, physics world and random state are copied on write), with its own copy of
// the writable folder so that what one branch saves is never seen by another.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pipwick::bot {

/// Forks branches 0..count-1 of this process, at most `jobs` alive at a time, like fork()
/// itself: in branch i it returns i, and the branch goes on from the caller's state until it
/// calls answerAndExit; here it returns std::nullopt once every branch has ended, with the
/// text branch i answered in answers[i] (left empty when the branch died without answering).
/// `done`, when set, is called here as each branch answers.
std::optional<int> branchEach(int count, int jobs, std::vector<std::optional<std::string>>& answers,
                              const std::function<void(int index, const std::string& answer)>& done =
                                  nullptr);

/// Runs tasks 0..count-1, each in a branch of this process, at most `jobs` at a time; the text
/// task i returns in its branch becomes element i. A branch that dies without answering
/// leaves its element empty. `done`, when set, is called here after each branch answers.
std::vector<std::optional<std::string>> forkEach(
    int count, int jobs, const std::function<std::string(int index)>& task,
    const std::function<void(int index, const std::string& answer)>& done = nullptr);

/// True inside a branch made by forkEach.
bool inBranch();

/// Ends this branch with `answer` sent to the process that made it (never returns). Used by
/// a branch that has its answer before its task returns.
[[noreturn]] void answerAndExit(const std::string& answer);

/// The number of cores this process may run on.
int coreCount();

}  // namespace pipwick::bot
