#pragma once
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

// An audio device's voices by id; ids start at 1 and are never handed out twice.
template <class Voice>
class VoiceTable {
public:
    // A fresh voice in its default state.
    VoiceId Create() {
        const VoiceId id = next_++;
        voices_.emplace(id, Voice{});
        return id;
    }
    // The voice, or null when it does not exist.
    Voice* Find(VoiceId id) {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Voice* Find(VoiceId id) const {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    void Erase(VoiceId id) { voices_.erase(id); }

    auto begin() { return voices_.begin(); }
    auto end() { return voices_.end(); }

private:
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine
