#pragma once
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Image.h"

// The settings window of the menu (this component's own object): switches music, sound
// effects and vibration, each saved the moment it flips, and links to the studio's social
// pages and the game's store page. Opens and closes with the shared window zoom.
class MenuUI_Setting : public engine::ComponentOf<MenuUI_Setting> {
public:
    // The dim backdrop behind the window.
    engine::Ref<engine::Image> alpha;
    // The music, sound-effect and vibration switches: white while on, dark while off.
    engine::Ref<engine::Image> bgmImage, soundImage, shockImage;
    // Where the link buttons lead; authored from the game's settings file.
    std::string facebookPage, instagramPage, twitterPage, storePage;

    // Bound to the menu's settings control: refreshes the switches and zooms the window in.
    void OpenWin();
    // Bound to the window's close control.
    void CloseWin();
    // The window's buttons, each bound with its command string ("Bgm", "Sound", "Shock", "FB",
    // "IG", "TWITTER", "Evaluation"); every command ends with the button sound, and any other
    // string does nothing else.
    void TouchButtonEvent(std::string_view e);
    // Colours the switches after the record and hides the menu's banner.
    void UpdateUI();

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Reports the analytics event, if any, then opens the page.
    void OpenLink(const char* analyticsEvent, const std::string& page);
};
