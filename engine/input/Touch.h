// A finger on the screen, in design units, and the keys the engine reports.
#pragma once

#include "engine/base/Types.h"

namespace engine {

/// One touch: where it is, where it was on the last event, and where it started.
class Touch {
  public:
    Touch() = default;
    Touch(int id, Vec2 p) : id_(id), location_(p), previous_(p), start_(p) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

  private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

/// Touch phases, in the order widgets report them.
enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

/// Keys the engine reports (the platform's back key is Escape on the desktop).
enum class KeyCode { Unknown, Back, Menu, Enter, Space, F11, Up, Down, Left, Right };

} // namespace engine
