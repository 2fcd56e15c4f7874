#pragma once
// The root of a node tree that the director runs. Its content size is the design size.

#include "engine/scene/Node.h"

namespace pw {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace pw
