#include "engine/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Canvas.h"
#include "game/core/Core.h"
#include "game/core/RecordText.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SceneLaunchSystem.h"
#include "game/core/SerializedData.h"
#include "game/services/AdMobSystem.h"
#include "game/services/FirebaseSystem.h"
#include "game/text/TamrikToolkit.h"
#include "scenes/SceneDefinitions.h"
#include "scenes/SceneKit.h"
#include "scenes/boot/BootParts.h"

namespace scenes {

namespace {
// A decent run earns 50 to 150 (and the advert can double it): character 2 opens after a
// few good runs, character 3 is the longer goal.
constexpr int kCharacterBPrice = 300;
constexpr int kCharacterCPrice = 800;
constexpr float kCoverFadeSeconds = 0.25f;

constexpr const char* kTextures[] = {
    "sprites/ui/logo.svg",
    "sprites/ui/burst.svg",
    "sprites/ui/particle_star.svg",
    "sprites/ui/caption.svg",
    "sprites/ui/hand_pointer.svg",
    "sprites/ui/swipe_arrow.svg",
    "sprites/ui/marker.svg",
    "sprites/game/background.svg",
    "sprites/game/table.svg",
    "sprites/game/drink.svg",
    "sprites/game/garbage_banana.svg",
    "sprites/game/garbage_bag.svg",
    "sprites/game/char1_idle.svg",
    "sprites/game/char1_drink.svg",
    "sprites/game/char1_toss_left.svg",
    "sprites/game/char1_toss_right.svg",
    "sprites/boot/drink_hard.svg",
    "sprites/boot/drink_soft.svg",
    "sprites/boot/drink_tower_0.svg",
    "sprites/boot/drink_tower_1.svg",
    "sprites/boot/drink_tower_2.svg",
    "sprites/boot/package.svg",
    "sprites/boot/bottle_green.svg",
    "sprites/boot/bottle_amber.svg",
    "sprites/boot/shelf.svg",
};

// The music switch as stored, or on when nothing is. The boot routine reads the record four
// seconds in, but the music starts at the first frame: a player who switched it off must not
// hear it meanwhile. What cannot be read is left to the store's own reading to report.
bool StoredMusicSwitch(engine::PreferenceStore& prefs) {
    SerializedData stored;
    stored.bgmSW = true;
    if (prefs.HasKey(SaveLoadSystem::kSaveKey))
        TamrikToolkit::JsonToData(prefs.GetString(SaveLoadSystem::kSaveKey), stored);
    return stored.bgmSW;
}

// The boot controller, the save controller and the scene loader share the object "Core";
// the record is its child.
void MakeCore(engine::Engine& engine, engine::Transform& logo, engine::Transform& opening,
              const boot::LoadingCover& cover) {
    engine::World& world = engine.world;
    engine::GameObject& go = kit::MakeObject(world, "Core", nullptr);
    auto& core = go.AddComponent<Core>();
    core.character_B_NeedMoney = kCharacterBPrice;
    core.character_C_NeedMoney = kCharacterCPrice;
    core.logoAnim = logo;
    core.openingAnim = opening;

    auto& save = go.AddComponent<SaveLoadSystem>();
    // Until the stored record is read, sound and vibration are on, as on a first start, and the
    // music as it was left.
    auto& data = kit::MakeObject(world, "SerializedData", &go.transform()).AddComponent<SerializedData>();
    data.bgmSW = StoredMusicSwitch(engine.prefs());
    data.soundSW = true;
    data.shockSW = true;
    save.data = data;
    const engine::Ref<Core> boot(core);
    save.firstOpenEvent.Add([boot] {
        if (boot) boot->FirstOpenGame();
    });
    save.updateVersionEvent.Add([boot] {
        if (boot) boot->UpdateVersion();
    });

    auto& loader = go.AddComponent<SceneLaunchSystem>();
    loader.transitionTime = kCoverFadeSeconds;
    loader.background = cover.cover;
    loader.animObject = cover.animation;
}

void MakeServices(engine::World& world) {
    auto& ads = kit::MakeObject(world, "AdMobSystem", nullptr).AddComponent<AdMobSystem>();
    // The desktop build plays the network's sample adverts; the slot counts still come from
    // the Android units below. The real units are placeholders until the store accounts exist.
    ads.sampleAd = true;
    ads.volume = 0.5f;
    ads._adUnitID_Banner_Android = {"ca-app-pub-0000000000000000/0000000001"};
    ads._adUnitID_Banner_iOS = {"ca-app-pub-0000000000000000/0000000002"};
    ads._adUnitID_Interstitial_Android = {"ca-app-pub-0000000000000000/0000000003"};
    ads._adUnitID_Interstitial_iOS = {"ca-app-pub-0000000000000000/0000000004"};
    ads._adUnitID_Rewarded_Android = {"ca-app-pub-0000000000000000/0000000005"};
    ads._adUnitID_Rewarded_iOS = {"ca-app-pub-0000000000000000/0000000006"};
    ads._adUnitID_Native_Android = {"ca-app-pub-0000000000000000/0000000007"};
    ads._adUnitID_Native_iOS = {"ca-app-pub-0000000000000000/0000000008"};
    kit::MakeObject(world, "FirebaseSystem", nullptr).AddComponent<FirebaseSystem>();
}

void BuildBootScene(engine::Engine& engine) {
    engine::World& world = engine.world;
    engine::GameObject& canvas = kit::MakeObject(world, "BootCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>();
    engine::Transform& logo = boot::MakeLogo(world, canvas.transform());
    // After the logo, so that it draws over it.
    engine::Transform& opening = boot::MakeOpening(world, canvas.transform());
    const boot::LoadingCover cover = boot::MakeLoadingCover(world);
    MakeCore(engine, logo, opening, cover);
    MakeServices(world);
    boot::MakeAudio(world);
}
}  // namespace

engine::SceneDefinition BootScene() {
    engine::SceneDefinition definition = kit::DefineScene(kTextures, BuildBootScene);
    definition.sounds = boot::AudioClips();
    return definition;
}

}  // namespace scenes
