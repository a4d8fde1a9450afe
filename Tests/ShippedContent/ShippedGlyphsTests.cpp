// Tests of the shipped glyphs and icons: every picture is white shapes on a square grid and nothing
// else, every icon the menus name exists, and the glyph manifest gives each family what the menus ask.
#include "ShippedContentSupport.h"

#include "ZQJson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

namespace zq::shipped
{
namespace
{

// The manifest sits in this folder and its paths are resolved against it, so CheckManifestPath and
// ShippedManifest both start here.
fs::path GlyphsDir()
{
    return ResourcesDir() / "glyphs";
}

fs::path IconsDir()
{
    return ResourcesDir() / "icons";
}

// One tag as it stands in the text, not an element: an opening tag and its closing tag are two
// entries, and a self-closing tag is one entry with closing false. Nesting is not recorded, so
// CheckSvgForm can judge each tag by itself but not where it stands.
struct Tag
{
    std::string name;
    // Name and raw value pairs in document order. Duplicates are kept, letter case is kept and
    // entities are not decoded, so whoever compares them must lower the case where that matters.
    std::vector<std::pair<std::string, std::string>> attributes;
    bool closing = false;
};

// The tags of an SVG document in order; false when a tag is not closed or an attribute not quoted.
bool ReadTags(const std::string& text, std::vector<Tag>& tags, std::string& problem)
{
    // Holds where the next search for "<" begins. Each branch below moves it past what it has
    // read, and the characters between tags are skipped without being looked at.
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos)
    {
        // Comments are dropped whole, so markup inside one never becomes a tag. Near the end of
        // the text compare() simply sees fewer characters and finds no match, so no length test is
        // needed.
        if (text.compare(at, 4, "<!--") == 0)
        {
            const std::size_t end = text.find("-->", at);
            if (end == std::string::npos)
            {
                problem = "a comment is not closed";
                return false;
            }
            at = end + 3;
            continue;
        }
        if (text.compare(at, 2, "<?") == 0)
        {
            const std::size_t end = text.find("?>", at);
            if (end == std::string::npos)
            {
                problem = "a declaration is not closed";
                return false;
            }
            at = end + 2;
            continue;
        }
        // This test has to follow the one for comments, because "<!--" begins with "<!" too. A
        // CDATA section begins the same way and is refused here with the same message.
        if (text.compare(at, 2, "<!") == 0)
        {
            problem = "a document type declaration is not allowed: it can pull in other files";
            return false;
        }
        Tag tag;
        std::size_t i = at + 1;
        if (i < text.size() && text[i] == '/')
        {
            tag.closing = true;
            ++i;
        }
        // The cast to unsigned char is needed because isalnum and isspace are undefined for
        // negative values, which bytes above 127 can be. Allowing ":" keeps a prefixed name such
        // as "xlink:href" in one piece, as the href check in CheckSvgForm expects.
        const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' || c == '.'; };
        // A tag without a name is not an error here: it is stored with an empty name, which
        // CheckSvgForm then refuses because it is not in its list of shapes.
        while (i < text.size() && isName(text[i]))
        {
            tag.name += text[i++];
        }
        // Each turn reads one attribute or meets the end of the tag. For <path d="M0 0" with
        // nothing after it, the first turn stores d and the second finds the text used up, which
        // gives "the tag <path> is not closed".
        while (true)
        {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            {
                ++i;
            }
            if (i >= text.size())
            {
                problem = "the tag <" + tag.name + "> is not closed";
                return false;
            }
            // The outer search resumes after the ">" or "/>". Since quoted values are consumed
            // whole further down, a ">" or "<" inside a value neither ends the tag nor starts
            // another.
            if (text[i] == '>' || text.compare(i, 2, "/>") == 0)
            {
                at = i + (text[i] == '>' ? 1 : 2);
                break;
            }
            std::string name;
            while (i < text.size() && isName(text[i]))
            {
                name += text[i++];
            }
            // The length test comes before the two character reads, so neither can run past the
            // end. No space is accepted around "=", and a character that cannot begin a name, such
            // as a lone "/", ends here with an empty name; returning then also keeps the loop from
            // standing still.
            if (name.empty() || i + 1 >= text.size() || text[i] != '=' || (text[i + 1] != '"' && text[i + 1] != '\''))
            {
                problem = "an attribute of <" + tag.name + "> is not name=\"value\"";
                return false;
            }
            // The value runs to the next quote of the same kind, so the other kind may appear
            // inside it.
            const char quote = text[i + 1];
            const std::size_t end = text.find(quote, i + 2);
            if (end == std::string::npos)
            {
                problem = "an attribute of <" + tag.name + "> is not closed";
                return false;
            }
            // At this point i is on "=", so the value begins at i + 2. With "=" at 10, the opening
            // quote is at 11; a closing quote at 14 leaves 14 - 10 - 2 = 2 characters.
            tag.attributes.emplace_back(name, text.substr(i + 2, end - i - 2));
            i = end + 1;
        }
        tags.push_back(std::move(tag));
    }
    // Text without any "<" also succeeds and leaves the list empty, so the caller has to test for
    // that before it uses the first tag.
    return true;
}

// The match is exact after lowering the case: "#FFF" passes, while an empty value, a value with
// spaces around it or another way to write white, such as "rgb(255,255,255)", is refused.
bool IsWhiteOrNone(const std::string& colour)
{
    const std::string value = Lower(colour);
    return value == "none" || value == "#ffffff" || value == "#fff" || value == "white";
}

// Empty when the text is a picture the menus may ship: white shapes and paths on a square viewBox,
// with no text, raster image, script, style sheet or reference to another file; else the reason.
std::string CheckSvgForm(const std::string& text)
{
    std::vector<Tag> tags;
    std::string problem;
    if (!ReadTags(text, tags, problem))
    {
        return problem;
    }
    // Comments and the XML declaration leave no tag behind, so they may come before <svg>. The
    // emptiness test has to stand first, because front() on an empty vector is undefined.
    if (tags.empty() || tags.front().name != "svg" || tags.front().closing)
    {
        return "the document does not start with an <svg> element";
    }
    // This is a list of what is allowed, so an element nobody thought of, such as <use>, is
    // refused by default. Names are compared with their case, as XML does.
    static const std::set<std::string> shapes = {"svg", "g", "path", "circle", "ellipse", "rect", "line", "polyline", "polygon"};
    // These elements would fail the list of shapes anyway; the map only gives them a more telling
    // reason. It must therefore be searched before the shapes, or the general message would win.
    static const std::map<std::string, std::string> refused = {
        {"text", "<text> is not allowed: pictures hold no text"},
        {"tspan", "<tspan> is not allowed: pictures hold no text"},
        {"image", "<image> is not allowed: pictures hold no raster image"},
        {"script", "<script> is not allowed: pictures run no script"},
        {"style", "<style> is not allowed: pictures use no style sheet"},
        {"foreignObject", "<foreignObject> is not allowed: pictures hold only shapes"},
    };
    for (const Tag& tag : tags)
    {
        if (const auto found = refused.find(tag.name); found != refused.end())
        {
            return found->second;
        }
        if (!shapes.count(tag.name))
        {
            return "<" + tag.name + "> is not a shape or a group";
        }
        // The order of the checks decides which reason is reported, since the first failure
        // returns. The messages quote the name as written, while the comparisons use the lowered
        // one.
        for (const auto& [name, value] : tag.attributes)
        {
            const std::string lower = Lower(name);
            // Any prefix counts, because a document may bind the XLink namespace to a prefix of
            // its choice. For "xlink:href", 10 characters long, the comparison starts at 5 and
            // sees ":href". The size test keeps the subtraction from wrapping around on short
            // names.
            if (lower == "href" || (lower.size() > 5 && lower.compare(lower.size() - 5, 5, ":href") == 0))
            {
                return "href \"" + value + "\" is not allowed: pictures refer to no other file";
            }
            // Every attribute is searched, not just the paints, since masks, filters and clip
            // paths use url() too. It runs before the colour check so that
            // fill="url(other.svg#paint)" is reported as a reference and not as a colour that is
            // not white.
            if (Lower(value).find("url(") != std::string::npos)
            {
                return name + " \"" + value + "\" is not allowed: pictures refer to nothing outside their shapes";
            }
            if (lower == "style" || lower == "class")
            {
                return "the attribute " + name + " is not allowed: pictures use no style sheet";
            }
            // The prefix covers the whole group of event attributes, onclick and onload among
            // them, without a list to keep up to date. It also means that no harmless attribute
            // may begin with "on".
            if (lower.compare(0, 2, "on") == 0)
            {
                return "the attribute " + name + " is not allowed: pictures run no script";
            }
            // Only colours given in these three attributes are compared. Colours set through style
            // or class cannot slip by, because both attributes are refused above.
            if ((lower == "fill" || lower == "stroke" || lower == "color") && !IsWhiteOrNone(value))
            {
                return name + " \"" + value + "\" is not white: pictures are white on transparent, the engine tints them";
            }
        }
    }
    const Tag& root = tags.front();
    std::string viewBox;
    std::string width;
    std::string height;
    // The chained conditions pick the string that receives the value. Attributes of no interest go
    // into problem, which serves as a bin here: it is not read again after ReadTags has succeeded.
    // Names are matched with their case, so "viewbox" does not count as a viewBox.
    for (const auto& [name, value] : root.attributes)
    {
        (name == "viewBox" ? viewBox : name == "width" ? width : name == "height" ? height : problem) = value;
    }
    if (viewBox.empty())
    {
        return "the <svg> element has no viewBox";
    }
    double box[4] = {0, 0, 0, 0};
    // SVG lets commas or spaces separate the numbers, so commas become spaces and one sscanf
    // pattern reads both "0,0,64,64" and "0 0 64 64".
    std::string rest = viewBox;
    std::replace(rest.begin(), rest.end(), ',', ' ');
    // sscanf returns how many numbers it converted, so anything but 4 means that a number is
    // missing or unreadable. The origin may be negative; only the width and height must be above
    // zero.
    if (std::sscanf(rest.c_str(), "%lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) != 4 || box[2] <= 0 || box[3] <= 0)
    {
        return "the viewBox \"" + viewBox + "\" is not four numbers with a positive size";
    }
    // Comparing doubles exactly is right here, as both come straight from text with no arithmetic:
    // "64" and "64.0" parse to the same value, and "0 0 64 32" fails with 64 against 32.
    if (box[2] != box[3])
    {
        return "the viewBox \"" + viewBox + "\" is not square";
    }
    // This compares text, not numbers. Leaving out both passes as two empty strings, but giving
    // only one of them fails, and so does "64" beside "64px".
    if (width != height)
    {
        return "width \"" + width + "\" and height \"" + height + "\" differ";
    }
    return std::string();
}

// Searches subfolders as well. The result is sorted because directory iteration has no fixed
// order, and failures should be listed alike on every machine. A missing folder makes the iterator
// throw, which fails the calling test.
std::vector<fs::path> SvgFilesUnder(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each case is compared with the complete message, so a picture refused for the wrong reason fails
// as well. An empty reason marks the one case that must be accepted. A new rule in CheckSvgForm
// needs a case here.
TEST(ShippedGlyphsTest, TheFormCheckRefusesWhatAPictureMustNotHold)
{
    // This opening satisfies every check on the root, so a case built on it can fail only through
    // what is added after it. The cases about the root or the start of the document write their
    // own beginning.
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">";
    struct Case
    {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"white shapes", open + "<g><path d=\"M0 0 H8\" stroke=\"#ffffff\" fill=\"none\"/><circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"#FFF\"/></g></svg>", ""},
        {"a text", open + "<text x=\"4\" y=\"40\" fill=\"#ffffff\">A</text></svg>", "<text> is not allowed: pictures hold no text"},
        {"an image", open + "<image width=\"64\" height=\"64\"/></svg>", "<image> is not allowed: pictures hold no raster image"},
        {"a script", open + "<script>alert(1)</script></svg>", "<script> is not allowed: pictures run no script"},
        {"a style sheet", open + "<style>path{fill:red}</style></svg>", "<style> is not allowed: pictures use no style sheet"},
        {"an href to a file", open + "<path d=\"M0 0\" href=\"../../secret.png\"/></svg>", "href \"../../secret.png\" is not allowed: pictures refer to no other file"},
        {"an xlink href", open + "<g xlink:href=\"glyph.svg\"/></svg>", "href \"glyph.svg\" is not allowed: pictures refer to no other file"},
        {"a reference through url()", open + "<rect width=\"8\" height=\"8\" fill=\"url(other.svg#paint)\"/></svg>",
            "fill \"url(other.svg#paint)\" is not allowed: pictures refer to nothing outside their shapes"},
        {"a non-square viewBox", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 32\"><path d=\"M0 0\"/></svg>", "the viewBox \"0 0 64 32\" is not square"},
        {"no viewBox", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"/>", "the <svg> element has no viewBox"},
        {"a coloured shape", open + "<path d=\"M0 0 H8\" stroke=\"#3FA34D\"/></svg>", "stroke \"#3FA34D\" is not white: pictures are white on transparent, the engine tints them"},
        {"an inline style", open + "<path d=\"M0 0\" style=\"fill:red\"/></svg>", "the attribute style is not allowed: pictures use no style sheet"},
        {"an event handler", open + "<rect width=\"8\" height=\"8\" onclick=\"go()\"/></svg>", "the attribute onclick is not allowed: pictures run no script"},
        {"a document type", "<!DOCTYPE svg [<!ENTITY a SYSTEM \"file:///etc/passwd\">]>" + open + "</svg>",
            "a document type declaration is not allowed: it can pull in other files"},
        {"another element", open + "<use x=\"0\"/></svg>", "<use> is not a shape or a group"},
        {"not a picture", "<html><body/></html>", "the document does not start with an <svg> element"},
        {"a broken tag", open + "<path d=\"M0 0\"", "the tag <path> is not closed"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CheckSvgForm(c.text), c.reason) << c.name;
    }
}

// Runs the form check over the real files of both folders. It uses EXPECT, so one run lists every
// picture that fails along with its reason.
TEST(ShippedGlyphsTest, EveryShippedPictureIsWhiteShapesOnASquareGrid)
{
    int files = 0;
    for (const fs::path& folder : {GlyphsDir(), IconsDir()})
    {
        for (const fs::path& file : SvgFilesUnder(folder))
        {
            ++files;
            EXPECT_EQ(CheckSvgForm(ReadText(file)), "") << fs::relative(file, ResourcesDir()).generic_string();
        }
    }
    // Without a lower bound, the loop would pass when the folders hold no pictures at all. The
    // count is over both folders together.
    EXPECT_GT(files, 60);
}

// The list is kept by hand and must grow when a menu starts to use another icon. Only existence is
// tested here; the form of the same files is covered by the test of all shipped pictures.
TEST(ShippedGlyphsTest, EveryIconTheMenusNameExists)
{
    // Row status, cost meter, toasts, menu items, the editor's test marker, previews and pages.
    const char* const names[] = {"lock", "restart", "brightness", "gpu", "vram", "cpu", "info", "check", "warning", "error",
        "play", "quit", "continue", "setup_mark", "graphics", "display", "audio", "controls", "accessibility"};
    for (const char* name : names)
    {
        EXPECT_TRUE(fs::is_regular_file(IconsDir() / (std::string(name) + ".svg"))) << name;
    }
}

// Parsed on first use and kept for the rest of the run, so the references the tests take into it
// stay valid. A parse failure is reported once, in whichever test asks first; later tests then
// work on whatever the parser left.
const JsonValue& ShippedManifest()
{
    static const JsonValue manifest = [] {
        JsonValue value;
        std::string error;
        EXPECT_TRUE(ParseJson(ReadText(GlyphsDir() / "manifest.json"), value, error, JsonLimits())) << error;
        return value;
    }();
    return manifest;
}

// Anything that is not a string reads as empty, so the tests can treat "absent" and "of the wrong
// kind" alike. The result is a copy and does not depend on the JSON value.
std::string StringOf(const JsonValue& value)
{
    return value.kind == JsonKind::String ? std::string(value.String().View()) : std::string();
}

// A manifest path names a file below the glyphs folder: relative, "/" between parts, no "..".
std::string CheckManifestPath(const std::string& path)
{
    // The emptiness test must come first, because front() needs a character. Refusing "\" and ":"
    // keeps out Windows separators and drive letters, which would work on one platform only.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
    {
        return "\"" + path + "\" is not a relative path with \"/\"";
    }
    // The loop runs while start <= size, not <, so that a trailing "/" is caught: for "xbox/" the
    // second turn starts at 5, the size, and finds an empty part. For "xbox/none.svg" the parts
    // end at 4 and 13, start becomes 14 and the loop stops.
    for (std::size_t start = 0; start <= path.size();)
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
        {
            return "\"" + path + "\" has an empty, \".\" or \"..\" part";
        }
        start = end + 1;
    }
    // The disk is asked last, once the text of the path is known to have no ".." part, so a file
    // outside the glyphs folder does not count as found.
    if (!fs::is_regular_file(GlyphsDir() / path))
    {
        return "\"" + path + "\" does not exist";
    }
    return std::string();
}

// The families that must all offer the keys of PadKeySet. Keyboard and mouse are families of the
// manifest too, but have keys of their own and are tested apart.
const char* const PadFamilies[] = {"xbox", "playstation", "nintendo", "generic"};

// Builds the names from their parts, so that left and right cannot drift apart. Each side gives 7
// + 4 + 1 = 12 keys; with 4 face buttons, 4 directions and 2 virtual keys the set has 34.
std::set<std::string> PadKeySet()
{
    std::set<std::string> keys;
    for (const char* stick : {"Left", "Right"})
    {
        const std::string s(stick);
        // The parts are joined directly to the side, which gives names such as
        // "Gamepad_LeftTriggerAxis" and "Gamepad_Left2D". The directions below have "Stick_" in
        // between, as in "Gamepad_LeftStick_Up".
        for (const char* part : {"Shoulder", "Trigger", "TriggerAxis", "Thumbstick", "2D", "X", "Y"})
        {
            keys.insert("Gamepad_" + s + part);
        }
        for (const char* direction : {"Up", "Down", "Left", "Right"})
        {
            keys.insert("Gamepad_" + s + "Stick_" + direction);
        }
        keys.insert("Gamepad_Special_" + s);
    }
    for (const char* face : {"Bottom", "Right", "Left", "Top"})
    {
        keys.insert(std::string("Gamepad_FaceButton_") + face);
    }
    for (const char* direction : {"Up", "Down", "Left", "Right"})
    {
        keys.insert(std::string("Gamepad_DPad_") + direction);
    }
    keys.insert("Virtual_Accept");
    keys.insert("Virtual_Back");
    return keys;
}

TEST(ShippedGlyphsTest, TheManifestNamesOnlyFilesBelowItsFolder)
{
    const JsonValue& manifest = ShippedManifest();
    // An ASSERT, because the rest of the test relies on the layout this format stands for.
    ASSERT_EQ(StringOf(manifest.Member("format")), "tavro-glyphs/1");
    int paths = 0;
    for (const JsonMember& plate : manifest.Member("plates").Members())
    {
        ++paths;
        // A plate must have an icon: a missing one reads as an empty string, which
        // CheckManifestPath refuses.
        EXPECT_EQ(CheckManifestPath(StringOf(plate.second.Member("icon"))), "") << "plate " << plate.first.View();
    }
    std::set<std::string> families;
    for (const JsonMember& family : manifest.Member("families").Members())
    {
        families.insert(std::string(family.first.View()));
        for (const JsonMember& key : family.second.Member("keys").Members())
        {
            // Both members are optional in this test, so only those present are checked and
            // counted. That pad and mouse keys do have an icon is demanded by the tests further
            // down.
            for (const char* member : {"icon", "alt_icon"})
            {
                if (key.second.Member(member).kind == JsonKind::String)
                {
                    ++paths;
                    EXPECT_EQ(CheckManifestPath(StringOf(key.second.Member(member))), "") << family.first.View() << " " << key.first.View();
                }
            }
            // A cap is a name to be looked up in the manifest's "caps", where it must lead to a
            // number. A misspelt name would otherwise go unnoticed until the key is drawn.
            const std::string cap = StringOf(key.second.Member("cap"));
            if (!cap.empty())
            {
                EXPECT_EQ(manifest.Member("caps").Member(cap).kind, JsonKind::Number) << key.first.View() << " cap " << cap;
            }
            const std::string plate = StringOf(key.second.Member("plate"));
            if (!plate.empty())
            {
                EXPECT_EQ(manifest.Member("plates").Member(plate).kind, JsonKind::Object) << key.first.View() << " plate " << plate;
            }
        }
    }
    // Comparing whole sets catches a family that is missing as well as one that was added without
    // tests.
    EXPECT_EQ(families, (std::set<std::string>{"xbox", "playstation", "nintendo", "generic", "keyboard", "mouse"}));
    EXPECT_GT(paths, 100);
    // The checks themselves.
    EXPECT_EQ(CheckManifestPath("../icons/lock.svg"), "\"../icons/lock.svg\" has an empty, \".\" or \"..\" part");
    EXPECT_EQ(CheckManifestPath("xbox\\face_bottom.svg"), "\"xbox\\face_bottom.svg\" is not a relative path with \"/\"");
    EXPECT_EQ(CheckManifestPath("/etc/passwd"), "\"/etc/passwd\" is not a relative path with \"/\"");
    EXPECT_EQ(CheckManifestPath("xbox/none.svg"), "\"xbox/none.svg\" does not exist");
}

// Compares every pad family with one set of keys, so that a menu can ask for any pad key without
// knowing which family is in use.
TEST(ShippedGlyphsTest, EachPadFamilyGivesTheSameKeysWithIconsSidesAndMarkings)
{
    const JsonValue& families = ShippedManifest().Member("families");
    const std::set<std::string> expected = PadKeySet();
    for (const char* name : PadFamilies)
    {
        SCOPED_TRACE(name);
        const JsonValue& keys = families.Member(name).Member("keys");
        std::set<std::string> listed;
        for (const JsonMember& key : keys.Members())
        {
            const std::string keyName(key.first.View());
            listed.insert(keyName);
            EXPECT_FALSE(StringOf(key.second.Member("icon")).empty()) << keyName;
            EXPECT_FALSE(StringOf(key.second.Member("text")).empty()) << keyName;
            // The right-hand key of each left and right pair, and no other.
            const bool right = keyName.rfind("Gamepad_Right", 0) == 0 || keyName == "Gamepad_Special_Right";
            // Left keys and unpaired keys must have no side at all. "Gamepad_RightShoulder" starts
            // with the prefix and needs "right"; "Gamepad_DPad_Right" and
            // "Gamepad_LeftStick_Right" do not, although they end in the same word.
            EXPECT_EQ(StringOf(key.second.Member("side")), right ? "right" : "") << keyName;
        }
        EXPECT_EQ(listed, expected);
        // The virtual keys name a face button of their family, and show its marking.
        for (const char* virtualKey : {"Virtual_Accept", "Virtual_Back"})
        {
            // The face button is read from the manifest and not fixed here, since families may
            // place accept and back differently. Its text and icon are then looked up among the
            // same family's keys.
            const std::string of = StringOf(keys.Member(virtualKey).Member("virtual_of"));
            EXPECT_EQ(of.rfind("Gamepad_FaceButton_", 0), 0u) << virtualKey;
            EXPECT_EQ(StringOf(keys.Member(virtualKey).Member("text")), StringOf(keys.Member(of).Member("text"))) << virtualKey;
            EXPECT_EQ(StringOf(keys.Member(virtualKey).Member("icon")), StringOf(keys.Member(of).Member("icon"))) << virtualKey;
        }
        // Accept and back must lead to different buttons, or a prompt showing both would give the
        // player the same marking twice.
        EXPECT_NE(StringOf(keys.Member("Virtual_Accept").Member("virtual_of")), StringOf(keys.Member("Virtual_Back").Member("virtual_of")));
    }
    // Face buttons differ from family to family.
    std::set<std::string> faces;
    for (const char* name : PadFamilies)
    {
        faces.insert(StringOf(families.Member(name).Member("keys").Member("Gamepad_FaceButton_Bottom").Member("icon")));
    }
    // A set drops duplicates, so four entries mean that no two families share the icon of their
    // bottom button.
    EXPECT_EQ(faces.size(), 4u);
}

TEST(ShippedGlyphsTest, NativeColoursKeyboardTextsAndMouseIcons)
{
    const JsonValue& families = ShippedManifest().Member("families");
    // Xbox and PlayStation give their face buttons' own colours as #RRGGBB.
    for (const char* name : {"xbox", "playstation"})
    {
        const JsonValue& colours = families.Member(name).Member("native_colors");
        for (const char* face : {"Bottom", "Right", "Left", "Top"})
        {
            const std::string colour = StringOf(colours.Member(std::string("Gamepad_FaceButton_") + face));
            // The length includes the "#". A value like "#3FA34D" has 7 characters, and the search
            // from index 1 finds nothing but hexadecimal digits, which gives npos.
            ASSERT_EQ(colour.size(), 7u) << name << " " << face;
            EXPECT_EQ(colour[0], '#');
            EXPECT_EQ(colour.find_first_not_of("0123456789ABCDEFabcdef", 1), std::string::npos) << colour;
        }
    }
    // Pad markings are at most three characters where the marking allows it.
    struct Text
    {
        const char* family;
        const char* key;
        const char* text;
    };
    // Samples, not the full table, chosen where families are easily confused: the same bottom
    // button reads "A", "Cross", "B" and "1", and "A" is the right button on a Nintendo pad.
    const Text texts[] = {
        {"xbox", "Gamepad_FaceButton_Bottom", "A"}, {"xbox", "Gamepad_LeftShoulder", "LB"}, {"xbox", "Gamepad_RightTrigger", "RT"},
        {"playstation", "Gamepad_FaceButton_Bottom", "Cross"}, {"playstation", "Gamepad_RightShoulder", "R1"}, {"playstation", "Gamepad_LeftThumbstick", "L3"},
        {"nintendo", "Gamepad_FaceButton_Bottom", "B"}, {"nintendo", "Gamepad_FaceButton_Right", "A"}, {"nintendo", "Gamepad_LeftTrigger", "ZL"},
        {"nintendo", "Gamepad_Special_Right", "+"}, {"generic", "Gamepad_FaceButton_Bottom", "1"},
        {"keyboard", "Escape", "Esc"}, {"keyboard", "SpaceBar", "Space"}, {"keyboard", "PageDown", "PgDn"},
        {"mouse", "LeftMouseButton", "LMB"}, {"mouse", "MouseWheelAxis", "Wheel"},
    };
    for (const Text& t : texts)
    {
        EXPECT_EQ(StringOf(families.Member(t.family).Member("keys").Member(t.key).Member("text")), t.text) << t.family << " " << t.key;
    }
    // Wide keys take wider caps.
    const JsonValue& caps = ShippedManifest().Member("caps");
    const JsonValue& keyboard = families.Member("keyboard").Member("keys");
    for (const char* key : {"SpaceBar", "BackSpace", "Enter", "Tab", "LeftShift", "RightShift"})
    {
        // Two steps: the key names its cap, and the cap's name leads to the width. The kind is
        // asserted before the number is read, so a key without a cap is reported as such and not
        // as a narrow one.
        const JsonValue& width = caps.Member(StringOf(keyboard.Member(key).Member("cap")));
        ASSERT_EQ(width.kind, JsonKind::Number) << key;
        EXPECT_GT(width.number, 1.0) << key;
    }
    // The mouse covers its buttons, wheel and axes, each with an icon.
    const JsonValue& mouse = families.Member("mouse").Member("keys");
    for (const char* key : {"LeftMouseButton", "RightMouseButton", "MiddleMouseButton", "ThumbMouseButton", "ThumbMouseButton2", "MouseScrollUp",
             "MouseScrollDown", "MouseWheelAxis", "MouseX", "MouseY", "Mouse2D"})
    {
        // Only the presence of an icon is tested here; that the file it names exists is covered by
        // the test of the manifest's paths.
        EXPECT_FALSE(StringOf(mouse.Member(key).Member("icon")).empty()) << key;
    }
}

} // namespace
} // namespace zq::shipped
