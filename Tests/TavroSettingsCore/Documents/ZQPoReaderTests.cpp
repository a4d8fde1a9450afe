// Tests of the .po reader: escapes, errors, entries and the catalog's language.
#include "ZQDiagnostics.h"
#include "ZQHints.h"
#include "ZQPoCatalog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace std::string_literals;

// Checks how .po text becomes catalog entries, a language and diagnostics, mostly by comparing
// plain text. Parse runs the reader on fresh objects and returns its flag, catalog and messages
// together; ShowEntries turns the catalog into lines that can be compared whole. Smaller tests
// call the string decoder and the file-name rule directly. The last tests feed cut, random and
// very large input, then compare a catalog before and after msgcat has rewrapped it.
struct ParsedPo
{
    bool ok = false;
    zq::PoCatalog catalog;
    zq::Diagnostics diagnostics;
};

// The default name is part of the expectations: it opens the diagnostics in the tables below, and
// its "de" is the language when no header names one.
ParsedPo Parse(const std::string& text, const std::string& fileName = "loc/de.po")
{
    ParsedPo parsed;
    parsed.ok = zq::PoCatalog::Parse(text, fileName, parsed.catalog, parsed.diagnostics);
    return parsed;
}

// One line per entry: namespace|key|source|translation, then " fuzzy" when flagged; texts escaped.
std::string ShowEntries(const zq::PoCatalog& catalog)
{
    // Walks Entries in stored order, so a comparison checks the order as well as the texts.
    // Escaping keeps an entry on one line: a line feed inside a translation shows as a backslash
    // and an n.
    std::string out;
    for (const zq::PoEntry& entry : catalog.Entries)
    {
        out += zq::EscapeString(entry.Namespace) + "|" + zq::EscapeString(entry.Key) + "|" +
               zq::EscapeString(entry.Source) + "|" + zq::EscapeString(entry.Translation) +
               (entry.Fuzzy ? " fuzzy" : "") + "\n";
    }
    return out;
}

TEST(PoStringTest, EscapesAndErrors)
{
    struct Case
    {
        std::string line;
        bool ok;
        // The decoded value when ok is true, the error message when it is false.
        std::string valueOrError;
    };
    // Raw literals pass backslashes to the decoder untouched. In "\101\60\0x" octal 101 is 65, an
    // A, octal 60 is 48, the digit 0, and \0 ends at the x, which gives four characters. The s
    // suffix on that expected value keeps the NUL and the x, which a plain literal converted to
    // std::string would lose. Blanks may follow the closing quote, other text may not.
    const Case cases[] = {
        {R"("plain")", true, "plain"},
        {R"("" )", true, ""},
        {"\"tabs after\" \t ", true, "tabs after"},
        {R"("q\" b\\ a\a b\b f\f n\n r\r t\t v\v")", true, "q\" b\\ a\a b\b f\f n\n r\r t\t v\v"},
        {R"("\101\60\0x")", true, "A0\0x"s},
        {R"("\1012")", true, "A2"},            // three octal digits at most
        {R"("\x41\x4a\x7")", true, "AJ\x07"},
        {R"("\x414")", true, "A4"},             // two hex digits at most
        {"\"gr\xC3\xBC\xC3\x9F\"", true, "gr\xC3\xBC\xC3\x9F"},
        {R"("\q")", false, "unknown escape \\q"},
        {R"("\x")", false, "unknown escape \\x"},
        {"\"\\\xC3\xBC\"", false, "unknown escape \\\xC3\xBC"}, // the whole character, not one byte
        {R"("open)", false, "the string is not closed"},
        {R"("ends in \)", false, "the string is not closed"},
        {R"("a" "b")", false, "unexpected text after the string"},
        {R"(text)", false, "expected a string in double quotes"},
        {"", false, "expected a string in double quotes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::string value;
        std::string error;
        const bool ok = zq::ParsePoString(c.line, 0, value, error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(ok ? value : error, c.valueOrError);
    }
}

TEST(PoLanguageTest, FromFileName)
{
    // The language stands between the last separator and the first dot after it: zh-Hant.backup.po
    // gives zh-Hant, and the dot in dir.v2/it plays no part because it lies before the slash. A
    // backslash separates folders too, whatever the platform.
    const std::pair<std::string, std::string> cases[] = {
        {"loc/de.po", "de"}, {"pt-BR.po", "pt-BR"}, {"C:\\game\\loc\\fr.po", "fr"},
        {"dir.v2/it", "it"}, {"zh-Hant.backup.po", "zh-Hant"}, {"", ""},
    };
    for (const auto& [file, language] : cases)
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(zq::PoLanguageFromFileName(file), language);
    }
}

