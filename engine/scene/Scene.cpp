// The scene: the root node the director runs, sized to the design resolution.
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace pw {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace pw
