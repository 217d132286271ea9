/*
 * Turns a pointer gesture on a drink into a short tween. A press records the start point, a drag
 * moves the drink, and a release is judged into a direction; the ruling drink's kind then decides
 * between a fly-off, a used stage and a move back. Fly-off tweens and animation clip events meet
 * in OnCompleteDoTween, which puts the drink home or, for Drop, gives its collider back. touchSw
 * links the steps: a drag needs a press, and judging needs a drag. For a package the rules come
 * from the drawn content, while the package itself does the moving.
 */
#include "game/play/DrinkCom.h"

#include <array>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr float kMoveSeconds = 0.1f;

// Matched exactly, upper and lower case included. A direction without an entry here cannot be
// reached from an animation event.
constexpr std::array<std::pair<std::string_view, DrinkCom::DirectionEnum>, 7> kDirectionNames{{
    {"Noise", DrinkCom::DirectionEnum::Noise},
    {"Drop", DrinkCom::DirectionEnum::Drop},
    {"Up", DrinkCom::DirectionEnum::Up},
    {"Down", DrinkCom::DirectionEnum::Down},
    {"Left", DrinkCom::DirectionEnum::Left},
    {"Right", DrinkCom::DirectionEnum::Right},
    {"ZoomOut", DrinkCom::DirectionEnum::ZoomOut},
}};
}  // namespace

std::optional<DrinkCom::DirectionEnum> DrinkCom::DirectionNamed(std::string_view name) {
    for (const auto& [text, direction] : kDirectionNames)
        if (text == name) return direction;
    return std::nullopt;
}

// The only place that sets the stage count back to 0; Restore leaves it alone, so a Drop does not
// refill a multi-swipe drink.
void DrinkCom::Init() {
    touchSw = 0;
    RestoreLocalPos();
    if (objType == ObjEnum::UnknownPackage && unAnimator) unAnimator->SetEnabled(false);
    if (drinkPlus) {
        if (!drinkPlus_Sprite.empty()) Show(drinkPlus_Sprite[0]);
        drinkPlus_Protect = 0;
    }
}

void DrinkCom::RestoreLocalPos() {
    // Dropped before the position is set, because a running move would go on writing localPosition
    // afterwards.
    engine::Tweens::Kill(transform(), false);
    touchSw = 0;
    transform().localPosition = Home();
}

void DrinkCom::Restore() {
    touchSw = 0;
    RestoreLocalPos();
    if (objType == ObjEnum::UnknownPackage) {
        assert(unAnimator && "a package needs its animator");
        assert(!ddTest.empty() && "a package needs its possible contents");
        if (unAnimator) {
            // A shorter delay plays faster: unDelaySec 0.5 gives speed 1, and 0.25 gives speed 2.
            // The value must not be zero.
            unAnimator->speed = 0.5f / unDelaySec;
            unAnimator->SetEnabled(true);
            unAnimator->SetTrigger("isStandby");
        }
        // Drawn here, before anything is revealed; ChangeSprite and the release rules later read
        // the same index through RulingDrink, so look and behaviour agree.
        unRandom = engine().random.Range(0, static_cast<int>(ddTest.size()));
        if (unAnimator) unAnimator->SetTrigger("isTwist");
    }
    // The drink ignores presses on its collider until OnCompleteDoTween receives Drop.
    SetColliderEnabled(false);
}

void DrinkCom::ChangeSprite() {
    // Switched off first, since a running animator could overwrite the sprite shown next.
    if (unAnimator) unAnimator->SetEnabled(false);
    Show(RulingDrink().Shown());
}

void DrinkCom::PlayEvent(DirectionEnum direction) {
    switch (direction) {
        case DirectionEnum::Drop:
            Restore();
            return;
        case DirectionEnum::Up:
            touchSw = 0;
            MoveTo(upPos, direction);
            return;
        // Flies to downPos and then home. A downward release by the player does not come this way:
        // OnPointerUp sends the drink to dropPos instead.
        case DirectionEnum::Down:
            MoveTo(downPos, direction);
            return;
        case DirectionEnum::Left:
            MoveTo(leftPos, direction);
            return;
        case DirectionEnum::Right:
            MoveTo(rightPos, direction);
            return;
        case DirectionEnum::ZoomOut: {
            touchSw = 0;
            // The completion holds a Ref rather than a bare `this`, so it does nothing if the
            // drink is removed before the tween ends.
            const engine::Ref<DrinkCom> self(this);
            engine::Tweens::Scale(transform(), {0, 0, 0}, kMoveSeconds).OnComplete([self] {
                if (self) self->OnCompleteDoTween(DirectionEnum::ZoomOut);
            });
            return;
        }
        case DirectionEnum::Noise:
            return;
    }
}

