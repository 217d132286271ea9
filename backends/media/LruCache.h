#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

// A map that forgets its least recently used entries past a byte or count budget.
// Entries touched in the current frame are never evicted, so a pointer returned by
// Find or Insert stays valid until the next Trim with a later frame.
// Hash and Eq may be transparent: Find then takes a lookup key that does not allocate.
template <class Key, class Value, class Hash, class Eq = std::equal_to<>>
class LruCache {
public:
    LruCache(std::size_t maxBytes, std::size_t maxCount) : maxBytes_(maxBytes), maxCount_(maxCount) {}

    // The entry for `key`, marked used in `frame`; null when absent.
    template <class K>
    Value* Find(const K& key, std::uint64_t frame) {
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second.lru);
        it->second.lastUsed = frame;
        return &it->second.value;
    }

    // Adds (or replaces) the entry for `key`, counted as `bytes`, marked used in `frame`.
    Value& Insert(Key key, Value value, std::size_t bytes, std::uint64_t frame) {
        Erase(key);
        auto [it, added] = map_.try_emplace(std::move(key), Entry{std::move(value), bytes, {}, frame});
        order_.push_front(&it->first);
        it->second.lru = order_.begin();
        bytes_ += bytes;
        return it->second.value;
    }

    template <class K>
    void Erase(const K& key) {
        auto it = map_.find(key);
        if (it == map_.end()) return;
        bytes_ -= it->second.bytes;
        order_.erase(it->second.lru);
        map_.erase(it);
    }

    // Evicts least recently used entries not used in `frame` until within budget.
    void Trim(std::uint64_t frame) {
        while ((bytes_ > maxBytes_ || map_.size() > maxCount_) && !order_.empty()) {
            auto it = map_.find(*order_.back());
            if (it->second.lastUsed == frame) return;
            Erase(it->first);
        }
    }

    void Clear() {
        map_.clear();
        order_.clear();
        bytes_ = 0;
    }

    // A new byte budget, applied at the next Trim.
    void SetMaxBytes(std::size_t maxBytes) { maxBytes_ = maxBytes; }
    std::size_t Size() const { return map_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        Value value;
        std::size_t bytes;
        typename std::list<const Key*>::iterator lru;
        std::uint64_t lastUsed;
    };
    std::unordered_map<Key, Entry, Hash, Eq> map_;
    std::list<const Key*> order_;  // most recent first; points at keys inside map_ nodes
    std::size_t bytes_ = 0;
    std::size_t maxBytes_, maxCount_;
};

}  // namespace engine
