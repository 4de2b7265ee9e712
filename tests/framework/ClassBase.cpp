// The class facility: names, kind checks through the chain, base calls and constructor arguments.
#include "src/framework/ClassBase.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Root of the test's chain. It names no base, yet its kinds still end in "ClassBase".
class Animal : public Class<"Animal"> {
  public:
    explicit Animal(std::string name) : name_(std::move(name)) {}
    virtual std::string describe() const { return "animal " + name_; }

  protected:
    std::string name_;
};

// The inherited constructors pass the name on to Animal, so Cat needs none of its own.
class Cat : public Class<"Cat", Animal> {
  public:
    using Class::Class;
    std::string describe() const override { return super::describe() + " that purrs"; }
};

class Kitten : public Class<"Kitten", Cat> {
  public:
    using Class::Class;
    // The super call names the base's version directly. Each level adds its own ending: "animal
    // tom", then " that purrs", then " softly".
    std::string describe() const override { return super::describe() + " softly"; }
};

class Ball : public Class<"Ball", Native<engine::Node>> {
  public:
    int shows = 0;
    // The count grows on every call, whether the node is shown or hidden.
    void setVisible(bool v) override {
        super::setVisible(v);
        ++shows;
    }
};

TEST(ClassBase, NamesAndKinds) {
    Kitten k("tom");
    const Animal& asAnimal = k;
    // The name is asked through a reference to Animal, so it must come from the object's real
    // class.
    EXPECT_EQ(asAnimal.className(), "Kitten");
    for (const char* kind : {"Kitten", "Cat", "Animal", "ClassBase"})
        EXPECT_TRUE(k.iskindof(kind)) << kind;
    EXPECT_FALSE(k.iskindof("Dog"));
    Cat c("felix");
    // Kinds are checked upwards only: a Cat is an Animal but not a Kitten.
    EXPECT_FALSE(c.iskindof("Kitten"));
    EXPECT_EQ(Cat::CLASS_NAME, "Cat");
}

TEST(ClassBase, SuperCallsReachEveryLevel) {
    EXPECT_EQ(Kitten("tom").describe(), "animal tom that purrs softly");
}

TEST(ClassBase, NativeBaseIsAnEngineNode) {
    auto ball = std::make_shared<Ball>();
    EXPECT_EQ(ball->className(), "Ball");
    EXPECT_TRUE(ball->iskindof("Ball"));
    // The call goes through the engine's own type, so only virtual dispatch can reach the
    // override.
    std::shared_ptr<engine::Node> asNode = ball;
    asNode->setVisible(false); // the override runs, and its base call reaches the engine node
    EXPECT_EQ(ball->shows, 1);
    EXPECT_FALSE(ball->isVisible());
    auto root = engine::Node::create();
    root->addChild(ball);
    EXPECT_EQ(ball->getParent(), root.get());
}

} // namespace
