#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/routine/Routine.h"

// The unlock panel under the menu's play button. Characters 2 and 3 have a price; while the
// selected one is not fully paid the play button is dark and switched off, and the ATM
// button pays the price from the bank, one coin per tick for as long as it is held.
class MenuUI_Unlock : public engine::ComponentOf<MenuUI_Unlock> {
public:
    // The menu's play button: an Image (darkened while locked) and an OnPointerBlock.
    engine::Ref<engine::GameObject> playButton;
    // Coin icon on the play button and the amount still to pay, shown while locked.
    engine::Ref<engine::GameObject> playButton_CoinIcon;
    engine::Ref<engine::TextLabel> playButton_CoinIcon_Text;
    // The hold-to-pay button; its press and release are bound to TouchATM_Down and TouchATM_Up.
    engine::Ref<engine::GameObject> playButton_ATM;
    // Coins streaming while a payment runs.
    engine::Ref<engine::ParticleSystem> coinEffect;

    // Shows whether character stageID (1 to 3) is available; the ATM then pays for it.
    // Any other stageID is remembered and nothing is shown.
    void UpdateUI(int stageID);
    // Whether character stageID is still to be paid for, by the rule UpdateUI shows; false
    // for character 1 and while no record or prices are there to tell.
    static bool IsLocked(int stageID);
    // ATM pressed: with money in the bank a payment starts; a press while one runs is ignored.
    void TouchATM_Down();
    // ATM released (also the payment's own stop step): stops paying and saves.
    void TouchATM_Up();

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Pays one coin per tick, each tick a little quicker, until released, the bank is empty
    // or the price is reached.
    engine::Routine GetMoney();
    // Shows the amount still to pay on the coin icon.
    void ShowRemaining(int price, int paid);

    int nowSelectStage = 0;
    float _atmSpeed = 0;
    int _nowStageMoney = 0;
    int _targetStageMoney = 0;
};
