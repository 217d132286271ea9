/*
 * Keeps named floats in an inline array that fills from the front and is searched linearly.
 * Lookups share IndexOf, whose result count_ means the name is absent; entries are overwritten but
 * not removed.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

std::size_t Material::IndexOf(std::string_view name) const {
    std::size_t i = 0;
    while (i < count_ && params_[i].view() != name) ++i;
    return i;
}

void Material::SetFloat(std::string_view name, float value) {
    // Known names are handled before the checks, so a full material still takes new values for the
    // names it has.
    if (const std::size_t i = IndexOf(name); i < count_) {
        params_[i].value = value;
        return;
    }
    if (name.empty() || name.size() > kMaxNameLength) {
        Log::Warning("Material: parameter name '{}' is empty or longer than {} characters; ignored", name,
                     kMaxNameLength);
        return;
    }
    if (count_ == kMaxFloats) {
        Log::Warning("Material: no room for parameter '{}' ({} at most); ignored", name, kMaxFloats);
        return;
    }
    Param& p = params_[count_++];
    // No terminator is stored: a 31-character name fills the array, and length alone marks its
    // end.
    std::copy(name.begin(), name.end(), p.name.begin());
    p.length = static_cast<unsigned char>(name.size());
    p.value = value;
}

float Material::GetFloat(std::string_view name) const {
    const std::size_t i = IndexOf(name);
    return i < count_ ? params_[i].value : 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
    return IndexOf(name) < count_;
}

float Material::dissolve() const {
    return std::clamp(GetFloat(kDissolve), 0.0f, 1.0f);
}

}  // namespace engine
