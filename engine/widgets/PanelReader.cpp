// Panel reader: JSON to widgets, field by field, with a warning for anything it cannot use.
#include "engine/widgets/PanelReader.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/PageView.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextAtlas.h"
#include "engine/widgets/TextField.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace engine::widgets {

namespace {

using json = nlohmann::json;

/// Widgets nest at most this deep: the reader recurses, and a deeper panel is no panel a person made.
constexpr int kMaxDepth = 64;
/// Every number of a panel lies within this either way, so each one fits a float and casts to an int.
constexpr double kMaxMagnitude = 1e9;

// An image reference from the panel: a name and how to look it up. A bare string or the kind
// "frame" gives Plist, the kind "file" gives Local.
struct Image {
    std::string name;
    TextureResType type = TextureResType::Plist;
};

// Turns one parsed panel into a tree of nodes. build reads a widget's name, type and size, calls
// the builder that kinds() lists for the type, sets the z order and lets addChildren come back to
// build for the children. The typed readers report a bad value through warnAt and return nothing
// or a default, so it costs that field and not the whole panel. name_ and depth_ follow the widget
// being read, which ties a Builder to one load at a time.
class Builder {
  public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    // The widget part is left out when the name is empty. File "menu" and widget "ok" give "panel
    // menu, widget 'ok': ", followed by the message.
    void warnAt(const std::string& widget, const std::string& what) {
        warn("panel " + file_ + (widget.empty() ? "" : ", widget '" + widget + "'") + ": " + what);
    }

