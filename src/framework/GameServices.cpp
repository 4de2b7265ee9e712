// The installed game services, and the null ones that stand in while none are.
#include "src/framework/GameServices.h"

#include "engine/widgets/Widget.h"
#include "native/ServiceSlot.h"

namespace {
/// One notice for the whole run, however often the null services are made afresh.
const native::NullServiceNotice kNoGame{
    "no game services installed: no panels, texts or styles, network notices are dropped"};

/// Knows no panel, text or style: a panel is null, a text id gives the empty text, any other text
/// comes back unchanged, and random numbers come from the caller's own generator.
class NullGameServices : public GameServices {
  public:
    std::shared_ptr<engine::widgets::Widget> createPanel(const std::string&) override {
        kNoGame.notice();
        return nullptr;
    }
    std::optional<int> random(int) override { return std::nullopt; }
    std::string text(double, const std::vector<std::string>&) override {
        kNoGame.notice();
        return {};
    }
    std::string translate(const std::string& text, const std::vector<std::string>&) override {
        kNoGame.notice();
        return text;
    }
    std::optional<StyleSet> styleSet(const std::string&) override {
        kNoGame.notice();
        return std::nullopt;
    }
    void connectionNotice(int) override { kNoGame.notice(); }
};

native::ServiceSlot<GameServices, NullGameServices>& servicesSlot() {
    static native::ServiceSlot<GameServices, NullGameServices> slot;
    return slot;
}
} // namespace

GameServices* GameServices::getInstance() {
    return servicesSlot().get();
}

void GameServices::setInstance(std::shared_ptr<GameServices> services) {
    servicesSlot().set(std::move(services));
}
