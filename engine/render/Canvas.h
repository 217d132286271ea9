#pragma once
#include "engine/object/Component.h"

namespace engine {

// The root of a UI tree, drawn above the world. Its subtree is in canvas units (1242 x
// 2688 reference, origin at the viewport centre, y up); the canvas's own transform is
// ignored, its children's compose as usual. A disabled canvas hides its tree. A Canvas
// inside another canvas's tree is drawn as part of the outer one.
class Canvas : public ComponentOf<Canvas> {
public:
    // Canvases draw in ascending order; ties in hierarchy order.
    int sortingOrder = 0;

    // Known to the RenderSystem from creation to removal, so that disabling it hides its tree.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
