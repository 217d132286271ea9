#pragma once
#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

// The boot controller: tunes the audio output on Android, shows the logo, has the save
// record loaded (or made), plays the opening until the tutorial has been closed once, then
// has the loader bring in the menu and the game. Holds the two character prices and the
// first-run reset of the save record.
class Core : public engine::ManagerOf<Core> {
public:
    // The logo animation's object and the opening animation's object.
    engine::Ref<engine::Transform> logoAnim, openingAnim;
    // Prices of the second and third characters; authored in the scene, read-only to the game.
    int character_B_NeedMoney = 0, character_C_NeedMoney = 0;

    // The first-run reset of the live record, then one save. Bound to the first-open hook.
    void FirstOpenGame();
    // Bound to the update-version hook; an update needs no migration of the record.
    void UpdateVersion();
    // The boot routine: logo, 4 s, the record's start-up, the opening for 20 s while the
    // tutorial was never closed, then the transition to "Menu" and "Game" (not awaited).
    engine::Routine Init();

    void Awake() override;
    // Starts the boot routine.
    void Start() override;

    void CheckLinks(engine::LinkCheck& check) const override;
};
