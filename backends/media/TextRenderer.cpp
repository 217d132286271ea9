#include "backends/media/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/media/RichText.h"
#include "backends/media/TextFit.h"
#include "backends/media/TextLayout.h"
#include "backends/media/TextureFilter.h"

namespace engine {
namespace {

// Labels kept beyond a frame's own: a screen's worth of labels of other screens and sizes.
constexpr std::size_t kLabelBudget = 2u << 20;
constexpr std::size_t kMaxLabels = 600;

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t PackRgb(const Color& c) {
    return (std::uint32_t{Channel(c.r)} << 16) | (std::uint32_t{Channel(c.g)} << 8) | Channel(c.b);
}

TexturePtr Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
}

Color Shaded(const Color& c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

void Tint(SDL_Texture* texture, const Color& rgb, float alpha) {
    SDL_SetTextureColorMod(texture, Channel(rgb.r), Channel(rgb.g), Channel(rgb.b));
    SDL_SetTextureAlphaMod(texture, Channel(alpha));
}

}  // namespace

// How far a label made at another size may be stretched: ln(1.125), 12.5% either way.
constexpr float kNearEnough = 0.1178f;

// A label's size that has not changed for this many frames is laid out at that size.
constexpr std::uint64_t kSettleFrames = 8;

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer), labels_(kLabelBudget, kMaxLabels) {}

void TextRenderer::Made::Add(const Size& size) {
    auto last = sizes.begin() + static_cast<std::ptrdiff_t>(count);
    auto same = std::find_if(sizes.begin(), last, [&](const Size& s) {
        return s.px == size.px && s.outline == size.outline && s.fit == size.fit;
    });
    if (same == last) {
        if (count < kKept) ++count;
        same = sizes.begin() + static_cast<std::ptrdiff_t>(count) - 1;
    }
    std::rotate(sizes.begin(), same, same + 1);
    sizes[0] = size;
}

std::size_t TextRenderer::StyleHash(const KeyView& key) {
    return SizeHash(std::uint64_t{std::hash<std::string_view>{}(key.text)} ^
                    (static_cast<std::uint64_t>(key.flags) << 28) ^
                    (static_cast<std::uint64_t>(key.baked) * 40503u));
}

TextRenderer::Label* TextRenderer::Near(const KeyView& key, std::uint64_t frame, int& px) {
    auto made = made_.find(StyleHash(key));
    if (made == made_.end()) return nullptr;
    Label* best = nullptr;
    float bestError = kNearEnough;
    for (std::size_t i = 0; i < made->second.count; ++i) {
        const Made::Size& size = made->second.sizes[i];
        const float error = std::fabs(std::log(static_cast<float>(size.px) / static_cast<float>(key.px)));
        if (error >= bestError) continue;
        if (Label* label = labels_.Find(
                KeyView{key.text, size.px, size.outline, key.flags, key.baked, size.fit}, frame)) {
            best = label;
            bestError = error;
            px = size.px;
        }
    }
    return best;
}

TextRenderer::Label TextRenderer::Build(const DrawCommand& command, float scale, const Fit& fit,
                                        std::optional<Color> baked, std::uint64_t frame) {
    ++built_;
    int outline = OutlinePixels(command, scale);
    auto spans =
        RichText::Parse(*command.text, command.fontSize, command.bold, command.richText, command.unitScale);
    if (fit.boxW > 0) {
        TextFit::Fitted fitted = TextFit::Fit(std::move(spans), scale, fit.boxW, fit.boxH, outline,
                                              command.minFontSize / command.fontSize, fonts_, frame);
        spans = std::move(fitted.spans);
        if (outline > 0)
            outline = std::max(1, static_cast<int>(std::lround(static_cast<float>(outline) * fitted.share)));
    }
    ComposedText composed = TextLayout::Compose(spans, scale, outline, command.align, baked, fonts_, frame);
    Label label;
    label.blockW = composed.blockW;
    label.blockH = composed.blockH;
    label.pad = composed.pad;
    label.fill = Upload(renderer_, composed.fill.get());
    label.outline = Upload(renderer_, composed.outline.get());
    return label;
}

TextRenderer::Fit TextRenderer::FitOf(const DrawCommand& command, float scale) {
    if (command.minFontSize <= 0) return {};
    return {static_cast<int>(std::lround(std::fabs(command.w) * scale)),
            static_cast<int>(std::lround(std::fabs(command.h) * scale)),
            static_cast<int>(std::lround(command.minFontSize * scale))};
}

int TextRenderer::OutlinePixels(const DrawCommand& command, float scale) {
    if (command.outlineWidth <= 0 || command.outline.a <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(command.outlineWidth * scale)));
}

