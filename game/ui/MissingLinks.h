#pragma once
#include "engine/platform/Log.h"

// A screen's scene links that turned out missing: each kind (a bit) is logged once, however
// often the screen needs it.
class MissingLinks {
public:
    explicit MissingLinks(const char* screen) : screen_(screen) {}
    void Report(unsigned bit, const char* what) {
        if (reported_ & bit) return;
        reported_ |= bit;
        engine::Log::Error("{} has no {}", screen_, what);
    }

private:
    const char* screen_;
    unsigned reported_ = 0;
};
