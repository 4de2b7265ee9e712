// The game's side of the framework, read from the game's globals at each call.
#include "src/PippaloServices.h"

#include "engine/widgets/Widget.h"
#include "src/app/config/cssstyle.h"
#include "src/app/connect/ConnectManager.h"
#include "src/command/command.h"
#include "src/command/language.h"
#include "src/framework/GameServices.h"

#include <memory>

namespace {
// Forwards the framework's questions to the game's own functions. Panels and random numbers go
// through the `Command` pointer, which is tested at each call, so a question asked before it is
// set gets null or an empty optional instead of a crash. Texts, style sets and notices do not pass
// through that pointer.
class PippaloServices final : public GameServices {
  public:
    std::shared_ptr<engine::widgets::Widget> createPanel(const std::string& name) override {
        return Command ? Command->createNodeByjsonName(name) : nullptr;
    }
    std::optional<int> random(int n) override {
        // Nothing, rather than 0 or 1, lets the caller tell a missing generator from a real draw.
        if (!Command) return std::nullopt;
        return Command->random(n);
    }
    std::string text(double id, const std::vector<std::string>& args) override {
        return getLanguage(id, args);
    }
    std::string translate(const std::string& text, const std::vector<std::string>& args) override {
        return translateText(text, args);
    }
    std::optional<StyleSet> styleSet(const std::string& name) override { return getStyleSet(name); }
    void connectionNotice(int code) override { ConnectManager::noticehandler(code); }
};
} // namespace

void installGameServices() {
    GameServices::setInstance(std::make_shared<PippaloServices>());
}
