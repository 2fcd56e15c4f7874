// Capturing pipwick's output through its file descriptors, so that what the game's log and
// libraries write directly is seen too.

#include "tests/hosts/RunPipwick.h"

#include <unistd.h>

#include <cstdio>

#include "hosts/headless/Commands.h"

namespace pwtest {

namespace {

std::string drain(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

}  // namespace

PipwickRun runPipwickCaptured(const std::vector<std::string>& args) {
    std::fflush(stdout);
    std::fflush(stderr);
    char outPath[] = "/tmp/pipwick-run-out-XXXXXX";
    char errPath[] = "/tmp/pipwick-run-err-XXXXXX";
    int outFd = ::mkstemp(outPath), errFd = ::mkstemp(errPath);
    ::unlink(outPath);
    ::unlink(errPath);
    int savedOut = ::dup(1), savedErr = ::dup(2);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    PipwickRun run;
    run.code = pipwick::runPipwick(args);
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    run.out = drain(outFd);
    run.err = drain(errFd);
    return run;
}

}  // namespace pwtest
