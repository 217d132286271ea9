// The game's sounds made in the browser, in the page's worker (tools/web/sound-worker.js): the
// same synthesiser and recipes as the build's sound files, written to /sounds.

#include <emscripten.h>

#include <exception>
#include <iostream>

#include "tools/synth/Catalog.h"

extern "C" EMSCRIPTEN_KEEPALIVE int siptoss_make_sounds() {
    try {
        synth::writeAll("/sounds");
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "siptoss sounds: " << e.what() << '\n';
        return 0;
    }
}
