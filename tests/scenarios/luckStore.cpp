// A player who runs out of coins on the wheel buys a pack and spins again.
#include "game/ui/scene/main/PropSceneFixture.h"
#include "src/ui/scene/luck/LuckScene.h"

using namespace engine;
using testing_support::MenuSceneTest;

namespace {

class LuckStore : public MenuSceneTest {};

TEST_F(LuckStore, SpinningUntilBrokeThenBuyingCoinsAndSpinningAgain) {
    store->setStringForKey("PLAY_COIN", "1200");
    player();
    auto* luck = enter<LuckScene>(LUCK_SCENE);
    ASSERT_TRUE(luck);
    Node* panel = luck->jsonLayout.get();
    for (int spin = 0; spin < 2; ++spin) {
        tapWidget(panel, "btn_start");
        app.step(2);
        tapNode(*luck->img_luck); // stop at once: segment of the current rotation
        app.step(240);
    }
    EXPECT_EQ(Player->coin(), 200);
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "10,2") << "two stops on the unturned wheel";
    tapWidget(panel, "btn_start");
    EXPECT_FALSE(luck->spin_action) << "200 coins buy no spin";
    EXPECT_EQ(Player->coin(), 200);

    tapWidget(panel, "btn_buy1");
    app.step();
    store_->answer(1);
    EXPECT_EQ(textOf(panel, "label_coin"), "1700");
    tapWidget(panel, "btn_start");
    app.step(240);
    EXPECT_EQ(Player->coin(), 1200);
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "10,2,4,1");
}

} // namespace
