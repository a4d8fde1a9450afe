// The diagnostic table: every code listed once, with the severity its reports usually carry.
#include "ZQDiagnostics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using zq::Diag;
using zq::Severity;

// One expected row. Adding a code to the table or changing its severity there has to be repeated
// in the list below, or the test fails.
struct CodeSeverity
{
    const char* code;
    Severity severity;
};

// Each code beside the severity its family's message table gives it; where one code is reported
// with several, the one most of its messages carry.
const CodeSeverity ExpectedCodes[] = {
        {"ZQ101", Severity::Error},
        {"ZQ102", Severity::Error},
        {"ZQ103", Severity::Error},
        {"ZQ104", Severity::Error},
        {"ZQ105", Severity::Error},
        {"ZQ106", Severity::Error},
        {"ZQ107", Severity::Error},
        {"ZQ108", Severity::Error},
        {"ZQ109", Severity::Error},
        {"ZQ201", Severity::Error},
        {"ZQ202", Severity::Error},
        {"ZQ203", Severity::Error},
        {"ZQ204", Severity::Error},
        {"ZQ205", Severity::Error},
        {"ZQ206", Severity::Error},
        {"ZQ301", Severity::Error},
        {"ZQ302", Severity::Error},
        {"ZQ303", Severity::Error},
        {"ZQ304", Severity::Error},
        {"ZQ305", Severity::Error},
        {"ZQ306", Severity::Error},
        {"ZQ307", Severity::Error},
        {"ZQ308", Severity::Error},
        {"ZQ309", Severity::Error},
        {"ZQ401", Severity::Error},
        {"ZQ402", Severity::Error},
        {"ZQ403", Severity::Error},
        {"ZQ404", Severity::Error},
        {"ZQ405", Severity::Error},
        {"ZQ406", Severity::Error},
        {"ZQ407", Severity::Error},
        {"ZQ408", Severity::Error},
        {"ZQ409", Severity::Error},
        {"ZQ410", Severity::Warning},
        {"ZQ411", Severity::Warning},
        {"ZQ412", Severity::Warning},
        {"ZQ413", Severity::Warning},
        {"ZQ414", Severity::Error},
        {"ZQ415", Severity::Warning},
        {"ZQ416", Severity::Error},
        {"ZQ417", Severity::Warning},
        {"ZQ418", Severity::Info},
        {"ZQ419", Severity::Warning},
        {"ZQ420", Severity::Error},
        {"ZQ421", Severity::Error},
        {"ZQ422", Severity::Warning},
        {"ZQ423", Severity::Error},
        {"ZQ424", Severity::Warning},
        {"ZQ425", Severity::Error},
        {"ZQ426", Severity::Warning},
        {"ZQ501", Severity::Error},
        {"ZQ502", Severity::Error},
        {"ZQ601", Severity::Error},
        {"ZQ602", Severity::Error},
        {"ZQ603", Severity::Warning},
        {"ZQ604", Severity::Warning},
        {"ZQ605", Severity::Warning},
        {"ZQ606", Severity::Error},
        {"ZQ607", Severity::Error},
        {"ZQ608", Severity::Error},
        {"ZQ609", Severity::Error},
        {"ZQ610", Severity::Warning},
        {"ZQ611", Severity::Warning},
        {"ZQ701", Severity::Error},
        {"ZQ702", Severity::Error},
        {"ZQ703", Severity::Error},
        {"ZQ704", Severity::Error},
        {"ZQ705", Severity::Warning},
        {"ZQ706", Severity::Warning},
        {"ZQ707", Severity::Warning},
        {"ZQ710", Severity::Info},
        {"ZQ711", Severity::Info},
        {"ZQ712", Severity::Warning},
        {"ZQ720", Severity::Error},
        {"ZQ721", Severity::Error},
        {"ZQ722", Severity::Error},
        {"ZQ723", Severity::Error},
        {"ZQ724", Severity::Warning},
        {"ZQ725", Severity::Warning},
        {"ZQ731", Severity::Error},
        {"ZQ732", Severity::Warning},
        {"ZQ733", Severity::Warning},
        {"ZQ734", Severity::Warning},
        {"ZQ801", Severity::Error},
        {"ZQ802", Severity::Error},
        {"ZQ803", Severity::Error},
        {"ZQ804", Severity::Error},
};

} // namespace

// Three checks together show that the table and the list hold the same codes: no code repeats in
// the table, both have the same length, and each listed code is found. This relies on the list
// above naming each code once, because a repeat there could take the place of a code that is not
// listed.
TEST(DiagnosticTable, EveryCodeOnceWithItsSeverity)
{
    // Keyed by the text of the code, so that equal codes meet even when their character pointers
    // differ.
    std::map<std::string, int> seen;
    for (const zq::DiagnosticEntry& entry : zq::DiagnosticTable)
    {
        ++seen[entry.code];
    }
    // These checks do not stop the test, so one run names every repeated code.
    for (const auto& [code, count] : seen)
    {
        EXPECT_EQ(count, 1) << code;
    }

    // Only the lengths have to agree, not the order: the rows are matched by code below. A code
    // added to the table alone is caught here.
    ASSERT_EQ(std::size(zq::DiagnosticTable), std::size(ExpectedCodes));
    for (const CodeSeverity& expected : ExpectedCodes)
    {
        SCOPED_TRACE(expected.code);
        // Without this check a code absent from the table would pass unnoticed, since the loop
        // below would find no entry and compare nothing.
        ASSERT_EQ(seen.count(expected.code), 1u);
        for (const zq::DiagnosticEntry& entry : zq::DiagnosticTable)
        {
            if (std::string(entry.code) == expected.code)
            {
                EXPECT_EQ(entry.severity, expected.severity);
            }
        }
    }
}

