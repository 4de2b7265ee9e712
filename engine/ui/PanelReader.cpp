// Panel reader: JSON to widgets, field by field, with a warning for anything it cannot use.
#include "engine/ui/PanelReader.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace engine::ui {

namespace {

using json = nlohmann::json;

/// Widgets nest at most this deep: the reader recurses, and a deeper panel is no panel a person made.
constexpr int kMaxDepth = 64;
/// Every number of a panel lies within this either way, so each one fits a float and casts to an int.
constexpr double kMaxMagnitude = 1e9;

// A picture reference read from a panel. The type says how the name is looked up: Plist as a
// sprite frame, Local as an image file. An empty name stands for no image.
struct Image {
    std::string name;
    TextureResType type = TextureResType::Plist;
};

// Turns the parsed JSON of one panel into a node tree by recursion. The typed readers look up one
// field each and answer with nothing, or a default, when it is missing or wrong, so a bad field
// costs a warning and not the panel. The members file_ and name_ say where a warning belongs, and
// design_ must be set before the root is built.
class Builder {
  public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    // An empty widget name leaves the widget part out, so problems of the panel itself and of
    // unnamed widgets mention just the file.
    void warnAt(const std::string& widget, const std::string& what) {
        warn("panel " + file_ + (widget.empty() ? "" : ", widget '" + widget + "'") + ": " + what);
    }

