// The two flags shared by every click target and pannable view, so that a drag or pinch never ends
// in a click and two click targets never hold one touch each.
#pragma once

/// Set while a pannable view is being dragged or pinched: click targets ignore touches.
inline bool TOUCHES_MOVE_FLAG = false;
/// Set while a click target holds a touch: other click targets refuse new touches.
inline bool TOUCHES_OVERLAP_FLAG = false;

/// Clears both flags (done whenever a pannable view is made, and when its last finger lifts).
inline void resetTouchFlags() {
    TOUCHES_MOVE_FLAG = false;
    TOUCHES_OVERLAP_FLAG = false;
}
