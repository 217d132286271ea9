#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

class Component;
class World;

// One scene link a component named in its CheckLinks.
struct SceneLink {
    const Component* component = nullptr;
    std::string name;
    bool present = false;
    // Clears the link (true) or puts it back as it was (false); empty for a fact about a
    // linked object, which has no field to clear. For tests that take links away in turn.
    std::function<void(bool cut)> cut;
};

// What a component's CheckLinks is handed: the component names each scene link it cannot
// work without, and the check keeps which of them the scene gave. A scene is checked once,
// when it has been built, so the game's code can use its links without testing them.
class LinkCheck {
public:
    // The link `name`, which must lead to a live object.
    template <class T>
    void Need(const Ref<T>& link, std::string_view name) {
        auto& field = const_cast<Ref<T>&>(link);
        Add(name, static_cast<bool>(link),
            [&field, kept = link](bool cut) { field = cut ? Ref<T>() : kept; });
    }
    // Every entry of a list that must not be empty; entry i is named "name[i]".
    template <class T>
    void NeedEach(const std::vector<Ref<T>>& links, std::string_view name) {
        if (links.empty()) Add(name, false, {});
        for (std::size_t i = 0; i < links.size(); ++i) Need(links[i], Entry(name, i));
    }
    // A fact about a linked object, such as a component it must carry, named as a log line says it.
    void Need(bool holds, std::string_view what) { Add(what, holds, {}); }

    // The component whose links are named next.
    void Checking(const Component& component) { component_ = &component; }
    const std::vector<SceneLink>& links() const { return links_; }
    // One line per link the scene did not give: `Scene "Menu": MenuUI on "MenuUI" has no winTutorial`.
    std::vector<std::string> Missing(std::string_view scene) const;

private:
    void Add(std::string_view name, bool present, std::function<void(bool)> cut);
    static std::string Entry(std::string_view name, std::size_t index);

    const Component* component_ = nullptr;
    std::vector<SceneLink> links_;
};

// Runs CheckLinks on every component of the objects `scene` made that are still there.
LinkCheck CheckSceneLinks(const World& world, std::string_view scene);

}  // namespace engine