    // --- typed field access: a wrong type warns and gives the default ---
    const json* field(const json& o, const char* key) {
        // A JSON null counts as absent and so gives the default without a warning. find also
        // returns end() on a value that is not an object. The pointer leads into the document and
        // holds only as long as that does.
        auto it = o.find(key);
        return it == o.end() || it->is_null() ? nullptr : &*it;
    }
    // The value is compared as a double, before anything narrows it: 1e9 is still accepted, 2e9 is
    // not.
    static bool inRange(const json& v) {
        return v.is_number() && std::fabs(v.get<double>()) <= kMaxMagnitude;
    }
    // An absent field and a bad one both give nothing, but only the bad one warns. Callers that
    // test the result can therefore leave the widget's own default alone.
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
        auto v = number(o, key);
        if (!v) return def;
        // number() has already refused values beyond 1e9, so the cast below fits an int even when
        // hi is the largest int, which as a float rounds up to 2147483648.
        if (*v < float(lo) || *v > float(hi)) {
            warnAt(name_,
                   std::string("'") + key + "' must be " + std::to_string(lo) + " to " + std::to_string(hi));
            return def;
        }
        return int(*v);
    }
    float number(const json& o, const char* key, float def) { return number(o, key).value_or(def); }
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
        // The length is checked before the elements, and one bad element refuses the whole list. A
        // position of [10, "x"] gives one warning and no half-read vector.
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
    std::optional<Size> size(const json& o, const char* key) {
        auto v = numbers(o, key, 2);
        if (!v) return std::nullopt;
        // Zero is allowed. One negative side refuses both, so [100, -1] counts as no size at all.
        if ((*v)[0] < 0 || (*v)[1] < 0) {
            warnAt(name_, std::string("'") + key + "' must not be negative");
            return std::nullopt;
        }
        return Size((*v)[0], (*v)[1]);
    }
    std::optional<Rect> insets(const json& o, const char* key) {
        auto v = numbers(o, key, 4);
        if (!v) return std::nullopt;
        return Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
    }
    std::optional<Color3B> color(const json& o, const char* key) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        // Clamped before the cast, because converting a double that does not fit a uint8_t has no
        // defined result: 300 gives 255 and -5 gives 0.
        auto channel = [](const json& x) { return uint8_t(std::clamp(x.get<double>(), 0.0, 255.0)); };
        if (v->is_string()) {
            std::string s = v->get<std::string>();
            // Exactly six hex digits must follow the '#', which also keeps stoul from throwing.
            // "#ff8000" becomes 0xff8000, and the shifts below split it into red 0xff, green 0x80
            // and blue 0.
            if (s.size() == 7 && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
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
    std::optional<Image> image(const json& o, const char* key) {
        const json* v = field(o, key);
        if (!v) return std::nullopt;
        if (v->is_string()) return Image{v->get<std::string>(), TextureResType::Plist};
        if (v->is_object()) {
            Image img;
            std::string kind = text(*v, "kind", "frame");
            // An unknown kind only warns: the type keeps its default, and the name is still looked
            // up as a frame.
            if (kind == "file")
                img.type = TextureResType::Local;
            else if (kind != "frame")
                warnAt(name_, std::string("'") + key + "' has an unknown kind '" + kind + "'");
            img.name = text(*v, "name", "");
            // Returning nothing lets the caller skip the load, so the widget is not asked to load
            // an empty name.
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
    /// Builds a widget and its children; null, with a warning, when it has no known type.
    NodePtr build(const json& o, bool root);

  private:
    /// The fields every text widget shares.
    struct TextFields {
        std::string font;
        float fontSize = 20;
        // Empty when the panel gives no usable colour; the builders then leave the widget's own
        // colour in place.
        std::optional<Color3B> color;
    };
    /// Builds one widget kind from its fields; `sz` is its `size` (the design size for the root).
    using KindBuilder = NodePtr (Builder::*)(const json& o, const std::optional<Size>& sz);
    /// The builder of each widget type name.
    static const std::unordered_map<std::string, KindBuilder>& kinds();

    /// A plain container.
    NodePtr buildNode(const json& o, const std::optional<Size>& sz);
    /// A rectangular container with an optional background.
    NodePtr buildLayout(const json& o, const std::optional<Size>& sz);
    /// A scrolling viewport over an inner container.
    NodePtr buildScrollView(const json& o, const std::optional<Size>& sz);
    /// A scrolling list of items.
    NodePtr buildListView(const json& o, const std::optional<Size>& sz);
    /// A horizontally paging container.
    NodePtr buildPageView(const json& o, const std::optional<Size>& sz);
    /// An image.
    NodePtr buildImageView(const json& o, const std::optional<Size>& sz);
    /// A button with its three images and a title.
    NodePtr buildButton(const json& o, const std::optional<Size>& sz);
    /// A check box with its five images.
    NodePtr buildCheckBox(const json& o, const std::optional<Size>& sz);
    /// A label.
    NodePtr buildText(const json& o, const std::optional<Size>& sz);
    /// A one-box text input.
    NodePtr buildTextField(const json& o, const std::optional<Size>& sz);
    /// A number label drawn from a strip of character cells.
    NodePtr buildTextAtlas(const json& o, const std::optional<Size>& sz);
    /// A progress bar.
    NodePtr buildLoadingBar(const json& o, const std::optional<Size>& sz);
    /// A nine-slice sprite stretched to its size.
    NodePtr buildNineSlice(const json& o, const std::optional<Size>& sz);
    /// A plain sprite.
    NodePtr buildSprite(const json& o, const std::optional<Size>& sz);

    /// Reads `scale9` and `capInsets` into an image widget; whether it is nine-sliced.
    template <class W> bool scale9Fields(W& w, const json& o) {
        // Builders call this before they load images, because loading may depend on the switch:
        // LoadingBar::loadTexture looks at it to decide whether to take over the image's size.
        bool s9 = boolean(o, "scale9", false);
        w.setScale9Enabled(s9);
        if (auto ins = insets(o, "capInsets")) w.setCapInsets(*ins);
        return s9;
    }
    /// The fields every widget shares.
    void common(Node& n, const json& o, Vec2 defaultAnchor);
    /// The background and clipping fields of a layout.
    void layoutFields(Layout& l, const json& o);
    /// The fields the scrolling containers share; `directed` reads `direction` as well.
    void scrollFields(ScrollView& sv, const json& o, const std::optional<Size>& sz, bool directed);
    /// Font, size and colour of a text widget.
    TextFields textFields(const json& o);
    /// The title of a button, set when `text` is given.
    void buttonTitle(Button& b, const json& o);
    /// The horizontal and vertical alignment of a label.
    void textAlignment(Text& t, const json& o);
    /// The outline and the shadow of a label.
    void textEffects(Text& t, const json& o);
    /// Builds the children into their parent, each the way its kind of parent takes them.
    void addChildren(Node& parent, const json& o);

    /// Default anchors: containers at their corner, everything else at its centre.
    static inline const Vec2 kCorner{0, 0}, kCentre{0.5f, 0.5f};

    // The name given to the load call, used only in warnings.
    std::string file_;
    // The widget being read, for warnings. build overwrites it for each child and addChildren puts
    // the parent's name back.
    std::string name_;
    // Levels below the root, which is 0. addChildren raises it around each build call and stops at
    // kMaxDepth.
    int depth_ = 0;

  public:
    // Must be set before build is called for the root, which takes it when it has no size of its
    // own.
    Size design_;
};

// The table is built on the first call and shared by later Builders. Type names must match
// exactly, and "Text" and "Label" lead to the same builder. A new kind needs a row here and a
// member function of the KindBuilder shape.
const std::unordered_map<std::string, Builder::KindBuilder>& Builder::kinds() {
    static const std::unordered_map<std::string, KindBuilder> table = {
        {"Node", &Builder::buildNode},
        {"Layout", &Builder::buildLayout},
        {"ScrollView", &Builder::buildScrollView},
        {"ListView", &Builder::buildListView},
        {"PageView", &Builder::buildPageView},
        {"ImageView", &Builder::buildImageView},
        {"Button", &Builder::buildButton},
        {"CheckBox", &Builder::buildCheckBox},
        {"Text", &Builder::buildText},
        {"Label", &Builder::buildText},
        {"TextField", &Builder::buildTextField},
        {"TextAtlas", &Builder::buildTextAtlas},
        {"LoadingBar", &Builder::buildLoadingBar},
        {"NineSlice", &Builder::buildNineSlice},
        {"Sprite", &Builder::buildSprite},
    };
    return table;
}

// Only the name and the anchor are set in every case. The other fields are applied just when they
// are present and usable, so a widget keeps its own defaults for whatever the panel leaves out.
void Builder::common(Node& n, const json& o, Vec2 defaultAnchor) {
    n.setName(name_);
    if (auto t = number(o, "tag")) n.setTag(int(*t));
    n.setAnchorPoint(vec(o, "anchor").value_or(defaultAnchor));
    if (auto p = vec(o, "position")) n.setPosition(*p);
    if (const json* s = field(o, "scale")) {
        // The scale is either one number or an [x, y] pair. Anything else falls to vec(), which
        // gives the warning; [1, -1], for instance, flips the widget vertically.
        if (s->is_number())
            n.setScale(s->get<float>());
        else if (auto v = vec(o, "scale"))
            n.setScale(v->x, v->y);
    }
    if (auto r = number(o, "rotation")) n.setRotation(*r);
    if (auto v = boolean(o, "visible")) n.setVisible(*v);
    if (auto op = number(o, "opacity")) n.setOpacity(uint8_t(std::clamp(*op, 0.f, 255.f)));
    if (auto c = color(o, "color")) n.setColor(*c);
    // These two settings belong to Widget, so on a plain Node the fields are passed over.
    if (auto* w = dynamic_cast<Widget*>(&n)) {
        if (auto t = boolean(o, "touchEnabled")) w->setTouchEnabled(*t);
        if (auto e = boolean(o, "enabled")) w->setEnabled(*e);
    }
}

// Only reads the style. Applying it is left to the caller, since buttons, labels and text fields
// each have setters of their own.
Builder::TextFields Builder::textFields(const json& o) {
    TextFields t;
    t.font = text(o, "font", "Helvetica");
    t.fontSize = number(o, "fontSize", 20);
    // Zero is refused as well as negative sizes, and the replacement is the same 20 that a missing
    // field gives.
    if (t.fontSize <= 0) {
        warnAt(name_, "'fontSize' must be positive");
        t.fontSize = 20;
    }
    t.color = color(o, "textColor");
    return t;
}

void Builder::layoutFields(Layout& l, const json& o) {
    if (auto c = color(o, "backgroundColor")) l.setBackGroundColor(*c);
    // The opacity alone shows no background: in this reader it is setBackGroundColor that switches
    // the solid fill on.
    if (auto op = number(o, "backgroundOpacity"))
        l.setBackGroundColorOpacity(uint8_t(std::clamp(*op, 0.f, 255.f)));
    if (auto img = image(o, "backgroundImage")) {
        // Slicing and insets are set before the image is loaded. They are read only when there is
        // an image, so without "backgroundImage" they have no effect here.
        l.setBackGroundImageScale9Enabled(boolean(o, "backgroundScale9", false));
        if (auto ins = insets(o, "capInsets")) l.setBackGroundImageCapInsets(*ins);
        l.setBackGroundImage(img->name, img->type);
    }
    if (auto c = boolean(o, "clipping")) l.setClippingEnabled(*c);
}

// Shared by scroll, list and page views. The page view passes false for "directed", since its
// constructor has already fixed the direction to Horizontal.
void Builder::scrollFields(ScrollView& sv, const json& o, const std::optional<Size>& sz, bool directed) {
    common(sv, o, kCorner);
    if (sz) sv.setContentSize(*sz);
    layoutFields(sv, o);
    // A missing or bad value gives 1, so the direction is set in either case. On a list view the
    // call goes to ListView::setDirection, which turns whatever is not Horizontal into Vertical.
    if (directed) sv.setDirection(ScrollView::Direction(integer(o, "direction", 1, 0, 3)));
    if (auto b = boolean(o, "bounce")) sv.setBounceEnabled(*b);
    if (auto i = boolean(o, "inertia")) sv.setInertiaScrollEnabled(*i);
    if (auto c = boolean(o, "clipping")) sv.setClippingEnabled(*c);
}

void Builder::buttonTitle(Button& b, const json& o) {
    // Read before the test for a text, so a bad font size is reported even on a button without a
    // title.
    TextFields style = textFields(o);
    auto t = text(o, "text");
    // An empty string still counts as given; only a missing or badly typed text leaves the title
    // and its style untouched.
    if (!t) return;
    b.setTitleFontName(style.font);
    b.setTitleFontSize(style.fontSize);
    if (style.color) b.setTitleColor(*style.color);
    b.setTitleText(*t);
}

void Builder::textAlignment(Text& t, const json& o) {
    std::string h = text(o, "hAlign", "left"), v = text(o, "vAlign", "top");
    // "left" sets nothing, because it stands for the alignment the label was created with. An
    // unknown word warns and then does the same; "top" works this way below.
    if (h == "center")
        t.setTextHorizontalAlignment(TextHAlign::Center);
    else if (h == "right")
        t.setTextHorizontalAlignment(TextHAlign::Right);
    else if (h != "left")
        warnAt(name_, "'hAlign' must be left, center or right");
    if (v == "center")
        t.setTextVerticalAlignment(TextVAlign::Center);
    else if (v == "bottom")
        t.setTextVerticalAlignment(TextVAlign::Bottom);
    else if (v != "top")
        warnAt(name_, "'vAlign' must be top, center or bottom");
}

void Builder::textEffects(Text& t, const json& o) {
    // The object itself switches the effect on, even when empty: {} gives a black outline of width
    // 1.5.
    if (const json* ol = field(o, "outline"); ol && ol->is_object()) {
        Color3B oc = color(*ol, "color").value_or(Color3B(0, 0, 0));
        t.enableOutline(Color4B(oc), number(*ol, "width", 1.5f));
    }
    if (const json* sh = field(o, "shadow"); sh && sh->is_object()) {
        Color3B sc = color(*sh, "color").value_or(Color3B(0, 0, 0));
        // An empty shadow object gives black at opacity 1 without blur, offset by 2 to the right
        // and 2 down, as y grows upward.
        t.enableShadow(Color4B(sc), vec(*sh, "offset").value_or(Vec2(2, -2)), number(*sh, "opacity", 1),
                       number(*sh, "blur", 0));
    }
}

void Builder::addChildren(Node& parent, const json& o) {
    const json* kids = field(o, "children");
    if (!kids) return;
    if (!kids->is_array()) {
        warnAt(name_, "'children' must be a list");
        return;
    }
    // A copy is needed, because building a child replaces name_, and later warnings must name the
    // parent again.
    std::string parentName = name_;
    // The widget itself stays in the panel and only its children are dropped. This bounds the
    // recursion between build and addChildren, however deeply the JSON nests.
    if (depth_ >= kMaxDepth) {
        warnAt(name_, "widgets nest deeper than " + std::to_string(kMaxDepth) +
                          " levels; the deeper ones are skipped");
        return;
    }
    for (const json& k : *kids) {
        // Raised only for the call, so that siblings are all built at the same depth.
        ++depth_;
        NodePtr child = build(k, false);
        --depth_;
        name_ = parentName;
        // build has already warned about this child, so the loop just goes on with its siblings.
        if (!child) continue;
        int z = child->getLocalZOrder();
        // The most derived type is tested first, since a PageView is also a ListView and a
        // ListView is also a ScrollView. In the opposite order a page would be added as an
        // ordinary child, neither sized to the view nor entered in items_.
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

NodePtr Builder::build(const json& o, bool root) {
    // name_ still belongs to the parent here, so the warning is given without a widget name
    // instead of blaming the wrong one.
    if (!o.is_object()) {
        warnAt("", "a widget must be a JSON object; skipped");
        return nullptr;
    }
    // Set before the other fields are read, because their warnings use it.
    name_ = text(o, "name", "");
    std::string type = text(o, "type", "");
    if (type.empty()) {
        warnAt(name_, "widget without a 'type'; skipped");
        return nullptr;
    }
    std::optional<Size> sz = size(o, "size");
    // A root without a usable size is handed the design size, so a designSize of [960, 640] gives
    // 960 by 640. Other widgets pass on an empty size, and their builders then leave the size
    // alone.
    if (root && !sz) sz = design_;
    auto kind = kinds().find(type);
    if (kind == kinds().end()) {
        warnAt(name_, "unknown widget type '" + type + "'; skipped");
        return nullptr;
    }
    NodePtr node = (this->*kind->second)(o, sz);
    // Stored on the node before it has a parent; addChildren reads it back when it adds the node.
    if (auto z = number(o, "zOrder")) node->setLocalZOrder(int(*z));
    // Children come after the widget's own fields, because adding them can depend on those:
    // PageView::insertPage sizes each page to the view's current content size.
    addChildren(*node, o);
    return node;
}

NodePtr Builder::buildNode(const json& o, const std::optional<Size>& sz) {
    auto n = Node::create();
    common(*n, o, kCorner);
    if (sz) n->setContentSize(*sz);
    return n;
}

NodePtr Builder::buildLayout(const json& o, const std::optional<Size>& sz) {
    auto l = Layout::create();
    common(*l, o, kCorner);
    if (sz) l->setContentSize(*sz);
    layoutFields(*l, o);
    return l;
}

NodePtr Builder::buildScrollView(const json& o, const std::optional<Size>& sz) {
    auto sv = ScrollView::create();
    scrollFields(*sv, o, sz, true);
    // Applied once scrollFields has given the viewport its own size and direction.
    if (auto inner = size(o, "innerSize")) sv->setInnerContainerSize(*inner);
    return sv;
}

NodePtr Builder::buildListView(const json& o, const std::optional<Size>& sz) {
    auto lv = ListView::create();
    scrollFields(*lv, o, sz, true);
    // -1 lies outside the accepted 0 to 5 and stands for "not given", which leaves the gravity
    // chosen by setDirection. A gravity meant for the other direction, such as Left on a
    // horizontal list, ends in the centring case of doLayout.
    if (int g = integer(o, "gravity", -1, 0, 5); g >= 0) lv->setGravity(ListView::Gravity(g));
    if (auto m = number(o, "itemsMargin")) lv->setItemsMargin(*m);
    return lv;
}

NodePtr Builder::buildPageView(const json& o, const std::optional<Size>& sz) {
    auto pv = PageView::create();
    // "bounce" and "inertia" are still read here and replace what the PageView constructor has
    // set.
    scrollFields(*pv, o, sz, false);
    return pv;
}

NodePtr Builder::buildImageView(const json& o, const std::optional<Size>& sz) {
    auto v = ImageView::create();
    bool s9 = scale9Fields(*v, o);
    if (auto img = image(o, "image")) v->loadTexture(img->name, img->type);
    common(*v, o, kCentre);
    // The size counts only with nine-slicing on; without it, "size" does not resize the image
    // view.
    if (sz && s9) v->setContentSize(*sz);
    return v;
}

NodePtr Builder::buildButton(const json& o, const std::optional<Size>& sz) {
    auto b = Button::create();
    bool s9 = scale9Fields(*b, o);
    // Each of the three images is optional, and a missing one simply skips its load call.
    if (auto img = image(o, "normal")) b->loadTextureNormal(img->name, img->type);
    if (auto img = image(o, "pressed")) b->loadTexturePressed(img->name, img->type);
    if (auto img = image(o, "disabled")) b->loadTextureDisabled(img->name, img->type);
    b->setPressedActionEnabled(boolean(o, "pressedZoom", false));
    b->setZoomScale(number(o, "zoomScale", 0.1f));
    buttonTitle(*b, o);
    common(*b, o, kCentre);
    // Same rule as for the image view: "size" needs nine-slicing. It comes after the images, so
    // the panel's size is the last one set.
    if (sz && s9) b->setContentSize(*sz);
    return b;
}

// "size" is not used for a check box. The unnamed parameter is there because the table in kinds()
// needs one signature for all builders.
NodePtr Builder::buildCheckBox(const json& o, const std::optional<Size>&) {
    auto c = CheckBox::create("", "", "", "", "");
    // loadTextures takes the five names in one call, so an image that is missing becomes an empty
    // name instead of being skipped.
    auto name = [&](const char* key) {
        auto img = image(o, key);
        return img ? *img : Image{};
    };
    Image bg = name("background"), bgSel = name("backgroundSelected"), cross = name("cross"),
          bgDis = name("backgroundDisabled"), crossDis = name("crossDisabled");
    // One resource type for the set: the first image given decides.
    TextureResType t = !bg.name.empty() ? bg.type : cross.type;
    // All five names are looked up the same way: when the background has the kind "file", a cross
    // given as a frame name is treated as a file too.
    c->loadTextures(bg.name, bgSel.name, cross.name, bgDis.name, crossDis.name, t);
    c->setSelected(boolean(o, "selected", false));
    common(*c, o, kCentre);
    return c;
}

NodePtr Builder::buildText(const json& o, const std::optional<Size>&) {
    TextFields style = textFields(o);
    auto t = Text::create(text(o, "text", ""), style.font, style.fontSize);
    if (style.color) t->setTextColor(Color4B(*style.color));
    // A label's box comes from "textAreaSize"; the general "size" field is not used for this kind.
    if (auto area = size(o, "textAreaSize")) t->setTextAreaSize(*area);
    textAlignment(*t, o);
    textEffects(*t, o);
    common(*t, o, kCentre);
    return t;
}

NodePtr Builder::buildTextField(const json& o, const std::optional<Size>& sz) {
    TextFields style = textFields(o);
    auto f = TextField::create(text(o, "placeholder", ""), style.font, style.fontSize);
    if (style.color) f->setTextColor(Color4B(*style.color));
    if (auto pc = color(o, "placeholderColor")) f->setPlaceHolderColor(Color4B(*pc));
    // integer() limits the value to 0 to 6 before it is cast to the enum; a missing or bad value
    // gives 6.
    f->setInputMode(InputMode(integer(o, "inputMode", 6, 0, 6)));
    f->setReturnType(KeyboardReturnType(integer(o, "returnType", 0, 0, 4)));
    f->setMaxLength(integer(o, "maxLength", 0, 0, std::numeric_limits<int>::max()));
    f->setPasswordEnabled(boolean(o, "password", false));
    // Set after the length limit and the password switch, so both are in place when the text
    // arrives.
    f->setString(text(o, "text", ""));
    if (auto bg = image(o, "background"))
        f->setBackgroundImage(bg->name, bg->type, insets(o, "capInsets").value_or(Rect()));
    f->setTextPadding(number(o, "padding", 0));
    // For a text field, "size" goes to the touch size and not to setContentSize.
    if (sz) f->setTouchSize(*sz);
    common(*f, o, kCentre);
    return f;
}

NodePtr Builder::buildTextAtlas(const json& o, const std::optional<Size>&) {
    auto img = image(o, "charMap");
    float w = number(o, "itemWidth", 0), h = number(o, "itemHeight", 0);
    std::string start = text(o, "startChar", "0");
    auto a = std::make_shared<TextAtlas>();
    // Without a map the widget is still created, named and placed, so its position in the tree and
    // its children are kept.
    if (!img)
        warnAt(name_, "a TextAtlas needs a 'charMap'");
    else
        a->setProperty(text(o, "text", ""), img->name, w, h, start, img->type);
    common(*a, o, kCentre);
    return a;
}

NodePtr Builder::buildLoadingBar(const json& o, const std::optional<Size>& sz) {
    auto b = LoadingBar::create();
    scale9Fields(*b, o);
    if (auto img = image(o, "image")) b->loadTexture(img->name, img->type);
    b->setPercent(number(o, "percent", 100));
    // A value other than 0 or 1 warns and gives 0, which fills from the left.
    b->setDirection(integer(o, "direction", 0, 0, 1) == 1 ? LoadingBar::Direction::Right
                                                          : LoadingBar::Direction::Left);
    common(*b, o, kCentre);
    // Unlike the image view, the bar takes "size" with or without nine-slicing. It has to come
    // after loadTexture, which may set the content size to that of the image.
    if (sz) b->setContentSize(*sz);
    return b;
}

NodePtr Builder::buildNineSlice(const json& o, const std::optional<Size>& sz) {
    auto s = Scale9Sprite::create();
    if (auto img = image(o, "image")) s->loadImage(img->name, img->type);
    if (auto ins = insets(o, "capInsets")) s->setCapInsets(*ins);
    common(*s, o, kCentre);
    // Set last, after the image and its insets.
    if (sz) s->setContentSize(*sz);
    return s;
}

NodePtr Builder::buildSprite(const json& o, const std::optional<Size>&) {
    SpritePtr s;
    // A Local image is created from its file, any other from the sprite frame of that name. "size"
    // is not used for this kind.
    if (auto img = image(o, "image"))
        s = img->type == TextureResType::Local ? Sprite::create(img->name)
                                               : Sprite::createWithSpriteFrameName(img->name);
    else
        s = Sprite::create();
    common(*s, o, kCentre);
    return s;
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

// Reads the file and hands its path on as the name for warnings. The design size is written only
// when the whole load succeeds, and the pointer may be null.
WidgetPtr PanelReader::load(const std::string& file, Size* designSize) {
    auto content = FileUtils::getInstance().getStringFromFile(file);
    if (!content) {
        warn("panel " + file + ": file not found or unreadable");
        return nullptr;
    }
    return loadFromString(*content, file, designSize);
}

// Parses the text, checks the outer object, its version, design size and root in that order, and
// then builds the tree. A failure at these steps warns and returns null, while a bad field inside
// a widget only costs that field.
WidgetPtr PanelReader::loadFromString(const std::string& text, const std::string& name, Size* designSize) {
    json doc;
    try {
        // parse_error derives from json::exception, so its handler must stand first; otherwise the
        // line and column would be lost.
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
    // name_ is still empty at this point, so warnings about the top-level fields mention only the
    // file.
    Builder b(name);
    // A missing version is accepted silently, as is 1. A version of 2 warns, and reading goes on.
    if (auto v = b.number(doc, "version"); v && *v > 1)
        b.warnAt("", "format version " + std::to_string(int(*v)) +
                         " is newer than this reader (1); reading it anyway");
    auto ds = b.size(doc, "designSize");
    // Reached for a missing size and also for a bad one, about which size() has already given its
    // own warning.
    if (!ds) {
        warn("panel " + name + ": 'designSize' [w, h] is missing");
        return nullptr;
    }
    b.design_ = *ds;
    const json* root = b.field(doc, "root");
    if (!root) {
        warn("panel " + name + ": 'root' is missing");
        return nullptr;
    }
    // A root of type "Node" is built in full but fails this cast, and its tree is then released. A
    // null from build ends in the same branch.
    auto w = std::dynamic_pointer_cast<Widget>(b.build(*root, true));
    if (!w) {
        warn("panel " + name + ": the root is not a widget; no panel");
        return nullptr;
    }
    if (designSize) *designSize = *ds;
    return w;
}

} // namespace engine::widgets
