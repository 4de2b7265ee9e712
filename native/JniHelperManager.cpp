// Calls through the bridge are checked against the signature the way the Java side would reject them.
#include "native/JniHelperManager.h"

#include "engine/base/Log.h"
#include "native/ServiceSlot.h"

namespace native {

namespace {
/// A fresh bridge with no methods registered is the stand-in: every call is recorded and warned about.
ServiceSlot<JniHelperManager, JniHelperManager>& bridgeSlot() {
    static ServiceSlot<JniHelperManager, JniHelperManager> slot;
    return slot;
}

/// The number of arguments a signature takes when every argument is a string; -1 for others.
int stringArgCount(const std::string& sig) {
    if (sig.empty() || sig[0] != '(') return -1;
    size_t close = sig.find(')');
    if (close == std::string::npos) return -1;
    static const std::string kString = "Ljava/lang/String;";
    int n = 0;
    for (size_t i = 1; i < close; i += kString.size(), ++n)
        if (sig.compare(i, kString.size(), kString) != 0) return -1;
    return n;
}
} // namespace

JniHelperManager& JniHelperManager::getInstance() {
    return *bridgeSlot().get();
}

void JniHelperManager::setInstance(std::shared_ptr<JniHelperManager> bridge) {
    bridgeSlot().set(std::move(bridge));
}

void JniHelperManager::registerStaticMethod(const std::string& className, const std::string& method,
                                            const std::string& signature, StaticMethod fn) {
    for (auto& e : methods_)
        if (e.className == className && e.method == method && e.signature == signature) {
            e.fn = std::move(fn);
            return;
        }
    methods_.push_back({className, method, signature, std::move(fn)});
}

void JniHelperManager::clear() {
    methods_.clear();
    calls_.clear();
}

bool JniHelperManager::callStaticMethod(const std::string& className, const std::string& method,
                                        const std::vector<std::string>& args, const std::string& signature) {
    if (calls_.size() >= 256) calls_.erase(calls_.begin());
    calls_.push_back({className, method, signature, args, false});
    std::string where = className + "." + method + signature;
    int expected = stringArgCount(signature);
    if (expected < 0 || size_t(expected) != args.size()) {
        engine::warn("java bridge: " + std::to_string(args.size()) + " text arguments do not fit " + where);
        return false;
    }
    for (auto& e : methods_) {
        if (e.className == className && e.method == method && e.signature == signature) {
            calls_.back().handled = true;
            StaticMethod fn = e.fn; // the method may register others while it runs
            if (fn) fn(args);
            return true;
        }
    }
    engine::warn("java bridge: no static method " + where);
    return false;
}

bool JniHelperManager::gameProxy(const std::string& code, const std::string& value) {
    return getInstance().callStaticMethod(CLASS_NAME, "gameProxy", {code, value}, GAME_PROXY_SIGNATURE);
}

} // namespace native
