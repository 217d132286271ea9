/*
 * Matches each frame's quads by hash against those of the frame before, so that only the boxes
 * that changed need drawing into a kept texture. BeginFrame comes first, then every Steady, then
 * AddGone, which reports what Steady left unmatched. Texture, Drawn and Holds track whether the
 * kept picture can be used again.
 */
#include "backends/media/StaticLayer.h"

#include <algorithm>

namespace engine {

void StaticLayer::BeginFrame() {
    std::swap(seen_, seenBefore_);
    std::sort(seenBefore_.begin(), seenBefore_.end(),
              [](const Seen& a, const Seen& b) { return a.first < b.first; });
    matched_.assign(seenBefore_.size(), 0);
    seen_.clear();
}

bool StaticLayer::Steady(std::uint64_t look, const SDL_Rect& box) {
    seen_.emplace_back(look, box);
    auto it = std::lower_bound(seenBefore_.begin(), seenBefore_.end(), look,
                               [](const Seen& s, std::uint64_t l) { return s.first < l; });
    for (; it != seenBefore_.end() && it->first == look; ++it) {
        // An earlier quad is matched once: of three equal looks against two in the frame before,
        // the third counts as new.
        char& matched = matched_[static_cast<std::size_t>(it - seenBefore_.begin())];
        if (matched) continue;
        matched = 1;
        return true;
    }
    return false;
}

void StaticLayer::AddGone(DirtyBoxes& boxes, const SDL_Rect& bounds) const {
    for (std::size_t i = 0; i < seenBefore_.size(); ++i)
        if (!matched_[i]) boxes.Add(seenBefore_[i].second, bounds);
}

SDL_Texture* StaticLayer::Texture(int w, int h) {
    if (!texture_ || w != w_ || h != h_) {
        texture_.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (texture_) {
            SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        }
        w_ = w;
        h_ = h;
        // A new texture holds no frame yet, so Holds stays false until Drawn.
        held_ = false;
    }
    return texture_.get();
}

void StaticLayer::Drawn(std::uint64_t setting) {
    setting_ = setting;
    held_ = true;
}

bool StaticLayer::Pays(std::uint64_t withLayer, std::uint64_t without) {
    constexpr double kWeight = 0.25;  // of the newest frame in the running means
    withLayer_ += kWeight * (static_cast<double>(withLayer) - withLayer_);
    without_ += kWeight * (static_cast<double>(without) - without_);
    // The layer must be nearly 5% cheaper: against a mean of 1000 without it, its own must stay
    // below about 952.
    return without_ * 20 > withLayer_ * 21;
}

}  // namespace engine