    // --- typed field access: a wrong type warns and gives the default ---
    const json* field(const json& o, const char* key) {
        // An explicit null counts as a missing field, so it gives the default without a warning.
        // The pointer leads into the parsed document and holds as long as that document lives.
        auto it = o.find(key);
        return it == o.end() || it->is_null() ? nullptr : &*it;
    }
    // The type test must come first: get<double>() throws on a value that is not a number, and
    // building runs outside the try block that guards parsing.
    static bool inRange(const json& v) {
        return v.is_number() && std::fabs(v.get<double>()) <= kMaxMagnitude;
    }
    // Nothing means missing or refused; a refused value has already been warned about. The limit
    // is inclusive, so 1e9 passes and 2e9 does not. Callers that cast the result to int rely on
    // this limit.
    std::optional<float> number(const json& o, const char* key) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        if (!v->is_number()) {
            warnAt(name_, std::string("'") + key + "' must be a number");
            return std::nullopt;
        }
        if (!inRange(*v)) {
            warnAt(name_, std::string("'") + key + "' is out of range (at most 1e9 either way)");
            return std::nullopt;
        }
        return float(v->get<double>());
    }
    /// A whole number from lo to hi, else the default with a warning.
    int integer(const json& o, const char* key, int def, int lo, int hi) {
        // The range is tested on the float before the cast. The default itself is not tested, so a
        // caller can pass one outside lo to hi to recognise an absent or refused field, as the
        // list gravity does with -1.
        auto v = number(o, key);
        if (!v) return def;
        if (*v < float(lo) || *v > float(hi)) {
            warnAt(name_,
                   std::string("'") + key + "' must be " + std::to_string(lo) + " to " + std::to_string(hi));
            return def;
        }
        // In range for an int even when hi is the largest int, because number() has already
        // refused values beyond 1e9.
        return int(*v);
    }
    // A missing and a refused field both end in def; only the refused one warns.
    float number(const json& o, const char* key, float def) { return number(o, key).value_or(def); }
    // Strict about the type: 0, 1 and "true" are refused with a warning, not converted.
    std::optional<bool> boolean(const json& o, const char* key) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) {
            warnAt(name_, std::string("'") + key + "' must be true or false");
            return std::nullopt;
        }
        return v->get<bool>();
    }
    bool boolean(const json& o, const char* key, bool def) { return boolean(o, key).value_or(def); }
    // An empty string is a value here, not a missing field; callers that need a non-empty one test
    // for it themselves.
    std::optional<std::string> text(const json& o, const char* key) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            warnAt(name_, std::string("'") + key + "' must be a string");
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    std::string text(const json& o, const char* key, const std::string& def) {
        return text(o, key).value_or(def);
    }
    // A list of n numbers.
    std::optional<std::vector<float>> numbers(const json& o, const char* key, size_t n) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        // The length must match exactly, and one bad element refuses the whole list, so a caller
        // can index all n entries without further checks.
        bool ok = v->is_array() && v->size() == n;
        if (ok)
            for (auto& x : *v)
                ok = ok && inRange(x);
        if (!ok) {
            warnAt(name_, std::string("'") + key + "' must be a list of " + std::to_string(n) +
                              " numbers (at most 1e9 either way)");
            return std::nullopt;
        }
        std::vector<float> out;
        for (auto& x : *v)
            out.push_back(float(x.get<double>()));
        return out;
    }
    std::optional<Vec2> vec(const json& o, const char* key) {
        auto v = numbers(o, key, 2);
        if (!v) return std::nullopt;
        return Vec2((*v)[0], (*v)[1]);
    }
    // Zero is allowed, but one negative side refuses the whole size: [100, -1] gives nothing, not
    // a width of 100.
    std::optional<Size> size(const json& o, const char* key) {
        auto v = numbers(o, key, 2);
        if (!v) return std::nullopt;
        if ((*v)[0] < 0 || (*v)[1] < 0) {
            warnAt(name_, std::string("'") + key + "' must not be negative");
            return std::nullopt;
        }
        return Size((*v)[0], (*v)[1]);
    }
    // The four numbers go to Rect in the order they are written.
    std::optional<Rect> insets(const json& o, const char* key) {
        auto v = numbers(o, key, 4);
        if (!v) return std::nullopt;
        return Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
    }
    // Accepts two spellings, "#rrggbb" and a list of three numbers. Everything else falls through
    // to the one warning at the end.
    std::optional<Color3B> color(const json& o, const char* key) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        // Clamped before the cast, since converting a double outside the range of uint8_t is
        // undefined. So 300 becomes 255 and -5 becomes 0 without a warning.
        auto channel = [](const json& x) { return uint8_t(std::clamp(x.get<double>(), 0.0, 255.0)); };
        if (v->is_string()) {
            std::string s = v->get<std::string>();
            // Checking the length and every digit first means std::stoul cannot throw or stop
            // early at a stray character.
            if (s.size() == 7 && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // The casts keep the low eight bits of each shift. For "#ff8000", x >> 16 is 0xff,
                // x >> 8 is 0xff80 and is cut to 0x80, and x is cut to 0x00, giving (255, 128, 0).
                unsigned long x = std::stoul(s.substr(1), nullptr, 16);
                return Color3B(uint8_t(x >> 16), uint8_t(x >> 8), uint8_t(x));
            }
        } else if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() &&
                   (*v)[2].is_number()) {
            return Color3B(channel((*v)[0]), channel((*v)[1]), channel((*v)[2]));
        }
        warnAt(name_, std::string("'") + key + "' must be \"#rrggbb\" or [r, g, b]");
        return std::nullopt;
    }
    // A plain string is short for an object of kind "frame". An unknown kind warns and is then
    // read as a frame, while a missing or empty name gives no image at all.
    std::optional<Image> image(const json& o, const char* key) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        if (v->is_string()) return Image{v->get<std::string>(), TextureResType::Plist};
        if (v->is_object()) {
            Image img;
            // These reads go into the nested object, but name_ is still the widget's, so their
            // warnings name the widget that holds the image.
            std::string kind = text(*v, "kind", "frame");
            if (kind == "file")
                img.type = TextureResType::Local;
            else if (kind != "frame")
                warnAt(name_, std::string("'") + key + "' has an unknown kind '" + kind + "'");
            img.name = text(*v, "name", "");
            if (img.name.empty()) {
                warnAt(name_, std::string("'") + key + "' names no image");
                return std::nullopt;
            }
            return img;
        }
        warnAt(name_, std::string("'") + key + "' must be an image name or {\"kind\", \"name\"}");
        return std::nullopt;
    }

    // --- widgets ---
    NodePtr build(const json& o, bool root);

  private:
    void common(Node& n, const json& o, Vec2 defaultAnchor);
    void layoutFields(Layout& l, const json& o);
    void textStyle(const json& o, std::string& font, float& fontSize, std::optional<Color3B>& color);
    void addChildren(Node& parent, const json& o);

    std::string file_;
    // Name of the widget being read, used by the field readers in their warnings. Building a child
    // overwrites it, so addChildren puts the parent's name back afterwards.
    std::string name_;
    // How many ancestors the widget being built has; 0 for the root.
    int depth_ = 0;

  public:
    // The panel's design size, which a root without a usable size of its own takes over.
    Size design_;
};

