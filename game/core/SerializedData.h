#pragma once
#include <string>

#include "engine/object/Component.h"

class SaveLoadSystem;

// The player's saved record, in the order its members are stored. Every part of the game
// reads and changes the live record in place through SaveLoadSystem::LiveRecord().
class SerializedData : public engine::ComponentOf<SerializedData> {
public:
    int money = 0, bestMoney = 0, character_B_AlreadySpenty = 0, character_C_AlreadySpenty = 0;
    std::string version;
    bool tutorialEnd = false;
    std::string language;
    bool bgmSW = false;
    float bgmValue = 0;
    bool soundSW = false;
    float soundValue = 0;
    bool shockSW = false;

    // Relays to the SaveLoadSystem on the parent object (for scene-bound callers).
    void DoLoad();
    void DoSave();
    // Raises the controller's first-open hook, then logs "AA".
    void FirstEvent();

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    SaveLoadSystem& Controller() const;
};
