/*
 * Gathers the links that components name and turns the absent ones into log lines. CheckSceneLinks
 * walks the live objects of one scene and lets each component's CheckLinks fill the check through
 * Need and NeedEach, which end in Add. Missing then formats the entries whose link was not
 * present.
 */
#include "engine/object/LinkCheck.h"

#include <fmt/format.h>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/TypeName.h"
#include "engine/object/World.h"

namespace engine {

void LinkCheck::Add(std::string_view name, bool present, std::function<void(bool)> cut) {
    links_.push_back({component_, std::string(name), present, std::move(cut)});
}

std::string LinkCheck::Entry(std::string_view name, std::size_t index) {
    return fmt::format("{}[{}]", name, index);
}

std::vector<std::string> LinkCheck::Missing(std::string_view scene) const {
    std::vector<std::string> lines;
    for (const SceneLink& link : links_) {
        if (link.present) continue;
        lines.push_back(fmt::format("Scene \"{}\": {} on \"{}\" has no {}", scene,
                                    TypeName(typeid(*link.component)), link.component->gameObject().name(),
                                    link.name));
    }
    return lines;
}

LinkCheck CheckSceneLinks(const World& world, std::string_view scene) {
    LinkCheck check;
    for (const GameObject* object : world.Objects()) {
        if (object->destroyed() || object->scene() != scene) continue;
        for (const auto& component : object->components()) {
            // Must precede CheckLinks: Add stamps component_ on each entry, and Missing
            // dereferences it for the type and object name.
            check.Checking(*component);
            component->CheckLinks(check);
        }
    }
    return check;
}

}  // namespace engine
