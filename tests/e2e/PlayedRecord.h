#pragma once
#include <string>

namespace e2e {

// A record with something of everything to lose: money, both characters part paid, a best,
// the tutorial closed.
inline const std::string kPlayedRecord =
    R"({"money":500,"bestMoney":90,"character_B_AlreadySpenty":100,"character_C_AlreadySpenty":40,)"
    R"("version":"0.1.0","tutorialEnd":true,"language":"","bgmSW":true,"bgmValue":0,"soundSW":true,)"
    R"("soundValue":0,"shockSW":true})";

}  // namespace e2e
