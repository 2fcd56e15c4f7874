// The finish popup over the play screen at a level's end.
#include "game/screens/kvFinishLayer.h"

namespace {
template <typename T>
T* make() {
    auto* layer = new T();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
}  // namespace

kvFinishLayer* kvFinishLayer::create() {
    return make<kvFinishLayer>();
}

GameFinishLayer* GameFinishLayer::create() {
    return make<GameFinishLayer>();
}

void kvFinishLayer::setData(bool win, int level, int score, int stars, bool revivedByVideo) {
    hasData_ = true;
    win_ = win;
    level_ = level;
    score_ = score;
    stars_ = stars;
    revivedByVideo_ = revivedByVideo;
}
