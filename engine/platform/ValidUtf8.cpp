/*
 * Copies the text one UTF-8 sequence at a time: the lead byte sets the length, the bytes after it
 * are checked, and a failure costs one byte before decoding resumes.
 */
#include "engine/platform/ValidUtf8.h"

namespace engine {

std::string ToValidUtf8(std::string_view text, bool& changed) {
    std::string out;
    out.reserve(text.size());
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = byte(i);
        std::size_t length = c < 0x80                   ? 1
                             : (c >= 0xC2 && c <= 0xDF) ? 2
                             : (c >= 0xE0 && c <= 0xEF) ? 3
                             : (c >= 0xF0 && c <= 0xF4) ? 4
                                                        : 0;
        bool ok = length != 0 && i + length <= text.size();
        if (ok && length >= 2) {
            // The second byte's narrower ranges shut out overlong forms (E0, F0), surrogates (ED)
            // and values above U+10FFFF (F4).
            unsigned char low = 0x80, high = 0xBF;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
            ok = byte(i + 1) >= low && byte(i + 1) <= high;
            for (std::size_t k = 2; ok && k < length; ++k) ok = byte(i + k) >= 0x80 && byte(i + k) <= 0xBF;
        }
        if (ok) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            changed = true;
            // Only the lead byte is skipped, so E2 82 41 gives two U+FFFD and then A.
            ++i;
        }
    }
    return out;
}

}  // namespace engine