TextRenderer::Placement TextRenderer::Place(const DrawCommand& command, float scale, std::uint64_t frame,
                                            bool moving) {
    Placement placed;
    if (!command.text || command.text->empty() || command.fontSize <= 0 || command.color.a <= 0)
        return placed;
    const int px = std::clamp(static_cast<int>(std::lround(command.fontSize * scale)), 1, 1024);
    std::optional<Color> baked;
    std::uint32_t bakedKey = 0;
    if (command.richText && RichText::HasColorTag(*command.text)) {
        baked = Color{command.color.r, command.color.g, command.color.b, 1};
        bakedKey = 0x1000000u | PackRgb(command.color);
    }
    const unsigned flags = (command.bold ? 1u : 0u) | (command.richText ? 2u : 0u) |
                           (static_cast<unsigned>(command.align) << 2) |
                           (static_cast<unsigned>(std::lround(scale * 16)) << 4);
    const KeyView key{*command.text, px,       OutlinePixels(command, scale),
                      flags,         bakedKey, FitOf(command, scale)};
    Made& made = made_[StyleHash(key)];
    if (made.lastPx != key.px) {
        made.lastPx = key.px;
        made.movedFrame = frame;
    }
    int madePx = px;
    Label* label = labels_.Find(key, frame);
    // A size on the move borrows the nearest made; one that holds gets its own.
    if (!label && moving && frame - made.movedFrame < kSettleFrames) label = Near(key, frame, madePx);
    if (!label) {
        Label built = Build(command, scale, key.fit, baked, frame);
        const std::size_t bytes = static_cast<std::size_t>(built.blockW + 2 * built.pad) *
                                  static_cast<std::size_t>(built.blockH + 2 * built.pad) *
                                  (built.outline ? 8 : 4);
        label =
            &labels_.Insert(Key{std::string(key.text), key.px, key.outline, key.flags, key.baked, key.fit},
                            std::move(built), bytes, frame);
        made.Add({key.px, key.outline, key.fit});
    }
    if (!label->fill) return placed;

    // A borrowed label is stretched to the size asked for.
    const float stretch = static_cast<float>(px) / static_cast<float>(madePx);
    const float blockW = static_cast<float>(label->blockW) * stretch;
    const float blockH = static_cast<float>(label->blockH) * stretch;
    const float cx = command.x * scale, cy = command.y * scale;
    const float boxW = std::fabs(command.w) * scale;
    const float left = command.align == TextAlign::Left     ? cx - boxW / 2
                       : command.align == TextAlign::Center ? cx - blockW / 2
                                                            : cx + boxW / 2 - blockW;
    const float top = cy - blockH / 2;
    const float pad = static_cast<float>(label->pad) * stretch;
    placed.fill = label->fill.get();
    placed.outline = label->outline.get();
    placed.baked = baked.has_value();
    placed.dst = {left - pad, top - pad, blockW + 2 * pad, blockH + 2 * pad};
    // Unturned text laid out at its pixel size is copied onto whole pixels unfiltered.
    placed.straight = command.rotation == 0 && madePx == px;
    if (placed.straight) {
        placed.pixels = {static_cast<int>(std::lround(placed.dst.x)),
                         static_cast<int>(std::lround(placed.dst.y)), label->blockW + 2 * label->pad,
                         label->blockH + 2 * label->pad};
        placed.dst.x = static_cast<float>(placed.pixels.x);
        placed.dst.y = static_cast<float>(placed.pixels.y);
    }
    placed.centre = {cx - placed.dst.x, cy - placed.dst.y};
    return placed;
}

void TextRenderer::Draw(const DrawCommand& command, const Placement& placed, std::span<const SDL_Rect> pieces,
                        float shade) {
    if (!placed.fill) return;
    const SDL_ScaleMode filter = placed.straight ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    const auto copy = [&](SDL_Texture* texture) {
        SetTextureFilter(renderer_, texture, filter);
        if (!placed.straight) {
            SDL_RenderCopyExF(renderer_, texture, nullptr, &placed.dst, command.rotation, &placed.centre,
                              SDL_FLIP_NONE);
            return;
        }
        for (const SDL_Rect& piece : pieces) {
            const SDL_Rect src{piece.x - placed.pixels.x, piece.y - placed.pixels.y, piece.w, piece.h};
            SDL_RenderCopy(renderer_, texture, &src, &piece);
        }
    };
    if (placed.outline) {
        Tint(placed.outline, Shaded(command.outline, shade), command.outline.a * command.color.a);
        copy(placed.outline);
    }
    Tint(placed.fill, Shaded(placed.baked ? Color::White() : command.color, shade), command.color.a);
    copy(placed.fill);
}

void TextRenderer::Trim(std::uint64_t frame) {
    labels_.Trim(frame);
    // Only a hint of what was made: forgotten whole before texts that change (a counter) pile up.
    if (made_.size() > 2 * kMaxLabels) made_.clear();
    fonts_.Trim(frame);
}

}  // namespace engine
