// The art step's output: every name the game and its resource files ask for exists, files
// refer to one another correctly, pictures are not blank and sounds are playable.

#include <gtest/gtest.h>
#include <json/json.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "tests/support/TempDir.h"
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Text.h"

namespace {

namespace fs = std::filesystem;

// Holds a decoded picture as packed 8-bit RGBA rows, top row first. A default one is 0 by 0, so
// ok() is false; readPng returns that when a read fails. at() does no range check: in a picture 10
// wide, at(3, 2) starts at byte (2 * 10 + 3) * 4 = 92, so callers test ok() and their rectangle
// first.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return w > 0 && h > 0; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

Picture readPng(const std::string& path) {
    Picture p;
    png_image img;
    // libpng's simplified reader wants the structure zeroed and its version set before the begin
    // call, which refuses a structure with another version.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return p;
    // The begin call fills in the format found in the file. Replacing it afterwards makes the
    // finish call convert grey, palette or RGB data to RGBA. The buffer size depends on this
    // format, so it can only be worked out after this line.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return p;
    }
    p.w = int(img.width);
    p.h = int(img.height);
    p.rgba = std::move(buf);
    return p;
}

// Something is drawn: enough visible pixels, and not one flat colour.
::testing::AssertionResult notBlank(const Picture& p, int x, int y, int w, int h) {
    // The alpha range covers all pixels, but the brightness range only those with alpha 24 or
    // more. A white glow has one colour yet passes, because its alpha varies.
    int visible = 0;
    int minL = 255 * 3, maxL = 0, minA = 255, maxA = 0;
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) {
            const uint8_t* px = p.at(xx, yy);
            minA = std::min<int>(minA, px[3]);
            maxA = std::max<int>(maxA, px[3]);
            if (px[3] < 24) continue;
            ++visible;
            int l = px[0] + px[1] + px[2];
            minL = std::min(minL, l);
            maxL = std::max(maxL, l);
        }
    }
    // Both conditions must hold to fail, so a thin drawing on a large canvas still passes. In a 30
    // by 30 picture, 10 visible pixels fail (500 < 900 and 10 < 20), while 20 pass.
    if (visible * 50 < w * h && visible < 20) {
        return ::testing::AssertionFailure() << visible << " visible pixels of " << w * h;
    }
    if (maxL - minL < 12 && maxA - minA < 12)
        return ::testing::AssertionFailure() << "one flat colour";
    return ::testing::AssertionSuccess();
}

Json::Value readJson(const std::string& path) {
    std::ifstream in(path);
    Json::Value root;
    Json::CharReaderBuilder b;
    b["allowComments"] = true;
    std::string errors;
    // A missing file and a syntax error both give a null value, so callers test isObject() or
    // simply find no members.
    if (!in || !Json::parseFromStream(b, in, &root, &errors)) return Json::Value();
    return root;
}

std::string slurp(const std::string& path) {
    // A missing file gives an empty string, which readWav's size check then turns into an error.
    // Binary mode keeps the sample bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string folderOf(const std::string& path) {
    // The slash stays, so a file name can be appended directly: "res/anim/a.json" gives
    // "res/anim/". Without a slash, npos + 1 wraps to 0 and the result is empty.
    return path.substr(0, path.rfind('/') + 1);
}

uint32_t le32(const std::string& b, size_t at) {
    // Going through uint8_t stops a byte of 128 or more from being sign-extended and setting the
    // higher bits. The caller must make sure that four bytes exist at the offset.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

struct WavInfo {
    // Empty when the file was read to its samples; the figures below are meaningful only then.
    std::string error;
    int channels = 0, rate = 0;
    float seconds = 0, peak = 0, rms = 0;
};

WavInfo readWav(const std::string& path) {
    WavInfo info;
    std::string b = slurp(path);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) {
        info.error = "not RIFF WAVE";
        return info;
    }
    // The chunks start after the 12-byte RIFF header and are walked in file order. The format
    // chunk must come before the data chunk, because bits is still 0 until it has been read and
    // the data branch then reports an error.
    size_t at = 12;
    int bits = 0;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t len = le32(b, at + 4);
        if (at + 8 + len > b.size()) {
            info.error = "chunk " + id + " runs past the end";
            return info;
        }
        if (id == "fmt ") {
            // The payload starts 8 bytes into the chunk. Within it, the channel count is at offset
            // 2, the sample rate at 4 and the bits per sample at 14, which gives 10, 12 and 22
            // here.
            info.channels = uint8_t(b[at + 10]);
            info.rate = int(le32(b, at + 12));
            bits = uint8_t(b[at + 22]);
        } else if (id == "data") {
            if (bits != 16 || info.channels < 1) {
                info.error = "not 16-bit PCM";
                return info;
            }
            size_t n = len / 2;
            double sum = 0;
            for (size_t i = 0; i < n; ++i) {
                int16_t v = int16_t(uint16_t(uint8_t(b[at + 8 + 2 * i])) |
                                    uint16_t(uint8_t(b[at + 9 + 2 * i])) << 8);
                float f = std::fabs(v / 32768.0f);
                info.peak = std::max(info.peak, f);
                sum += double(f) * f;
            }
            info.rms = n ? float(std::sqrt(sum / n)) : 0;
            // n counts the samples of all channels together, hence the division by channels: 88200
            // samples in stereo at 44100 Hz last 1 second. A rate of 0 is raised to 1 to avoid
            // dividing by zero.
            info.seconds = float(n) / info.channels / std::max(1, info.rate);
            return info;
        }
        // RIFF pads odd chunks to an even length without counting the pad byte in the length. A
        // chunk of 15 bytes therefore moves the position by 8 + 15 + 1 = 24.
        at += 8 + len + (len & 1);
    }
    info.error = "no data chunk";
    return info;
}

