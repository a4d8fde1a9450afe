// Every diagnostic code the core reports: its name, its code text, its usual severity and its fixed message.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace zq
{

// One macro list produces both the diagnostic ids and a constant table with one row per id, so a
// diagnostic is added or changed in a single place. The list is expanded twice with a different
// row macro: first into enumerators, then into table rows, which gives an id and its row the same
// position. The lookups depend on that, using the id directly as an index and handing back the
// row, its code or its message. Two compile-time checks guard the table: one compares its length
// with the number of ids, the other requires the code texts to rise strictly.
enum class Severity : int
{
    // The values grow with weight, so comparing two severities as numbers ranks them. The list
    // names these enumerators as bare words that the table macro completes, so renaming one means
    // changing its entries too.
    Info = 0,
    Warning = 1,
    Error = 2,
};

// ZQ_DIAGNOSTIC(name, code, severity, fixed message or nullptr when the message is built at the report).
// The hundreds digit names the family: 1 lexer, 2 statements, 3 conditions, 4 and 5 recipe statements and
// checks, 6 themes, 7 saved documents, exports and catalogs, 8 imports.
#define ZQ_DIAGNOSTICS(ZQ_DIAGNOSTIC) \
    ZQ_DIAGNOSTIC(UnexpectedCharacter, "ZQ101", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnclosedString, "ZQ102", Error, "this string is not closed on its line") \
    ZQ_DIAGNOSTIC(BadStringCharacter, "ZQ103", Error, nullptr) \
    ZQ_DIAGNOSTIC(MalformedNumber, "ZQ104", Error, nullptr) \
    ZQ_DIAGNOSTIC(MalformedColor, "ZQ105", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnclosedBlockComment, "ZQ106", Error, "this block comment is never closed") \
    ZQ_DIAGNOSTIC(NonAsciiInCode, "ZQ107", Error, nullptr) \
    ZQ_DIAGNOSTIC(SingleQuotedString, "ZQ108", Error, "strings use double quotes, not single quotes") \
    ZQ_DIAGNOSTIC(InvalidUtf8, "ZQ109", Error, nullptr) \
    ZQ_DIAGNOSTIC(ExpectedStatement, "ZQ201", Error, nullptr) \
    ZQ_DIAGNOSTIC(StrayCloseBrace, "ZQ202", Error, "'}' closes no block") \
    ZQ_DIAGNOSTIC(UnclosedBlock, "ZQ203", Error, "this block is never closed") \
    ZQ_DIAGNOSTIC(BraceOffStatementLine, "ZQ204", Error, "a block '{' must start on the line of its statement") \
    ZQ_DIAGNOSTIC(UnbalancedBrackets, "ZQ205", Error, nullptr) \
    ZQ_DIAGNOSTIC(BlocksTooDeep, "ZQ206", Error, nullptr) \
    ZQ_DIAGNOSTIC(ConditionMissing, "ZQ301", Error, nullptr) \
    ZQ_DIAGNOSTIC(TextAfterCondition, "ZQ302", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnbalancedConditionParens, "ZQ303", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnknownFunction, "ZQ304", Error, nullptr) \
    ZQ_DIAGNOSTIC(WrongArgumentCount, "ZQ305", Error, nullptr) \
    ZQ_DIAGNOSTIC(AssignmentInCondition, "ZQ306", Error, nullptr) \
    ZQ_DIAGNOSTIC(MalformedList, "ZQ307", Error, nullptr) \
    ZQ_DIAGNOSTIC(ConditionTooDeep, "ZQ308", Error, "this condition is nested too deeply") \
    ZQ_DIAGNOSTIC(ChainedComparison, "ZQ309", Error, "comparisons cannot be chained") \
    ZQ_DIAGNOSTIC(UnknownKeyword, "ZQ401", Error, nullptr) \
    ZQ_DIAGNOSTIC(WrongShape, "ZQ402", Error, nullptr) \
    ZQ_DIAGNOSTIC(WrongArgumentKind, "ZQ403", Error, nullptr) \
    ZQ_DIAGNOSTIC(PropertyNotForKind, "ZQ404", Error, nullptr) \
    ZQ_DIAGNOSTIC(GivenTwice, "ZQ405", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnknownReference, "ZQ406", Error, nullptr) \
    ZQ_DIAGNOSTIC(KindChanged, "ZQ407", Error, nullptr) \
    ZQ_DIAGNOSTIC(RecordIncomplete, "ZQ408", Error, nullptr) \
    ZQ_DIAGNOSTIC(BadVersionLine, "ZQ409", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnknownConditionName, "ZQ410", Warning, nullptr) \
    ZQ_DIAGNOSTIC(ImpossibleComparison, "ZQ411", Warning, nullptr) \
    ZQ_DIAGNOSTIC(UnknownBindingName, "ZQ412", Warning, nullptr) \
    ZQ_DIAGNOSTIC(DriverKindMismatch, "ZQ413", Warning, nullptr) \
    ZQ_DIAGNOSTIC(ValueDoesNotFit, "ZQ414", Error, nullptr) \
    ZQ_DIAGNOSTIC(BadOrder, "ZQ415", Warning, nullptr) \
    ZQ_DIAGNOSTIC(BadPreset, "ZQ416", Error, nullptr) \
    ZQ_DIAGNOSTIC(MissingLabel, "ZQ417", Warning, nullptr) \
    ZQ_DIAGNOSTIC(UnusualIdCharacters, "ZQ418", Info, nullptr) \
    ZQ_DIAGNOSTIC(UnknownUnit, "ZQ419", Warning, nullptr) \
    ZQ_DIAGNOSTIC(BadRename, "ZQ420", Error, nullptr) \
    ZQ_DIAGNOSTIC(BadNamespace, "ZQ421", Error, nullptr) \
    ZQ_DIAGNOSTIC(BadMenuAction, "ZQ422", Warning, nullptr) \
    ZQ_DIAGNOSTIC(BadLoadingDuration, "ZQ423", Error, nullptr) \
    ZQ_DIAGNOSTIC(BadInputGroup, "ZQ424", Warning, nullptr) \
    ZQ_DIAGNOSTIC(BadForce, "ZQ425", Error, nullptr) \
    ZQ_DIAGNOSTIC(StepGridNotWhole, "ZQ426", Warning, nullptr) \
    ZQ_DIAGNOSTIC(UnknownDefaultMode, "ZQ501", Error, nullptr) \
    ZQ_DIAGNOSTIC(MalformedBinding, "ZQ502", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnknownThemeStatement, "ZQ601", Error, nullptr) \
    ZQ_DIAGNOSTIC(ThemeStatementShape, "ZQ602", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnknownSelector, "ZQ603", Warning, nullptr) \
    ZQ_DIAGNOSTIC(UnknownThemeProperty, "ZQ604", Warning, nullptr) \
    ZQ_DIAGNOSTIC(UnknownState, "ZQ605", Warning, nullptr) \
    ZQ_DIAGNOSTIC(BadThemeValue, "ZQ606", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnknownColor, "ZQ607", Error, nullptr) \
    ZQ_DIAGNOSTIC(BadExtends, "ZQ608", Error, nullptr) \
    ZQ_DIAGNOSTIC(OverrideOfUnknownTheme, "ZQ609", Error, nullptr) \
    ZQ_DIAGNOSTIC(UnknownThemeName, "ZQ610", Warning, nullptr) \
    ZQ_DIAGNOSTIC(MotionTooLong, "ZQ611", Warning, nullptr) \
    ZQ_DIAGNOSTIC(SavedNotJson, "ZQ701", Error, nullptr) \
    ZQ_DIAGNOSTIC(SavedNotObject, "ZQ702", Error, "saved settings must be a JSON object") \
    ZQ_DIAGNOSTIC(SavedFormatMissing, "ZQ703", Error, "not a settings document: \"format\" is missing") \
    ZQ_DIAGNOSTIC(SavedFormatUnsupported, "ZQ704", Error, nullptr) \
    ZQ_DIAGNOSTIC(SavedMemberIgnored, "ZQ705", Warning, nullptr) \
    ZQ_DIAGNOSTIC(SavedValueDropped, "ZQ706", Warning, nullptr) \
    ZQ_DIAGNOSTIC(SavedBindingsDropped, "ZQ707", Warning, nullptr) \
    ZQ_DIAGNOSTIC(SavedValueRenamed, "ZQ710", Info, nullptr) \
    ZQ_DIAGNOSTIC(SavedValueKeptAside, "ZQ711", Info, nullptr) \
    ZQ_DIAGNOSTIC(SavedByNewerVersion, "ZQ712", Warning, nullptr) \
    ZQ_DIAGNOSTIC(ImportTooLarge, "ZQ720", Error, nullptr) \
    ZQ_DIAGNOSTIC(ImportNotJson, "ZQ721", Error, nullptr) \
    ZQ_DIAGNOSTIC(ImportNotExport, "ZQ722", Error, "import refused: not a settings export") \
    ZQ_DIAGNOSTIC(ImportFormatUnsupported, "ZQ723", Error, nullptr) \
    ZQ_DIAGNOSTIC(ImportEntryRefused, "ZQ724", Warning, nullptr) \
    ZQ_DIAGNOSTIC(ImportEmpty, "ZQ725", Warning, "the export holds no values and no bindings") \
    ZQ_DIAGNOSTIC(CatalogLineUnreadable, "ZQ731", Error, nullptr) \
    ZQ_DIAGNOSTIC(CatalogContextUnusable, "ZQ732", Warning, nullptr) \
    ZQ_DIAGNOSTIC(CatalogPluralSkipped, "ZQ733", Warning, "plural entries are not used by Tavro Settings: skipped") \
    ZQ_DIAGNOSTIC(CatalogKeyTwice, "ZQ734", Warning, nullptr) \
    ZQ_DIAGNOSTIC(ImportMissing, "ZQ801", Error, nullptr) \
    ZQ_DIAGNOSTIC(ImportCycle, "ZQ802", Error, nullptr) \
    ZQ_DIAGNOSTIC(ImportsTooDeep, "ZQ803", Error, nullptr) \
    ZQ_DIAGNOSTIC(ImportOutsideRecipeFolders, "ZQ804", Error, nullptr)

// Ids are positions in the list, starting at 0, not the numbers in the codes: ExpectedStatement
// has code ZQ201 but value 9, after the nine ZQ1xx entries. Inserting an entry shifts every later
// id, so a number that must outlast a rebuild should come from the code text. The underlying byte
// limits Count to 255.
enum class Diag : unsigned char
{
// Keeps the name and discards the other three columns; the trailing comma lets Count follow the
// last entry.
#define ZQ_DIAGNOSTIC_NAME(name, code, severity, message) name,
    // The 87 entries take the values 0 to 86, which leaves Count at 87: the number of entries, not
    // a diagnostic with a row.
    ZQ_DIAGNOSTICS(ZQ_DIAGNOSTIC_NAME)
#undef ZQ_DIAGNOSTIC_NAME
    Count
};

// Rows are filled by position in braces, so the order of these fields must match the order in
// ZQ_DIAGNOSTIC_ENTRY. The texts are string literals, so copying a row copies pointers and nothing
// has to be freed.
struct DiagnosticEntry
{
    // Repeats the row's own position; the lookup goes by index and does not compare it.
    Diag id;
    // Must not be null, since the order check builds a string_view from it.
    const char* code;
    // A code whose reports differ in weight names the severity at each report; this is the usual one.
    Severity severity;
    // Null marks a message composed at the report; DiagnosticMessage turns that into an empty
    // text.
    const char* message;
};

// Being inline, the table is one object shared by all sources that include this header; being
// constexpr, it can be examined by the static_asserts below.
inline constexpr DiagnosticEntry DiagnosticTable[] = {
#define ZQ_DIAGNOSTIC_ENTRY(name, code, severity, message) {Diag::name, code, Severity::severity, message},
    ZQ_DIAGNOSTICS(ZQ_DIAGNOSTIC_ENTRY)
#undef ZQ_DIAGNOSTIC_ENTRY
};

// Catches a row or an enumerator added by hand outside the list; it compares counts only, not
// order.
static_assert(std::size(DiagnosticTable) == static_cast<std::size_t>(Diag::Count),
              "the diagnostic table and its names are out of step");

// The id must be a listed one: Count would index one past the last row. The reference stays valid
// for the whole program.
constexpr const DiagnosticEntry& DiagnosticOf(Diag id)
{
    // A scoped enumeration does not convert to an index by itself, hence the cast;
    // StrayCloseBrace, for example, reads row 10.
    return DiagnosticTable[static_cast<std::size_t>(id)];
}

// The code text, e.g. "ZQ402".
constexpr const char* DiagnosticCode(Diag id)
{
    return DiagnosticOf(id).code;
}

// The fixed message of a code that has one, else empty (never null, so it can build a std::string).
constexpr const char* DiagnosticMessage(Diag id)
{
    const char* message = DiagnosticOf(id).message;
    // A caller that must tell a composed message from a fixed one can test for the empty text or
    // read the row's null.
    return message != nullptr ? message : "";
}

namespace diagnostic_detail
{
// Codes rise through the table, so none is listed twice.
constexpr bool CodesRise()
{
    // Starts at 1 because each row is compared with the one before it; checking neighbours is
    // enough, as the ordering is transitive.
    for (std::size_t i = 1; i < std::size(DiagnosticTable); ++i)
    {
        // The string_views compare characters, where bare pointers would compare addresses. Equal
        // codes fail as well, because the test is a negated "less than". Gaps pass, such as ZQ707
        // to ZQ710. The order is textual, so codes need equal length: "ZQ99" would sort after
        // "ZQ101".
        if (!(std::string_view(DiagnosticTable[i - 1].code) < std::string_view(DiagnosticTable[i].code)))
        {
            return false;
        }
    }
    return true;
}
} // namespace diagnostic_detail

// A new entry therefore belongs at its code's place in the list, not simply at the end; otherwise
// the build stops here.
static_assert(diagnostic_detail::CodesRise(), "diagnostic codes must rise through the table");

} // namespace zq
