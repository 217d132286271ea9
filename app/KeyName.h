#pragma once
#include <optional>
#include <string>
#include <string_view>

// The name the window reports for the key called NAME, SDL's key names in any case ("return"
// gives "Return", "a" gives "A"); std::nullopt when no key has that name.
std::optional<std::string> CanonicalKeyName(std::string_view name);
