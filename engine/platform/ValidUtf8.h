#pragma once
#include <string>
#include <string_view>

namespace engine {

// TEXT with each byte that is not part of valid UTF-8 (by the JSON reader's rules, RFC 3629)
// replaced by U+FFFD; CHANGED is set when one was. Any thread.
std::string ToValidUtf8(std::string_view text, bool& changed);

}  // namespace engine
