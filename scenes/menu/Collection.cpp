#include <array>

#include "engine/render/Image.h"
#include "engine/render/ScrollView.h"
#include "game/components/OwnedCard.h"
#include "game/text/CoreEnum.h"
#include "game/ui/AchievementID.h"
#include "scenes/SceneKit.h"
#include "scenes/menu/MenuParts.h"

namespace scenes::menu {

namespace {
using CoreEnum::ObjectID;
using engine::Vec2;

// Between the logo and the bar's neon sign on the wall behind (its top at 592).
constexpr float kStripY = 676;
constexpr Vec2 kCard{132, 136};
constexpr float kPitch = 146;
constexpr float kMargin = 6;
// Seven whole cards at rest; the others scroll in.
constexpr Vec2 kViewport{7 * kPitch + 2 * kMargin, 140};
// A card is a small window: the panel art's header and corners at a sixth of their size.
constexpr float kCardBorders = 1.0f / 7;

struct Item {
    ObjectID id;
    const char* sprite;
    Vec2 size;
    int character = 0;             // the character pictured, or 0
    const char* locked = nullptr;  // its picture while still to be paid for
};

constexpr std::array kItems{
    Item{ObjectID::Drink, "sprites/game/drink.svg", {68, 88}},
    Item{ObjectID::P010101, "sprites/game/garbage_can.svg", {88, 88}},
    Item{ObjectID::P010102, "sprites/game/garbage_banana.svg", {88, 88}},
    Item{ObjectID::P010103, "sprites/game/garbage_fishbone.svg", {88, 88}},
    Item{ObjectID::P010104, "sprites/game/garbage_bag.svg", {88, 88}},
    Item{ObjectID::P010105, "sprites/game/garbage_shoe.svg", {88, 88}},
    Item{ObjectID::P010106, "sprites/game/garbage_bulb.svg", {88, 88}},
    Item{ObjectID::P010201, "sprites/game/char1_idle.svg", {82, 100}, 1, "sprites/game/char1_locked.svg"},
    Item{ObjectID::P010202, "sprites/game/char2_idle.svg", {82, 100}, 2, "sprites/game/char2_locked.svg"},
    Item{ObjectID::P010203, "sprites/game/char3_idle.svg", {82, 100}, 3, "sprites/game/char3_locked.svg"},
};

// A card: its first child is the "new" marker a tap clears, then the collectible's picture.
void MakeItem(engine::World& world, engine::Transform& content, const Item& item, float x) {
    engine::Image& card =
        kit::MakePanel(world, "Item", content, "sprites/ui/panel.svg", kCard, {x, 0, 0}, kCardBorders);
    card.raycastTarget = true;
    kit::MakeImage(world, "Marker", card.transform(), "sprites/ui/marker.svg", {32, 32},
                   {kCard.x / 2 - 12, kCard.y / 2 - 12, 0}, palette::kCoral);
    engine::Image& picture =
        kit::MakeImage(world, "Picture", card.transform(), item.sprite, item.size, {0, -10, 0});
    // A character's card shows whether the player owns it.
    if (item.character) {
        auto& owned = picture.gameObject().AddComponent<OwnedCard>();
        owned.character = item.character;
        owned.owned = engine::Assets::Id(item.sprite);
        owned.locked = engine::Assets::Id(item.locked);
        owned.badge = engine::Assets::Id("sprites/ui/lock_badge.svg");
        owned.badgeAt = {0, -14, 0};
    }
    card.gameObject().AddComponent<AchievementID>().objID = item.id;
}
}  // namespace

void MakeCollection(engine::World& world, engine::Transform& group) {
    kit::LabelStyle title;
    title.fontSize = 46;
    title.box = {700, 60};
    title.outline = 0.1f;
    kit::MakeText(world, "CollectionTitle", group, TextId::Collection, {0, kStripY + kViewport.y / 2 + 34, 0},
                  title);

    // Items hand their drags to the list by this name.
    engine::Image& shade = kit::MakeImage(world, "Scroll View", group, nullptr, kViewport, {0, kStripY, 0},
                                          engine::Color{0.17f, 0.13f, 0.25f, 0.25f});
    // Drags on the gaps between items reach the list too.
    shade.raycastTarget = true;
    engine::GameObject& view = shade.gameObject();
    engine::Transform& content =
        kit::MakeObject(world, "Content", &view.transform(), {-kViewport.x / 2, 0, 0}).transform();
    for (std::size_t i = 0; i < kItems.size(); ++i)
        MakeItem(world, content, kItems[i], kPitch * (static_cast<float>(i) + 0.5f) + kMargin);

    auto& list = view.AddComponent<engine::ScrollView>();
    list.content = content;
    list.viewportSize = kViewport;
    list.horizontal = true;
    list.vertical = false;
    list.contentWidth = kPitch * static_cast<float>(kItems.size()) + 2 * kMargin;
}

}  // namespace scenes::menu
