#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "game/ui/MenuUI_Setting.h"
#include "game/ui/OnPointerBlock.h"
#include "scenes/SceneKit.h"
#include "scenes/menu/MenuParts.h"

namespace scenes::menu {

namespace {
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kSettingsPanelSize{1000, 1160};
constexpr Vec3 kPanelAt{0, 60, 0};
// The panel art keeps its 180-unit header band whole at any panel size.
constexpr float kSettingsHeaderY = kSettingsPanelSize.y / 2 - 90;
constexpr float kSwitchesY = 250;
// The links in two rows of two, each caption beside its button, wide enough for every
// language at one size.
constexpr float kLinksY = -200;
constexpr float kLinkRows = 190;
constexpr float kLinkColumns = 450;
constexpr float kLinkDiameter = 150;

struct Control {
    const char* command;  // also the button's name
    const char* icon;
    TextId label;
};

constexpr Control kSwitches[] = {
    {"Bgm", "sprites/ui/icon_music.svg", TextId::Music},
    {"Sound", "sprites/ui/icon_sound.svg", TextId::SoundEffects},
    {"Shock", "sprites/ui/icon_vibrate.svg", TextId::Vibration},
};
constexpr Control kLinks[] = {
    {"FB", "sprites/ui/icon_facebook.svg", TextId::Facebook},
    {"IG", "sprites/ui/icon_instagram.svg", TextId::Instagram},
    {"TWITTER", "sprites/ui/icon_twitter.svg", TextId::Twitter},
    {"Evaluation", "sprites/ui/icon_star.svg", TextId::RateUs},
};

kit::LabelStyle Caption(float size, float width) {
    kit::LabelStyle style;
    style.fontSize = size;
    style.box = {width, size * 1.6f};
    style.color = palette::kInk;
    return style;
}

// A round button named after its command, with its caption at `captionAt` from its centre;
// returns its face.
engine::Image& MakeCommand(engine::World& world, engine::Transform& panel, engine::Ref<MenuUI_Setting> window,
                           const Control& c, float diameter, Vec3 at, Vec3 captionAt,
                           const kit::LabelStyle& caption) {
    kit::Button button = kit::MakeRoundButton(world, c.command, panel, c.icon, diameter, at, false);
    const char* command = c.command;
    kit::Bind(button.control, [window, command] {
        if (window) window->TouchButtonEvent(command);
    });
    kit::MakeText(world, "Caption", button.root.transform(), c.label, captionAt, caption);
    return button.image;
}
}  // namespace

MenuUI_Setting& MakeSettings(engine::World& world, engine::Transform& group, const LinkPages& pages) {
    kit::Button gear = kit::MakeRoundButton(world, "Settings", group, "sprites/ui/icon_settings.svg", 160,
                                            {490, 1175, 0}, true);

    // Dims the menu and takes every touch while the window is up.
    engine::Image& backdrop =
        kit::MakeImage(world, "SettingsBackdrop", group, nullptr,
                       {engine::RenderSystem::kCanvasWidth, engine::RenderSystem::kCanvasHeight}, {},
                       engine::Color::Black(0.8f));
    backdrop.raycastTarget = true;
    engine::GameObject& window = kit::MakeObject(world, "SettingsWindow", &group, kPanelAt);
    auto& settings = window.AddComponent<MenuUI_Setting>();
    const engine::Ref<MenuUI_Setting> self(settings);
    engine::Transform& panel = window.transform();
    kit::MakePanel(world, "Frame", panel, "sprites/ui/panel.svg", kSettingsPanelSize);

    kit::MakeText(world, "Title", panel, TextId::Settings, {0, kSettingsHeaderY, 0}, kit::WindowTitle(600));
    // In the header band, so that it covers nothing of the menu behind the window.
    kit::Button close = kit::MakeRoundButton(world, "Close", panel, "sprites/ui/icon_close.svg", 130,
                                             {kSettingsPanelSize.x / 2 - 110, kSettingsHeaderY, 0}, true);
    kit::Bind(close.control, self, &MenuUI_Setting::CloseWin);
    kit::AnswerKeys(close.root, {engine::InputCommand::Back});

    engine::Image* switches[3] = {};
    // The outer captions end 30 units short of the panel's inner frame (x = 460).
    for (int i = 0; i < 3; ++i)
        switches[i] = &MakeCommand(world, panel, self, kSwitches[i], 230,
                                   {-300.0f + 300.0f * static_cast<float>(i), kSwitchesY, 0},
                                   {0, -115 - 46 * 0.9f, 0}, Caption(46, 270));
    kit::MakeText(world, "FollowUs", panel, TextId::FollowUs, {0, kLinksY + 140, 0}, Caption(58, 800));
    kit::LabelStyle link = Caption(40, 290);
    link.align = engine::TextAlign::Left;
    for (int i = 0; i < 4; ++i) {
        const Vec3 at{-400.0f + kLinkColumns * static_cast<float>(i % 2),
                      kLinksY - kLinkRows * static_cast<float>(i / 2), 0};
        MakeCommand(world, panel, self, kLinks[i], kLinkDiameter, at, {kLinkDiameter / 2 + 20 + 145, 0, 0},
                    link);
    }

    settings.alpha = backdrop;
    settings.bgmImage = *switches[0];
    settings.soundImage = *switches[1];
    settings.shockImage = *switches[2];
    settings.facebookPage = pages.facebook;
    settings.instagramPage = pages.instagram;
    settings.twitterPage = pages.twitter;
    settings.storePage = pages.store;
    kit::Bind(gear.control, self, &MenuUI_Setting::OpenWin);

    backdrop.gameObject().SetActive(false);
    window.SetActive(false);
    return settings;
}

}  // namespace scenes::menu
