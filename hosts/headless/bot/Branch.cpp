// Branches as forked child processes: start, answer through a pipe, private writable folder.

#include "hosts/headless/bot/Branch.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace pipwick::bot {

namespace {

// A branch's folder lives in memory where the system offers it: a branch lives for
// milliseconds, and the store syncs every write it makes.
constexpr const char* kMemoryFolder = "/dev/shm";

int gAnswerFd = -1;        // the pipe to the parent, inside a branch
std::string gPrivateDir;   // this branch's writable folder, removed when it ends

// The branch writes into a copy of the folder it was forked with. The store was closed
// before the fork, so its files are whole and no database connection crosses it.
void takePrivateFolder() {
    pw::FileUtils* files = pw::FileUtils::getInstance();
    std::string from = files->getWritablePath();
    std::error_code ec;
    std::string pattern = std::string(kMemoryFolder) + "/pipwick-branch-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        pattern = (ec ? std::string("/tmp") : base.string()) + "/pipwick-branch-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;  // the branch shares the folder; still runs
    }
    gPrivateDir = pattern + "/";
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        if (entry.is_regular_file(ec)) {
            std::filesystem::copy_file(entry.path(), gPrivateDir + entry.path().filename().string(),
                                       ec);
        }
    }
    files->setWritablePath(gPrivateDir);
}

bool writeAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

struct Running {
    pid_t pid = -1;
    int fd = -1;
    int index = 0;
    std::string answer;
};

}  // namespace

bool inBranch() {
    return gAnswerFd >= 0;
}

void answerAndExit(const std::string& answer) {
    std::fflush(nullptr);
    if (gAnswerFd >= 0) writeAll(gAnswerFd, answer);
    if (!gPrivateDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(gPrivateDir, ec);
    }
    ::_exit(0);
}

int coreCount() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

std::vector<std::optional<std::string>> forkEach(
    int count, int jobs, const std::function<std::string(int index)>& task,
    const std::function<void(int index, const std::string& answer)>& done) {
    std::vector<std::optional<std::string>> answers;
    if (std::optional<int> index = branchEach(count, jobs, answers, done)) {
        answerAndExit(task(*index));
    }
    return answers;
}

std::optional<int> branchEach(int count, int jobs, std::vector<std::optional<std::string>>& answers,
                              const std::function<void(int index, const std::string& answer)>& done) {
    answers.assign(static_cast<size_t>(std::max(count, 0)), std::nullopt);
    if (jobs < 1) jobs = 1;
    // No database connection may be open across a fork; the game reopens the store on use.
    pw::UserDefault::destroyInstance();
    std::fflush(nullptr);

    std::vector<Running> running;
    int nextIndex = 0;
    auto finish = [&](size_t slot, bool answered) {
        Running r = running[slot];
        ::close(r.fd);
        int status = 0;
        while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
        }
        bool ok = answered && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok) {
            answers[static_cast<size_t>(r.index)] = r.answer;
            if (done) done(r.index, r.answer);
        }
        running.erase(running.begin() + static_cast<long>(slot));
    };

    while (nextIndex < count || !running.empty()) {
        while (nextIndex < count && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (::pipe(fds) != 0) break;
            pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fds[0]);
                ::close(fds[1]);
                break;
            }
            if (pid == 0) {
                ::close(fds[0]);
                for (const Running& r : running)
                    ::close(r.fd);
                // A parent that is gone makes the answer fail, not the branch die unclean.
                std::signal(SIGPIPE, SIG_IGN);
                gAnswerFd = fds[1];
                gPrivateDir.clear();
                takePrivateFolder();
                return nextIndex;
            }
            ::close(fds[1]);
            running.push_back({pid, fds[0], nextIndex, {}});
            ++nextIndex;
        }
        if (running.empty()) {
            // Not even one branch could start: the rest are lost, the caller sees the gaps.
            break;
        }
        std::vector<pollfd> polls;
        for (const Running& r : running)
            polls.push_back({r.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = polls.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = ::read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].answer.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                finish(i, n == 0);
            }
        }
    }
    for (size_t i = running.size(); i-- > 0;)
        finish(i, false);
    return std::nullopt;
}

}  // namespace pipwick::bot
