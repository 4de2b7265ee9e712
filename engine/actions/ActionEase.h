// Eases: wrappers that run an interval action along a curve instead of at a steady pace.
#pragma once

#include "engine/core/Action.h"

namespace engine {

/// Runs an inner interval action over the same duration, with its progress bent by ease(t).
/// Curves that overshoot (back, elastic) move simple actions past their end and back.
class ActionEase : public ActionInterval {
  public:
    /// The curve: progress for a fraction t of the time, 0 at 0 and 1 at 1.
    virtual float ease(float t) const = 0;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    /// Sets the inner action (null: the ease does nothing and ends at once).
    void setInner(const std::shared_ptr<ActionInterval>& inner);
    std::shared_ptr<ActionInterval> cloneInner() const;

    std::shared_ptr<ActionInterval> inner_;
};

/// Starts slowly: t to the power rate.
class EaseIn : public ActionEase {
  public:
    static std::shared_ptr<EaseIn> create(const std::shared_ptr<ActionInterval>& action, float rate);
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(cloneInner(), rate_); }

  private:
    float rate_ = 2;
};

/// Ends slowly: t to the power 1 / rate.
class EaseOut : public ActionEase {
  public:
    static std::shared_ptr<EaseOut> create(const std::shared_ptr<ActionInterval>& action, float rate);
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(cloneInner(), rate_); }

  private:
    float rate_ = 2;
};

/// Starts and ends slowly, with the power curve of rate on each half.
class EaseInOut : public ActionEase {
  public:
    static std::shared_ptr<EaseInOut> create(const std::shared_ptr<ActionInterval>& action, float rate);
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(cloneInner(), rate_); }

  private:
    float rate_ = 2;
};

/// Starts and ends slowly along half a cosine wave.
class EaseSineInOut : public ActionEase {
  public:
    static std::shared_ptr<EaseSineInOut> create(const std::shared_ptr<ActionInterval>& action);
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(cloneInner()); }
};

/// Backs up a little before it starts forward.
class EaseBackIn : public ActionEase {
  public:
    static std::shared_ptr<EaseBackIn> create(const std::shared_ptr<ActionInterval>& action);
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(cloneInner()); }
};

/// Overshoots the end by about a tenth and settles back: the usual pop-in.
class EaseBackOut : public ActionEase {
  public:
    static std::shared_ptr<EaseBackOut> create(const std::shared_ptr<ActionInterval>& action);
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(cloneInner()); }
};

/// Springs past the end and wobbles into place; period is the wobble's length as a fraction of the
/// duration.
class EaseElasticOut : public ActionEase {
  public:
    static std::shared_ptr<EaseElasticOut> create(const std::shared_ptr<ActionInterval>& action,
                                                  float period = 0.3f);
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(cloneInner(), period_); }

  private:
    float period_ = 0.3f;
};

} // namespace engine
