/*
 * Turns the JSON text of a layout into a tree of widgets and searches such trees by name or tag.
 * The text is parsed and checked first, then the listed sprite sheets are loaded, and only then
 * does the recursive build start, because pictures are looked up while the widgets are made. Each
 * widget gets its common properties, then those of its own type, then its children. Values that
 * are absent or of the wrong kind mostly fall back to a default instead of failing the whole
 * layout, while a malformed root yields nullptr.
 */
#include "engine/ui/LayoutReader.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace pw::ui {
namespace {

// Bounds the recursion in build(). The root has depth 0, so widgets exist at depths 0 to 63, and
// children of a widget at depth 63 are dropped.
constexpr int kMaxDepth = 64;

// Holds the layout's name for log lines. The static helpers read one value each and replace or
// reject what does not fit; they expect an object, since they index it by key.
struct Reader {
    std::string file;

    static float num(const Json::Value& v, const char* key, float fallback) {
        // Indexing a const value with an absent key yields a null value, which is not numeric and
        // so leads to the fallback.
        const Json::Value& x = v[key];
        if (!x.isNumeric()) return fallback;
        return fileNumber(x.asDouble(), fallback);
    }
    static int integer(const Json::Value& v, const char* key, int fallback) {
        const Json::Value& x = v[key];
        if (!x.isNumeric()) return fallback;
        double d = x.asDouble();
        if (!std::isfinite(d)) return fallback;
        // Clamped before the cast, because converting a double outside the range of int is
        // undefined. 3e9 becomes 2147483647, and 2.9 is cut to 2.
        return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
    }
    static bool flag(const Json::Value& v, const char* key, bool fallback) {
        const Json::Value& x = v[key];
        return x.isBool() ? x.asBool() : fallback;
    }
    static std::string text(const Json::Value& v, const char* key) {
        const Json::Value& x = v[key];
        return x.isString() ? x.asString() : std::string();
    }
    // Both outputs are written only on success. Callers reuse the same two floats for several
    // keys, so they must test the result before reading them.
    static bool pair(const Json::Value& v, const char* key, float* a, float* b) {
        const Json::Value& x = v[key];
        if (!x.isArray() || x.size() != 2 || !x[0].isNumeric() || !x[1].isNumeric()) return false;
        double p = x[0].asDouble(), q = x[1].asDouble();
        if (!std::isfinite(p) || !std::isfinite(q)) return false;
        *a = fileNumber(p, 0);
        *b = fileNumber(q, 0);
        return true;
    }
    // Takes the value itself rather than a key, so it also serves array elements. Numbers are
    // clamped and then cut: 300 gives 255, -5 gives 0 and 127.9 gives 127.
    static uint8_t byte(const Json::Value& x, uint8_t fallback) {
        if (!x.isNumeric()) return fallback;
        double d = x.asDouble();
        if (!std::isfinite(d)) return fallback;
        return static_cast<uint8_t>(std::clamp(d, 0.0, 255.0));
    }
    static bool color(const Json::Value& v, const char* key, Color3B* out) {
        const Json::Value& x = v[key];
        // A wrong element count rejects the whole colour, but a single bad element only becomes
        // 255: [300, "x", 0] reads as 255, 255, 0.
        if (!x.isArray() || x.size() != 3) return false;
        *out = Color3B(byte(x[0], 255), byte(x[1], 255), byte(x[2], 255));
        return true;
    }
    /// A picture value: "name" (a frame, else a file), {"frame": name} or {"file": name}.
    static bool picture(const Json::Value& v, const char* key, std::string* name,
                        TextureResType* type) {
        const Json::Value& x = v[key];
        if (x.isString()) {
            *name = x.asString();
            *type = TextureResType::PLIST;
            return true;
        }
        // Tested before "frame", so an object with both keys is read as a file.
        if (x.isObject() && x["file"].isString()) {
            *name = x["file"].asString();
            *type = TextureResType::LOCAL;
            return true;
        }
        if (x.isObject() && x["frame"].isString()) {
            *name = x["frame"].asString();
            *type = TextureResType::PLIST;
            return true;
        }
        return false;
    }

