#pragma once
// What a host calls around the game's life: launch, going to the background and back.

namespace GameApp {

/// Loads the resource pack, sets the frame interval and starts the game. The host has set
/// the view's frame size before.
void applicationDidFinishLaunching();
/// The frame loop stops and the music pauses.
void applicationDidEnterBackground();
/// The frame loop and the music go on.
void applicationWillEnterForeground();

}  // namespace GameApp
