#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// --info: what the window did, for measuring start-up, the menu's arrival and the cost of the
// frames after it (the logo and the loader before it are not what a player sits through).
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    FrameStats();
    // After each presented frame; `menuShown` once the menu scene is active.
    void Presented(bool menuShown);
    void Print(const std::string& renderer) const;

    std::uint64_t presented() const { return presented_; }

private:
    Clock::time_point start_;
    std::optional<Clock::time_point> firstPresent_, secondPresent_, lastPresent_, menuPresent_;
    std::uint64_t presented_ = 0, menuFrame_ = 0;
    double menuCpuSeconds_ = 0;
};
