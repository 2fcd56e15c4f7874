#pragma once
// Moves along a cubic curve: from where the node is, pulled toward two control points, to
// an end point.

#include "engine/base/Types.h"
#include "engine/scene/Action.h"

namespace pw {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/// The points are relative to where the node is when the action starts; like MoveBy it
/// adds its motion on top of other moves.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;

private:
    BezierConfig config_;
    Vec2 start_, previous_;
};

/// The points are in the node's parent space; it ends exactly on the end point.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;

private:
    BezierConfig config_;
    Vec2 start_;
};

}  // namespace pw
