// The trapped creatures and top-row markers: their animations and where they go.
#include "game/board/LittleCat.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "game/app/PlayScreenKit.h"

using namespace pw;

namespace {
constexpr const char* kCatFile = "res/bubbleanim/tx_tz.ExportJson";
constexpr const char* kMarkerFile = "res/anim/zhdxg.ExportJson";
// Marks the pending wait on the animation node, so it can be stopped without touching the node's
// other actions.
constexpr int kCycleTag = 0x7c47;
}  // namespace

LittleCat* LittleCat::create() {
    return new LittleCat();
}

LittleCat::~LittleCat() {
    removeCat();
}

// May be called again on the same object, since the earlier node is removed first. The new node is
// retained here but not added to a parent; that is left to the caller, who gets null when the
// animation cannot be created.
Node* LittleCat::initCat(CAT_TYPE catKind, int key, const Vec2& at) {
    removeCat();
    kind = catKind;
    mapKey = key;
    position = at;
    Armature* anim = playscreen::createAnimation(kCatFile, "tx_tz");
    if (!anim) return nullptr;
    node = anim;
    node->retain();
    node->setPosition(at);
    node->setScale(0.7f);
    // "lost" once; when it completes "wait", and after 3 to 9 seconds "lost" again.
    anim->getAnimation()->setMovementEventCallFunc(
        [this](Armature* arm, MovementEventType type, const std::string& movement) {
            // The end of "wait" also reports here, so the movement name has to be checked.
            if (type != MovementEventType::COMPLETE || movement != "lost") return;
            arm->getAnimation()->play("wait");
            const float u = float(std::rand()) / 2147483648.f;
            // A u of 0.25 gives 6 + 3 * (-0.5) = 4.5 seconds.
            const float wait = 6 + 3 * (2 * u - 1);
            // Removes a wait still pending, so two cycles cannot run side by side.
            arm->stopActionByTag(kCycleTag);
            Action* next =
                Sequence::create(DelayTime::create(wait), CallFunc::create([this] { playLost(); }));
            next->setTag(kCycleTag);
            arm->runAction(next);
        });
    playLost();
    return node;
}

void LittleCat::playLost() {
    if (auto* anim = dynamic_cast<Armature*>(node)) anim->getAnimation()->play("lost", -1, 0);
}

void LittleCat::removeCat() {
    if (!node) return;
    // The movement callback and the queued action both hold this object's pointer, so they are cut
    // off before the node is let go; the node could outlive the object if something else retains
    // it.
    if (auto* anim = dynamic_cast<Armature*>(node))
        anim->getAnimation()->setMovementEventCallFunc(nullptr);
    node->stopAllActions();
    node->removeFromParent();
    node->release();
    node = nullptr;
}

void LittleCat::update(float) {
    // The position field is what counts: a move made on the node alone is overwritten at the next
    // update.
    if (node) node->setPosition(position);
}

// The marker is returned even when its animation fails to load; its node is then unset, which the
// destructor allows for.
emptyStar* emptyStar::create(int key, const Vec2& at) {
    auto* marker = new emptyStar();
    marker->mapKey = key;
    marker->position = at;
    if (Armature* anim = playscreen::createAnimation(kMarkerFile, "zhdxg")) {
        marker->node = anim;
        anim->retain();
        anim->setPosition(at);
        anim->getAnimation()->play("wait");
    }
    return marker;
}

emptyStar::~emptyStar() {
    if (!node) return;
    node->stopAllActions();
    node->removeFromParent();
    node->release();
}

std::vector<int> chooseCatCells(int total, int rows,
                                const std::function<std::vector<int>(int row)>& candidates,
                                const std::function<int(int n)>& pick) {
    std::vector<int> chosen;
    if (total <= 0 || rows <= 0) return chosen;
    // Spreads the picks over the rows: 3 creatures in 12 rows give a stride of 4, so rows 0, 4 and
    // 8 are tried first. With more creatures than rows the stride is 0, and the search leaves a
    // row only when it has no free cell left.
    const int stride = rows / total;
    int row = 0;
    while (int(chosen.size()) < total) {
        std::vector<int> free;
        // Every row is tried once at most; a whole round without a candidate ends the search.
        for (int tried = 0; tried < rows && free.empty(); ++tried) {
            for (int key : candidates(row))
                if (std::find(chosen.begin(), chosen.end(), key) == chosen.end())
                    free.push_back(key);
            // The row advances only when it offered nothing, so the row that supplied the
            // candidates is the one the stride counts from.
            if (free.empty() && ++row >= rows) row = 0;
        }
        // The result can therefore be shorter than total.
        if (free.empty()) break;
        const int n = int(free.size());
        const int i = pick(n);
        // An index outside the range falls back to the first candidate.
        chosen.push_back(free[size_t(i >= 0 && i < n ? i : 0)]);
        row += stride;
        if (row >= rows) row = 0;
    }
    return chosen;
}
