// The installed shell services, and the null ones that stand in while none are.
#include "native/Cashier.h"

#include "engine/core/Director.h"
#include "native/ServiceSlot.h"

namespace native {

namespace {
/// One notice for the whole run, however often the null service is made afresh.
const NullServiceNotice kNoCashier{"no shell services installed: nothing is bought or shared"};

/// Buys nothing (the purchase answers 0 on the next frame, as a refused one does) and shares nothing.
class NullCashier : public Cashier {
  public:
    void pay(int, int, PayCallback callback) override {
        kNoCashier.notice();
        engine::Director::getInstance()->post([callback] {
            if (callback) callback(0);
        });
    }
    void screenshot(const std::string&, ShareDone) override { kNoCashier.notice(); }
    void gameProxy(const std::string&, const std::string&) override {}
    void exit(std::function<void()>) override {}
    void releaseResource() override {}
    void logout() override {}
};

ServiceSlot<Cashier, NullCashier>& cashierSlot() {
    static ServiceSlot<Cashier, NullCashier> slot;
    return slot;
}
} // namespace

Cashier* Cashier::getInstance() {
    return cashierSlot().get();
}

void Cashier::setInstance(std::shared_ptr<Cashier> cashier) {
    cashierSlot().set(std::move(cashier));
}

} // namespace native
