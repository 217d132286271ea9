/*
 * Gives the pixels per density-independent unit: 1 on iOS, elsewhere the dpi over 160, so a 320
 * dpi screen gives 2.
 */
#include "game/text/ScaleFactor.h"

#include "engine/platform/Application.h"

float ScaleFactor::GetScaleFactor() {
    return engine::Application::platform() == engine::PlatformKind::IOS ? GetScaleFactorIOS()
                                                                        : GetScaleFactorAndroid();
}

float ScaleFactor::GetScaleFactorAndroid() {
    return engine::Screen::dpi() / 160.0f;
}

float ScaleFactor::GetScaleFactorIOS() {
    return 1.0f;
}
