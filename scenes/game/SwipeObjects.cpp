#include "scenes/game/SwipeObjects.h"

#include <array>

#include "engine/input/SwipeTarget.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/components/TableShadow.h"
#include "game/play/ObjectComponent.h"
#include "scenes/SceneKit.h"
#include "scenes/game/WorldLayout.h"

namespace scenes::game {

namespace {
using engine::Vec2;
using Kind = ObjectComponent::ObjType;

struct Art {
    const char* name;
    const char* sprite;
    Vec2 size;        // world units
    float baseY;      // the art's bottom, relative to its centre
    Vec2 collider;    // fitted to the drawn part, a touch inside the sprite's box
    float colliderY;  // the collider's centre, relative to the sprite's centre
};

// Garbage art is 300 x 300, drawn 1.65 world units wide.
constexpr float kGarbageSize = 1.65f;
constexpr Art Garbage(const char* name, const char* sprite, float bottom) {
    return {name,
            sprite,
            {kGarbageSize, kGarbageSize},
            (150 - bottom) / 300 * kGarbageSize,
            {kGarbageSize * 0.9f, kGarbageSize * 0.9f},
            0};
}

// The glass is 260 x 340, its base at y 328; the straw and lemon reach the top.
constexpr float kDrinkWidth = 1.4f;
constexpr float kDrinkHeight = kDrinkWidth * 340 / 260;
constexpr Art kDrink{"Drink",
                     "sprites/game/drink.svg",
                     {kDrinkWidth, kDrinkHeight},
                     (170.0f - 328) / 340 * kDrinkHeight,
                     {kDrinkWidth * 0.88f, kDrinkHeight * 0.95f},
                     -0.02f};
constexpr std::array kGarbage{
    Garbage("Garbage_Can", "sprites/game/garbage_can.svg", 291),
    Garbage("Garbage_Banana", "sprites/game/garbage_banana.svg", 291),
    Garbage("Garbage_Fishbone", "sprites/game/garbage_fishbone.svg", 262),
    Garbage("Garbage_Bag", "sprites/game/garbage_bag.svg", 290),
    Garbage("Garbage_Shoe", "sprites/game/garbage_shoe.svg", 292),
    Garbage("Garbage_Bulb", "sprites/game/garbage_bulb.svg", 274),
};

engine::Ref<ObjectComponent> MakeTemplate(engine::World& world, engine::Transform& pool, const Art& art,
                                          Kind kind) {
    engine::SpriteRenderer& sprite =
        kit::MakeSprite(world, art.name, &pool, art.sprite, art.size, {}, layout::kOrderObject);
    engine::GameObject& go = sprite.gameObject();
    auto& collider = go.AddComponent<engine::BoxCollider2D>();
    collider.size = art.collider;
    collider.offset = {0, art.colliderY};
    auto& object = go.AddComponent<ObjectComponent>();
    object.objType = kind;
    // The arrow keys and a controller's stick swipe it as a finger would.
    go.AddComponent<engine::SwipeTarget>();
    // Under the object's base, on the table however high the object is.
    engine::GameObject& shadowObject = kit::MakeObject(world, "Shadow", &go.transform(), {0, art.baseY, 0});
    auto& shadow = shadowObject.AddComponent<TableShadow>();
    shadow.sprite = engine::Assets::Id("sprites/game/shadow.svg");
    shadow.size = {art.size.x * 1.05f, art.size.x * 0.28f};
    shadow.color.a = 0.7f;
    shadow.tableY = object.GetDefaultPos().y + art.baseY;
    shadow.sortingOrder = layout::kOrderShadow;
    return engine::Ref<ObjectComponent>(object);
}

std::vector<engine::Ref<ObjectComponent>> MakePool(engine::World& world, engine::Transform& holder,
                                                   const char* name,
                                                   std::initializer_list<std::size_t> garbage) {
    engine::Transform& pool = kit::MakeObject(world, name, &holder).transform();
    std::vector<engine::Ref<ObjectComponent>> templates;
    for (std::size_t i : garbage) templates.push_back(MakeTemplate(world, pool, kGarbage[i], Kind::Garbage));
    return templates;
}
}  // namespace

SwipeTemplates MakeSwipeTemplates(engine::World& world) {
    // Far above the drop point; inactive, so nothing under it is ever drawn or hit anyway.
    engine::GameObject& holder = kit::MakeObject(world, kTemplateHolder, nullptr, {0, 40, 0});
    holder.SetActive(false);
    SwipeTemplates templates;
    engine::Transform& drinks = kit::MakeObject(world, "DrinkPool", &holder.transform()).transform();
    templates.drink = MakeTemplate(world, drinks, kDrink, Kind::Drink);
    templates.player01 = MakePool(world, holder.transform(), "Player01Pool", {0, 1, 2, 3, 4, 5});
    // Pools kept for per-character garbage; the drop routine draws only from the first.
    templates.player02 = MakePool(world, holder.transform(), "Player02Pool", {0, 3, 4});
    templates.player03 = MakePool(world, holder.transform(), "Player03Pool", {1, 2, 5});
    return templates;
}

}  // namespace scenes::game
