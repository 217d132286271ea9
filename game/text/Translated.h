#pragma once
#include <string>

// A text in the eight languages the game is written in, for a look that draws it itself.
struct Translated {
    std::string chineseTraditional;
    std::string chineseSimplified;
    std::string english;
    std::string japanese;
    std::string korean;
    std::string spanish;
    std::string portuguese;
    std::string russian;

    // The device's language's text; English for a language the game is not written in.
    const std::string& ForDevice() const;
};