// Applies the fields that every type shares. An absent field leaves what the node already has,
// except the anchor, which is always set: containers pass the corner as default, the other types
// the centre.
void Builder::common(Node& n, const json& o, Vec2 defaultAnchor) {
    n.setName(name_);
    if (auto t = number(o, "tag")) n.setTag(int(*t));
    n.setAnchorPoint(vec(o, "anchor").value_or(defaultAnchor));
    if (auto p = vec(o, "position")) n.setPosition(*p);
    // One number scales both axes, a list of two scales x and y apart. Anything else ends in the
    // warning that vec() gives about a list.
    if (const json* s = field(o, "scale")) {
        if (s->is_number())
            n.setScale(s->get<float>());
        else if (auto v = vec(o, "scale"))
            n.setScale(v->x, v->y);
    }
    if (auto r = number(o, "rotation")) n.setRotation(*r);
    if (auto v = boolean(o, "visible")) n.setVisible(*v);
    // Clamped so that the cast to uint8_t stays defined: 300 is read as 255.
    if (auto op = number(o, "opacity")) n.setOpacity(uint8_t(std::clamp(*op, 0.f, 255.f)));
    if (auto c = color(o, "color")) n.setColor(*c);
    // Plain nodes have no touch or enabled state, so these two fields are ignored for them.
    if (auto* w = dynamic_cast<Widget*>(&n)) {
        if (auto t = boolean(o, "touchEnabled")) w->setTouchEnabled(*t);
        if (auto e = boolean(o, "enabled")) w->setEnabled(*e);
    }
}

// Reads the style shared by Button, Text and TextField into the caller's variables. The colour
// stays empty when none is given, which lets each widget keep its own.
void Builder::textStyle(const json& o, std::string& font, float& fontSize, std::optional<Color3B>& c) {
    font = text(o, "font", "Helvetica");
    fontSize = number(o, "fontSize", 20);
    if (fontSize <= 0) {
        warnAt(name_, "'fontSize' must be positive");
        fontSize = 20;
    }
    c = color(o, "textColor");
}

// Used for Layout and for the scrolling types alike, which are layouts too.
void Builder::layoutFields(Layout& l, const json& o) {
    if (auto c = color(o, "backgroundColor")) l.setBackGroundColor(*c);
    if (auto op = number(o, "backgroundOpacity"))
        l.setBackGroundColorOpacity(uint8_t(std::clamp(*op, 0.f, 255.f)));
    // The scale-9 flag and the cap insets are read only along with an image; without one they have
    // no effect and give no warning.
    if (auto img = image(o, "backgroundImage")) {
        l.setBackGroundImageScale9Enabled(boolean(o, "backgroundScale9", false));
        if (auto ins = insets(o, "capInsets")) l.setBackGroundImageCapInsets(*ins);
        l.setBackGroundImage(img->name, img->type);
    }
    if (auto c = boolean(o, "clipping")) l.setClippingEnabled(*c);
}

