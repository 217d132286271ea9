#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"

// Brings scenes into the running game and takes them out, always additively and one at a
// time: each load first runs to its ready point with activation held back, then activates.
// A transition can hide the work behind a black cover that fades in and out, with a loading
// animation shown meanwhile. Every routine tests its condition first in the frame its step
// begins, then once a frame.
class SceneLaunchSystem : public engine::ManagerOf<SceneLaunchSystem> {
public:
    using Callback = std::function<void()>;
    using Names = std::vector<std::string>;

    // Seconds of each fade of the cover.
    float transitionTime = 0.25f;
    // A full-screen cover carrying an Image (may be empty); shown only during a transition.
    engine::Ref<engine::GameObject> background;
    // A loading animation (may be empty); shown while a transition does its scene work.
    engine::Ref<engine::GameObject> animObject;

    // Each starts the routine of that name on this component and returns at once.
    void TransitionsEvent(Names _unload, Names _load, Callback ua);
    void LoadingEvent(std::string _load, Callback ua);
    void UnloadingEvent(std::string _unload, Callback ua);

    // Unloads `_unload`, then loads and activates `_load` one after the other, behind the
    // cover; `ua` runs once after the scene work. A scene that cannot be loaded ends the
    // transition there, without `ua`, after the cover has faded out.
    engine::Routine Transitions(Names _unload, Names _load, Callback ua);
    // Loads and activates one scene; `ua` runs once it is active.
    engine::Routine Loading(std::string _load, Callback ua);
    // Unloads one scene; `ua` runs once it is gone.
    engine::Routine Unloading(std::string _unload, Callback ua);
    // Phase one: the load runs to its ready point; `ua` runs then. An unknown scene ends
    // the routine without `ua` and leaves no load in progress.
    engine::Routine LoadingScene(std::string sceneName, Callback ua);
    // Phase two: the load in progress activates; `ua` runs once the scene is loaded. Without
    // a load in progress, or when the load activated no scene of that name, it ends without `ua`.
    engine::Routine ActivateScene(std::string sceneName, Callback ua);
    // A scene that is not loaded ends the routine at once, without `ua`.
    engine::Routine UnloadingScene(std::string sceneName, Callback ua);

    // Hides the cover and the loading animation.
    void Awake() override;
    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Shows the cover and fades it from black at `from` to black at `to`.
    engine::Routine Fade(float from, float to);

    // The load in progress; one for the whole loader, so loads never overlap.
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
};
