// The one installed service of a native interface. While none is installed a null service stands
// in: it does nothing (or answers "nothing happened" where a caller waits for an answer) and says so
// once, so code and tests never reach a desktop service that nobody installed.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace native {

/// Tells once per run, on the engine's warning channel, that a null service stands in for a missing
/// one.
class NullServiceNotice {
  public:
    /// `what` names the service and what is lost ("no sound service installed: sound is off").
    explicit NullServiceNotice(std::string what) : what_(std::move(what)) {}
    /// Warns the first time it is called, then never again.
    void notice() const;

  private:
    std::string what_;
    mutable std::once_flag once_;
};

/// Holds the installed service of an interface; `Null` is the stand-in made on first need.
template <class Service, class Null> class ServiceSlot {
  public:
    /// The installed service, else the null one.
    Service* get() {
        std::lock_guard lock(mutex_);
        if (installed_) return installed_.get();
        if (!null_) null_ = std::make_shared<Null>();
        return null_.get();
    }
    /// Installs a service; null goes back to a fresh null service.
    void set(std::shared_ptr<Service> service) {
        std::shared_ptr<Service> oldInstalled, oldNull;
        {
            std::lock_guard lock(mutex_);
            oldInstalled = std::move(installed_);
            oldNull = std::move(null_);
            installed_ = std::move(service);
        }
        // The old services go outside the lock: a destructor may reach the slot.
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<Service> installed_;
    std::shared_ptr<Service> null_;
};

} // namespace native