// Builds the children in file order and attaches each in the way its parent needs. A child that
// cannot be built is left out and its siblings still load.
void Builder::addChildren(Node& parent, const json& o) {
    const json* kids = field(o, "children");
    if (!kids) return;
    if (!kids->is_array()) {
        warnAt(name_, "'children' must be a list");
        return;
    }
    // build() changes name_, so the parent's name is kept here and restored after each child.
    std::string parentName = name_;
    // The root is at depth 0, so widgets down to depth 64 are built and the children of one at
    // depth 64 are refused. The subtree is cut there, but the rest of the panel still loads.
    if (depth_ >= kMaxDepth) {
        warnAt(name_, "widgets nest deeper than " + std::to_string(kMaxDepth) +
                          " levels; the deeper ones are skipped");
        return;
    }
    for (const json& k : *kids) {
        ++depth_;
        NodePtr child = build(k, false);
        --depth_;
        name_ = parentName;
        if (!child) continue;
        // Already set from 'zOrder' at the end of the child's own build. Only the addChild calls
        // below pass it on; pages and list items are added in file order.
        int z = child->getLocalZOrder();
        // The special containers are tested before ScrollView because they are scroll views as
        // well and would be caught by that branch, missing addPage and pushBackCustomItem.
        if (auto* pv = dynamic_cast<PageView*>(&parent)) {
            if (auto w = std::dynamic_pointer_cast<Widget>(child))
                pv->addPage(w);
            else
                warnAt(child->getName(), "a page of a page view must be a widget; skipped");
        } else if (auto* lv = dynamic_cast<ListView*>(&parent)) {
            lv->pushBackCustomItem(child);
        } else if (auto* sv = dynamic_cast<ScrollView*>(&parent)) {
            sv->addChild(child, z);
        } else {
            parent.addChild(child, z);
        }
    }
}

