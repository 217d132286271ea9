#include "backends/media/FontStack.h"

#include <cstdint>
#include <filesystem>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr const char* kFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf",
};

bool IsSpace(std::uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xa0;
}

// Jamo, compatibility jamo and syllables. The CJK face has a few of them; a Korean text drawn
// partly from it would mix two designs and weights in one word.
bool IsHangul(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x3130 && c <= 0x318f) || (c >= 0xa960 && c <= 0xa97f) ||
           (c >= 0xac00 && c <= 0xd7ff);
}

// FreeType reads a file through this rather than mapping it: the pages of a mapped file it
// touches, and those the kernel maps around each, would stay resident.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto* file = static_cast<SDL_RWops*>(stream->descriptor.pointer);
    const bool moved = SDL_RWseek(file, static_cast<Sint64>(offset), RW_SEEK_SET) >= 0;
    if (count == 0) return moved ? 0 : 1;
    return moved ? static_cast<unsigned long>(SDL_RWread(file, buffer, 1, count)) : 0;
}

}  // namespace

// Faces are needed only while labels are laid out, and each holds its tables and glyph cache:
// a few are kept open.
FontStack::FontStack() : fonts_(SIZE_MAX, kKeptFaces) {
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    shaped_ = major > 0 || minor > 0 || patch > 0;
    for (int face = 0; face < FaceCount; ++face) {
        fileOf_[face] = face;
        if (std::filesystem::exists(kFiles[face])) continue;
        if (face == Italic)
            fileOf_[face] = Regular;
        else if (face == BoldItalic)
            fileOf_[face] = Bold;
        else if (face == HangulBold)
            fileOf_[face] = Hangul;
        else {
            Log::Error("Font file {} is missing; text in its scripts will not show", kFiles[face]);
            fileOf_[face] = -1;
        }
    }
}

FontStack::~FontStack() {
    fonts_.Clear();
    for (UnscaledFace& unscaled : unscaled_) {
        if (unscaled.face) FT_Done_Face(unscaled.face);
        if (unscaled.file) SDL_RWclose(unscaled.file);
    }
    if (library_) FT_Done_FreeType(library_);
}

FT_Face FontStack::Unscaled(int file) {
    UnscaledFace& unscaled = unscaled_[file];
    if (unscaled.face) return unscaled.face;
    if (!library_ && FT_Init_FreeType(&library_) != 0) return nullptr;
    if (!unscaled.file) unscaled.file = SDL_RWFromFile(kFiles[file], "rb");
    if (!unscaled.file) return nullptr;
    unscaled.stream = {};
    unscaled.stream.descriptor.pointer = unscaled.file;
    unscaled.stream.size = static_cast<unsigned long>(SDL_RWsize(unscaled.file));
    unscaled.stream.read = ReadAt;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &unscaled.stream;
    if (FT_Open_Face(library_, &args, 0, &unscaled.face) != 0) unscaled.face = nullptr;
    return unscaled.face;
}

int FontStack::ShapedAdvance(std::uint64_t id, std::uint32_t codepoint) {
    const int face = static_cast<int>(id >> 48) - 1;
    if (!shaped_ || face < 0 || face >= FaceCount || fileOf_[face] < 0) return -1;
    const int file = fileOf_[face];
    // Each advance read from the file is a seek and a read: kept, for the few letters labels use.
    if (units_.size() >= kKeptAdvances) units_.clear();
    const std::uint64_t key = (static_cast<std::uint64_t>(file) << 32) | codepoint;
    auto known = units_.find(key);
    if (known == units_.end()) {
        FT_Face ft = Unscaled(file);
        FT_Fixed units = 0;
        if (!ft || FT_Get_Advance(ft, FT_Get_Char_Index(ft, codepoint), FT_LOAD_NO_SCALE, &units) != 0)
            return -1;
        known = units_.emplace(key, Advance{units, ft->units_per_EM}).first;
    }
    // As FreeType scales an advance for a light-hinted load, and HarfBuzz rounds it to 1/64.
    const long px = static_cast<long>((id >> 16) & 0xffffff);
    const FT_Fixed scale = FT_DivFix(px * 64, known->second.perEm);
    const FT_Long scaled = FT_MulDiv(known->second.units, scale, 64);
    return static_cast<int>((scaled + (1 << 9)) >> 10);
}

