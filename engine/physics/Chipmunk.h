// Engine-internal: the Chipmunk headers and the few helpers the physics sources share.
#pragma once

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include "engine/base/Types.h"

namespace engine {

/// A new Chipmunk space. Debian's debug build of the library prints a banner on standard output at
/// the first space it makes; that output is swallowed, since scripts read the game's own output.
cpSpace* newQuietSpace();

inline cpVect toCp(Vec2 v) {
    return cpv(v.x, v.y);
}
inline Vec2 fromCp(cpVect v) {
    return Vec2(float(v.x), float(v.y));
}

/// Degrees clockwise (nodes) and radians counter-clockwise (Chipmunk).
inline double toRadiansCCW(float degreesCW) {
    return -double(degreesCW) * CP_PI / 180.0;
}
inline float toDegreesCW(double radiansCCW) {
    return float(-radiansCCW * 180.0 / CP_PI);
}

/// The Chipmunk callbacks, with access to the bodies' and the world's internals.
struct PhysicsInternal {
    static void velocityUpdate(cpBody* b, cpVect gravity, cpFloat damping, cpFloat dt);
    static cpBool begin(cpArbiter* arb, cpSpace* space, cpDataPointer data);
    static cpBool preSolve(cpArbiter* arb, cpSpace* space, cpDataPointer data);
    static void separate(cpArbiter* arb, cpSpace* space, cpDataPointer data);
};

} // namespace engine