// One run of the art step, shared by every test.
class ArtOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The suite runs the generator once, and its tests only read the result. The font folder
        // is set first so that it is in place when the run starts.
        artgen::setFontFolder(PIPWICK_FONT_DIR);
        dir_ = std::make_unique<pwtest::TempDir>();
        result_ = artgen::generateAll(dir_->path(), 0);
        // Gathers the frame names of the sheets in res/sheets/ into one set. The sheets beside the
        // animation files are left out, so a picture found only there does not satisfy hasFrame().
        for (const std::string& f : result_.files) {
            if (f.size() > 5 && f.compare(0, 11, "res/sheets/") == 0 &&
                f.compare(f.size() - 5, 5, ".json") == 0) {
                Json::Value sheet = readJson(root() + f);
                for (const std::string& name : sheet["frames"].getMemberNames())
                    frames_.insert(name);
            }
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::string root() { return dir_->path(); }
    static bool made(const std::string& f) {
        // Looks in the run's own list, not on the disk; the first test checks that the listed
        // files are really there.
        return std::find(result_.files.begin(), result_.files.end(), f) != result_.files.end();
    }
    static bool hasFrame(const std::string& name) { return frames_.count(name) > 0; }

    // A picture name as widgets and sprites resolve it: a preloaded frame, else a file.
    static bool hasPicture(const std::string& name) {
        return hasFrame(name) || made(name) || made("res/" + name) || made("res/ui/" + name);
    }

    // The armature of an animation file, or null.
    static Json::Value armature(const std::string& file, const std::string& name) {
        // The local variable hides the static function of the same name, hence the qualified call.
        // A file that cannot be read has no armatures to loop over and ends in the null result
        // below.
        Json::Value root = readJson(ArtOutput::root() + file);
        for (const Json::Value& a : root["armatures"]) {
            if (a["name"].asString() == name) return a;
        }
        return Json::Value();
    }

    // These are static because gtest builds a new fixture object for each test. The pointer lets
    // the folder be created when the suite starts and removed when it ends.
    static std::unique_ptr<pwtest::TempDir> dir_;
    static artgen::RunResult result_;
    static std::set<std::string> frames_;
};

std::unique_ptr<pwtest::TempDir> ArtOutput::dir_;
artgen::RunResult ArtOutput::result_;
std::set<std::string> ArtOutput::frames_;

TEST_F(ArtOutput, RunsCleanlyAndListsWhatItMade) {
    for (const std::string& e : result_.errors)
        ADD_FAILURE() << e;
    ASSERT_FALSE(result_.files.empty());
    std::ifstream manifest(root() + "artgen-files.txt");
    std::vector<std::string> listed;
    for (std::string line; std::getline(manifest, line);)
        listed.push_back(line);
    // Compares the order as well as the names. The manifest is also what a later run reads to find
    // its stale files, as the last test shows.
    EXPECT_EQ(listed, result_.files);
    for (const std::string& f : result_.files)
        EXPECT_TRUE(fs::is_regular_file(root() + f)) << f;
}