TTF_Font* FontStack::Open(int face, int px, int style, int outline, std::uint64_t frame) {
    const int file = fileOf_[face];
    if (file < 0 || fileOf_[file] != file) return nullptr;
    // The styles SDL_ttf adds where the family has no such file.
    if (file != face) style |= face == Italic || face == BoldItalic ? TTF_STYLE_ITALIC : TTF_STYLE_BOLD;
    const Key key{file, px, style};
    if (Opened* opened = fonts_.Find(key, frame)) {
        // A change empties the face's glyph cache, so the face keeps its outline while it holds.
        if (opened->outline != outline) {
            TTF_SetFontOutline(opened->font.get(), outline);
            opened->outline = outline;
        }
        return opened->font.get();
    }
    // FreeType reads the tables it needs from the file rather than a copy of it in memory.
    SDL_RWops* rw = SDL_RWFromFile(kFiles[file], "rb");
    if (!rw) {
        if (!warned_) Log::Error("Cannot read font {}: {}", kFiles[file], SDL_GetError());
        warned_ = true;
        fileOf_[file] = -1;
        return nullptr;
    }
    FontPtr font(TTF_OpenFontRW(rw, 1, px));
    if (!font) {
        if (!warned_) Log::Error("Cannot open font {} at {} px: {}", kFiles[file], px, TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    TTF_SetFontStyle(font.get(), style);
    TTF_SetFontOutline(font.get(), outline);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return fonts_.Insert(key, Opened{std::move(font), outline}, 1, frame).font.get();
}

FontStack::Set FontStack::Fonts(int px, bool bold, bool italic, int outline, std::uint64_t frame) {
    const int latin = bold ? (italic ? BoldItalic : Bold) : (italic ? Italic : Regular);
    const int slant = italic ? TTF_STYLE_ITALIC : 0;
    const int cjkStyle = (bold ? TTF_STYLE_BOLD : 0) | slant;
    Set set;
    set.stack_ = this;
    set.faces_ = {latin, Cjk, bold ? HangulBold : Hangul};
    set.styles_ = {0, cjkStyle, slant};
    set.px_ = px;
    set.outline_ = outline;
    set.frame_ = frame;
    return set;
}

TTF_Font* FontStack::Set::Font(int slot) {
    if (!stack_ || slot < 0 || slot >= kSlots) return nullptr;
    return stack_->Open(faces_[slot], px_, styles_[slot], outline_, frame_);
}

// Face, style, pixel size and outline, one field each; never 0 for a face in range.
std::uint64_t FontStack::Set::Id(int slot) const {
    if (slot < 0 || slot >= kSlots) return 0;
    return (static_cast<std::uint64_t>(faces_[slot] + 1) << 48) |
           (static_cast<std::uint64_t>(styles_[slot]) << 40) | (static_cast<std::uint64_t>(px_) << 16) |
           static_cast<std::uint64_t>(outline_);
}

TTF_Font* FontStack::ById(std::uint64_t id, std::uint64_t frame) {
    const int face = static_cast<int>(id >> 48) - 1;
    if (face < 0 || face >= FaceCount) return nullptr;
    return Open(face, static_cast<int>((id >> 16) & 0xffffff), static_cast<int>((id >> 40) & 0xff),
                OutlineOf(id), frame);
}

int FontStack::Choose(Set& set, int current, std::uint32_t codepoint) {
    // Spaces stay with the run they are in, so a sentence in one script stays one run.
    if (current >= 0 && IsSpace(codepoint) && TTF_GlyphIsProvided32(set.Font(current), codepoint))
        return current;
    if (IsHangul(codepoint))
        if (TTF_Font* font = set.Font(kHangulSlot); font && TTF_GlyphIsProvided32(font, codepoint))
            return kHangulSlot;
    for (int slot = 0; slot < kSlots; ++slot)
        if (TTF_Font* font = set.Font(slot); font && TTF_GlyphIsProvided32(font, codepoint)) return slot;
    if (current >= 0) return current;
    for (int slot = 0; slot < kSlots; ++slot)
        if (set.Font(slot)) return slot;
    return -1;
}

}  // namespace engine
