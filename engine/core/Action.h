// The base of timed actions run on nodes by the scheduler: instant and interval actions.
#pragma once

#include <memory>

namespace engine {

class Node;

/// Something done to a node over time. Subclasses override startWithTarget, step and isDone.
class Action : public std::enable_shared_from_this<Action> {
  public:
    static constexpr int INVALID_TAG = -1;
    virtual ~Action() = default;

    /// Called once when the action starts running on a node.
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    /// True once the action has nothing more to do; the scheduler then removes it.
    virtual bool isDone() const = 0;
    /// Called when the action is removed, finished or not.
    virtual void stop() { target_ = nullptr; }
    /// A fresh copy that can run on another node.
    virtual std::shared_ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

  protected:
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};
using ActionPtr = std::shared_ptr<Action>;

/// An action with a duration. Elapsed time is kept exactly, and the surplus past the end is kept too,
/// so a sequence or a repeat carries it into what follows instead of drifting.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    /// Time past the end that the last step did not use (0 while running).
    double getSurplus() const { return surplus_; }
    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

  protected:
    float duration_ = 0;
    double surplus_ = 0;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

/// Tolerance of time comparisons so that sums of 1/60 s frames land exactly on interval boundaries.
inline constexpr double TIME_EPSILON = 1e-6;

/// An action that interpolates over its duration: subclasses implement update(t) with t from 0 to 1.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        elapsed_ = 0;
        surplus_ = 0;
        done_ = false;
    }
    void step(float dt) override {
        if (done_) return;
        elapsed_ += dt;
        if (duration_ <= 0 || elapsed_ + TIME_EPSILON >= duration_) {
            surplus_ = duration_ <= 0 ? elapsed_ : elapsed_ - duration_;
            if (surplus_ < 0) surplus_ = 0;
            done_ = true;
            update(1.0f);
        } else {
            update(static_cast<float>(elapsed_ / duration_));
        }
    }
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }
    /// t runs from 0 to 1 over the duration.
    virtual void update(float t) = 0;

  protected:
    double elapsed_ = 0;
    bool done_ = false;
};
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

/// An action done at once on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    void step(float dt) override {
        if (done_) return;
        done_ = true;
        surplus_ = dt;
        execute();
    }
    bool isDone() const override { return done_; }
    /// What the action does.
    virtual void execute() = 0;

  protected:
    bool done_ = false;
};

} // namespace engine