// Every name in the list of names the game asks for (tools/artgen/names.txt).
TEST_F(ArtOutput, MakesEveryNameTheGameAsksFor) {
    std::ifstream in(std::string(PIPWICK_SOURCE_DIR) + "/tools/artgen/names.txt");
    ASSERT_TRUE(in);
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind, name;
        // A line holds a kind, a name and, for "anim" and "bone", an armature followed by the
        // movements or bones wanted in it. Lines with fewer than two words and lines starting with
        // '#' are passed over.
        if (!(words >> kind >> name) || kind[0] == '#') continue;
        ++checked;
        SCOPED_TRACE(line);
        if (kind == "file" || kind == "sound" || kind == "particle" || kind == "font") {
            EXPECT_TRUE(made(name));
        } else if (kind == "frame") {
            EXPECT_TRUE(hasFrame(name));
        } else if (kind == "anim" || kind == "bone") {
            std::string arma;
            words >> arma;
            Json::Value a = armature(name, arma);
            ASSERT_TRUE(a.isObject()) << "no armature " << arma;
            std::set<std::string> have;
            for (const Json::Value& x : a[kind == "anim" ? "movements" : "bones"])
                have.insert(x["name"].asString());
            for (std::string want; words >> want;)
                EXPECT_TRUE(have.count(want)) << want;
        } else {
            ADD_FAILURE() << "unknown kind";
        }
    }
    // Without this, an empty list of names would pass without having checked anything.
    EXPECT_GT(checked, 0);
}

// The shipped resource files name sheets, music, icons, bubble pictures, animations and
// particles: every one of them is made.
TEST_F(ArtOutput, MakesEveryNameTheResourceFilesGive) {
    for (const char* config : {"res/gameconfig_EN", "res/gameconfig_FR"}) {
        SCOPED_TRACE(config);
        Json::Value g = readJson(std::string(PIPWICK_SOURCE_DIR) + "/" + config);
        ASSERT_TRUE(g.isObject());
        for (const Json::Value& s : g["plists"])
            EXPECT_TRUE(made(s.asString())) << s.asString();
        ASSERT_EQ(g["bgSoundPath"].size(), 2u);
        for (const Json::Value& s : g["bgSoundPath"])
            EXPECT_TRUE(made(s.asString())) << s.asString();
        // The lists spell their pictures differently: propIcon leaves out the extension, the
        // others are taken as they are. All are brought to full names here and checked together.
        std::vector<std::string> icons;
        for (const Json::Value& s : g["propIcon"])
            icons.push_back(s.asString() + ".png");
        for (const Json::Value& s : g["iapGoldIcon"])
            icons.push_back(s.asString());
        for (const Json::Value& t : g["tiliList"])
            icons.push_back(t["tili"][2].asString());
        for (const Json::Value& item : g["iapGiftItem"]) {
            // Gifts are flat lists in groups of four with the picture last, so a list of 8 entries
            // has pictures at 3 and 7. The daily rewards below follow the same layout.
            for (Json::ArrayIndex i = 3; i < item["gift"].size(); i += 4)
                icons.push_back(item["gift"][i].asString());
        }
        for (const Json::Value& day : g["dailyReward"]) {
            for (Json::ArrayIndex i = 3; i < day["reward"].size(); i += 4)
                icons.push_back(day["reward"][i].asString());
        }
        for (const Json::Value& step : g["TutorialData"]) {
            if (step["data"][4].isString() && !step["data"][4].asString().empty())
                icons.push_back(step["data"][4].asString());
        }
        for (const std::string& icon : icons)
            EXPECT_TRUE(hasPicture(icon)) << icon;
    }
    // Sprite frames, animations (with the movements played at rest and on erasing) and
    // particle effects of every bubble type.
    Json::Value logic = readJson(std::string(PIPWICK_SOURCE_DIR) + "/res/bubbleLogic");
    ASSERT_TRUE(logic["viewList"].isArray());
    EXPECT_TRUE(hasFrame("bubble_0.png"));
    for (const Json::Value& v : logic["viewList"]) {
        SCOPED_TRACE("bubble type " + v["ID"].asString());
        EXPECT_TRUE(hasFrame(v["sp"].asString())) << v["sp"].asString();
        if (!v["armadata"].asString().empty()) {
            Json::Value a = armature(v["armadata"].asString(), v["arma"].asString());
            ASSERT_TRUE(a.isObject())
                << v["armadata"].asString() << " has no " << v["arma"].asString();
            std::set<std::string> moves;
            for (const Json::Value& m : a["movements"])
                moves.insert(m["name"].asString());
            EXPECT_TRUE(moves.count(v["anim"].asString())) << v["anim"].asString();
            // A filled eraseanim calls for a movement named "break", whatever text the field
            // holds.
            if (!v["eraseanim"].asString().empty()) {
                EXPECT_TRUE(moves.count("break"));
            }
        }
        if (!v["particle"].asString().empty()) {
            EXPECT_TRUE(made(v["particle"].asString()));
        }
    }
}

