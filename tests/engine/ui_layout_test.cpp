// Layout files: every widget type and property read from the file, look-up by name, drawing
// through the node tree, and broken files that load as nothing without a crash.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/Harness.h"

using namespace pw;
using namespace pw::ui;

namespace {

// Turns layout text into widget trees and checks the result through look-up by name, getters and
// recorded drawing. The fixture registers the font and pictures first, since the reader resolves
// those names while it builds. Three tests share this popup, and their expected values follow from
// its numbers; the others bring short texts of their own with missing pictures, broken JSON or odd
// values. The text holds a // line, so loading it also needs a reader that accepts comments.
const char* kLayout = R"({
  // a popup as the screens use them
  "version": 1,
  "root": {"type": "Panel", "name": "root", "size": [480, 800], "backgroundColor": [0, 0, 0],
           "backgroundOpacity": 150, "children": [
    {"type": "ImageView", "name": "board", "position": [240, 400], "image": "board.png",
     "tag": 7, "actionTag": 99, "zOrder": 3, "children": [
      {"type": "Button", "name": "closeBtn", "position": [180, 130], "normal": "btn.png",
       "pressed": {"file": "btn_p.png"}, "bright": false, "scale": [1.5, 0.5], "rotation": 30,
       "title": {"text": "AB", "font": "t.fnt", "fontSize": 20, "color": [99, 56, 30]}},
      {"type": "TextBMFont", "name": "coinnum", "text": "BA", "font": "t.fnt", "opacity": 128},
      {"type": "Text", "name": "title", "text": "AAB", "font": "t.fnt", "fontSize": 20,
       "color": [1, 2, 3], "visible": false},
      {"type": "LoadingBar", "name": "heartLoading", "image": "bar.png", "percent": 140,
       "direction": "right", "anchor": [0, 0.5]},
      {"type": "Button", "name": "area", "size": [90, 90]},
      {"type": "ImageView", "name": "fit", "image": "btn.png", "size": [90, 90], "ignoreSize": true}
    ]},
    {"type": "ListView", "name": "listview", "size": [200, 100], "itemMargin": 5,
     "children": [
      {"type": "Panel", "name": "item_0", "size": [200, 60]},
      {"type": "Panel", "name": "item_1", "size": [200, 60], "children": [
        {"type": "Button", "name": "buyBtn", "normal": "btn.png", "enabled": false}]}
    ]},
    {"type": "PageView", "name": "pages", "size": [100, 50], "children": [
      {"type": "Panel", "name": "page0"}, {"type": "Panel", "name": "page1"}]},
    {"type": "Mystery", "name": "odd"}
  ]}
})";

// Each test gets its own harness, whose writable folder serves as the layout folder, so the font
// and any layout file a test writes are found by bare name.
class LayoutFile : public ::testing::Test {
protected:
    void SetUp() override {
        setLayoutFolder(h.writableDir());
        uitest::writeFont(h.writableDir());
        // Registered as a sprite frame, unlike the plain textures below, so both kinds of look-up
        // by image name are exercised.
        uitest::frame("board.png", 300, 200);
        uitest::picture("btn.png", 40, 20);
        uitest::picture("btn_p.png", 40, 20);
        uitest::picture("bar.png", 100, 10);
    }
    // The folder setting outlives the fixture, so it is put back for tests that run later.
    void TearDown() override { setLayoutFolder("res/ui/"); }
    pwtest::Harness h;
};

// Gives null both when the name is not found and when the widget has another type, so a null check
// on the result also checks the type the reader built.
template <typename T>
T* seek(Widget* root, const char* name) {
    return dynamic_cast<T*>(Helper::seekWidgetByName(root, name));
}

}  // namespace

