/*
 * Supplies only an initialiser with an empty body; calling it changes nothing.
 */
#include "game/play/StageDesign.h"

void StageDesign::Init() {}
