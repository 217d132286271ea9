/*
 * Remembers the quad signatures of the previous frame and owns the layer's texture; BeginFrame has
 * to run before a frame's Steady calls, since it sorts the signatures gathered so far into the
 * list that Steady searches.
 */
#include "backends/sdl/StaticLayer.h"

#include <algorithm>

namespace engine {

void StaticLayer::BeginFrame() {
    std::swap(seen_, seenBefore_);
    std::sort(seenBefore_.begin(), seenBefore_.end());
    seen_.clear();
}

bool StaticLayer::Steady(std::uint64_t signature) {
    seen_.push_back(signature);
    return std::binary_search(seenBefore_.begin(), seenBefore_.end(), signature);
}

SDL_Texture* StaticLayer::Texture(int w, int h) {
    if (!texture_ || w != w_ || h != h_) {
        texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (texture_) {
            SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        }
        w_ = w;
        h_ = h;
        // The old key described the texture just replaced.
        key_ = 0;
    }
    return texture_.get();
}

}  // namespace engine
