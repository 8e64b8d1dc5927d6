#pragma once

#include "IScene.h"

// What the host hands an exporter: the scene to export.
class ExpInterface : public MaxHeapOperators {
public:
    ExpInterface() = default;
    explicit ExpInterface(IScene* scene) : theScene(scene) {}
    IScene* theScene = nullptr;
};
