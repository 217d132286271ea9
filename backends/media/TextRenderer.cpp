#include "backends/media/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/media/RichText.h"
#include "backends/media/TextFit.h"
#include "backends/media/TextLayout.h"
#include "backends/media/TextureFilter.h"

namespace engine {
namespace {

constexpr std::size_t kLabelBudget = 48u << 20;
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

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer), labels_(kLabelBudget, kMaxLabels) {}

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

TextRenderer::Placement TextRenderer::Place(const DrawCommand& command, float scale, std::uint64_t frame) {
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
    Label* label = labels_.Find(key, frame);
    if (!label) {
        Label built = Build(command, scale, key.fit, baked, frame);
        const std::size_t bytes = static_cast<std::size_t>(built.blockW + 2 * built.pad) *
                                  static_cast<std::size_t>(built.blockH + 2 * built.pad) *
                                  (built.outline ? 8 : 4);
        label =
            &labels_.Insert(Key{std::string(key.text), key.px, key.outline, key.flags, key.baked, key.fit},
                            std::move(built), bytes, frame);
    }
    if (!label->fill) return placed;

    const float cx = command.x * scale, cy = command.y * scale;
    const float boxW = std::fabs(command.w) * scale;
    const float left = command.align == TextAlign::Left ? cx - boxW / 2
                       : command.align == TextAlign::Center
                           ? cx - static_cast<float>(label->blockW) / 2
                           : cx + boxW / 2 - static_cast<float>(label->blockW);
    const float top = cy - static_cast<float>(label->blockH) / 2;
    const auto pad = static_cast<float>(label->pad);
    placed.fill = label->fill.get();
    placed.outline = label->outline.get();
    placed.baked = baked.has_value();
    placed.dst = {left - pad, top - pad, static_cast<float>(label->blockW) + 2 * pad,
                  static_cast<float>(label->blockH) + 2 * pad};
    // Unturned text is laid out at its pixel size, so it is copied onto whole pixels unfiltered.
    placed.straight = command.rotation == 0;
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
    fonts_.Trim(frame);
}

}  // namespace engine