// Creates one widget, fills in its own fields by type, then recurses into its children through
// addChildren. Null means the object was skipped, children included, and a warning was given.
NodePtr Builder::build(const json& o, bool root) {
    if (!o.is_object()) {
        warnAt("", "a widget must be a JSON object; skipped");
        return nullptr;
    }
    // Set before any other field is read, so that every warning from here on names this widget and
    // not the one before.
    name_ = text(o, "name", "");
    std::string type = text(o, "type", "");
    if (type.empty()) {
        warnAt(name_, "widget without a 'type'; skipped");
        return nullptr;
    }
    const Vec2 centre(0.5f, 0.5f), corner(0, 0);
    // Read once for all types, but each decides what to do with it: some set the content size,
    // ImageView and Button need scale9 for it, TextField takes it as touch area, and others ignore
    // it.
    std::optional<Size> sz = size(o, "size");
    // Also applies when the root's size was given but refused, so a bad size falls back to the
    // design size.
    if (root && !sz) sz = design_;
    std::string font;
    float fontSize = 20;
    std::optional<Color3B> textColor;
    NodePtr node;

    if (type == "Node") {
        auto n = Node::create();
        common(*n, o, corner);
        if (sz) n->setContentSize(*sz);
        node = n;
    } else if (type == "Layout") {
        auto l = Layout::create();
        common(*l, o, corner);
        if (sz) l->setContentSize(*sz);
        layoutFields(*l, o);
        node = l;
    } else if (type == "ScrollView" || type == "ListView" || type == "PageView") {
        ScrollViewPtr sv;
        if (type == "ScrollView")
            sv = ScrollView::create();
        else if (type == "ListView")
            sv = ListView::create();
        else
            sv = PageView::create();
        common(*sv, o, corner);
        if (sz) sv->setContentSize(*sz);
        layoutFields(*sv, o);
        if (type != "PageView") {
            // The cast accepts any int, so the range check in integer() is what keeps the enum
            // value within 0 to 3. A page view keeps its own direction.
            sv->setDirection(ScrollView::Direction(integer(o, "direction", 1, 0, 3)));
        }
        if (auto b = boolean(o, "bounce")) sv->setBounceEnabled(*b);
        if (auto i = boolean(o, "inertia")) sv->setInertiaScrollEnabled(*i);
        if (auto c = boolean(o, "clipping")) sv->setClippingEnabled(*c);
        if (auto lv = std::dynamic_pointer_cast<ListView>(sv); lv && type == "ListView") {
            // The default of -1 marks a gravity that is absent or refused, and the list then keeps
            // the one it has.
            if (int g = integer(o, "gravity", -1, 0, 5); g >= 0) lv->setGravity(ListView::Gravity(g));
            if (auto m = number(o, "itemsMargin")) lv->setItemsMargin(*m);
        } else if (type == "ScrollView") {
            if (auto inner = size(o, "innerSize")) sv->setInnerContainerSize(*inner);
        }
        node = sv;
    } else if (type == "ImageView") {
        auto v = ImageView::create();
        bool s9 = boolean(o, "scale9", false);
        v->setScale9Enabled(s9);
        if (auto ins = insets(o, "capInsets")) v->setCapInsets(*ins);
        if (auto img = image(o, "image")) v->loadTexture(img->name, img->type);
        common(*v, o, centre);
        // Without scale9 a given size is not applied to the image view.
        if (sz && s9) v->setContentSize(*sz);
        node = v;
    } else if (type == "Button") {
        auto b = Button::create();
        bool s9 = boolean(o, "scale9", false);
        b->setScale9Enabled(s9);
        if (auto ins = insets(o, "capInsets")) b->setCapInsets(*ins);
        if (auto img = image(o, "normal")) b->loadTextureNormal(img->name, img->type);
        if (auto img = image(o, "pressed")) b->loadTexturePressed(img->name, img->type);
        if (auto img = image(o, "disabled")) b->loadTextureDisabled(img->name, img->type);
        b->setPressedActionEnabled(boolean(o, "pressedZoom", false));
        b->setZoomScale(number(o, "zoomScale", 0.1f));
        // Read even when there is no 'text', so mistakes in the style fields are still warned
        // about; the values are used only with a title.
        textStyle(o, font, fontSize, textColor);
        if (auto t = text(o, "text")) {
            b->setTitleFontName(font);
            b->setTitleFontSize(fontSize);
            if (textColor) b->setTitleColor(*textColor);
            b->setTitleText(*t);
        }
        common(*b, o, centre);
        if (sz && s9) b->setContentSize(*sz);
        node = b;
    } else if (type == "CheckBox") {
        auto c = CheckBox::create("", "", "", "", "");
        // A missing image becomes one with an empty name, because loadTextures takes all five
        // names in one call.
        auto name = [&](const char* key) {
            auto img = image(o, key);
            return img ? *img : Image{};
        };
        Image bg = name("background"), bgSel = name("backgroundSelected"), cross = name("cross"),
              bgDis = name("backgroundDisabled"), crossDis = name("crossDisabled");
        // One resource type for the set: the first image given decides.
        TextureResType t = !bg.name.empty() ? bg.type : cross.type;
        c->loadTextures(bg.name, bgSel.name, cross.name, bgDis.name, crossDis.name, t);
        c->setSelected(boolean(o, "selected", false));
        common(*c, o, centre);
        node = c;
    } else if (type == "Text" || type == "Label") {
        textStyle(o, font, fontSize, textColor);
        auto t = Text::create(text(o, "text", ""), font, fontSize);
        if (textColor) t->setTextColor(Color4B(*textColor));
        if (auto area = size(o, "textAreaSize")) t->setTextAreaSize(*area);
        // "left" and "top" set nothing and leave the alignment the widget was created with. An
        // unknown word does the same after a warning.
        std::string h = text(o, "hAlign", "left"), v = text(o, "vAlign", "top");
        if (h == "center")
            t->setTextHorizontalAlignment(TextHAlign::Center);
        else if (h == "right")
            t->setTextHorizontalAlignment(TextHAlign::Right);
        else if (h != "left")
            warnAt(name_, "'hAlign' must be left, center or right");
        if (v == "center")
            t->setTextVerticalAlignment(TextVAlign::Center);
        else if (v == "bottom")
            t->setTextVerticalAlignment(TextVAlign::Bottom);
        else if (v != "top")
            warnAt(name_, "'vAlign' must be top, center or bottom");
        // An empty object is enough to switch the outline on, black and 1.5 wide; without the
        // field there is none.
        if (const json* ol = field(o, "outline"); ol && ol->is_object()) {
            Color3B oc = color(*ol, "color").value_or(Color3B(0, 0, 0));
            t->enableOutline(Color4B(oc), number(*ol, "width", 1.5f));
        }
        // Works like the outline: {} gives a black shadow offset by (2, -2), fully opaque and
        // without blur.
        if (const json* sh = field(o, "shadow"); sh && sh->is_object()) {
            Color3B sc = color(*sh, "color").value_or(Color3B(0, 0, 0));
            t->enableShadow(Color4B(sc), vec(*sh, "offset").value_or(Vec2(2, -2)), number(*sh, "opacity", 1),
                            number(*sh, "blur", 0));
        }
        common(*t, o, centre);
        node = t;
    } else if (type == "TextField") {
        textStyle(o, font, fontSize, textColor);
        auto f = TextField::create(text(o, "placeholder", ""), font, fontSize);
        if (textColor) f->setTextColor(Color4B(*textColor));
        if (auto pc = color(o, "placeholderColor")) f->setPlaceHolderColor(Color4B(*pc));
        f->setInputMode(InputMode(integer(o, "inputMode", 6, 0, 6)));
        f->setReturnType(KeyboardReturnType(integer(o, "returnType", 0, 0, 4)));
        // The upper bound never decides here, since number() already stops at 1e9.
        f->setMaxLength(integer(o, "maxLength", 0, 0, std::numeric_limits<int>::max()));
        f->setPasswordEnabled(boolean(o, "password", false));
        f->setString(text(o, "text", ""));
        if (auto bg = image(o, "background"))
            f->setBackgroundImage(bg->name, bg->type, insets(o, "capInsets").value_or(Rect()));
        f->setTextPadding(number(o, "padding", 0));
        if (sz) f->setTouchSize(*sz);
        common(*f, o, centre);
        node = f;
    } else if (type == "TextAtlas") {
        auto img = image(o, "charMap");
        float w = number(o, "itemWidth", 0), h = number(o, "itemHeight", 0);
        std::string start = text(o, "startChar", "0");
        auto a = std::make_shared<TextAtlas>();
        // Without a character map the widget is still created and placed, only with no text set,
        // so its children and its position in the panel are kept.
        if (!img)
            warnAt(name_, "a TextAtlas needs a 'charMap'");
        else
            a->setProperty(text(o, "text", ""), img->name, w, h, start, img->type);
        common(*a, o, centre);
        node = a;
    } else if (type == "LoadingBar") {
        auto b = LoadingBar::create();
        bool s9 = boolean(o, "scale9", false);
        b->setScale9Enabled(s9);
        if (auto ins = insets(o, "capInsets")) b->setCapInsets(*ins);
        if (auto img = image(o, "image")) b->loadTexture(img->name, img->type);
        b->setPercent(number(o, "percent", 100));
        // 0 is left and 1 is right; a value outside that range warns and gives left.
        b->setDirection(integer(o, "direction", 0, 0, 1) == 1 ? LoadingBar::Direction::Right
                                                              : LoadingBar::Direction::Left);
        common(*b, o, centre);
        if (sz) b->setContentSize(*sz);
        node = b;
    } else if (type == "NineSlice") {
        auto s = Scale9Sprite::create();
        if (auto img = image(o, "image")) s->loadImage(img->name, img->type);
        if (auto ins = insets(o, "capInsets")) s->setCapInsets(*ins);
        common(*s, o, centre);
        if (sz) s->setContentSize(*sz);
        node = s;
    } else if (type == "Sprite") {
        SpritePtr s;
        // The kind picks the source: "file" loads the picture by its file name, a frame is looked
        // up by its sprite frame name. No image gives an empty sprite.
        if (auto img = image(o, "image"))
            s = img->type == TextureResType::Local ? Sprite::create(img->name)
                                                   : Sprite::createWithSpriteFrameName(img->name);
        else
            s = Sprite::create();
        common(*s, o, centre);
        node = s;
    } else {
        // Returns before addChildren, so the whole subtree of an unknown type is dropped with this
        // one warning.
        warnAt(name_, "unknown widget type '" + type + "'; skipped");
        return nullptr;
    }
    if (auto z = number(o, "zOrder")) node->setLocalZOrder(int(*z));
    // Last, so a widget's own fields are all read, and warned about, before those of its children.
    addChildren(*node, o);
    return node;
}