    // Gives a widget for every type string. An unknown type still yields a plain one, so its
    // position, size and children in the layout are kept.
    Widget* make(const std::string& type) const {
        if (type.empty() || type == "Widget") return Widget::create();
        if (type == "Panel" || type == "Layout") return Layout::create();
        if (type == "ImageView") return ImageView::create();
        if (type == "Button") return Button::create();
        if (type == "Text") return Text::create();
        if (type == "TextBMFont") return TextBMFont::create();
        if (type == "LoadingBar") return LoadingBar::create();
        if (type == "ListView") return ListView::create();
        if (type == "PageView") return PageView::create();
        logWarn("layout '%s': unknown widget type '%s', read as a plain widget", file.c_str(),
                type.c_str());
        return Widget::create();
    }

    void readPanel(Layout* panel, const Json::Value& v) const {
        // The current setting is the fallback, so a layout without the key leaves the panel's own
        // default alone.
        panel->setClippingEnabled(flag(v, "clipping", panel->isClippingEnabled()));
        Color3B c;
        if (color(v, "backgroundColor", &c)) {
            panel->setBackGroundColor(c);
            // The opacity is read only alongside a valid colour; on its own it has no effect.
            panel->setBackGroundColorOpacity(byte(v["backgroundOpacity"], 255));
        }
        std::string name;
        TextureResType type;
        if (picture(v, "backgroundImage", &name, &type)) panel->setBackGroundImage(name, type);
    }

    // Reads the properties that depend on the concrete type. The order of the casts matters: a
    // ListView is also a Layout, so testing Layout first would take the panel branch and leave
    // direction, margin and gravity unread.
    void readOwn(Widget* w, const Json::Value& v) const {
        std::string name;
        // Left unset here because picture() fills both the name and the type whenever it returns
        // true, and they are used only then.
        TextureResType type;
        if (auto* image = dynamic_cast<ImageView*>(w)) {
            if (picture(v, "image", &name, &type)) image->loadTexture(name, type);
        } else if (auto* button = dynamic_cast<Button*>(w)) {
            if (picture(v, "normal", &name, &type)) button->loadTextureNormal(name, type);
            if (picture(v, "pressed", &name, &type)) button->loadTexturePressed(name, type);
            if (picture(v, "disabled", &name, &type)) button->loadTextureDisabled(name, type);
            const Json::Value& t = v["title"];
            if (t.isObject()) {
                Color3B c;
                if (color(t, "color", &c)) button->setTitleColor(c);
                // The button's present size is the fallback, so a title without a font size keeps
                // it.
                button->setTitleFontSize(num(t, "fontSize", button->getTitleFontSize()));
                if (t["font"].isString()) button->setTitleFontName(t["font"].asString());
                button->setTitleText(text(t, "text"));
            }
        } else if (auto* bmf = dynamic_cast<TextBMFont*>(w)) {
            std::string font = text(v, "font");
            if (!font.empty()) bmf->setFntFile(font);
            bmf->setString(text(v, "text"));
        } else if (auto* label = dynamic_cast<Text*>(w)) {
            std::string align = text(v, "align");
            // Other values, or no value, leave the label's alignment as it was.
            if (align == "center") label->setTextHorizontalAlignment(TextHAlignment::CENTER);
            if (align == "right") label->setTextHorizontalAlignment(TextHAlignment::RIGHT);
            label->setFontSize(num(v, "fontSize", label->getFontSize()));
            label->setFontName(text(v, "font"));
            label->setString(text(v, "text"));
        } else if (auto* bar = dynamic_cast<LoadingBar*>(w)) {
            if (picture(v, "image", &name, &type)) bar->loadTexture(name, type);
            // Everything except "right" means LEFT, including an absent key.
            bar->setDirection(text(v, "direction") == "right" ? LoadingBar::Direction::RIGHT
                                                              : LoadingBar::Direction::LEFT);
            bar->setPercent(num(v, "percent", 0));
        } else if (auto* list = dynamic_cast<ListView*>(w)) {
            readPanel(list, v);
            // ListView::setDirection() also swaps a centre gravity to suit the axis, so a
            // horizontal list without a gravity key ends up with CENTER_VERTICAL instead of the
            // initial CENTER_HORIZONTAL.
            list->setDirection(text(v, "direction") == "horizontal"
                                   ? ScrollView::Direction::HORIZONTAL
                                   : ScrollView::Direction::VERTICAL);
            list->setItemsMargin(num(v, "itemMargin", 0));
            list->setBounceEnabled(flag(v, "bounce", false));
            // An unrecognised gravity matches none of the tests and leaves the centring chosen by
            // the direction.
            std::string g = text(v, "gravity");
            if (g == "left") list->setGravity(ListView::Gravity::LEFT);
            if (g == "right") list->setGravity(ListView::Gravity::RIGHT);
            if (g == "top") list->setGravity(ListView::Gravity::TOP);
            if (g == "bottom") list->setGravity(ListView::Gravity::BOTTOM);
        } else if (auto* panel = dynamic_cast<Layout*>(w)) {
            readPanel(panel, v);  // panels and page views
        }
    }

