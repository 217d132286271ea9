#pragma once
#include <vector>

#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenAnimation.h"
#include "game/play/ObjectComponent.h"
#include "game/play/PlayerCell.h"

// Runs one run: resets it for the chosen character, drops one object at a time at the
// run's pace, times the answer with the character's reaction-time icon, judges it, keeps
// the run's money, and ends the run on the first wrong answer or time-out.
class GameManager : public engine::ManagerOf<GameManager> {
public:
    // The camera shake, restarted at every landing.
    engine::Ref<engine::TweenAnimation> camShake;
    // One character per character number, index 0 for the first.
    std::vector<engine::Ref<PlayerCell>> playerGroup;
    // The drink template; templates are copied, never moved or removed.
    engine::Ref<ObjectComponent> drink_Object;
    // The garbage templates every character draws from.
    std::vector<engine::Ref<ObjectComponent>> player01_Object;
    // Per-character pools kept beside the shared one; no drop reads them.
    std::vector<engine::Ref<ObjectComponent>> player02_Object, player03_Object;

    // The object in play; after it is removed it reads as null until the next drop.
    engine::Ref<ObjectComponent> _objComponent;

    // The character of the current run (null before the first Init).
    engine::Ref<PlayerCell> Player() const { return _player; }
    // The run's money.
    int Money() const { return money; }
    // The current object's drop duration in seconds; its reaction time follows from it.
    float DropSec() const { return _dropSec; }

    // Prepares a run for player index `playerID` (character number - 1) and shows "0".
    void Init(int playerID);
    // Drops the next object (starts the routine "DropObject").
    void StartGame();
    // One object: drop, landing, reaction time, time-out. Started only through StartGame.
    engine::Routine DropObject();
    // Judges an answer; the object flies off by itself and the character's reaction goes on.
    void CheckAns(ObjectComponent::ObjType objType, ObjectComponent::DirectionType directionType);
    // Abandons the run from the pause window: nothing is banked, nothing is reported.
    void EnforceGoHome();
    // Ends the run at the end of a failure reaction: result window and analytics.
    void GameOver();

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // The drop duration of the n-th object of a run (n from 1), from the engine's random stream.
    float PaceFor(int n) const;
    // Drink 40 %, else one of the garbage pool.
    ObjectComponent& ChooseTemplate() const;
    void TimeOut();
    // The current character's reaction-time icon, or null.
    engine::Transform* Icon() const;
    // Stops the icon where it is and hides it.
    void ClearIcon();
    void ShowMoney();
    bool ShockOn() const;

    engine::Ref<PlayerCell> _player;
    float _dropSec = 0;
    int money = 0;
    int addMoney = 10;
    int playQty = 0;
};
