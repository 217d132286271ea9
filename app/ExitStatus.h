#pragma once

// What the app's exit status tells a tool or a test; --help and the README list them.
enum ExitStatus : int {
    kExitOk = 0,
    kExitNoWindow = 1,
    // A bad option or value, or an --input file that cannot be read: nothing ran.
    kExitBadInput = 2,
    // An --input tap named no active object when it was due: the run stopped there.
    kExitTapMissed = 3,
    // The run went to its end, but a --trace or --screenshot asked for, or the saved record, was
    // not (fully) written.
    kExitOutputMissing = 4,
};
