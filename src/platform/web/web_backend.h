// The browser backend: the 640 x 480 picture on the page's canvas, scaled by whole numbers with crisp
// pixels and letterboxed; keys, typed characters, the mouse and controllers from the page's events and the
// Gamepad API; the sound buffers mixed by the shared mixer and played through Web Audio; the user folder
// kept in the browser's storage (platform/web/web_storage.h). Written against Emscripten's HTML5 interface
// and our own JavaScript beside it (library_quarzel.js, pre.js, index.html).
//
// Nothing here blocks: the browser calls the page once per animation frame, and the game's main loop runs
// its passes until it would wait (the host's WaitEvent marks that), on a clock that moves 30 ms with each
// step of the game the frame pacer lets run.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform::web {

std::unique_ptr<BackendFactory> MakeWebBackend();

// What the page's animation frame does before the main loop's passes: samples the controllers, lets held
// controller directions repeat, and moves the game's clock on by one step of 30 ms when `step` is true.
// Then the passes run until LoopWaiting() says the loop asked to wait. Nothing happens without a host.
void BeginAnimationFrame(bool step);
bool LoopWaiting();

// A parameter of the page's address (index.html?timedemo=NAME); "" when it is not there.
std::string PageParameter(const char* name);
// Tells the page that the title is on screen (window.quarzel.ready resolves).
void AnnounceReady();
// A line for the page's status (under the picture) and the console.
void ShowStatus(const std::string& text);
// The game ended (its menu's quit): the page says so and how to start again.
void AnnounceEnd(int exitCode);

}  // namespace platform::web
