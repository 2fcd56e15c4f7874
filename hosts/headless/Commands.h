#pragma once
// The table of pipwick commands. Each command lives in its own file and returns the
// process exit code. Options every command shares (--help, --version, --verbose, and the
// check of a --res folder) are handled here, once, before the command runs.

#include <string>
#include <vector>

namespace pipwick {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* usage;    // one line: options
    const char* summary;  // one line: what it does
    CommandFn run;
    const char* help = nullptr;  // what each option means, one per line ("  --x  ...")
};

const std::vector<Command>& commands();

/// Runs "pipwick ARGS..." (args[0] is the command name); the exit code.
int runPipwick(const std::vector<std::string>& args);

/// Prints "pipwick COMMAND: PROBLEM" and the command's usage line on stderr; returns 2.
int usageError(const char* command, const std::string& problem);

}  // namespace pipwick
