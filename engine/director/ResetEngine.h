// resetEngine: every engine singleton back to a fresh state. Tests and the headless host
// start with it.
#pragma once

namespace engine {

// The director (its scenes, the engine context's services and view), the caches, the
// settings, the audio backend, the notifications, the file utilities' search paths, the
// label rasterizer and the random source.
void resetEngine();

}  // namespace engine
