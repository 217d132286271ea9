/*
 * Plays the game through a small state machine that runs once per frame and answers only with
 * pointer inputs. Feed either sends the oldest queued input or, when the queue is empty, lets the
 * handler of the current phase look at the live UI and objects. Handlers queue whole gestures
 * through Click and Swipe, so no decision is taken until the previous gesture has been sent. The
 * phases go Menu, Playing, Result, optionally Advert and back to Result, then Home and Menu again.
 * A handler that finds its screen missing or still moving returns without changing anything and is
 * asked again next frame.
 */
#include "app/Autoplay.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/time/Random.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Unlock.h"
#include "game/ui/OnPointerBlock.h"
#include "game/ui/UiLib.h"

namespace {
// Length of a swipe, measured in the same window coordinates as the pointer inputs.
constexpr float kSwipePixels = 150;
// The local height at which the HUD group must rest before InMenu accepts that the menu is ready.
constexpr float kHudHome = 2688;
// Counted from the first frame on which the advert's close control has a position, not from the
// press on the offer.
constexpr double kWatchSeconds = 6;

// The scale test keeps the bot off a button that is still growing into view; a null reference
// counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy() && go->transform().localScale.x > 0.999f;
}
}  // namespace

// Takes a single draw from the game's generator as the seed of its own, so the bot's later draws
// do not shift the sequence that the game sees.
Autoplay::Autoplay(engine::Engine& engine, AutoplayOptions options)
    : engine_(engine), options_(options), random_(static_cast<std::uint32_t>(engine.random.Generator()())) {}

double Autoplay::Now() const {
    return engine_.time.unscaledTotal;
}

void Autoplay::Feed(engine::PlatformEvents& events) {
    // One input per frame: a click decided in frame 10 goes down in frame 11 and up in frame 12,
    // and the phase handler runs again in frame 13.
    if (!steps_.empty()) {
        events.pointer.push_back(steps_.front());
        steps_.pop_front();
        return;
    }
    switch (phase_) {
        case Phase::Menu:
            InMenu();
            break;
        case Phase::Playing:
            InRun();
            break;
        case Phase::Result:
            InResult();
            break;
        case Phase::Advert:
            InAdvert();
            break;
        case Phase::Home:
            GoingHome();
            break;
    }
}

// Takes the first area that belongs to the target or a descendant. An area of 200 by 80 at (100,
// 50) gives (200, 90), unless a later entry outside the target contains that point; then the
// result is empty, and other areas of the target are not tried.
std::optional<engine::Vec2> Autoplay::HitPoint(const engine::GameObject& target) const {
    const auto within = [&](engine::ObjectId hit) {
        const engine::GameObject* go = engine_.world.Get(hit);
        // Walks up the parents, so an area on a child, such as a button's image, counts as the
        // target's own.
        for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == &target) return true;
        return false;
    };
    const auto& hits = engine_.render().uiHits();
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (!within(hits[i].object)) continue;
        const engine::Rect& rect = hits[i].rect;
        const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
        // A person presses what they see: not while something drawn above covers it.
        for (std::size_t above = i + 1; above < hits.size(); ++above)
            if (hits[above].rect.Contains(centre) && !within(hits[above].object)) return std::nullopt;
        return centre;
    }
    return std::nullopt;
}

// False means that nothing was queued, so callers can keep their phase and try again next frame.
bool Autoplay::Click(const engine::GameObject& target) {
    const auto centre = HitPoint(target);
    if (!centre) return false;
    steps_.push_back({engine::PointerInput::Kind::Down, *centre});
    steps_.push_back({engine::PointerInput::Kind::Up, *centre});
    return true;
}

void Autoplay::Swipe(engine::Vec2 from, engine::Vec2 by) {
    steps_.push_back({engine::PointerInput::Kind::Down, from});
    // The last move lands on the full distance: a swipe of -150 passes -51 and -100.5 before it
    // reaches -150, and the release happens at that same point.
    for (float f : {0.34f, 0.67f, 1.0f}) steps_.push_back({engine::PointerInput::Kind::Move, from + by * f});
    steps_.push_back({engine::PointerInput::Kind::Up, from + by});
}

