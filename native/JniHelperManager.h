// The bridge to static Java methods, and the Java class that receives the game's native commands.
// There is no Java virtual machine in a desktop build: the bridge dispatches to handlers registered
// by class, method and signature, and keeps a record of every call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace native {

/// Static "Java" methods by class, name and signature.
class JniHelperManager {
  public:
    /// The Java class of the app's native helper (slashes, as the bridge names classes).
    static constexpr const char* CLASS_NAME = "org/pippalo/game/JniHelperManager";
    /// The signature of gameProxy: two strings in, nothing back.
    static constexpr const char* GAME_PROXY_SIGNATURE = "(Ljava/lang/String;Ljava/lang/String;)V";

    /// A static method taking text arguments.
    using StaticMethod = std::function<void(const std::vector<std::string>& args)>;
    /// One call that went through the bridge.
    struct Call {
        std::string className, method, signature;
        std::vector<std::string> args;
        bool handled = false;
    };

    /// The bridge in use.
    static JniHelperManager& getInstance();
    /// Installs another bridge (tests); null restores a fresh one with no methods.
    static void setInstance(std::shared_ptr<JniHelperManager> bridge);
    virtual ~JniHelperManager() = default;

    /// Registers the method a call by class, name and signature reaches (replacing an earlier one).
    void registerStaticMethod(const std::string& className, const std::string& method,
                              const std::string& signature, StaticMethod fn);
    /// Forgets every registered method and the record of calls.
    void clear();
    /// Calls a static method. False, with a warning, when no such method exists or the arguments do
    /// not match the signature; true when the method ran.
    virtual bool callStaticMethod(const std::string& className, const std::string& method,
                                  const std::vector<std::string>& args, const std::string& signature);
    /// The calls so far, oldest first (the last 256).
    const std::vector<Call>& getCalls() const { return calls_; }

    /// Sends a native command to the Java side: JniHelperManager.gameProxy(code, value).
    static bool gameProxy(const std::string& code, const std::string& value);

  private:
    struct Entry {
        std::string className, method, signature;
        StaticMethod fn;
    };
    std::vector<Entry> methods_;
    std::vector<Call> calls_;
};

} // namespace native