// The table is indexed by the value of the id, so entry i must carry id i. A row put in or moved
// without the same change to the ids shifts all the rows after it, and look-ups would then give a
// neighbour's code and message.
TEST(DiagnosticTable, EntriesSitAtTheirNames)
{
    for (std::size_t i = 0; i < std::size(zq::DiagnosticTable); ++i)
    {
        const zq::DiagnosticEntry& entry = zq::DiagnosticTable[i];
        SCOPED_TRACE(entry.code);
        EXPECT_EQ(static_cast<std::size_t>(entry.id), i);
        // Comparing addresses shows that the look-up returns the table's own entry and not a copy
        // with equal fields.
        EXPECT_EQ(&zq::DiagnosticOf(entry.id), &entry);
        // "ZQ" and three digits.
        const std::string code = entry.code;
        // The size is settled first, so that the parts taken below are known to be two letters and
        // three more characters.
        ASSERT_EQ(code.size(), 5u);
        EXPECT_EQ(code.substr(0, 2), "ZQ");
        // The search starts after the two letters; npos means that no character other than a digit
        // is left.
        EXPECT_EQ(code.find_first_not_of("0123456789", 2), std::string::npos);
    }
}

// Reports made with an id must print the code that belongs to it, through the plain methods as
// well as the report-once functions.
TEST(DiagnosticTable, NamedReportsCarryTheCodeText)
{
    struct Case
    {
        Diag id;
        Severity severity;
        const char* text;
    };
    // The rows cover each of the three reporting methods. All share one location, message and
    // hint, so the texts differ only in the severity word and the code.
    const Case cases[] = {
        {Diag::UnexpectedCharacter, Severity::Error, "r.zqset:2:3: error ZQ101: m (h)"},
        {Diag::UnknownUnit, Severity::Warning, "r.zqset:2:3: warning ZQ419: m (h)"},
        {Diag::UnusualIdCharacters, Severity::Info, "r.zqset:2:3: info ZQ418: m (h)"},
        {Diag::ImportOutsideRecipeFolders, Severity::Error, "r.zqset:2:3: error ZQ804: m (h)"},
    };
    // The document name is held through a shared pointer, so locations copied from this one refer
    // to the same string.
    zq::SourceLocation where;
    where.document = std::make_shared<const std::string>("r.zqset");
    where.line = 2;
    where.column = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        zq::Diagnostics list;
        // Each method sets its own severity, so the row's severity picks which one to call.
        switch (c.severity)
        {
        case Severity::Error:
            list.Error(where, c.id, "m", "h");
            break;
        case Severity::Warning:
            list.Warning(where, c.id, "m", "h");
            break;
        case Severity::Info:
            list.Info(where, c.id, "m", "h");
            break;
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].ToText(), c.text);
    }

    zq::Diagnostics target;
    // The sink writes to the target through a pointer and remembers the keys of what it has let
    // through, so the target has to stay alive as long as the sink is used.
    zq::ReportOnceSink sink;
    sink.target = &target;
    // MotionTooLong stands for ZQ611, so the next call repeats the same place, code and message
    // and is dropped. The third has another code and gets through, which leaves two lines. With an
    // empty hint no parentheses are printed.
    zq::ReportWarningOnce(sink, where, Diag::MotionTooLong, "m", "");
    zq::ReportWarningOnce(sink, where, "ZQ611", "m", "");
    zq::ReportErrorOnce(sink, where, Diag::BadThemeValue, "m", "");
    // A named report and the same code written out share one key.
    EXPECT_EQ(target.ToText(), "r.zqset:2:3: warning ZQ611: m\nr.zqset:2:3: error ZQ606: m\n");
    // Set by the ZQ606 error; a warning alone leaves the flag unset.
    EXPECT_TRUE(sink.failed);
}

TEST(DiagnosticTable, FixedMessagesAndCodesWithout)
{
    struct Case
    {
        Diag id;
        const char* message;
    };
    // The last two rows show that an id without a fixed message gives an empty text, not a null
    // pointer.
    const Case cases[] = {
        {Diag::UnclosedString, "this string is not closed on its line"},
        {Diag::StrayCloseBrace, "'}' closes no block"},
        {Diag::ChainedComparison, "comparisons cannot be chained"},
        {Diag::SavedFormatMissing, "not a settings document: \"format\" is missing"},
        {Diag::CatalogPluralSkipped, "plural entries are not used by Tavro Settings: skipped"},
        // Messages built at the report: the table holds none.
        {Diag::WrongShape, ""},
        {Diag::ImportOutsideRecipeFolders, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(zq::DiagnosticCode(c.id));
        // EXPECT_STREQ compares the characters and treats null and "" as different, so the rows
        // with an empty message also rule out null.
        EXPECT_STREQ(zq::DiagnosticMessage(c.id), c.message);
    }
}
