#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// At most 40 bytes of TEXT, cut between UTF-8 characters, for quoting outside text in a log line.
inline std::string TextExcerpt(std::string_view text) {
    constexpr std::size_t kMax = 40;
    if (text.size() <= kMax) return std::string(text);
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace engine