void Autoplay::InMenu() {
    MenuUI* menu = MenuUI::get;
    GameUI* hud = GameUI::get;
    if (!menu || !hud || !menu->mainGroupUI || !hud->mainGroupUI || !UiLib::isTrigger) return;
    // Exact comparison: both groups must have come to rest on these values, so a menu still
    // sliding is never pressed.
    if (menu->mainGroupUI->localPosition.y != 0 || hud->mainGroupUI->localPosition.y != kHudHome) return;
    // A first start shows how to play; read it and close it, as a newcomer would.
    if (menu->winTutorial && menu->winTutorial->gameObject().activeInHierarchy()) {
        if (auto* close = menu->winTutorial->gameObject().GetComponentInChildren<OnPointerBlock>())
            Click(close->gameObject());
        return;
    }
    // Must come before the play button: while the bot is choosing or paying for the character, no
    // run may start.
    if (options_.unlock && Unlocking(*menu)) return;
    MenuUI_Unlock* unlock = menu->menuUI_Unlock.get();
    if (!unlock || !unlock->playButton) return;
    auto* control = unlock->playButton->GetComponent<OnPointerBlock>();
    if (!control || !control->isTrigger) return;
    if (!Click(*unlock->playButton)) return;
    // The phase changes once the press is queued, and the per-run state is cleared here so that
    // object counting starts again at one.
    phase_ = Phase::Playing;
    phaseSince_ = Now();
    objectsThisRun_ = 0;
    object_ = {};
    advertPressed_ = false;
}

// Works as a sequence of small steps, each frame deciding afresh from the record and the selected
// stage. False lets InMenu go on to the play button.
bool Autoplay::Unlocking(MenuUI& menu) {
    if (unlocked_) return false;
    SerializedData* record = SaveLoadSystem::get ? SaveLoadSystem::get->data.get() : nullptr;
    MenuUI_Unlock* unlock = menu.menuUI_Unlock.get();
    if (!record || !Core::get || !unlock) return false;
    // With a price of 1000 and 300 already paid, 700 is owed; a bank of 500 leads to another run,
    // a bank of 700 to the payment.
    const int owed = Core::get->character_B_NeedMoney - record->character_B_AlreadySpenty;
    // Checked before anything else, since a pointer held down must be released before another
    // press. It stays down while something is owed and money remains, and goes up when either runs
    // out.
    if (holdingAt_) {
        if (owed > 0 && record->money > 0) return true;
        steps_.push_back({engine::PointerInput::Kind::Up, *holdingAt_});
        holdingAt_.reset();
        return true;
    }
    // Paid for and selected: this latches, so later menus skip the whole check.
    if (owed <= 0 && menu.GetNowSelectStage() == 2) {
        unlocked_ = true;
        return false;
    }
    // Until the bank can pay the whole price, the runs go on with the first character.
    if (owed > record->money) return false;
    if (menu.GetNowSelectStage() != 2) {
        engine::Transform* next = menu.mainGroupUI->Find("NextButton");
        if (!next) return false;
        Click(next->gameObject());
        return true;
    }
    // Only the press is queued here; the matching release comes from the holding branch above, at
    // the same point. With no reachable point, nothing is held and the next frame tries again.
    if (unlock->playButton_ATM) holdingAt_ = HitPoint(*unlock->playButton_ATM);
    if (holdingAt_) steps_.push_back({engine::PointerInput::Kind::Down, *holdingAt_});
    return true;
}

