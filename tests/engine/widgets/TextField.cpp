// Text fields: typing through TextInput, input-mode filters, the length limit and the focus.
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextInput.h"

#include "UiFixture.h"

#include <vector>

using namespace engine;
using namespace engine::widgets;
using ui_test::UiTest;

// Covers the way typed text takes into a field: the input-mode filter on its own, then a field
// that gets the focus by a tap or a call and is fed through TextInput. That focus is shared state,
// so feeding and keys report false while no field holds it. A field gives it up on Return in
// single-line mode, on a touch elsewhere and on removal from its parent.
TEST_F(UiTest, InputModesFilterTypedText) {
    struct Case {
        InputMode mode;
        // Text already in the field; it decides whether a further minus or decimal point may be
        // added.
        const char* existing;
        const char* typed;
        // What remains of the typed part alone, without the existing text: for "1.5" and ".7" that
        // is "7", as the number already has its point.
        const char* kept;
    };
    const Case cases[] = {
        {InputMode::Any, "", "a\nb", "a\nb"},
        {InputMode::SingleLine, "", "a\nb\tc", "abc"},
        {InputMode::Numeric, "", "-12a3.4", "-1234"},
        {InputMode::Numeric, "5", "-6", "6"}, // a minus only in front
        {InputMode::Decimal, "", "-1.5.2", "-1.52"},
        {InputMode::Decimal, "1.5", ".7", "7"},
        {InputMode::PhoneNumber, "", "+81 (3) 1234", "+8131234"},
        {InputMode::EmailAddress, "", "a b@c.d\n", "ab@c.d"},
        {InputMode::Url, "", "http://x.y/ z", "http://x.y/z"},
        {InputMode::SingleLine, "", "名前", "名前"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TextField::filter(c.mode, c.existing, c.typed), c.kept);
    }
}

TEST_F(UiTest, TappedFieldTakesTypedTextUpToItsLimit) {
    auto f = TextField::create("Your name", "Helvetica", 24);
    // The field is still empty, so its touch area is set explicitly.
    f->setTouchSize(Size(300, 40));
    f->setPosition(320, 480);
    f->setMaxLength(5);
    scene->addChild(f);
    std::vector<TextField::EventType> events;
    f->addEventListener([&](TextField*, TextField::EventType t) { events.push_back(t); });
    std::vector<bool> ime;
    // The handler refers to a local vector, so it is replaced by an empty one before the test
    // ends.
    TextInput::setImeHandler([&](bool on) { ime.push_back(on); });

    EXPECT_FALSE(TextInput::feed("x")); // nothing has the focus yet
    EXPECT_EQ(f->getInspectText(), "");
    app.tap(320, 480);
    ASSERT_TRUE(TextInput::isActive());
    EXPECT_TRUE(TextInput::feed("ab"));
    // Two characters are there already, so three of these five fit.
    TextInput::feed("日本語です"); // cut at five characters, not five bytes
    EXPECT_EQ(f->getString(), "ab日本語");
    TextInput::key(TextInput::Key::Backspace);
    // Backspace takes a whole character, here three bytes of UTF-8.
    EXPECT_EQ(f->getString(), "ab日本");
    // One insert event per feed, not per character.
    EXPECT_EQ(events, (std::vector<TextField::EventType>{
                          TextField::EventType::AttachWithIme, TextField::EventType::InsertText,
                          TextField::EventType::InsertText, TextField::EventType::DeleteBackward}));
    app.step(); // draws with the caret

    TextInput::key(TextInput::Key::Return); // a single-line field ends typing on Return
    EXPECT_FALSE(TextInput::isActive());
    EXPECT_FALSE(TextInput::feed("z"));
    EXPECT_EQ(f->getString(), "ab日本");
    // Told once when the focus came and once when it went.
    EXPECT_EQ(ime, (std::vector<bool>{true, false}));

    app.tap(320, 480);
    EXPECT_TRUE(f->isAttached());
    app.tap(50, 50); // a touch elsewhere drops the focus
    EXPECT_FALSE(f->isAttached());
    TextInput::setImeHandler({});
}

TEST_F(UiTest, MultiLineFieldTakesReturnAsALineBreakAndLosesFocusWhenRemoved) {
    auto f = TextField::create();
    // This mode accepts line breaks; in a single-line field Return would end the typing.
    f->setInputMode(InputMode::Any);
    scene->addChild(f);
    f->attachWithIME();
    TextInput::feed("a");
    TextInput::key(TextInput::Key::Return);
    TextInput::feed("b");
    EXPECT_EQ(f->getString(), "a\nb");
    f->setPasswordEnabled(true);
    // Each character is shown as a bullet, U+2022, while the line break is kept.
    EXPECT_EQ(f->getVirtualRenderer()->getString(), "\xE2\x80\xA2\n\xE2\x80\xA2");
    f->removeFromParent();
    EXPECT_FALSE(TextInput::isActive());
    EXPECT_FALSE(TextInput::key(TextInput::Key::Backspace));
}
