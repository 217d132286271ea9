/*
 * Moves scenes in and out through routines that share one load handle. LoadingScene stores the
 * handle and stops short of activation; ActivateScene then releases it, waits for the scene and
 * clears the handle. Between the two phases a null handle tells the caller that the load failed.
 * Transitions strings these steps together behind the cover, while Loading and Unloading run them
 * bare. Callbacks are optional and run only where the step succeeded.
 */
#include "game/core/SceneLaunchSystem.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/tween/TweenManager.h"

void SceneLaunchSystem::Awake() {
    if (background) background->SetActive(false);
    if (animObject) animObject->SetActive(false);
}

// The arguments move into the routine's by-value parameters, so they live as long as the routine
// does and the caller's copies may go at once.
void SceneLaunchSystem::TransitionsEvent(Names _unload, Names _load, Callback ua) {
    StartRoutine(Transitions(std::move(_unload), std::move(_load), std::move(ua)), "Transitions");
}

void SceneLaunchSystem::LoadingEvent(std::string _load, Callback ua) {
    StartRoutine(Loading(std::move(_load), std::move(ua)), "Loading");
}

void SceneLaunchSystem::UnloadingEvent(std::string _unload, Callback ua) {
    StartRoutine(Unloading(std::move(_unload), std::move(ua)), "Unloading");
}

engine::Routine SceneLaunchSystem::LoadingScene(std::string sceneName, Callback ua) {
    engine::SceneManager& scenes = engine().scenes();
    asyncOperation = scenes.LoadSceneAsync(sceneName);
    // Activation must be held back before the wait below, which ends at progress 0.9 because a
    // held load is ready but not done.
    asyncOperation->SetAllowSceneActivation(false);
    // A name the game never registered fails at once (the scene manager logs it).
    if (asyncOperation->isDone() && !scenes.IsLoaded(sceneName)) {
        // The empty handle is the failure signal that Loading and Transitions test after awaiting
        // this routine.
        asyncOperation.reset();
        co_return;
    }
    // The handle is the loader's one: an overlapping load may replace it, or clear it once active.
    while (asyncOperation && !asyncOperation->isDone() && asyncOperation->progress() < 0.9f)
        co_await engine::NextFrame{};
    if (!asyncOperation) co_return;
    if (ua) ua();
}

engine::Routine SceneLaunchSystem::ActivateScene(std::string sceneName, Callback ua) {
    if (!asyncOperation) {
        engine::Log::Error("SceneLaunchSystem: no load in progress to activate \"{0}\" with", sceneName);
        co_return;
    }
    asyncOperation->SetAllowSceneActivation(true);
    engine::SceneManager& scenes = engine().scenes();
    // The scene is looked for before the handle is judged, so a finished load whose scene has
    // arrived counts as success.
    while (!scenes.IsLoaded(sceneName)) {
        if (!asyncOperation || asyncOperation->isDone()) {
            engine::Log::Error("SceneLaunchSystem: the load in progress did not bring in \"{0}\"", sceneName);
            asyncOperation.reset();
            co_return;
        }
        co_await engine::NextFrame{};
    }
    // Cleared before the callback: a reset afterwards could wipe the handle of a load that `ua`
    // starts.
    asyncOperation.reset();
    if (ua) ua();
}

engine::Routine SceneLaunchSystem::UnloadingScene(std::string sceneName, Callback ua) {
    engine::SceneManager& scenes = engine().scenes();
    if (!scenes.IsLoaded(sceneName)) co_return;
    scenes.UnloadSceneAsync(sceneName);
    while (scenes.IsLoaded(sceneName)) co_await engine::NextFrame{};
    if (ua) ua();
}

engine::Routine SceneLaunchSystem::Loading(std::string _load, Callback ua) {
    co_await LoadingScene(_load, {});
    if (!asyncOperation) co_return;  // an unknown scene
    co_await ActivateScene(_load, std::move(ua));
}

engine::Routine SceneLaunchSystem::Unloading(std::string _unload, Callback ua) {
    co_await UnloadingScene(std::move(_unload), std::move(ua));
}

// Callers test `background` first, since it is dereferenced here unchecked.
engine::Routine SceneLaunchSystem::Fade(float from, float to) {
    auto* cover = background->GetComponent<engine::Image>();
    background->SetActive(true);
    cover->color = engine::Color::Black(from);
    co_await engine::Tweens::Colour(*cover, engine::Color::Black(to), transitionTime);
}

engine::Routine SceneLaunchSystem::Transitions(Names _unload, Names _load, Callback ua) {
    if (background) co_await Fade(0, 1);
    if (animObject) animObject->SetActive(true);
    for (const std::string& name : _unload) co_await UnloadingScene(name, {});
    bool complete = true;
    for (const std::string& name : _load) {
        co_await LoadingScene(name, {});
        // Nothing is loading: the name is unknown, and the scenes after it stay out.
        if (!asyncOperation) {
            complete = false;
            break;
        }
        co_await ActivateScene(name, {});
        // ActivateScene clears the handle on success and on failure alike, so only the scene list
        // can tell the two apart.
        if (!engine().scenes().IsLoaded(name)) {
            complete = false;
            break;
        }
    }
    // Runs before the fade-out, so what the callback changes is still hidden by the cover, if
    // there is one.
    if (complete && ua) ua();
    if (animObject) animObject->SetActive(false);
    if (background) {
        co_await Fade(1, 0);
        // Tested again because the cover may have been removed during the frames of the fade.
        if (background) background->SetActive(false);
    }
}

void SceneLaunchSystem::CheckLinks(engine::LinkCheck& check) const {
    // The cover may be left out; one given is faded through its Image.
    if (background) check.Need(background->GetComponent<engine::Image>() != nullptr, "Image on background");
}