void DrinkCom::OnCompleteDoTween(DirectionEnum direction) {
    // Drop arrives only from an animation event: PlayEvent answers Drop with Restore, and no tween
    // here completes with it.
    if (direction == DirectionEnum::Drop) {
        if (objType == ObjEnum::UnknownPackage && unAnimator) unAnimator->SetTrigger("isOpen");
        SetColliderEnabled(true);
        return;
    }
    transform().localPosition = Home();
    transform().localScale = engine::Vec3::One();
}

unsigned DrinkCom::PointerEvents() const {
    return engine::kPointerDown | engine::kPointerDrag | engine::kPointerUp;
}

// Returns false without a camera and leaves `world` unset, so callers must skip their position
// work then.
bool DrinkCom::PointerWorld(engine::Vec3& world) const {
    const engine::Camera* camera = engine().render().mainCamera();
    assert(camera && "a drink is flicked through the main camera");
    if (!camera) return false;
    const engine::Vec2 p = engine().input().position();
    world = camera->ScreenToWorldPoint({p.x, p.y, screenPoint.z});
    return true;
}

void DrinkCom::OnPointerDown(const engine::PointerEventData&) {
    if (touchSw != 0) return;
    screenPoint = {};
    touchDownPos = engine().input().position();
    engine::Vec3 world;
    // The gap between drink and pointer at the press; OnDrag adds it to each new pointer point, so
    // the drink is not centred on the finger.
    if (PointerWorld(world)) offset = transform().position() - world;
    touchSw = 1;
}

void DrinkCom::OnDrag(const engine::PointerEventData&) {
    // RestoreLocalPos sets touchSw to 0, so a drink sent home in mid-drag ignores the rest of that
    // drag.
    if (touchSw != 1 && touchSw != 2) return;
    engine::Vec3 world;
    if (PointerWorld(world)) transform().localPosition = world + offset;
    touchSw = 2;
}

// The longer axis wins once it exceeds the threshold. With sensitive 50 and a press at (100, 100),
// a release at (180, 130) gives dx 80 and dy 30, hence Right; one at (150, 100) gives Noise,
// because a distance equal to the threshold is not enough.
DrinkCom::DirectionEnum DrinkCom::JudgingingDirection() {
    if (touchSw != 2) return DirectionEnum::Noise;
    const engine::Vec2 p = engine().input().position();
    const float dx = std::fabs(p.x - touchDownPos.x);
    const float dy = std::fabs(p.y - touchDownPos.y);
    if (!(dx > sensitive) && !(dy > sensitive)) return DirectionEnum::Noise;
    touchSw = 0;
    if (dx > dy) return p.x > touchDownPos.x ? DirectionEnum::Right : DirectionEnum::Left;
    return p.y > touchDownPos.y ? DirectionEnum::Up : DirectionEnum::Down;
}

void DrinkCom::OnPointerUp(const engine::PointerEventData&) {
    const DirectionEnum direction = JudgingingDirection();
    switch (direction) {
        case DirectionEnum::Left:
        case DirectionEnum::Right:
            DirectionLR(RulingDrink(), direction);
            return;
        case DirectionEnum::Up:
            DirectionUp(RulingDrink(), direction);
            return;
        case DirectionEnum::Down:
            // Back to the waiting point whatever the drink's kind. With no completion the collider
            // stays as it is and the drink can be flicked again.
            MoveTo(dropPos, std::nullopt);
            return;
        default:
            return;
    }
}

// Only a multi-swipe soft drink uses up a stage on a sideways swipe; any other drink flies off at
// once.
void DrinkCom::DirectionLR(DrinkCom& dcTmp, DirectionEnum direcType) {
    if (dcTmp.objType == ObjEnum::SoftDring && dcTmp.drinkPlus)
        PlayDrinkPlusEvent(dcTmp, direcType);
    else
        PlayEvent(direcType);
}

