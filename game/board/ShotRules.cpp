// The pure aiming and supply rules: the guide line's walk and rebounds, and a new shot's colour.
#include "game/board/ShotRules.h"

#include <cmath>

namespace ShotRules {

pw::Vec2 aimPointAt(const pw::Vec2& gun, double degrees) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr float kReach = 300.f;
    double radians = degrees * kPi / 180;
    return pw::Vec2(gun.x + kReach * static_cast<float>(std::cos(radians)),
                    gun.y + kReach * static_cast<float>(std::sin(radians)));
}

namespace {

// Folds an x beyond a side wall back into [left, right] as a ball bouncing between the two
// walls would; true when it ends up travelling the other way (an odd number of bounces).
bool foldIntoField(float& x, float left, float right) {
    float span = right - left;
    // Without room between the walls the division below would have no meaning, so x is pinned to
    // the left wall.
    if (span <= 0) {
        x = left;
        return true;
    }
    bool beyondRight = x > right;
    float overshoot = beyondRight ? x - right : left - x;
    // With walls at 20 and 460 (span 440), x = 470 overshoots by 10: whole 0, rest 10, one bounce,
    // x becomes 450 and the direction turns. x = 910 overshoots by 450: whole 1, rest 10, two
    // bounces, x becomes 30 and the direction stays.
    float whole = std::floor(overshoot / span);
    float rest = overshoot - whole * span;
    // one bounce at the near wall, then `whole` more across the field
    bool oddBounces = (static_cast<long long>(whole) % 2) == 0;
    if (beyondRight)
        x = oddBounces ? right - rest : left + rest;
    else
        x = oddBounces ? left + rest : right - rest;
    return oddBounces;
}

}  // namespace

pw::Vec2 getNextPoint(const GuideField& field, const pw::Vec2& from, pw::Vec2& step,
                      int followRebounds, int& rebounds) {
    pw::Vec2 next = from + step;
    if (!field.contains(next)) {
        bool pastRight = next.x > field.right();
        bool pastLeft = next.x < field.left();
        if (!followRebounds) {
            // Tested before the walls: a step that climbs from below the bottom border is kept
            // although it is still outside, so a line may start under the field.
            if (next.y < field.bottom()) {
                if (step.y <= 0) next = from;
            } else if (pastRight || pastLeft) {
                if (foldIntoField(next.x, field.left(), field.right())) step.x = -step.x;
                // Returning here skips the counter below. The next step that stays inside finds 1,
                // raises it to 2 and remains at `from`, which ends the line.
                rebounds = 1;
                return next;
            } else {
                next = from;  // over the top
            }
        } else {
            if (next.y > field.top()) next = from;
            if (next.x > field.right() || next.x < field.left()) {
                if (foldIntoField(next.x, field.left(), field.right())) step.x = -step.x;
            }
        }
    }
    if (rebounds >= 0) {
        int before = rebounds;
        rebounds += 1;
        if (before >= 1) next = from;
    }
    return next;
}

float getPointLineDistance(const pw::Vec2& a, const pw::Vec2& b, const pw::Vec2& c) {
    constexpr float kRightAngle = 1.57f;
    pw::Vec2 ab = b - a;
    pw::Vec2 ac = c - a;
    pw::Vec2 bc = c - b;
    auto angleBetween = [](const pw::Vec2& u, const pw::Vec2& v) {
        return std::fabs(std::atan2(u.cross(v), u.dot(v)));
    };
    float atA = angleBetween(ab, ac);
    // An obtuse angle at `a` means `c` lies behind it, so `a` is the nearest point; the next test
    // does the same for `b`. Otherwise the height of the triangle counts: a (0,0), b (10,0), c
    // (4,3) gives 5 * 0.6 = 3.
    if (atA >= kRightAngle) return ac.length();
    if (angleBetween(ab, bc) <= kRightAngle) return bc.length();
    return ac.length() * std::sin(atA);
}

int chooseShotColour(const ShotColourContext& context, int& missCount, std::vector<int>& history,
                     const std::function<int()>& draw) {
    const std::vector<int>& colours = context.colours;
    if (colours.empty()) return 1;
    bool assistTried = false;
    for (;;) {
        int index = draw() % static_cast<int>(colours.size());
        if (index < 0) index += static_cast<int>(colours.size());
        int candidate = colours[index];
        // The assist gets one try per call. Were its colour refused by the repeat rule on every
        // pass, the loop could not end, so later passes use plain draws.
        if (!assistTried && context.furthestLevel) {
            assistTried = true;
            bool struggling = (context.failCount == 2 && missCount > 3) ||
                              (context.failCount >= 3 && missCount >= 2);
            if (struggling && context.dominantColour > 0) {
                candidate = context.dominantColour;
                missCount = 0;
            }
        }
        if (history.size() < 2 || colours.size() == 1) {
            history.push_back(candidate);
            break;
        }
        // With history {2, 2} another 2 is refused and a 3 leaves {2, 3}; with {2, 3} either
        // colour may follow.
        if (candidate != history.front() || candidate != history.back()) {
            history.erase(history.begin());
            history.push_back(candidate);
            break;
        }
    }
    // The single-colour branch above appends without dropping the oldest entry, so the list can
    // reach three here.
    if (history.size() > 2) history.erase(history.begin(), history.end() - 2);
    return history.back();
}

}  // namespace ShotRules
