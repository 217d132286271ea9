#pragma once
#include <SDL.h>

#include <span>
#include <vector>

namespace engine {

// The parts of a raster that draw anything, as a few rectangles of whole cells, so that a
// turned sprite is drawn as triangles over them and the see-through rest of its quad is not
// filled (the logo's sun burst leaves about half of its square empty between the rays).
class CoverMesh {
public:
    static constexpr int kCells = 16;  // across and down
    // Rectangles in `surface`'s pixels (ARGB8888) that cover every pixel that is not fully
    // transparent and the pixel around it, which filtering reads; empty when they would leave
    // too little out to pay for the triangles.
    static std::vector<SDL_Rect> Of(const SDL_Surface& surface);
    // Appends the triangles of `cover` for a raster of w x h drawn into `dst`, turned `degrees`
    // clockwise about its centre as SDL_RenderCopyEx turns it, flipped, every vertex `tint`.
    static void Triangles(std::span<const SDL_Rect> cover, int w, int h, const SDL_FRect& dst, double degrees,
                          bool flipX, bool flipY, SDL_Color tint, std::vector<SDL_Vertex>& vertices,
                          std::vector<int>& indices);
};

}  // namespace engine