void DrinkCom::DirectionUp(DrinkCom& dcTmp, DirectionEnum direcType) {
    switch (dcTmp.objType) {
        case ObjEnum::SoftDring:
            PlayEvent(DirectionEnum::Up);
            return;
        case ObjEnum::HardDrink:
            if (dcTmp.drinkPlus)
                PlayDrinkPlusEvent(dcTmp, direcType);
            else
                transform().localPosition = Home();
            return;
        // Reached only when the ruling drink is itself a package, as when RulingDrink falls back
        // to `*this`.
        case ObjEnum::UnknownPackage:
            return;
    }
}

// Counter, sprites and home belong to `dcTmp`, while the sprite change and the move happen on this
// drink. With three sprites and a count of 0, the first swipe shows entry 1, the second entry 2,
// and the third reaches 3 and puts the drink home. A package thus advances its content's counter,
// which that content's own Init resets.
void DrinkCom::PlayDrinkPlusEvent(DrinkCom& dcTmp, DirectionEnum) {
    const int p = ++dcTmp.drinkPlus_Protect;
    // A step past the last stage, before Init, counts as finished too.
    if (p >= static_cast<int>(dcTmp.drinkPlus_Sprite.size())) {
        transform().localPosition = dcTmp.Home();
        return;
    }
    Show(dcTmp.drinkPlus_Sprite[static_cast<std::size_t>(p)]);
    MoveTo(dropPos, std::nullopt);
}

DrinkCom& DrinkCom::RulingDrink() {
    if (objType != ObjEnum::UnknownPackage) return *this;
    const bool drawn = unRandom >= 0 && unRandom < static_cast<int>(ddTest.size()) &&
                       ddTest[static_cast<std::size_t>(unRandom)];
    // Where asserts are compiled out, an index out of range or an empty entry makes the package
    // rule itself.
    assert(drawn && "a package's content is one of its scene drinks");
    return drawn ? *ddTest[static_cast<std::size_t>(unRandom)] : *this;
}

// Without `then` the drink simply stays at the target: neither position, scale nor collider is
// touched afterwards.
void DrinkCom::MoveTo(engine::Vec2 local, std::optional<DirectionEnum> then) {
    auto move = engine::Tweens::LocalMove(transform(), {local.x, local.y, 0}, kMoveSeconds);
    if (!then) return;
    const engine::Ref<DrinkCom> self(this);
    move.OnComplete([self, direction = *then] {
        if (self) self->OnCompleteDoTween(direction);
    });
}

void DrinkCom::Show(engine::AssetId sprite) {
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
        renderer->sprite = sprite;
        return;
    }
    auto* image = gameObject().GetComponent<engine::Image>();
    assert(image && "a drink shows its stages on its own sprite or image");
    if (image) image->sprite = sprite;
}

engine::AssetId DrinkCom::Shown() const {
    if (const auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) return renderer->sprite;
    if (const auto* image = gameObject().GetComponent<engine::Image>()) return image->sprite;
    return 0;
}

void DrinkCom::SetColliderEnabled(bool on) {
    auto* collider = gameObject().GetComponent<engine::BoxCollider2D>();
    assert(collider && "a drink is flicked on its own collider");
    if (collider) collider->SetEnabled(on);
}

// An unknown function name is ignored silently, but a known one with a bad direction is logged, as
// that points to a mistyped clip argument.
void DrinkCom::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "Init") return Init();
    if (function == "Restore") return Restore();
    if (function == "RestoreLocalPos") return RestoreLocalPos();
    if (function == "ChangeSprite") return ChangeSprite();
    const bool play = function == "PlayEvent";
    if (!play && function != "OnCompleteDoTween") return;
    const std::optional<DirectionEnum> direction = DirectionNamed(argument);
    if (!direction) {
        engine::Log::Warning("DrinkCom '{}': '{}' is not a direction for {}", gameObject().name(), argument,
                             function);
        return;
    }
    if (play)
        PlayEvent(*direction);
    else
        OnCompleteDoTween(*direction);
}

// Redirects the copied references through the map, so that a copied package can drive its own
// animator instead of its source's.
void DrinkCom::OnCopied(const engine::CopyMap& map) {
    unAnimator = map.Map(unAnimator);
    for (auto& drink : ddTest) drink = map.Map(drink);
}
