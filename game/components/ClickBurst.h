#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleSystem.h"

// A full-screen catcher: each click bursts its particle system where the pointer is.
class ClickBurst : public engine::ComponentOf<ClickBurst> {
public:
    engine::Ref<engine::ParticleSystem> particles;

    unsigned PointerEvents() const override { return engine::kPointerClick; }
    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnCopied(const engine::CopyMap& map) override { particles = map.Map(particles); }
};
