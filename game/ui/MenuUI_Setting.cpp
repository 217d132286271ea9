#include "game/ui/MenuUI_Setting.h"

#include "engine/object/LinkCheck.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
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

enum Missing : unsigned {
    kNoBackdrop = 1 << 0,
    kNoSwitch = 1 << 1,
    kNoRecord = 1 << 2,
    kNoAds = 1 << 3,
    kNoAnalytics = 1 << 4,
    kNoAudio = 1 << 5,
    kNoPage = 1 << 6,
};

void OpenGate() {
    UiLib::isTrigger = true;
}
}  // namespace

SerializedData* MenuUI_Setting::Record() {
    if (SaveLoadSystem::get && SaveLoadSystem::get->data) return SaveLoadSystem::get->data.get();
    ReportMissing(kNoRecord, "save record");
    return nullptr;
}

void MenuUI_Setting::Save() {
    if (SaveLoadSystem::get) SaveLoadSystem::get->DoSave();
}

void MenuUI_Setting::OpenWin() {
    UpdateUI();
    if (alpha)
        UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Open, OpenGate);
    else
        ReportMissing(kNoBackdrop, "backdrop to zoom the window over");
    if (AudioAssets::get) AudioAssets::get->PlaySound(Sound::Button);
}

void MenuUI_Setting::CloseWin() {
    if (alpha)
        UiLib::ZoomWindows(transform(), *alpha, UiLib::WinEventEnum::Close, OpenGate);
    else
        ReportMissing(kNoBackdrop, "backdrop to zoom the window over");
    if (AudioAssets::get) AudioAssets::get->PlaySound(Sound::Button);
}

void MenuUI_Setting::UpdateUI() {
    if (const SerializedData* record = Record()) {
        const std::pair<engine::Ref<engine::Image>&, bool> switches[] = {
            {bgmImage, record->bgmSW}, {soundImage, record->soundSW}, {shockImage, record->shockSW}};
        for (const auto& [image, on] : switches) {
            if (image)
                image->color = on ? kOn : kOff;
            else
                ReportMissing(kNoSwitch, "image for every switch");
        }
    }
    if (AdMobSystem::get)
        AdMobSystem::get->Hide_Banner(0);
    else
        ReportMissing(kNoAds, "ads manager to hide the banner with");
}

void MenuUI_Setting::OpenLink(const char* analyticsEvent, const std::string& page) {
    if (analyticsEvent) {
        if (FirebaseSystem::get)
            FirebaseSystem::get->Event_CustomEvent(analyticsEvent);
        else
            ReportMissing(kNoAnalytics, "analytics to report the link with");
    }
    if (page.empty()) {
        ReportMissing(kNoPage, "address for every link (see the game's settings file)");
        return;
    }
    engine::Application::OpenURL(page);
}

void MenuUI_Setting::TouchButtonEvent(std::string_view e) {
    if (e == "Bgm" || e == "Sound" || e == "Shock") {
        if (SerializedData* record = Record()) {
            if (e == "Bgm") {
                record->bgmSW = !record->bgmSW;
            } else if (e == "Sound") {
                record->soundSW = !record->soundSW;
            } else if (record->shockSW) {
                record->shockSW = false;
            } else {
                record->shockSW = true;
                // A sample of what is switched on.
                engine::Haptics::Vibrate();
            }
            Save();
            UpdateUI();
            if (e == "Bgm") {
                if (AudioAssets::get)
                    AudioAssets::get->PlayBGM();
                else
                    ReportMissing(kNoAudio, "sound manager to start or stop the music with");
            }
        }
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
    if (AudioAssets::get) AudioAssets::get->PlaySound(Sound::Button);
}

void MenuUI_Setting::CheckLinks(engine::LinkCheck& check) const {
    check.Need(alpha, "alpha");
    check.Need(bgmImage, "bgmImage");
    check.Need(soundImage, "soundImage");
    check.Need(shockImage, "shockImage");
}
