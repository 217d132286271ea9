#pragma once

namespace engine {

// Whether the process may start threads of its own: the SDK's worker, scene decoding, the
// rasteriser's helpers, the audio opener. Not on the single-threaded web build, nor with
// `--threads off`: each of those jobs then runs on the main thread at the point where the
// threaded path takes up its result, so the game's outputs stay the same. Any thread.
bool ThreadsAllowed();
// Set before the engine starts work; jobs already on a thread finish there.
void AllowThreads(bool allowed);

}  // namespace engine