TEST_F(LayoutFile, EveryWidgetIsBuiltWithItsProperties) {
    Widget* root = LayoutReader::widgetFromJsonString(kLayout, "popup.ExportJson");
    ASSERT_NE(root, nullptr);
    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(480, 800));
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 150);

    auto* board = seek<ImageView>(root, "board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPosition(), Vec2(240, 400));
    EXPECT_EQ(board->getContentSize(), Size(300, 200));  // follows its sprite frame
    EXPECT_EQ(board->getTag(), 7);
    EXPECT_EQ(board->getActionTag(), 99);
    EXPECT_EQ(board->getLocalZOrder(), 3);

    auto* close = seek<Button>(root, "closeBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isBright());
    EXPECT_TRUE(close->isTouchEnabled());
    EXPECT_FLOAT_EQ(close->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(close->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(close->getRotation(), 30);
    EXPECT_EQ(close->getTitleText(), "AB");
    EXPECT_EQ(close->getTitleColor(), Color3B(99, 56, 30));
    EXPECT_FALSE(close->getPressedPicture().empty());
    // The file gives this picture as an object with a file key, which is read as LOCAL.
    EXPECT_EQ(close->getPressedPicture().getType(), TextureResType::LOCAL);

    auto* coins = seek<TextBMFont>(root, "coinnum");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "BA");
    EXPECT_EQ(coins->getOpacity(), 128);
    // Two letters that advance 8 each give 16, at the font's line height of 10.
    EXPECT_EQ(coins->getContentSize(), Size(16, 10));
    coins->setFntFile("gone.fnt");  // fonts are replaced at run time; a missing one draws nothing
    EXPECT_EQ(coins->getString(), "BA");
    EXPECT_EQ(coins->getContentSize(), Size());
    coins->setFntFile("t.fnt");
    // The text was kept while the font was missing, so the old size returns without setting the
    // string again.
    EXPECT_EQ(coins->getContentSize(), Size(16, 10));

    auto* title = seek<Text>(root, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(title->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(title->getContentSize(), Size(48, 20));  // 3 letters of 8, scaled to 20 high

    auto* bar = seek<LoadingBar>(root, "heartLoading");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);  // clamped
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0, 0.5f));

    // A size in the file wins over the picture's unless the file asks to follow the picture.
    EXPECT_EQ(seek<Button>(root, "area")->getContentSize(), Size(90, 90));
    // The file says 90 x 90, but ignoreSize lets the 40 x 20 of btn.png decide.
    EXPECT_EQ(seek<ImageView>(root, "fit")->getContentSize(), Size(40, 20));

    auto* list = seek<ListView>(root, "listview");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(0)->getName(), "item_0");
    EXPECT_EQ(list->getItem(1)->getName(), "item_1");
    EXPECT_FALSE(seek<Button>(root, "buyBtn")->isEnabled());

    auto* pages = seek<PageView>(root, "pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPages().size(), 2u);
    // The page has no size in the file and takes that of its page view.
    EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(100, 50));

    Widget* odd = Helper::seekWidgetByName(root, "odd");
    ASSERT_NE(odd, nullptr);  // an unknown type is a plain widget
    EXPECT_TRUE(h.logged("unknown widget type 'Mystery'"));
}

TEST_F(LayoutFile, LookUpIsDirectOrRecursiveAsAsked) {
    Widget* root = LayoutReader::widgetFromJsonString(kLayout, "popup.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getChildByName("board"), nullptr);
    EXPECT_EQ(root->getChildByName("closeBtn"), nullptr);  // not a direct child
    Widget* board = Helper::getChildWidgetByName(root, "board");
    ASSERT_NE(board, nullptr);
    EXPECT_NE(Helper::getChildWidgetByName(board, "closeBtn"), nullptr);
    // The search starts with the root itself, not with its children.
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);
    EXPECT_EQ(Helper::seekWidgetByName(root, "nothing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "board"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 7), board);
    // List items are found through the list, directly and recursively.
    auto* list = seek<ListView>(root, "listview");
    EXPECT_EQ(list->getChildByName("item_1"), list->getItem(1));
    EXPECT_NE(Helper::seekWidgetByName(list, "buyBtn"), nullptr);
}

TEST_F(LayoutFile, LoadsFromTheLayoutFolderAndDrawsThroughTheTree) {
    {
        // The block ends the stream's life, which writes out and closes the file before the reader
        // opens it.
        std::ofstream f(h.writableDir() + "/popup.ExportJson");
        f << kLayout;
    }
    Widget* root = LayoutReader::widgetFromJsonFile("popup.ExportJson");
    ASSERT_NE(root, nullptr);
    uitest::RecordingRenderer r;
    // The parts listed below add up as 1 + 1 + 1 + 3 + 2 + 1 + 1 = 10 quads. The list's button is
    // disabled but still drawn, and it comes before the board because the file gives the list no
    // z-order, while the board has 3.
    root->visit(&r, AffineTransform::identity(), 255);
    // In drawing order: the background; the list's button; the board (z-order 3) with the
    // button and its two letters, the two letters of "BA", the bar and the fitted image; nothing
    // of the hidden title or of the button without pictures.
    ASSERT_EQ(r.quads.size(), 10u);
    EXPECT_EQ(r.worldBox(0), Rect(0, 0, 480, 800));
    // The background's opacity of 150 arrives unchanged because the tree is visited at 255.
    EXPECT_EQ(r.quads[0].color.a, 150);
    // 240 - 150 = 90 and 400 - 100 = 300; index 1 is the list's button.
    EXPECT_EQ(r.worldBox(2), Rect(90, 300, 300, 200));  // the board, centred on (240, 400)
    EXPECT_EQ(r.quads[2].texture,
              SpriteFrameCache::getInstance()->getSpriteFrameByName("board.png")->getTexture());
    // The list and the page view clip to their own rectangles.
    ASSERT_EQ(r.clips.size(), 2u);
    EXPECT_EQ(r.clips[0], Rect(0, 0, 200, 100));
    // One pop for each pushed clip; a missing one would leave later drawing cut to a widget's
    // rectangle.
    EXPECT_EQ(r.pops, 2);
}

TEST_F(LayoutFile, MissingPicturesAndFontsStillLoad) {
    Widget* root = LayoutReader::widgetFromJsonString(
        R"({"root": {"type": "Panel", "children": [
              {"type": "ImageView", "name": "img", "image": "nowhere.png"},
              {"type": "TextBMFont", "name": "label", "text": "AB", "font": "nofont.fnt"},
              {"type": "Button", "name": "b", "normal": {"frame": "noframe.png"}}]}})",
        "broken.ExportJson");
    ASSERT_NE(root, nullptr);
    auto* img = seek<ImageView>(root, "img");
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->getPicture().empty());
    EXPECT_EQ(img->getContentSize(), Size());
    auto* label = seek<TextBMFont>(root, "label");
    ASSERT_NE(label, nullptr);
    // Loading without the font must not lose the string, as a font can be set later.
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_TRUE(label->getFontFile().empty());
    EXPECT_TRUE(seek<Button>(root, "b")->getNormalPicture().empty());
    EXPECT_TRUE(h.logged("nowhere.png"));
    EXPECT_TRUE(h.logged("noframe.png"));
    uitest::RecordingRenderer r;
    root->visit(&r, AffineTransform::identity(), 255);
    // The panel has no background colour in this file, so it adds no quad of its own.
    EXPECT_TRUE(r.quads.empty());
}

