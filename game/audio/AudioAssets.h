#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"

// The game's one place for sound: plays an effect per sound event and moves the music
// between its menu mood (slow, quiet) and its run mood. Obeys the saved switches.
class AudioAssets : public engine::ManagerOf<AudioAssets> {
public:
    enum class AudioEventEnum {
        Drink = 0,
        GarbageSucc,
        NoDrink,
        GarbageFail,
        Gameover,
        CpuOnTheTable,
        ChangeScene,
        RunScore,
        GetObj,
        Button,
        AchieObj
    };

    // The music source (traced as music) and one source per effect; all authored in the scene.
    engine::Ref<engine::AudioSource> audioBGM, sound_Drink, sound_GarbageSucc, sound_NoDrink,
        sound_GarbageFail, sound_Gameover, sound_CupOnTheTable, sound_ChangeScene, sound_RunScore,
        sound_Button;
    // Music volume during a run, and in the menu.
    float bgmVolMax = 0, bgmVolMin = 0;
    // The gain over the whole output, set before the music starts: the mix's master level.
    float masterVolume = 1;

    // Restarts the event's source from the beginning. Nothing while soundSW is off, for
    // GetObj, or for any value outside 0..9 (AchieObj included).
    void PlaySound(AudioEventEnum e);
    // Restarts the music from its beginning when bgmSW is on; stops it otherwise.
    void PlayBGM();
    // Run mood: pitch 1 and bgmVolMax over 0.3 s, on unscaled time.
    void EnterGameScene();
    // Menu mood: pitch 0.6 and bgmVolMin over 0.3 s, on unscaled time.
    void ExitGameScene();

    void Awake() override;
    void Start() override;

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Tweens the music from where it is to the mood's pitch and volume; traced as a music line.
    void MoveMood(const char* mood, float pitch, float volume);
};
