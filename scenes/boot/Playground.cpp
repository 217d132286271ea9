#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "game/components/Force2DBlock.h"
#include "game/play/DrinkCom.h"
#include "scenes/SceneKit.h"
#include "scenes/boot/BodyFollower.h"
#include "scenes/boot/BootParts.h"

namespace scenes::boot {

namespace {
using engine::Ease;
using engine::Vec2;
using engine::Vec3;
using Obj = DrinkCom::ObjEnum;

// The playground's camera maps one world unit onto one canvas unit, so a drink's collider,
// its moves and the pointer all share the canvas's units.
constexpr float kCameraSize = engine::RenderSystem::kCanvasHeight / 2;
// Drinks wait above the top edge, out of sight, and leave by the sides.
constexpr float kHomeY = 1650;
constexpr float kOffSide = 900;
constexpr float kTableTop = -724;
constexpr float kShelfTop = 352;
constexpr float kServeSeconds = 0.5f;

struct Spot {
    const char* name;
    const char* sprite;
    Vec2 size;
    Vec2 waiting;       // where it stands, centre
    float firstDelay;   // before its first serve
    float playSeconds;  // how long it waits to be flicked before it is served again
};
constexpr Spot kHard{"HardDrink", "sprites/boot/drink_hard.svg", {180, 198}, {-440, kShelfTop + 99}, 0.8f,
                     3.6f};
constexpr Spot kSoft{"SoftDrink", "sprites/boot/drink_soft.svg", {136, 204}, {505, kTableTop + 102}, 1.4f,
                     4.1f};
constexpr Spot kTower{
    "TowerDrink", "sprites/boot/drink_tower_0.svg", {132, 240}, {-505, kTableTop + 120}, 2.0f, 5.6f};
constexpr Spot kPackage{"Package", "sprites/boot/package.svg", {180, 207}, {440, kShelfTop + 103}, 2.6f,
                        4.6f};

// A first wait, then: home, down to the waiting point, the collider back when it lands, and
// a while to be flicked. The tower also starts its stages over.
std::shared_ptr<const engine::AnimatorController> ServeController(const Spot& spot, bool stages) {
    const Vec3 home{spot.waiting.x, kHomeY, 0};
    const Vec3 waiting{spot.waiting.x, spot.waiting.y, 0};
    engine::ClipBuilder hold("Hold", spot.firstDelay);
    engine::ClipBuilder serve("Serve", kServeSeconds);
    if (stages) serve.Event(0, "Init");
    serve.Event(0, "PlayEvent", "Drop");
    MoveKeys(serve, "", 0, kServeSeconds, home, waiting, Ease::InQuad);
    serve.Event(kServeSeconds, "OnCompleteDoTween", "Drop");
    engine::ClipBuilder wait("Wait", spot.playSeconds);
    return engine::ControllerBuilder()
        .State("Hold", hold.Build())
        .State("Serve", serve.Build())
        .State("Wait", wait.Build())
        .Transition("Hold", "", "Serve")
        .Transition("Serve", "", "Wait")
        .Transition("Wait", "", "Serve")
        .Build();
}

DrinkCom& MakeDrink(engine::World& world, engine::Transform& parent, const Spot& spot, Obj type,
                    bool stages) {
    engine::Image& image =
        kit::MakeImage(world, spot.name, parent, spot.sprite, spot.size, {spot.waiting.x, kHomeY, 0});
    engine::GameObject& go = image.gameObject();
    // Out of play until its first serve lands.
    auto& collider = go.AddComponent<engine::BoxCollider2D>();
    collider.size = spot.size;
    collider.SetEnabled(false);
    auto& drink = go.AddComponent<DrinkCom>();
    drink.objType = type;
    drink.sensitive = 20;
    drink.upPos = {spot.waiting.x, kHomeY};
    drink.dropPos = spot.waiting;
    drink.downPos = spot.waiting;
    drink.leftPos = {-kOffSide, spot.waiting.y};
    drink.rightPos = {kOffSide, spot.waiting.y};
    go.AddComponent<engine::Animator>().controller = ServeController(spot, stages);
    return drink;
}

// The package shakes while it waits, twists faster as it lands, then pops open on its
// content.
std::shared_ptr<const engine::AnimatorController> PackageController() {
    const engine::AssetId closed = engine::Assets::Id("sprites/boot/package.svg");
    engine::ClipBuilder standby("Standby", 0.8f, true);
    standby.Sprite("", 0, closed).Scale("", 0, Vec3::One());
    standby.Rotation("", 0, -3).Rotation("", 0.4f, 3).Rotation("", 0.8f, -3);
    engine::ClipBuilder twist("Twist", 0.3f, true);
    twist.Rotation("", 0, -9).Rotation("", 0.15f, 9).Rotation("", 0.3f, -9);
    engine::ClipBuilder open("Open", 0.4f);
    open.Rotation("", 0, 0);
    ScaleKeys(open, "", 0, 0.2f, Vec3::One(), {1.25f, 1.25f, 1}, Ease::OutQuad);
    ScaleKeys(open, "", 0.2f, 0.4f, {1.25f, 1.25f, 1}, Vec3::One(), Ease::InQuad);
    open.Event(0.2f, "ChangeSprite");
    return engine::ControllerBuilder()
        .State("Closed", nullptr)
        .State("Standby", standby.Build())
        .State("Twist", twist.Build())
        .State("Open", open.Build())
        .Transition("", "isStandby", "Standby")
        .Transition("Standby", "isTwist", "Twist")
        .Transition("Twist", "isOpen", "Open")
        .Build();
}

// Bottles on the wall shelves live as bodies far off in the world (metres, 224 canvas units
// each) and are drawn on the canvas where they would be.
constexpr Vec2 kPhysicsOrigin{1000, 0};
constexpr float kUnits = 224;

Vec3 ToWorld(Vec2 canvas) {
    return {kPhysicsOrigin.x + canvas.x / kUnits, kPhysicsOrigin.y + canvas.y / kUnits, 0};
}

void MakeStatic(engine::World& world, const char* name, Vec2 canvasCentre, Vec2 canvasSize) {
    engine::GameObject& go = kit::MakeObject(world, name, nullptr, ToWorld(canvasCentre));
    go.AddComponent<engine::BoxCollider2D>().size = {canvasSize.x / kUnits, canvasSize.y / kUnits};
}

struct Bottle {
    const char* name;
    const char* sprite;
    Vec2 standing;  // centre, canvas units
    Vec2 knock;     // velocity the knock gives it, metres per second
    float spin;     // torque of the knock
};
constexpr Vec2 kBottleSize{86, 181};
constexpr std::array kBottles{
    Bottle{"BottleGreen", "sprites/boot/bottle_green.svg", {-300, kShelfTop + 91}, {0.9f, 2.2f}, -0.9f},
    Bottle{"BottleAmber", "sprites/boot/bottle_amber.svg", {300, kShelfTop + 91}, {-0.9f, 2.2f}, 0.9f},
};

void MakeBottle(engine::World& world, engine::Transform& parent, engine::GameObject& opening,
                const Bottle& b) {
    engine::GameObject& body =
        kit::MakeObject(world, std::string(b.name) + "Body", nullptr, ToWorld(b.standing));
    body.AddComponent<engine::BoxCollider2D>().size = {kBottleSize.x / kUnits, kBottleSize.y / kUnits};
    auto& rigid = body.AddComponent<engine::Rigidbody2D>();
    rigid.mass = 0.4f;
    engine::Image& picture =
        kit::MakeImage(world, b.name, parent, b.sprite, kBottleSize, {b.standing.x, b.standing.y, 0});
    auto& follower = picture.gameObject().AddComponent<BodyFollower>();
    follower.body = rigid;
    follower.origin = kPhysicsOrigin;
    follower.scale = kUnits;
    auto& knock = opening.AddComponent<Force2DBlock>();
    knock.target = rigid;
    knock.forceValue = b.knock;
    knock.addTorque = b.spin;
}

}  // namespace

void MakePlayground(engine::World& world, engine::GameObject& opening) {
    engine::Transform& root = opening.transform();
    auto& camera =
        kit::MakeObject(world, "PlaygroundCamera", &root, {0, 0, -10}).AddComponent<engine::Camera>();
    camera.orthographicSize = kCameraSize;

    for (float x : {-440.0f, 440.0f})
        kit::MakeImage(world, "Shelf", root, "sprites/boot/shelf.svg", {340, 90}, {x, kShelfTop - 30, 0});
    MakeStatic(world, "ShelfLeftTop", {-440, kShelfTop - 13}, {328, 26});
    MakeStatic(world, "ShelfRightTop", {440, kShelfTop - 13}, {328, 26});
    MakeStatic(world, "TableTop", {0, kTableTop - 20}, {1322, 40});
    for (const Bottle& b : kBottles) MakeBottle(world, root, opening, b);

    DrinkCom& hard = MakeDrink(world, root, kHard, Obj::HardDrink, false);
    DrinkCom& soft = MakeDrink(world, root, kSoft, Obj::SoftDring, false);
    DrinkCom& tower = MakeDrink(world, root, kTower, Obj::HardDrink, true);
    tower.drinkPlus = true;
    for (const char* stage : {"drink_tower_0", "drink_tower_1", "drink_tower_2"})
        tower.drinkPlus_Sprite.push_back(engine::Assets::Id(std::string("sprites/boot/") + stage + ".svg"));

    DrinkCom& package = MakeDrink(world, root, kPackage, Obj::UnknownPackage, false);
    package.ddTest = {engine::Ref<DrinkCom>(hard), engine::Ref<DrinkCom>(soft)};
    package.unDelaySec = 0.5f;
    auto& unpack = package.gameObject().AddComponent<engine::Animator>();
    unpack.controller = PackageController();
    unpack.SetEnabled(false);
    package.unAnimator = unpack;
}

}  // namespace scenes::boot
