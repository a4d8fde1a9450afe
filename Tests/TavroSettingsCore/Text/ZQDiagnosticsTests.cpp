// Tests of the diagnostic sink.
#include "ZQDiagnostics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Builds a location. A null document leaves the pointer unset, which is not the same as an empty
// name: the first prints as "<input>", the second as nothing before the colon.
zq::SourceLocation At(const char* document, int line, int column)
{
    zq::SourceLocation where;
    if (document != nullptr)
    {
        where.document = std::make_shared<const std::string>(document);
    }
    where.line = line;
    where.column = column;
    return where;
}

// The arguments of one report, so that a row can change a single field. Rows fill it by position,
// so the order of the fields matters.
struct Report
{
    const char* document; // nullptr: the location has no document
    int line;
    int column;
    zq::Severity severity;
    const char* code;
    const char* message;
    const char* hint;
};

} // namespace

TEST(Diagnostic, TextForm)
{
    // A report's fields, then the text it must give.
    struct Case
    {
        const char* document;
        int line;
        int column;
        zq::Severity severity;
        const char* code;
        const char* message;
        const char* hint;
        const char* text;
    };
    const char* nested = "blocks are nested more than 64 levels deep";
    const Case cases[] = {
        {"menu.zqset", 12, 5, zq::Severity::Error, "ZQ206", nested, "flatten the recipe",
         "menu.zqset:12:5: error ZQ206: blocks are nested more than 64 levels deep (flatten the recipe)"},
        {nullptr, 0, 0, zq::Severity::Error, "", nested, "flatten the recipe",
         "<input>: error: blocks are nested more than 64 levels deep (flatten the recipe)"},
        {"", 3, 1, zq::Severity::Warning, "ZQ419", "unknown unit 'px'", "",
         ":3:1: warning ZQ419: unknown unit 'px'"},
        {"a.zqset", 0, 7, zq::Severity::Info, "ZQ418", "m", "", "a.zqset: info ZQ418: m"},
        {"a.zqset", -2, 7, zq::Severity::Info, "ZQ418", "m", "", "a.zqset: info ZQ418: m"},
        {"a.zqset", 4, 0, zq::Severity::Warning, "ZQ401", "m", "h", "a.zqset:4: warning ZQ401: m (h)"},
        {"a.zqset", 4, -1, zq::Severity::Error, "", "m", "", "a.zqset:4: error: m"},
        {nullptr, 1, 2, static_cast<zq::Severity>(7), "ZQ101", "m", "", "<input>:1:2: error ZQ101: m"},
        {nullptr, 1, 2, static_cast<zq::Severity>(-1), "ZQ101", "m", "", "<input>:1:2: error ZQ101: m"},
        // Control bytes never break the line.
        {"bad\nname", 1, 1, zq::Severity::Error, "ZQ102", "string \"a\nb\" is not closed", "close\tit",
         "bad\\nname:1:1: error ZQ102: string \"a\\nb\" is not closed (close\\tit)"},
        {nullptr, 1, 1, zq::Severity::Error, "ZQ101", "unexpected character '\r'", "",
         "<input>:1:1: error ZQ101: unexpected character '\\u{D}'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Filled by position: severity, location, code, message, hint.
        const zq::Diagnostic d{c.severity, At(c.document, c.line, c.column), c.code, c.message, c.hint};
        EXPECT_EQ(d.ToText(), c.text);
    }
}

TEST(SourceLocation, NameAndLineColumnText)
{
    EXPECT_EQ(At(nullptr, 1, 1).FileName(), "");
    // FileName gives a reference. Without a document it must refer to one empty string shared by
    // all locations, not to something inside the location itself, so two separate locations give
    // the same address.
    EXPECT_EQ(&At(nullptr, 1, 1).FileName(), &At(nullptr, 2, 2).FileName());
    EXPECT_EQ(At("menu.zqset", 1, 1).FileName(), "menu.zqset");
    EXPECT_EQ(At("menu.zqset", 12, 5).LineColumnText(), "12:5");
    // Numbers are written as they are, even zero and negative ones; leaving them out is done only
    // in the full text of a diagnostic.
    EXPECT_EQ(At(nullptr, 0, 0).LineColumnText(), "0:0");
    EXPECT_EQ(At(nullptr, -1, 3).LineColumnText(), "-1:3");
}

TEST(Diagnostics, ListReportsCountsAndText)
{
    zq::Diagnostics list;
    EXPECT_EQ(list.ToText(), "");
    EXPECT_EQ(list.ErrorCount(), 0);

    const zq::SourceLocation where = At("r.zqset", 2, 3);
    list.Warning(where, "ZQ419", "w1", "");
    list.Error(where, "ZQ101", "e1", "fix");
    list.Info(where, "ZQ418", "i1", "");
    // Add takes the severity as a value, which lets the test store a number that the enum does not
    // name.
    list.Add(static_cast<zq::Severity>(5), where, "", "odd", "");
    list.Error(where, "ZQ102", "e2", "");

    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].severity, zq::Severity::Warning);
    EXPECT_EQ(list[1].severity, zq::Severity::Error);
    EXPECT_EQ(list[2].severity, zq::Severity::Info);
    // Only records that are exactly Error count as errors, though others print as "error".
    EXPECT_EQ(list.ErrorCount(), 2);
    EXPECT_EQ(list.WarningCount(), 1);
    // The text keeps the order of the reports, and each line ends with a newline, the last one
    // included.
    EXPECT_EQ(list.ToText(),
              "r.zqset:2:3: warning ZQ419: w1\n"
              "r.zqset:2:3: error ZQ101: e1 (fix)\n"
              "r.zqset:2:3: info ZQ418: i1\n"
              "r.zqset:2:3: error: odd\n"
              "r.zqset:2:3: error ZQ102: e2\n");
}

