/*
 * Keeps the settings switches in step with the live record and carries out the window's commands.
 * A switch command flips its flag in the record, saves, then recolours all three images from the
 * record, so the display follows the stored state. Link commands go through OpenLink and change
 * nothing in the record.
 */
#include "game/ui/MenuUI_Setting.h"

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "game/audio/AudioAssets.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/services/AdMobSystem.h"
#include "game/services/FirebaseSystem.h"
#include "game/ui/UiLib.h"

using Sound = AudioAssets::AudioEventEnum;

namespace {
constexpr engine::Color kOn = engine::Color::White();
constexpr engine::Color kOff{0.23f, 0.23f, 0.23f, 1};

// Passed to both zooms as their callback, so that controls testing the gate answer again after the
// window has opened or closed. It captures nothing and so does not depend on the window still
// existing.
void OpenGate() {
    UiLib::isTrigger = true;
}
}  // namespace

void MenuUI_Setting::OpenWin() {
    UpdateUI();
    UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Open, OpenGate);
    AudioAssets::Instance().PlaySound(Sound::Button);
}

void MenuUI_Setting::CloseWin() {
    // Nothing is saved here, because TouchButtonEvent has already saved each flip.
    UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Close, OpenGate);
    AudioAssets::Instance().PlaySound(Sound::Button);
}

void MenuUI_Setting::UpdateUI() {
    const SerializedData& record = SaveLoadSystem::LiveRecord();
    bgmImage->color = record.bgmSW ? kOn : kOff;
    soundImage->color = record.soundSW ? kOn : kOff;
    shockImage->color = record.shockSW ? kOn : kOff;
    // Part of the refresh, so the banner is hidden on opening and again after each switch command.
    AdMobSystem::Instance().Hide_Banner(0);
}

void MenuUI_Setting::OpenLink(const char* analyticsEvent, const std::string& page) {
    // A null event name skips the report and still opens the page, as the store link does.
    if (analyticsEvent) FirebaseSystem::Instance().Event_CustomEvent(analyticsEvent);
    engine().platform.OpenURL(page);
}

void MenuUI_Setting::TouchButtonEvent(std::string_view e) {
    if (e == "Bgm" || e == "Sound" || e == "Shock") {
        // Held by reference, so the flips below land in the live record itself before DoSave is
        // called.
        SerializedData& record = SaveLoadSystem::LiveRecord();
        if (e == "Bgm") {
            record.bgmSW = !record.bgmSW;
        } else if (e == "Sound") {
            record.soundSW = !record.soundSW;
        } else if (record.shockSW) {
            record.shockSW = false;
        } else {
            record.shockSW = true;
            // A sample of what is switched on.
            engine().platform.Vibrate();
        }
        SaveLoadSystem::Instance().DoSave();
        UpdateUI();
        // Called whether music was switched on or off, and only once the new setting is in the
        // record.
        if (e == "Bgm") AudioAssets::Instance().PlayBGM();
    } else if (e == "FB") {
        OpenLink("app_touch_fb", facebookPage);
    } else if (e == "IG") {
        OpenLink("app_touch_ig", instagramPage);
    } else if (e == "TWITTER") {
        OpenLink("app_touch_twitter", twitterPage);
    } else if (e == "Evaluation") {
        OpenLink(nullptr, storePage);
    }
    // After the command, so that it already follows a new sound setting.
    AudioAssets::Instance().PlaySound(Sound::Button);
}

void MenuUI_Setting::CheckLinks(engine::LinkCheck& check) const {
    check.Need(alpha, "alpha");
    check.Need(bgmImage, "bgmImage");
    check.Need(soundImage, "soundImage");
    check.Need(shockImage, "shockImage");
}
