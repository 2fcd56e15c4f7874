// The GPU drivers the desktop tests draw with stay loaded until the process ends.
//
// The system's OpenGL drivers keep their own state in static memory and are unloaded when SDL
// closes its last window; the leak checker, run at exit, would then find that state
// unreferenced and report it as the tests' leak. Before any test runs, one hidden window is
// drawn once so that every driver library is loaded, and each loaded library is marked never
// to be unloaded.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

namespace {

int pin(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && info->dlpi_name[0]) {
        // Already loaded: this only adds a reference that is never dropped.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

class GpuDrivers : public ::testing::Environment {
public:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        if (SDL_Window* window = SDL_CreateWindow("drivers", 0, 0, 8, 8, SDL_WINDOW_HIDDEN)) {
            if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
                SDL_RenderClear(renderer);
                SDL_RenderPresent(renderer);
                dl_iterate_phdr(pin, nullptr);
                SDL_DestroyRenderer(renderer);
            }
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new GpuDrivers);

}  // namespace