// Line and column (from 1) of a byte offset.
std::pair<size_t, size_t> lineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

} // namespace

// Reads the file and hands the text on with the file name, which then appears in every warning.
// Null when the file cannot be read or holds no usable panel.
WidgetPtr PanelReader::load(const std::string& file, Size* designSize) {
    auto content = FileUtils::getInstance().getStringFromFile(file);
    if (!content) {
        warn("panel " + file + ": file not found or unreadable");
        return nullptr;
    }
    return loadFromString(*content, file, designSize);
}

// Parses first, then checks the frame of the document, then builds the root. A broken frame gives
// null, while a bad field or child further in only warns.
WidgetPtr PanelReader::loadFromString(const std::string& text, const std::string& name, Size* designSize) {
    json doc;
    try {
        // The order of the handlers matters: parse_error derives from json::exception, so the
        // general handler must come second or the line and column would be lost.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser reports the byte just past the error; point at the byte itself.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        auto [line, col] = lineColumn(text, at);
        warn("panel " + name + ": malformed JSON at line " + std::to_string(line) + ", column " +
             std::to_string(col) + " (byte " + std::to_string(at) + ")");
        return nullptr;
    } catch (const json::exception& e) {
        // A number beyond what a double holds (1e999), and whatever else the parser refuses.
        warn("panel " + name + ": unreadable JSON: " + e.what());
        return nullptr;
    }
    if (!doc.is_object()) {
        warn("panel " + name + ": the file must hold a JSON object");
        return nullptr;
    }
    // A fresh builder for each panel, so no name or depth carries over. Its name is still empty,
    // so warnings about the top-level fields mention only the file.
    Builder b(name);
    if (auto v = b.number(doc, "version"); v && *v > 1)
        b.warnAt("", "format version " + std::to_string(int(*v)) +
                         " is newer than this reader (1); reading it anyway");
    // The one required field besides 'root'. A size that is present but malformed also ends in
    // null, after size() has warned about its form.
    auto ds = b.size(doc, "designSize");
    if (!ds) {
        warn("panel " + name + ": 'designSize' [w, h] is missing");
        return nullptr;
    }
    // Must come before build(), which reads it for a root without a size.
    b.design_ = *ds;
    const json* root = b.field(doc, "root");
    if (!root) {
        warn("panel " + name + ": 'root' is missing");
        return nullptr;
    }
    // The cast of a null pointer is null too, so a root that build() skipped ends here as well,
    // with a second warning after its own.
    auto w = std::dynamic_pointer_cast<Widget>(b.build(*root, true));
    if (!w) {
        warn("panel " + name + ": the root is not a widget; no panel");
        return nullptr;
    }
    // Written only on success; after a failure the caller's variable is unchanged. The pointer may
    // be null when the size is not wanted.
    if (designSize) *designSize = *ds;
    return w;
}

} // namespace engine::ui
