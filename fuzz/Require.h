#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

// A broken promise of the parser under test: reported and aborted on, in every build type,
// so the fuzzer keeps the input and the corpus replay fails.
inline void Require(bool holds, std::string_view promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(promise.size()), promise.data());
    std::abort();
}

}  // namespace fuzz