// Collects the pictures and fonts a layout's widgets name.
void layoutNames(const Json::Value& w, std::vector<std::string>* pictures,
                 std::vector<std::string>* fonts) {
    // Ends the recursion: a widget without a title passes a null value here.
    if (!w.isObject()) return;
    for (const char* key : {"image", "normal", "pressed", "disabled", "backgroundImage"}) {
        const Json::Value& v = w[key];
        if (v.isString() && !v.asString().empty()) pictures->push_back(v.asString());
        if (v.isObject()) {
            for (const char* k : {"file", "frame"}) {
                if (v[k].isString()) pictures->push_back(v[k].asString());
            }
        }
    }
    // The font field counts only when it ends in ".fnt"; other values are not treated as generated
    // files. The length test keeps the compare offset from going below zero.
    if (w["font"].isString() && w["font"].asString().size() > 4 &&
        w["font"].asString().compare(w["font"].asString().size() - 4, 4, ".fnt") == 0) {
        fonts->push_back(w["font"].asString());
    }
    layoutNames(w["title"], pictures, fonts);
    for (const Json::Value& c : w["children"])
        layoutNames(c, pictures, fonts);
}

// Every picture, font and sheet the shipped screen layouts name is made.
TEST_F(ArtOutput, MakesEveryNameTheLayoutsGive) {
    const std::string folder = std::string(PIPWICK_SOURCE_DIR) + "/res/ui/";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no layouts yet";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".ExportJson") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Json::Value layout = readJson(entry.path().string());
        ASSERT_TRUE(layout["root"].isObject());
        std::set<std::string> own;
        for (const Json::Value& s : layout["sheets"]) {
            // A sheet name is tried relative to res/ui/ first and from the output root second.
            std::string sheet =
                made("res/ui/" + s.asString()) ? "res/ui/" + s.asString() : s.asString();
            ASSERT_TRUE(made(sheet)) << s.asString();
            for (const std::string& n : readJson(root() + sheet)["frames"].getMemberNames())
                own.insert(n);
        }
        std::vector<std::string> pictures, fonts;
        layoutNames(layout["root"], &pictures, &fonts);
        for (const std::string& p : pictures)
            EXPECT_TRUE(own.count(p) || hasPicture(p)) << p;
        for (const std::string& f : fonts)
            EXPECT_TRUE(made("res/ui/" + f) || made(f)) << f;
    }
}

// Sheets, animations, fonts and particle effects point at pictures that exist, inside their
// bounds.
TEST_F(ArtOutput, FilesReferToOneAnother) {
    for (const std::string& f : result_.files) {
        SCOPED_TRACE(f);
        std::string ext = f.substr(f.rfind('.') + 1);
        // The extension does not settle the kind: the praise words keep their sheet in a .plist,
        // and particle effects are .plist too. XML does not parse as JSON, so an effect yields
        // null here and reaches the last branch.
        bool sheet = (ext == "json" || ext == "plist") && readJson(root() + f)["frames"].isObject();
        if (sheet) {
            Json::Value s = readJson(root() + f);
            Picture page = readPng(root() + folderOf(f) + s["meta"]["image"].asString());
            ASSERT_TRUE(page.ok()) << s["meta"]["image"].asString();
            for (const std::string& name : s["frames"].getMemberNames()) {
                const Json::Value& r = s["frames"][name]["frame"];
                int x = r["x"].asInt(), y = r["y"].asInt(), w = r["w"].asInt(), h = r["h"].asInt();
                // Stops the test on a bad rectangle, because notBlank() reads the pixels without
                // range checks.
                ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= page.w &&
                            y + h <= page.h)
                    << name;
                EXPECT_TRUE(notBlank(page, x, y, w, h)) << name;
            }
        } else if (ext == "ExportJson") {
            Json::Value a = readJson(root() + f);
            std::set<std::string> frames;
            for (const Json::Value& s : a["sheets"]) {
                ASSERT_TRUE(made(folderOf(f) + s.asString())) << s.asString();
                for (const std::string& n :
                     readJson(root() + folderOf(f) + s.asString())["frames"].getMemberNames())
                    frames.insert(n);
            }
            ASSERT_GT(a["armatures"].size(), 0u);
            for (const Json::Value& arm : a["armatures"]) {
                for (const Json::Value& b : arm["bones"]) {
                    for (const Json::Value& d : b["displays"])
                        EXPECT_TRUE(frames.count(d.asString())) << d.asString();
                }
                for (const Json::Value& m : arm["movements"])
                    EXPECT_GE(m["duration"].asInt(), 1) << m["name"].asString();
            }
        } else if (ext == "fnt") {
            std::string text = slurp(root() + f);
            size_t at = text.find("file=\"");
            ASSERT_NE(at, std::string::npos);
            // Takes the text between file=" (6 characters) and the next quote.
            std::string page = text.substr(at + 6, text.find('"', at + 6) - at - 6);
            Picture pic = readPng(root() + folderOf(f) + page);
            ASSERT_TRUE(pic.ok()) << page;
            std::istringstream lines(text);
            int digits = 0;
            for (std::string line; std::getline(lines, line);) {
                int id, x, y, w, h;
                // Lines of other kinds, such as the header lines, match fewer than five numbers
                // and are skipped.
                if (std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d", &id, &x,
                                &y, &w, &h) != 5)
                    continue;
                if (id >= '0' && id <= '9') ++digits;
                // A glyph without width, such as a space, has no picture to check.
                if (w == 0) continue;
                EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= pic.w && y + h <= pic.h) << "char " << id;
            }
            EXPECT_EQ(digits, 10);
        } else if (ext == "plist") {
            std::string text = slurp(root() + f);
            EXPECT_NE(text.find("<key>maxParticles</key>"), std::string::npos);
            size_t at = text.find("<key>textureFileName</key>");
            ASSERT_NE(at, std::string::npos);
            // The value is the first string element after the key; 8 is the length of its opening
            // tag.
            size_t s = text.find("<string>", at) + 8;
            std::string texture = text.substr(s, text.find("</string>", s) - s);
            EXPECT_TRUE(made(folderOf(f) + texture)) << texture;
        }
    }
}

