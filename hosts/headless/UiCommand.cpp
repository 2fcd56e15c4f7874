// pipwick ui [--data DIR] [--now EPOCH] [--seed S] [--res DIR] [--lang en|fr]
//            [--video ok|none|fail] --script "STEP;STEP;...": launches the whole game headless,
// lets the loading screen hand over to the start screen, then plays the script's steps as a
// player would and prints one JSON line for the launch and one after each step.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/UiReport.h"
#include "hosts/headless/UiSession.h"
#include "hosts/headless/UiSteps.h"

namespace pipwick {

namespace {

constexpr int kLoadingFrames = 6000;
// The game stores times as 32-bit seconds: a launch clock past this (May 2033) would leave
// too little room for the clock steps of a script.
constexpr long kLastEpoch = 2000000000L;

const std::vector<std::string> kOptions = {"data", "now", "seed", "res", "lang", "video", "script"};

int usage(const std::string& problem) {
    std::fprintf(stderr, "pipwick ui: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: pipwick ui [--data DIR] [--now EPOCH] [--seed S] [--res DIR] "
                 "[--lang en|fr] [--video ok|none|fail] --script \"STEP;STEP;...\"\nsteps:");
    for (const UiStepKind& k : uiStepKinds())
        std::fprintf(stderr, " %s;", k.form);
    std::fprintf(stderr, "\n");
    return 2;
}

int fail(const std::string& problem) {
    std::fprintf(stderr, "pipwick ui: %s\n", problem.c_str());
    return 1;
}

void print(const UiSession& session, const std::string& step) {
    std::printf("%s\n", uiReportLine(uiReport(session, step)).c_str());
    std::fflush(stdout);
}

}  // namespace

int uiCommand(const std::vector<std::string>& args) {
    std::string unknown = CommandLine::unknownOption(args, kOptions);
    if (!unknown.empty()) return usage("unknown option --" + unknown);
    std::string error;
    auto cl = CommandLine::parse(args, {}, error);
    if (!cl) return usage(error);
    if (!cl->positional().empty()) return usage("unexpected argument " + cl->positional()[0]);
    if (!cl->has("script")) return usage("--script is required");

    HeadlessGame::Options options;
    if (!cl->getSeed(options.seed, error)) return usage(error);
    if (!cl->getLanguage(options.language, error)) return usage(error);
    bool ok = true;
    std::optional<long> now = cl->getInt("now", ok);
    if (!ok || (now && (*now < 0 || *now > kLastEpoch)))
        return usage("--now takes seconds since the epoch, from 0 to " +
                     std::to_string(kLastEpoch));
    options.clock = now ? *now : pw::Clock::now();
    std::optional<int> videoAnswer = 1;
    int videoState = 1;
    if (cl->has("video")) {
        const std::string how = cl->get("video");
        if (how == "none") {
            videoAnswer = 0;
            videoState = 0;
        } else if (how == "fail") {
            videoAnswer = 0;
        } else if (how != "ok") {
            return usage("--video takes ok, none or fail");
        }
    }
    if (cl->has("data") && cl->get("data").empty()) return usage("--data needs a folder");
    options.stateDir = cl->get("data");
    options.setResources(cl->get("res"));

    std::vector<UiStep> steps;
    if (!parseUiScript(cl->get("script"), steps, error)) return fail(error);

    HeadlessGame game(options);
    if (!game.booted()) return fail(game.error());
    qzGameRecordingHost& host = game.host();
    host.setVideoAnswer(videoAnswer);
    host.setAdState(1, videoState);  // the prop video
    host.setAdState(2, videoState);  // every other rewarded video
    if (!finishLoading(kLoadingFrames)) return fail("the loading screen did not finish");

    UiSession session(game);
    print(session, "launch");
    for (size_t i = 0; i < steps.size(); ++i) {
        const UiStep& step = steps[i];
        session.beginStep();
        if (!step.kind->run(session, step.arg, error)) {
            return fail("step " + std::to_string(i + 1) + " '" + step.text + "': " + error);
        }
        print(session, step.text);
    }
    return 0;
}

}  // namespace pipwick
