#pragma once
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/platform/Log.h"
#include "engine/time/Random.h"

namespace engine {
class Camera;
}

// A plain record the JSON helpers can convert: it provides, where argument lookup finds them,
// to_json(nlohmann::ordered_json&, const T&) writing its fields in order and
// from_json(const nlohmann::ordered_json&, T&) taking the members the object names (and
// leaving the other fields), throwing before a field changes when it cannot hold the value.
template <class T>
concept JsonRecord = requires(nlohmann::ordered_json& out, const nlohmann::ordered_json& in, const T& record,
                              T& target) {
    to_json(out, record);
    from_json(in, target);
};

// Thrown by a record's from_json for a value a field cannot hold: what the field should be,
// completing "\"money\" should be ...".
class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Small shared utilities: an in-place shuffle, JSON conversion of a plain record, two
// screen-coordinate conversions, a debug-log relay, and the device's language and region.
class TamrikToolkit : public engine::ComponentOf<TamrikToolkit> {
public:
    // Shuffles an indexable list in place (top-down Fisher-Yates). Each call makes its own
    // generator, seeded by one draw of the game's seeded one, so --seed replays it; a list of
    // 0 or 1 elements makes none and leaves the game's draws as they were.
    template <class List>
    static void Shuffle(List& deck) {
        const std::size_t count = std::size(deck);
        if (count < 2) return;
        std::mt19937_64 generator(engine::Random::Generator()());
        for (std::size_t i = count - 1; i >= 1; --i) {
            const std::size_t j = std::uniform_int_distribution<std::size_t>(0, i)(generator);
            auto kept = std::move(deck[i]);
            deck[i] = std::move(deck[j]);
            deck[j] = std::move(kept);
        }
    }

    // The record's fields as compact JSON text, in field order.
    template <JsonRecord T>
    static std::string DataToJson(const T& _data) {
        const nlohmann::ordered_json json = _data;
        return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    // Overwrites the fields of `_data` that `_str` names, one member at a time: a member a field
    // cannot take (a wrong type, a number beyond its range, a string that does not decode)
    // leaves that field as it was; a text cut short or broken off keeps every member before the
    // break; members that name no field are ignored. Returns what could not be read, in plain
    // English (empty when all of it was); logs nothing, so the caller says it in its own words.
    template <JsonRecord T>
    static std::vector<std::string> JsonToData(std::string_view _str, T& _data) {
        return ReadFields(
            _str, [&](const nlohmann::ordered_json& member) { from_json(member, _data); },
            [&] { return nlohmann::ordered_json(_data); });
    }

    // The screen position of world point v through cam: pixels from the bottom-left, z the
    // distance in front of the camera. Prints nothing.
    static engine::Vec3 PrintWorldToScreenPoint(engine::Vec3 v, const engine::Camera& cam);
    // Screen pixels (y up from the bottom edge) to GUI ones (y down from the top edge).
    static engine::Vec2 ScreenToGUIPoint(engine::Vec2 v);
    // Writes str to the debug log (for scene hooks).
    void DebugLog(std::string_view str);

    // The device language by its English name ("English", "ChineseSimplified", "Unknown").
    static std::string GetLanguage();
    // The English name of the device's region ("United States"); the code itself for a
    // region the table does not know; "Unknown" when the device reports none.
    static std::string GetCountry();

    // The language name for a locale code: the primary subtag picks the language; for Chinese
    // the script (Hans, Hant) decides, else the region (CN, SG: simplified; TW, HK, MO:
    // traditional), else it is plain "Chinese". Case, "_" separators and a POSIX ".charset"
    // or "@modifier" are ignored.
    static std::string_view LanguageOf(std::string_view localeCode);
    // The English name for a region code such as "US" (any case); as above for the rest.
    static std::string CountryOf(std::string_view regionCode);

private:
    // JsonToData without the record's type: TAKE applies a one-member object, CURRENT gives
    // the record as it now is.
    static std::vector<std::string> ReadFields(std::string_view text,
                                               const std::function<void(const nlohmann::ordered_json&)>& take,
                                               const std::function<nlohmann::ordered_json()>& current);
};