    Widget* build(const Json::Value& v, int depth) const {
        // An entry that is not an object gives nullptr, which the loop over the children skips
        // without dropping its siblings.
        if (!v.isObject()) return nullptr;
        Widget* w = make(text(v, "type"));
        w->setName(text(v, "name"));
        w->setTag(integer(v, "tag", Node::INVALID_TAG));
        w->setActionTag(integer(v, "actionTag", 0));
        w->setLocalZOrder(integer(v, "zOrder", 0));
        float a = 0, b = 0;
        if (pair(v, "anchor", &a, &b)) w->setAnchorPoint(Vec2(a, b));
        if (pair(v, "position", &a, &b)) w->setPosition(a, b);
        // A size given in the file is the widget's size unless the file says to follow the
        // content.
        bool sized = pair(v, "size", &a, &b);
        // Negative sizes are raised to zero, so [-20, 40] becomes 0 by 40.
        if (sized) w->setContentSize(Size(std::max(0.0f, a), std::max(0.0f, b)));
        // An explicit flag wins over the presence of a size. This is settled before readOwn()
        // because an ImageView or LoadingBar starts with ignoreSize_ on, and loading its picture
        // there updates the content size.
        if (v["ignoreSize"].isBool()) {
            w->ignoreContentAdaptWithSize(v["ignoreSize"].asBool());
        } else if (sized) {
            w->ignoreContentAdaptWithSize(false);
        }
        // One number scales both axes; a pair gives them separately.
        if (v["scale"].isNumeric()) {
            w->setScale(num(v, "scale", 1));
        } else if (pair(v, "scale", &a, &b)) {
            w->setScale(a, b);
        }
        w->setRotation(num(v, "rotation", 0));
        w->setVisible(flag(v, "visible", true));
        // An absent opacity is a null value, which byte() turns into 255, fully opaque.
        w->setOpacity(byte(v["opacity"], 255));
        Color3B c;
        if (color(v, "color", &c)) w->setColor(c);
        readOwn(w, v);
        // Falls back to the widget's present state, not to a fixed value, so a type that is
        // touchable from the start stays so without the key.
        w->setTouchEnabled(flag(v, "touchEnabled", w->isTouchEnabled()));
        w->setEnabled(flag(v, "enabled", true));
        w->setBright(flag(v, "bright", true));

        const Json::Value& kids = v["children"];
        if (kids.isArray() && kids.size() > 0) {
            // The widget at the limit is itself kept; only its children are left out, with one log
            // line for each such parent.
            if (depth + 1 >= kMaxDepth) {
                logWarn("layout '%s': widgets nested deeper than %d levels are left out",
                        file.c_str(), kMaxDepth);
            } else {
                // Lists and pages take children through their own methods. A list lays out only
                // what is in its item vector, and a plain addChild() would not enter the child
                // there.
                auto* list = dynamic_cast<ListView*>(w);
                auto* pages = dynamic_cast<PageView*>(w);
                for (const Json::Value& k : kids) {
                    Widget* child = build(k, depth + 1);
                    if (!child) continue;
                    if (list) {
                        list->pushBackCustomItem(child);
                    } else if (pages) {
                        pages->addPage(child);
                    } else {
                        // The child's order was already read from "zOrder" in its own build()
                        // call, so it is passed on here.
                        w->addChild(child, child->getLocalZOrder());
                    }
                }
            }
        }
        return w;
    }
};

}  // namespace

