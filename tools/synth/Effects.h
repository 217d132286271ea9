#pragma once

// The game's sound effects. Each recipe returns the raw sound; levels and edge fades are
// applied in one place by the catalogue.

#include "tools/synth/Voices.h"

namespace synth {

Buffer drinkSound();      // two-three glugs and a little sparkle
Buffer tossSound();       // rising whoosh
Buffer failSound();       // low detuned buzz that sags
Buffer gameOverSound();   // four falling "wah" notes
Buffer cupTableSound();   // cup set down on wood
Buffer slideSound();      // soft falling swish between scenes
Buffer coinTicksSound();  // loopable run of coin ticks
Buffer buttonSound();     // UI pop

}  // namespace synth
