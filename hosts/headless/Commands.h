#pragma once
// The table of pipwick commands. Each command lives in its own file and returns the
// process exit code.

#include <string>
#include <vector>

namespace pipwick {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* usage;    // one line: options
    const char* summary;  // one line: what it does
    CommandFn run;
};

const std::vector<Command>& commands();

/// Runs "pipwick ARGS..." (args[0] is the command name); the exit code.
int runPipwick(const std::vector<std::string>& args);

}  // namespace pipwick
