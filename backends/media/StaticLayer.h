#pragma once
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "backends/media/DirtyBoxes.h"
#include "backends/media/SdlHandles.h"

namespace engine {

// The last frame, kept in a texture of its own: each frame only the boxes around what changed
// since are drawn into it, and it is copied to the screen whole, so that the room, the table
// and a window's backdrop cost one opaque copy instead of a fill per layer.
class StaticLayer {
public:
    explicit StaticLayer(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Starts a frame: what was seen in this one is kept as the frame before's.
    void BeginFrame();
    // Records a quad by what it looks like and the box of its pieces; true when the frame
    // before had a quad that looked the same.
    bool Steady(std::uint64_t look, const SDL_Rect& box);
    // Adds the boxes of the frame before's quads that this frame has none like, after every Steady.
    void AddGone(DirtyBoxes& boxes, const SDL_Rect& bounds) const;
    // The texture to copy, `w` x `h` pixels (made anew, holding nothing, when the size changed).
    SDL_Texture* Texture(int w, int h);
    // True when the texture holds a frame drawn with `setting` (the clear colour and viewport).
    bool Holds(std::uint64_t setting) const { return texture_ && held_ && setting == setting_; }
    // The texture now holds this frame, drawn with `setting`.
    void Drawn(std::uint64_t setting);
    // Gives up what the texture holds.
    void Forget() { held_ = false; }
    // Weighs a frame's cost in pixels with the layer (copied, and what changed drawn into it)
    // and without it (every quad drawn): true while, over the last few frames, the layer
    // costs less (its copy is the cheapest fill there is). A slide or a shake never pays; a lone frame of
    // change does not throw the layer away; it is taken up again a few steady frames after a slide.
    bool Pays(std::uint64_t withLayer, std::uint64_t without);

private:
    using Seen = std::pair<std::uint64_t, SDL_Rect>;
    SDL_Renderer* renderer_;
    std::vector<Seen> seen_, seenBefore_;  // the latter sorted by look
    std::vector<char> matched_;            // per seenBefore_ entry: this frame has it too
    TexturePtr texture_;
    int w_ = 0, h_ = 0;
    bool held_ = false;
    std::uint64_t setting_ = 0;
    double withLayer_ = 0, without_ = 0;  // running means of the two costs
};

}  // namespace engine