TEST(PoCatalogTest, EntriesAndDiagnostics)
{
    struct Case
    {
        const char* name;
        std::string text;
        // May hold entries even when ok is false, since the reader goes on after an error: the bad
        // continuation line is dropped, yet T|k|a|c is kept.
        std::string entries;
        std::string diagnostics;
        // False once an error is reported; warnings leave it true, even when no entry remains.
        bool ok;
    };
    const Case cases[] = {
        {"entry with continuations and a key holding colons",
         "# translator comment\n"
         "msgctxt \"ns:a:b\"\n"
         "msgid \"\"\n"
         "\"Hello \"\n"
         "\"world\"\n"
         "msgstr \"Hallo \"\n"
         "   \"Welt\\n\"\n",
         "ns|a:b|Hello world|Hallo Welt\\n\n", "", true},
        {"fuzzy flag on its entry only",
         "#, fuzzy, c-format\nmsgctxt \"T:one\"\nmsgid \"1\"\nmsgstr \"eins\"\n\n"
         "msgctxt \"T:two\"\nmsgid \"2\"\nmsgstr \"zwei\"\n",
         "T|one|1|eins fuzzy\nT|two|2|zwei\n", "", true},
        {"a fuzzy comment after the msgid starts a new entry",
         "msgctxt \"T:one\"\nmsgid \"1\"\nmsgstr \"eins\"\n#, fuzzy\nmsgctxt \"T:two\"\nmsgid \"2\"\nmsgstr \"zwei\"\n",
         "T|one|1|eins\nT|two|2|zwei fuzzy\n", "", true},
        {"a short flags line is no fuzzy flag", "#,fuz\nmsgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         "T|k|a|b\n", "", true},
        {"obsolete lines are ignored inside an entry",
         "msgctxt \"T:k\"\nmsgid \"a\"\n#~ msgstr \"old\"\n#~ \"junk\nmsgstr \"b\"\n", "T|k|a|b\n", "", true},
        {"the last line needs no line feed", "msgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"b\"", "T|k|a|b\n", "", true},
        {"empty translation is kept", "msgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"\"\n", "T|k|a|\n", "", true},
        {"a duplicate msgctxt keeps the first place and the last texts",
         "msgctxt \"T:a\"\nmsgid \"1\"\nmsgstr \"x\"\n\nmsgctxt \"T:b\"\nmsgid \"2\"\nmsgstr \"y\"\n\n"
         "# again\nmsgctxt \"T:a\"\nmsgid \"3\"\nmsgstr \"z\"\n",
         "T|a|3|z\nT|b|2|y\n",
         "loc/de.po:9:1: warning ZQ734: msgctxt \"T:a\" appears twice: the last one is kept (remove the older entry)\n",
         true},
        {"msgctxt that is not namespace:key",
         "msgctxt \"page.graphics\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"TavroSettings:\"\nmsgid \"a\"\nmsgstr \"b\"\n\n"
         "msgctxt \":key\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"bad\\nline\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         "",
         "loc/de.po:1:1: warning ZQ732: msgctxt \"page.graphics\" is not <namespace>:<key> (write msgctxt \"TavroSettings:page.graphics\")\n"
         "loc/de.po:5:1: warning ZQ732: msgctxt \"TavroSettings:\" is not <namespace>:<key> (write msgctxt \"TavroSettings:page.graphics\")\n"
         "loc/de.po:9:1: warning ZQ732: msgctxt \":key\" is not <namespace>:<key> (write msgctxt \"TavroSettings:page.graphics\")\n"
         "loc/de.po:13:1: warning ZQ732: msgctxt \"bad\\nline\" is not <namespace>:<key> (write msgctxt \"TavroSettings:page.graphics\")\n",
         true},
        {"an entry without msgctxt", "msgid \"Hello\"\nmsgstr \"Hallo\"\n", "",
         "loc/de.po:1:1: warning ZQ732: this entry has no msgctxt: it matches no text (write msgctxt \"<namespace>:<key>\" before its msgid)\n",
         true},
        {"a plural entry is skipped with one warning",
         "msgctxt \"T:n\"\nmsgid \"one\"\nmsgid_plural \"many\"\n\"more\"\nmsgstr[0] \"eins\"\n\"x\"\nmsgstr[1] \"viele\"\n\n"
         "msgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         "T|k|a|b\n",
         "loc/de.po:1:1: warning ZQ733: plural entries are not used by Tavro Settings: skipped (translate each text with a single msgstr)\n",
         true},
        {"two msgids in a row",
         "msgid \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n", "",
         "loc/de.po:1:1: error ZQ731: an entry needs a msgid and a msgstr (write msgid \"\xE2\x80\xA6\" then msgstr \"\xE2\x80\xA6\")\n"
         "loc/de.po:2:1: warning ZQ732: this entry has no msgctxt: it matches no text (write msgctxt \"<namespace>:<key>\" before its msgid)\n",
         false},
        {"a lone msgstr after a blank line",
         "msgctxt \"T:k\"\nmsgid \"a\"\n\nmsgstr \"b\"\n", "",
         "loc/de.po:1:1: error ZQ731: an entry needs a msgid and a msgstr (write msgid \"\xE2\x80\xA6\" then msgstr \"\xE2\x80\xA6\")\n"
         "loc/de.po:4:1: error ZQ731: an entry needs a msgid and a msgstr (write msgid \"\xE2\x80\xA6\" then msgstr \"\xE2\x80\xA6\")\n",
         false},
        {"a continuation line after a blank line",
         "msgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"b\"\n\n\"stray\"\n", "T|k|a|b\n",
         "loc/de.po:5:1: error ZQ731: a continuation line follows no msgid or msgstr (start the entry with msgid \"\xE2\x80\xA6\")\n",
         false},
        {"a bad continuation line", "msgctxt \"T:k\"\nmsgid \"a\"\n\"b\\q\"\nmsgstr \"c\"\n", "T|k|a|c\n",
         "loc/de.po:3:1: error ZQ731: unknown escape \\q (continue a text with \"\xE2\x80\xA6\" on its own line)\n",
         false},
        {"an unknown escape on a msgid line", "msgctxt \"T:k\"\nmsgid \"a\\q\"\nmsgstr \"c\"\n", "",
         "loc/de.po:2:1: error ZQ731: msgid: unknown escape \\q (write msgid \"text\")\n"
         "loc/de.po:1:1: error ZQ731: an entry needs a msgid and a msgstr (write msgid \"\xE2\x80\xA6\" then msgstr \"\xE2\x80\xA6\")\n",
         false},
        {"two strings on a msgid line", "msgctxt \"T:k\"\nmsgid \"a\" \"b\"\nmsgstr \"c\"\n", "",
         "loc/de.po:2:1: error ZQ731: msgid: unexpected text after the string (write msgid \"text\")\n"
         "loc/de.po:1:1: error ZQ731: an entry needs a msgid and a msgstr (write msgid \"\xE2\x80\xA6\" then msgstr \"\xE2\x80\xA6\")\n",
         false},
        {"a keyword without a string", "msgctxt\n", "",
         "loc/de.po:1:1: error ZQ731: msgctxt: expected a string in double quotes (write msgctxt \"text\")\n", false},
        {"an unexpected line", "msgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"b\"\nhello\n", "T|k|a|b\n",
         "loc/de.po:4:1: error ZQ731: unexpected line in a .po file (an entry is msgctxt \"ns:key\", msgid \"\xE2\x80\xA6\", msgstr \"\xE2\x80\xA6\")\n",
         false},
        {"a comment block alone is dropped silently", "# only\n#, fuzzy\n\n", "", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ParsedPo parsed = Parse(c.text);
        EXPECT_EQ(ShowEntries(parsed.catalog), c.entries);
        EXPECT_EQ(parsed.diagnostics.ToText(), c.diagnostics);
        EXPECT_EQ(parsed.ok, c.ok);
    }
}

TEST(PoCatalogTest, Language)
{
    struct Case
    {
        std::string text;
        std::string fileName;
        std::string language;
    };
    const std::string entry = "msgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"b\"\n";
    // The header is the entry with an empty msgid, and its Language line beats the file name: "de"
    // wins over loc/fr.po. Spaces and a carriage return around the value are trimmed, and the last
    // such line counts. When that last one is empty, the earlier "de" is not used and the file
    // name gives "fr".
    const Case cases[] = {
        {"msgid \"\"\nmsgstr \"Project-Id-Version: x\\nLanguage: de\\n\"\n\n" + entry, "loc/fr.po", "de"},
        {"msgid \"\"\nmsgstr \"\"\n\"Language:   it   \\r\\n\"\n\n" + entry, "loc/fr.po", "it"},
        {"msgid \"\"\nmsgstr \"Language: de\\nLanguage: pt-BR\\n\"\n", "x.po", "pt-BR"},
        {"msgid \"\"\nmsgstr \"Language: de\\nLanguage:\\n\"\n", "loc/fr.po", "fr"},
        {"msgid \"\"\nmsgstr \"Languages: de\\n\"\n", "loc/fr.po", "fr"},
        {entry, "loc/fr.po", "fr"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ParsedPo parsed = Parse(c.text, c.fileName);
        EXPECT_TRUE(parsed.ok) << parsed.diagnostics.ToText();
        EXPECT_EQ(parsed.catalog.Language, c.language);
    }
}

TEST(PoCatalogTest, ByteOrderMarkAndCarriageReturnsReadAlike)
{
    // The last line, "bad", causes an error on purpose: without it the diagnostics compared below
    // would both be empty and say nothing about line numbers.
    const std::string text = "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n#, fuzzy\nmsgctxt \"T:k\"\nmsgid \"a\"\n\"b\"\nmsgstr \"c\"\n\nbad\n";
    std::string crlf = "\xEF\xBB\xBF";
    for (const char c : text)
    {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const ParsedPo plain = Parse(text);
    const ParsedPo windows = Parse(crlf);
    EXPECT_EQ(ShowEntries(windows.catalog), "T|k|ab|c fuzzy\n");
    EXPECT_EQ(ShowEntries(windows.catalog), ShowEntries(plain.catalog));
    EXPECT_EQ(windows.catalog.Language, "de");
    EXPECT_EQ(windows.diagnostics.ToText(), plain.diagnostics.ToText());
}

TEST(PoCatalogTest, ParseOverwritesTheCatalogAndCountsOnlyItsOwnErrors)
{
    zq::PoCatalog catalog{"xx", {zq::PoEntry{"Old", "entry", "a", "b", false}}};
    zq::Diagnostics diagnostics;
    // Parse must still return true with this error already in the list, so its result rests on the
    // errors it adds itself, not on whether the list holds one.
    diagnostics.Error({}, "ZQ999", "an earlier error", "");
    EXPECT_TRUE(zq::PoCatalog::Parse("msgctxt \"T:k\"\nmsgid \"a\"\nmsgstr \"b\"\n", "de.po", catalog, diagnostics));
    EXPECT_EQ(ShowEntries(catalog), "T|k|a|b\n");
    EXPECT_EQ(catalog.Language, "de");
}

// Every prefix of a catalog, and bytes of every value, parse without a crash or an out-of-bounds read.
TEST(PoCatalogTest, TruncatedAndHostileInput)
{
    // Packs in forms where a cut is delicate: the byte order mark, hex and octal escapes, an
    // escaped backslash before a closing quote, and a last string that stops right after a
    // backslash.
    const std::string text = "\xEF\xBB\xBFmsgid \"\"\nmsgstr \"Language: de\\n\"\n\n#, fuzzy\nmsgctxt \"T:k\\x41\\101\"\n"
                             "msgid \"a\\\"\"\n\"b\\\\\"\nmsgstr[0] \"c\"\nmsgid_plural \"x\"\n#~ old\nmsgstr \"\\\r\n";
    // The bound is inclusive, so the uncut text is read as well; lengths 1 and 2 split the byte
    // order mark. No result is compared here.
    for (std::size_t length = 0; length <= text.size(); ++length)
    {
        ParsedPo parsed = Parse(text.substr(0, length));
        (void)parsed;
    }
    std::string noise;
    unsigned seed = 12345;
    for (int i = 0; i < 200000; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        // The literal is split before 07x because \xFF would otherwise take the 0 and the 7 as
        // further hex digits.
        const char pool[] = "msgidtrctx_[]\"\\#~,:\n\r \t\x01\xC3\xFF" "07x";
        // sizeof counts the closing NUL, hence the minus one. The upper bits choose the character
        // because the low bits of such a generator repeat in short cycles.
        noise += pool[(seed >> 16) % (sizeof pool - 1)];
    }
    const ParsedPo parsed = Parse(noise);
    EXPECT_FALSE(parsed.ok);
    // 4 << 20 is 4194304, so a single msgid of that many bytes must come through whole.
    const std::string huge = "msgctxt \"T:k\"\nmsgid \"" + std::string(4 << 20, 'a') + "\"\nmsgstr \"b\"\n";
    const ParsedPo big = Parse(huge);
    ASSERT_EQ(big.catalog.Entries.size(), 1u);
    EXPECT_EQ(big.catalog.Entries[0].Source.size(), std::size_t{4} << 20);
}

// gettext's own tools: what msgcat rewraps and msgfmt accepts reads to the same entries.
TEST(PoCatalogTest, ReadsWhatGettextWrites)
{
    if (std::system("msgcat --version > /dev/null 2>&1") != 0 ||
        std::system("msgfmt --version > /dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "gettext tools are not installed";
    }
    // The header is filled in because msgfmt -c checks it. The entries cover a fuzzy flag, texts
    // long enough to wrap, a key with a colon, an empty translation and an obsolete entry.
    const std::string source =
        "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: demo 1\\n\"\n\"PO-Revision-Date: 2025-03-07 18:04+0000\\n\"\n"
        "\"Last-Translator: A <a@example.com>\\n\"\n\"Language-Team: German\\n\"\n\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n\"Language: de\\n\"\n\n"
        "#: recipe.zqset:3\n#, fuzzy\nmsgctxt \"TavroSettings:page.graphics\"\nmsgid \"Graphics\"\nmsgstr \"Grafik\"\n\n"
        "msgctxt \"TavroSettings:long\"\nmsgid \"A long text that msgcat wraps over several lines because it is longer than the width "
        "given on its command line, with \\\"quotes\\\", a tab\\t and a line feed\\n in the middle of it.\"\n"
        "msgstr \"Ein langer Text mit Umlauten \xC3\xA4\xC3\xB6\xC3\xBC, den msgcat umbricht, weil er l\xC3\xA4nger "
        "als die Breite ist, mit \\\"Anf\xC3\xBChrungszeichen\\\"\\n und mehr.\"\n\n"
        "msgctxt \"Game:menu:title\"\nmsgid \"Title\"\nmsgstr \"\"\n\n#~ msgctxt \"TavroSettings:gone\"\n#~ msgid \"Gone\"\n#~ msgstr \"Weg\"\n";
    const std::string dir = ::testing::TempDir();
    const std::string input = dir + "zq_po_input.po";
    const std::string output = dir + "zq_po_wrapped.po";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before msgfmt opens it.
    std::ofstream(input, std::ios::binary) << source;
    ASSERT_EQ(std::system(("msgfmt -c -o /dev/null '" + input + "'").c_str()), 0);
    ASSERT_EQ(std::system(("msgcat --width=24 -o '" + output + "' '" + input + "'").c_str()), 0);
    std::stringstream wrapped;
    wrapped << std::ifstream(output, std::ios::binary).rdbuf();
    // If msgcat had changed nothing, the comparison below would pass without testing rewrapped
    // text.
    ASSERT_NE(wrapped.str(), source);

    const ParsedPo original = Parse(source, input);
    const ParsedPo rewritten = Parse(wrapped.str(), output);
    EXPECT_TRUE(rewritten.ok) << rewritten.diagnostics.ToText();
    EXPECT_TRUE(rewritten.diagnostics.empty()) << rewritten.diagnostics.ToText();
    // This can come only from the header: the output's file name would give zq_po_wrapped.
    EXPECT_EQ(rewritten.catalog.Language, "de");
    EXPECT_EQ(ShowEntries(rewritten.catalog), ShowEntries(original.catalog));
    // Graphics, long and menu:title; the header and the obsolete entry add none. The count also
    // keeps two empty catalogs from passing as equal.
    EXPECT_EQ(rewritten.catalog.Entries.size(), 3u);
    std::remove(input.c_str());
    std::remove(output.c_str());
}

} // namespace