Widget* LayoutReader::widgetFromJsonFile(const std::string& file) {
    std::string path = resolveLayoutPath(file);
    // Read through the resolved path, while the log lines and the reader keep the name the caller
    // gave.
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    // An empty file is handled like an absent one, so both give the same log line.
    if (text.empty()) {
        logWarn("layout '%s' not found", file.c_str());
        return nullptr;
    }
    return widgetFromJsonString(text, file);
}

Widget* LayoutReader::widgetFromJsonString(const std::string& text, const std::string& name) {
    Json::Value root;
    bool ok = parseJsonText(text, root);
    // The order of the tests matters: indexing by key needs an object, so the root's kind is
    // checked before "root" is looked up.
    if (!ok || !root.isObject() || !root["root"].isObject()) {
        logWarn("layout '%s' is malformed", name.c_str());
        return nullptr;
    }
    const Json::Value& sheets = root["sheets"];
    if (sheets.isArray()) {
        // Sheets are added before any widget is built so that their frames can be found by name
        // during the build. Entries that are not strings are skipped.
        for (const Json::Value& s : sheets) {
            if (s.isString()) {
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                    resolveLayoutPath(s.asString()));
            }
        }
    }
    Reader r{name};
    return r.build(root["root"], 0);
}

// --- look-up ------------------------------------------------------------------------------

namespace Helper {

namespace {
// Tests a node before its children and stops at the first match. Nodes that are not widgets cannot
// match but are still descended into, so widgets below them are found. The node must not be null;
// the public functions check that.
Widget* seek(Node* node, const std::function<bool(Widget*)>& match) {
    if (auto* w = dynamic_cast<Widget*>(node); w && match(w)) return w;
    for (Node* child : node->getChildren()) {
        if (Widget* found = seek(child, match)) return found;
    }
    return nullptr;
}
}  // namespace

Widget* seekWidgetByName(Widget* root, const std::string& name) {
    if (!root) return nullptr;
    // Capturing the name by reference is fine because the search ends before this function
    // returns.
    return seek(root, [&](Widget* w) { return w->getName() == name; });
}

Widget* seekWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    return seek(root, [&](Widget* w) { return w->getTag() == tag; });
}

Widget* getChildWidgetByName(Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    // A scroll view is asked through its own getChildByName() instead of having its child list
    // walked. Here a match that is not a widget gives nullptr, whereas the loop below passes over
    // such a node and keeps looking.
    if (auto* view = dynamic_cast<ScrollView*>(parent)) {
        return dynamic_cast<Widget*>(view->getChildByName(name));
    }
    for (Node* child : parent->getChildren()) {
        if (child->getName() == name) {
            if (auto* w = dynamic_cast<Widget*>(child)) return w;
        }
    }
    return nullptr;
}

}  // namespace Helper
}  // namespace pw::ui
