// Texts of model records: views of kept texts and bytes of their own, read as strings.
#include "ZQModelText.h"
#include "Recipe/ZQCompileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace zq
{
namespace
{

constexpr std::string_view kKept = "graphics.motion_blur";

// A view of kept text copies as a view; bytes of its own copy as bytes of their own; either way
// the copy reads the same, and outlives whatever it was made from.
TEST(ModelText, KeptTextsCopyAsViewsAndOwnTextsAsCopies)
{
    struct Case
    {
        const char* name;
        ModelText (*make)();
        bool viewsKept; // the text and its copies view kKept itself
    };
    const Case cases[] = {
        {"kept", [] { return ModelText::Kept(kKept); }, true},
        {"from a string", [] { return ModelText(std::string(kKept)); }, false},
        {"from a view", [] { return ModelText(kKept); }, false},
        {"from characters", [] { return ModelText(std::string(kKept).c_str()); }, false},
        {"assigned a string",
         [] {
             ModelText text;
             text = std::string(kKept);
             return text;
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ModelText text = c.make();
        EXPECT_EQ(text, kKept);
        EXPECT_EQ(text.data() == kKept.data(), c.viewsKept);
        const ModelText copy = text;
        EXPECT_EQ(copy, kKept);
        EXPECT_EQ(copy.data() == text.data(), c.viewsKept);
        ModelText assigned = ModelText("old");
        assigned = text;
        EXPECT_EQ(assigned, kKept);
        EXPECT_EQ(assigned.data() == text.data(), c.viewsKept);

        ModelText moved = c.make();
        const char* const bytes = moved.data();
        ModelText taken = std::move(moved);
        EXPECT_EQ(taken.data(), bytes);
        EXPECT_TRUE(moved.empty());
        ModelText& same = taken;
        taken = same;
        EXPECT_EQ(taken, kKept);
        taken = std::move(same);
        EXPECT_EQ(taken, kKept);
    }
}

// What code that read the std::string these texts once were still does with them.
TEST(ModelText, ReadsAsAString)
{
    const ModelText text = ModelText::Kept(kKept);
    const std::string asString = text;
    const std::string_view asView = text;
    EXPECT_EQ(asString, "graphics.motion_blur");
    EXPECT_EQ(asView.data(), kKept.data());

    EXPECT_TRUE(text == "graphics.motion_blur");
    EXPECT_TRUE(text == std::string("graphics.motion_blur"));
    EXPECT_TRUE(std::string("graphics.motion_blur") == text);
    EXPECT_TRUE(text != "graphics");
    EXPECT_TRUE(text < ModelText("graphics.z"));
    EXPECT_TRUE(std::string("audio") < text);
    EXPECT_EQ(ModelText(), "");
    EXPECT_TRUE(ModelText().empty());

    EXPECT_EQ("[" + text + "]", "[graphics.motion_blur]");
    EXPECT_EQ(std::string("id ") + text, "id graphics.motion_blur");
    EXPECT_EQ(text + std::string(".label"), "graphics.motion_blur.label");
    EXPECT_EQ(text + '.' + "label", "graphics.motion_blur.label");
    EXPECT_EQ(text + ModelText("!"), "graphics.motion_blur!");
    std::string appended = "a ";
    appended += text;
    EXPECT_EQ(appended, "a graphics.motion_blur");

    EXPECT_EQ(text.size(), kKept.size());
    EXPECT_EQ(text.find('.'), 8u);
    EXPECT_EQ(text.rfind('_'), 15u);
    EXPECT_EQ(text.substr(9), "motion_blur");
    EXPECT_TRUE(text.starts_with("graphics."));
    EXPECT_TRUE(text.ends_with("blur"));
    EXPECT_EQ(text.front(), 'g');
    EXPECT_EQ(text.back(), 'r');
    EXPECT_EQ(std::hash<ModelText>()(text), std::hash<std::string_view>()(kKept));
    std::ostringstream out;
    out << text;
    EXPECT_EQ(out.str(), "graphics.motion_blur");
}

// A compiled model's texts view its sources and the texts its compile kept: they stay readable in
// a copy of the model after the compilation and every text it was made from are gone.
TEST(ModelText, ACopyOfACompiledModelOutlivesItsCompilation)
{
    Model copy;
    {
        std::string recipe = "namespace \"Game\"\n"
                             "page graphics \"Graphics\" {\n"
                             "  choice motion_blur_quality \"Motion Blur Quality\" {\n"
                             "    options {\n"
                             "      off \"Off\"\n"
                             "      high \"High\"\n"
                             "    }\n"
                             "    default high\n"
                             "    icon \"motion_blur\"\n"
                             "    after graphics.vsync_mode_of_the_display\n"
                             "  }\n"
                             "  toggle vsync_mode_of_the_display \"Vertical Sync\"\n"
                             "}\n";
        auto compilation = std::make_unique<Compilation>(test::CompileText(recipe));
        ASSERT_TRUE(compilation->diagnostics.empty()) << compilation->diagnostics.ToText();
        copy = compilation->model;
        recipe.assign(recipe.size(), 'x');
        compilation.reset();
    }
    const Setting* setting = copy.FindSetting("graphics.motion_blur_quality");
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->id, "graphics.motion_blur_quality");
    EXPECT_EQ(setting->page, "graphics");
    EXPECT_EQ(setting->section, "graphics.main");
    EXPECT_EQ(setting->label.ns, "Game");
    EXPECT_EQ(setting->label.key, "graphics.motion_blur_quality.label");
    EXPECT_EQ(setting->label.source, "Motion Blur Quality");
    EXPECT_EQ(setting->icon, "motion_blur");
    EXPECT_EQ(setting->after, "graphics.vsync_mode_of_the_display");
    ASSERT_EQ(setting->options.size(), 2u);
    EXPECT_EQ(setting->options[1].id, "high");
    EXPECT_EQ(setting->options[1].label.key, "graphics.motion_blur_quality.opt.high");
    EXPECT_EQ(setting->options[1].label.source, "High");
    EXPECT_EQ(setting->defaultValue.text, "high");
}

} // namespace
} // namespace zq
