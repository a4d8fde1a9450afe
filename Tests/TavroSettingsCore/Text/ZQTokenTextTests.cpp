// Where token texts live: a parsed document's tokens stay readable through its copies, and a
// compiled model's tokens after its documents and source texts are gone.
#include "ZQCompile.h"
#include "ZQHints.h"
#include "ZQSyntax.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Each argument of the first statement as text|unit.
std::string Arguments(const zq::Document& document)
{
    std::string out;
    for (const zq::Token& argument : document.statements.at(0).args)
    {
        out += (out.empty() ? "" : " ") + zq::EscapeString(argument.text) + "|" + argument.unit;
    }
    return out;
}

} // namespace

TEST(TokenText, ADocumentCopyOutlivesTheOriginalAndItsText)
{
    struct Case
    {
        const char* text;
        const char* arguments;
    };
    const Case cases[] = {
        {"x plain \"quoted\" 12 #fff", "plain| quoted| 12| #fff|"},
        // decoded strings and units in lower case are kept beside the source
        {"x \"a\\tb\\u{E9}\" \"\\\"q\\\"\"", "a\\tb\xC3\xA9| \\\"q\\\"|"},
        {"x -6dB 60Hz 120ms 5%", "-6|db 60|hz 120|ms 5|%"},
        {"x \"bad\x80 byte\" \"ctrl\x01.\"", "bad\xEF\xBF\xBD byte| ctrl.|"},
        {"x \"unclosed", "unclosed|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<zq::Document> copies;
        {
            auto original = std::make_unique<zq::Document>();
            zq::Diagnostics diagnostics;
            zq::ParseText(std::string(c.text), "t.zqset", *original, diagnostics);
            copies.push_back(*original);
        }
        ASSERT_EQ(copies[0].statements.size(), 1u);
        EXPECT_EQ(Arguments(copies[0]), c.arguments);
        EXPECT_EQ(*copies[0].statements[0].args[0].where.document, "t.zqset");
    }
}

TEST(TokenText, AModelKeepsTheTokensOfItsRecordsAfterItsSources)
{
    zq::Compilation compilation;
    {
        const zq::SourceSet sources{{zq::RecipeSource{
            "r.zqset", "page audio \"Audio\" {\n  slider music \"Music\" {\n    range 0 .. 100\n"
                       "    default 80\n    bind driver audio.channel name=\"Mus\\u{69}c\"\n  }\n}\n"}}};
        zq::CompileOptions options;
        options.textNamespace = "Test";
        ASSERT_TRUE(sources.CompileModel(compilation, options)) << compilation.diagnostics.ToText();
    }
    EXPECT_TRUE(compilation.documents.empty());
    const zq::Setting* music = compilation.model.FindSetting("audio.music");
    ASSERT_NE(music, nullptr);
    const zq::Parameter* name = music->bind.FindParameter("name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->value.text, "Music");
    EXPECT_EQ(name->value.where.LineColumnText(), "5:36");

    // Moved out of a compilation that is then reset, the model keeps them as well.
    const zq::Model copy = [&] {
        zq::Model moved = std::move(compilation.model);
        compilation = zq::Compilation();
        return moved;
    }();
    EXPECT_EQ(copy.FindSetting("audio.music")->bind.FindParameter("name")->value.text, "Music");
}