TEST_F(LayoutFile, BrokenFilesLoadAsNothingWithALogLine) {
    std::string deep;
    // Each turn opens an object and an array, so 300 turns nest 600 levels.
    for (int i = 0; i < 300; ++i)
        deep += R"({"children": [)";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not json", "<xml/>"},
        {"no root", R"({"version": 1})"},
        {"root not an object", R"({"root": [1, 2]})"},
        {"truncated", R"({"root": {"type": "Panel", "children": [{"name": "a")"},
        {"nested past the parser's limit", deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, so a line logged by an earlier case cannot stand in for a
        // missing one.
        size_t before = h.logLines().size();
        EXPECT_EQ(LayoutReader::widgetFromJsonString(c.text, "bad.ExportJson"), nullptr);
        EXPECT_GT(h.logLines().size(), before);
    }
    EXPECT_EQ(LayoutReader::widgetFromJsonFile("missing.ExportJson"), nullptr);
    EXPECT_TRUE(h.logged("layout 'missing.ExportJson' not found"));
}

TEST_F(LayoutFile, OddValuesAreClampedOrIgnored) {
    // This text is closed properly, as the 80 openings and 80 closings match, and it must get
    // through the parser so that the reader's own depth limit does the cutting.
    std::string nested = R"({"root": )";
    for (int i = 0; i < 80; ++i)
        nested += R"({"name": "n", "children": [)";
    nested += "{}";
    for (int i = 0; i < 80; ++i)
        nested += "]}";
    nested += "}";
    Widget* deep = LayoutReader::widgetFromJsonString(nested, "deep.ExportJson");
    ASSERT_NE(deep, nullptr);  // cut at the depth limit
    EXPECT_TRUE(h.logged("nested deeper than"));

    // Apart from the name, each property holds a value of the wrong type or range; the widget must
    // still load, with numbers clamped and unusable values left at their defaults.
    Widget* root = LayoutReader::widgetFromJsonString(
        R"({"root": {"name": "w", "opacity": 9000, "color": [-5, 300, "x"], "tag": 1e300,
             "position": ["a", 1], "size": [-10, 5], "scale": "big", "rotation": null,
             "visible": 1, "children": "none"}})",
        "odd.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getOpacity(), 255);
    // -5 clamps to 0 and 300 to 255, while the text in third place leaves that part at its default
    // of 255.
    EXPECT_EQ(root->getColor(), Color3B(0, 255, 255));
    EXPECT_EQ(root->getTag(), 2147483647);
    // One bad entry rejects the pair: the valid y of 1 is not taken either.
    EXPECT_EQ(root->getPosition(), Vec2());
    // Here the entries are handled one by one: -10 becomes 0 and 5 stays.
    EXPECT_EQ(root->getContentSize(), Size(0, 5));
    EXPECT_FLOAT_EQ(root->getScaleX(), 1);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(LayoutFile, ATextWithoutAFontSizeKeepsItsFontsOwnSize) {
    Widget* root = LayoutReader::widgetFromJsonString(
        R"({"root": {"type": "Text", "name": "t", "text": "AB", "font": "t.fnt"}})",
        "t.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(16, 10));
    // Size 30 over the font's own 10 is a factor of 3, so 16 x 10 grows to 48 x 30.
    static_cast<Text*>(root)->setFontSize(30);
    EXPECT_EQ(root->getContentSize(), Size(48, 30));
}
