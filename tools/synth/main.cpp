// Writes every game sound as a WAV file: siptoss_synth OUTDIR

#include <exception>
#include <iostream>

#include "tools/synth/Catalog.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: siptoss_synth OUTDIR\n";
        return 2;
    }
    try {
        synth::writeAll(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "siptoss_synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