TEST(Diagnostics, AppendKeepsOrderAndDoublesItself)
{
    zq::Diagnostics first;
    first.Error(At("a", 1, 1), "ZQ101", "one", "");
    first.Warning(At("a", 2, 1), "ZQ419", "two", "");
    zq::Diagnostics second;
    second.Info(At("b", 3, 1), "ZQ418", "three", "");

    // The target's own records stay in front and the source is left as it was, which the size
    // check below confirms.
    second.Append(first);
    EXPECT_EQ(second.ToText(),
              "b:3:1: info ZQ418: three\n"
              "a:1:1: error ZQ101: one\n"
              "a:2:1: warning ZQ419: two\n");
    EXPECT_EQ(first.size(), 2u);

    // Appending a list to itself must copy just the records there at the start: two become four. A
    // loop that read the list while it grew might never end, or might read storage that has moved.
    first.Append(first);
    EXPECT_EQ(first.ToText(),
              "a:1:1: error ZQ101: one\n"
              "a:2:1: warning ZQ419: two\n"
              "a:1:1: error ZQ101: one\n"
              "a:2:1: warning ZQ419: two\n");
}

// The key is made of the document, line, column, code and message. Severity and hint are not part
// of it, so a report that differs only in those is dropped as a repeat.
TEST(ReportOnce, SecondReportIsKeptOnlyWhenPlaceCodeOrMessageDiffer)
{
    struct Case
    {
        const char* name;
        Report second;
        bool kept;
    };
    const Report first{"t.zqset", 4, 9, zq::Severity::Warning, "ZQ603", "unknown property 'x'", "h"};
    const Case cases[] = {
        {"same report", first, false},
        {"other hint", {"t.zqset", 4, 9, zq::Severity::Warning, "ZQ603", "unknown property 'x'", "h2"}, false},
        {"other severity", {"t.zqset", 4, 9, zq::Severity::Error, "ZQ603", "unknown property 'x'", "h"}, false},
        {"other column", {"t.zqset", 4, 10, zq::Severity::Warning, "ZQ603", "unknown property 'x'", "h"}, true},
        {"other line", {"t.zqset", 5, 9, zq::Severity::Warning, "ZQ603", "unknown property 'x'", "h"}, true},
        {"other code", {"t.zqset", 4, 9, zq::Severity::Warning, "ZQ604", "unknown property 'x'", "h"}, true},
        {"other message", {"t.zqset", 4, 9, zq::Severity::Warning, "ZQ603", "unknown property 'y'", "h"}, true},
        {"other document", {"u.zqset", 4, 9, zq::Severity::Warning, "ZQ603", "unknown property 'x'", "h"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh target and sink for each row, because the remembered keys would otherwise carry
        // over and drop the first report of the next row.
        zq::Diagnostics target;
        zq::ReportOnceSink sink;
        sink.target = &target;
        for (const Report& r : {first, c.second})
        {
            zq::ReportOnce(sink, r.severity, At(r.document, r.line, r.column), r.code, r.message, r.hint);
        }
        ASSERT_EQ(target.size(), c.kept ? 2u : 1u);
        // The first report stays as it was: in the "other hint" row the text still ends in "(h)",
        // not "(h2)".
        EXPECT_EQ(target[0].ToText(), "t.zqset:4:9: warning ZQ603: unknown property 'x' (h)");
        // A dropped error does not fail the sink: the report that got through was a warning.
        EXPECT_EQ(sink.failed, c.kept && c.second.severity == zq::Severity::Error);
    }
}

TEST(ReportOnce, ErrorsFailTheSinkAndLocationsWithoutNameShareAKey)
{
    zq::Diagnostics target;
    zq::ReportOnceSink sink;
    sink.target = &target;

    zq::ReportWarningOnce(sink, At(nullptr, 0, 0), "ZQ611", "motion is longer than 400 ms", "");
    EXPECT_FALSE(sink.failed);
    // No name and an empty name build the same key.
    zq::ReportWarningOnce(sink, At("", 0, 0), "ZQ611", "motion is longer than 400 ms", "");
    EXPECT_EQ(target.size(), 1u);

    // Column -1 differs from the 0 used above, and so do the code and message, so this is a new
    // key and the error reaches the target.
    zq::ReportErrorOnce(sink, At("", 0, -1), "ZQ606", "bad colour", "");
    EXPECT_TRUE(sink.failed);
    ASSERT_EQ(target.size(), 2u);
    EXPECT_EQ(target[1].severity, zq::Severity::Error);
    EXPECT_EQ(target[1].code, "ZQ606");
    // The key joins its parts with colons and begins with one when the name is empty. Unlike the
    // printed text, it keeps zero and negative numbers.
    EXPECT_EQ(sink.seen.count(":0:-1:ZQ606:bad colour"), 1u);
}
