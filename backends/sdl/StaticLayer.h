#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backends/sdl/SdlHandles.h"

namespace engine {

// The quads of a frame that have not changed since the frame before, drawn once into a
// texture of their own and copied each frame, so that the room, the table and a window's
// backdrop cost one opaque copy instead of a fill per layer. The device decides which quads
// belong (those no changing quad drawn before them overlaps); this keeps what was seen and
// the texture, and knows whether the texture still holds what the frame wants.
class StaticLayer {
public:
    explicit StaticLayer(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Starts a frame: what was seen in this one is kept as the frame before's.
    void BeginFrame();
    // Records a quad's signature; true when the frame before had the same quad.
    bool Steady(std::uint64_t signature);
    // The texture to copy, `w` x `h` pixels (made anew, holding nothing, when the size changed).
    SDL_Texture* Texture(int w, int h);
    // True when the texture was last drawn with the quads `key` stands for.
    bool Holds(std::uint64_t key) const { return texture_ && key == key_; }
    void Drawn(std::uint64_t key) { key_ = key; }

private:
    SDL_Renderer* renderer_;
    std::vector<std::uint64_t> seen_, seenBefore_;  // the latter sorted
    TexturePtr texture_;
    int w_ = 0, h_ = 0;
    std::uint64_t key_ = 0;
};

}  // namespace engine