TEST_F(ArtOutput, LoosePicturesAreNotBlank) {
    for (const std::string& f : result_.files) {
        if (f.size() < 4 || f.compare(f.size() - 4, 4, ".png")) continue;
        Picture p = readPng(root() + f);
        ASSERT_TRUE(p.ok()) << f;
        EXPECT_TRUE(notBlank(p, 0, 0, p.w, p.h)) << f;
    }
}

// Sounds hold 16-bit PCM WAVE data (the audio back end recognises WAVE by its contents, so
// the asked-for extension does not matter), are audible, do not clip, and the two music
// loops are long enough to loop.
TEST_F(ArtOutput, SoundsArePlayable) {
    int sounds = 0;
    for (const std::string& f : result_.files) {
        if (f.compare(0, 10, "res/music/")) continue;
        ++sounds;
        SCOPED_TRACE(f);
        WavInfo w = readWav(root() + f);
        ASSERT_EQ(w.error, "");
        EXPECT_GT(w.seconds, 0.05f);
        EXPECT_GT(w.rms, 0.02f);
        EXPECT_LT(w.peak, 0.99f);
        if (f.find("bg.") != std::string::npos) {
            EXPECT_GE(w.seconds, 8.0f);
        }
    }
    // More than the two music loops, so at least one sound effect was made too.
    EXPECT_GT(sounds, 2);
}

// A later run removes what an earlier run made and no longer makes, and nothing else.
TEST(ArtRun, RemovesOnlyItsOwnStaleFiles) {
    artgen::setFontFolder(PIPWICK_FONT_DIR);
    pwtest::TempDir dir;
    dir.write("art/res/keep.txt", "not ours");
    dir.write("outside.txt", "not ours either");
    dir.write("art/res/old.png", "from an earlier run");
    // Poses as the list of an earlier run. The first entry is a stale file to remove. The other
    // two both lead to outside.txt above the output folder, one openly and one behind a
    // harmless-looking "res/" start, and must be left alone. keep.txt is not listed, so it must
    // stay as well.
    dir.write("art/artgen-files.txt", "res/old.png\n../outside.txt\nres/../../outside.txt\n");
    artgen::RunResult r = artgen::generateAll(dir.file("art/"), 0);
    ASSERT_TRUE(r.errors.empty());
    EXPECT_FALSE(fs::exists(dir.file("art/res/old.png")));
    EXPECT_TRUE(fs::exists(dir.file("art/res/keep.txt")));
    EXPECT_TRUE(fs::exists(dir.file("outside.txt")));
    EXPECT_TRUE(fs::exists(dir.file("art/res/sheets/bubbles.json")));
}

}  // namespace