void Autoplay::InRun() {
    GameUI* hud = GameUI::get;
    if (hud && hud->gameUI_End && hud->gameUI_End->gameObject().activeInHierarchy()) {
        phase_ = Phase::Result;
        phaseSince_ = Now();
        return;
    }
    GameManager* game = GameManager::get;
    ObjectComponent* obj = game ? game->_objComponent.get() : nullptr;
    if (!obj) return;
    // A new id marks a new object, which gets its number in the run and a fresh plan.
    if (obj->objectId() != object_) {
        object_ = obj->objectId();
        ++objectsThisRun_;
        // An unset option equals no number, so without options each answer is Right. If both name
        // the same object, leaving it idle wins.
        answer_ = objectsThisRun_ == options_.idle   ? Answer::None
                  : objectsThisRun_ == options_.miss ? Answer::Wrong
                                                     : Answer::Right;
        spawnedAt_ = Now();
        // Negative means that the object has not landed yet and no moment has been chosen.
        answerAt_ = -1;
        answered_ = false;
    }
    const engine::Vec3 at = obj->transform().position();
    if (answerAt_ < 0) {
        if (at.y > obj->GetDefaultPos().y + 1e-3f) return;
        // It has landed: the fall took as long as its reaction time allows, so answer within it.
        const double fall = Now() - spawnedAt_;
        answerAt_ = Now() + std::uniform_real_distribution<double>(0.1, 1.2)(random_) * fall;
        return;
    }
    if (answered_ || answer_ == Answer::None || Now() < answerAt_) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(at);
    // The camera's y grows upward and the pointer's downward: in a window 1920 high, a screen y of
    // 400 becomes 1520.
    const engine::Vec2 from{screen.x, engine_.backend.WindowSize().y - screen.y};
    const bool drink = obj->objType == ObjectComponent::ObjType::Drink;
    // Drawn even when the swipe goes up, so the number of draws does not depend on the object's
    // kind.
    const bool left = std::bernoulli_distribution(0.5)(random_);
    const engine::Vec2 up{0, -kSwipePixels}, side{left ? -kSwipePixels : kSwipePixels, 0};
    const bool right = answer_ == Answer::Right;
    // A drink answered rightly or garbage answered wrongly goes up; the other two pairs go
    // sideways.
    Swipe(from, drink == right ? up : side);
    answered_ = true;
}

void Autoplay::InResult() {
    GameUI* hud = GameUI::get;
    GameUI_End* end = hud ? hud->gameUI_End.get() : nullptr;
    if (!end || !Shown(end->buttonGoHome) || !UiLib::isTrigger) return;
    // The flag lets the offer be pressed once per run, so the return from the advert leads on to
    // the home button.
    if (options_.ads && !advertPressed_ && Shown(end->buttonAds)) {
        if (Click(*end->buttonAds)) {
            advertPressed_ = true;
            phase_ = Phase::Advert;
            phaseSince_ = Now();
        }
        return;
    }
    if (Click(*end->buttonGoHome)) {
        // A run counts as done when the press on the home button is queued; Finished waits until
        // the menu is back.
        ++runsDone_;
        phase_ = Phase::Home;
        phaseSince_ = Now();
    }
}

void Autoplay::InAdvert() {
    // Watch the whole advert (its countdown is a few seconds), then close it as a player would.
    if (const auto close = engine::sdk::AdNetwork::CloseControlPosition(engine_.sdk())) {
        if (advertSeenAt_ < 0) advertSeenAt_ = Now();
        if (Now() - advertSeenAt_ >= kWatchSeconds) {
            steps_.push_back(engine::PointerInput{engine::PointerInput::Kind::Down, *close});
            steps_.push_back(engine::PointerInput{engine::PointerInput::Kind::Up, *close});
            // Cleared so that the next advert gets its full watching time.
            advertSeenAt_ = -1;
        }
        return;
    }
    // Reached only while no close control has a position: before the advert shows, or after it has
    // closed.
    GameUI* hud = GameUI::get;
    GameUI_End* end = hud ? hud->gameUI_End.get() : nullptr;
    const bool offerGone = end && end->buttonAds && end->buttonAds->transform().localScale.x == 0;
    // An advert that never loads leaves the offer up; give it a few seconds, then go home.
    if ((offerGone && UiLib::isTrigger) || Now() - phaseSince_ > 8) phase_ = Phase::Result;
}

// The run limit is tested only once the menu is at rest, so the last run's return is played out.
// Without a limit the bot starts over.
void Autoplay::GoingHome() {
    MenuUI* menu = MenuUI::get;
    if (!menu || !menu->mainGroupUI || menu->mainGroupUI->localPosition.y != 0 || !UiLib::isTrigger) return;
    if (options_.runs && runsDone_ >= *options_.runs) {
        finished_ = true;
        return;
    }
    phase_ = Phase::Menu;
}
