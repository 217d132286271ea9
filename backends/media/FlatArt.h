#pragma once
#include <SDL.h>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/Assets.h"

namespace engine {

// Art made only of flat-coloured convex shapes: polygons, rectangles, circles and ellipses,
// each with a fill colour and an opacity, none stroked, grouped, transformed or shaded (the
// logo's sun burst). Drawn turned, it goes as vertex-coloured triangles instead of a filtered
// raster, which a software rasteriser shades for less, over only the shapes' own pixels.
// Edges are feathered over one pixel, as a raster's are smoothed.
class FlatArt {
public:
    // Null unless `svg` holds nothing but such shapes (and comments), with a viewBox or a size.
    static std::optional<FlatArt> Parse(std::string_view svg);

    // Appends the triangles of the art's viewBox drawn into `dst`, turned `degrees` clockwise
    // about its centre as SDL_RenderCopyEx turns a quad, flipped, every colour times `tint`;
    // a shape is clipped to the viewBox, as a raster of it is.
    void Triangles(const SDL_FRect& dst, double degrees, bool flipX, bool flipY, SDL_Color tint,
                   std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

private:
    struct Shape {
        std::vector<SDL_FPoint> points;  // a convex polygon; none for an ellipse
        SDL_FPoint centre{};
        SDL_FPoint radii{};
        SDL_Color color{};
    };
    SDL_FRect box_{};  // the viewBox
    std::vector<Shape> shapes_;
    std::vector<SDL_FPoint> polygon_, scratch_, outer_;  // kept from draw to draw
    std::vector<int> ring_;
};

class TextureCache;

// The flat art of each sprite, parsed the first time it is asked for from the SVG text the
// texture cache reads from its file.
class FlatArtShelf {
public:
    // Null when the sprite's file is not flat art (or cannot be read).
    FlatArt* Of(AssetId id, TextureCache& sources);

private:
    std::unordered_map<AssetId, std::optional<FlatArt>> art_;
};

}  // namespace engine
