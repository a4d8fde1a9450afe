// The diagnostic sink: reports with a code, a position and a hint, and their text.
#include "ZQDiagnostics.h"

#include "ZQHints.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

namespace zq
{

// The text is interned through Of, so the handle does not depend on the shared string staying
// alive. A null pointer leaves the handle in its default state.
DocumentName::DocumentName(const std::shared_ptr<const std::string>& name)
{
    if (name != nullptr)
    {
        *this = Of(*name);
    }
}

// Equal names share one stored string, so their handles hold the same address.
DocumentName DocumentName::Of(std::string_view name)
{
    // Never freed: a handle may be read at any time, from any thread, until the process ends.
    static std::mutex& lock = *new std::mutex;
    // The transparent std::less<> lets find compare a string_view directly; a std::string is built
    // only when a new name is inserted.
    static std::set<std::string, std::less<>>& names = *new std::set<std::string, std::less<>>;
    // Covers the look-up and the insertion together, as another thread may be changing the set at
    // the same time.
    const std::lock_guard<std::mutex> guard(lock);
    auto found = names.find(name);
    if (found == names.end())
    {
        found = names.emplace(name).first;
    }
    // Set nodes do not move when others are added, and nothing is erased here, so this address
    // stays valid.
    return DocumentName(&*found);
}

// A location without a document yields a static empty string, so the returned reference never
// points at a temporary.
const std::string& SourceLocation::FileName() const
{
    static const std::string empty;
    return document ? *document : empty;
}

std::string SourceLocation::LineColumnText() const
{
    return std::to_string(line) + ":" + std::to_string(column);
}

// Error is left to the final return, which also gives a word for a value outside the enum.
const char* SeverityWord(Severity severity)
{
    switch (severity)
    {
    case Severity::Info:
        return "info";
    case Severity::Warning:
        return "warning";
    case Severity::Error:
        break;
    }
    return "error";
}

std::string Diagnostic::ToText() const
{
    // Control bytes are escaped so that one diagnostic is always one line of a log.
    std::string out = where.document ? EscapeControls(*where.document) : std::string("<input>");
    if (where.line > 0)
    {
        out += ':';
        out += std::to_string(where.line);
        if (where.column > 0)
        {
            out += ':';
            out += std::to_string(where.column);
        }
    }
    out += ": ";
    out += SeverityWord(severity);
    if (!code.empty())
    {
        out += ' ';
        out += EscapeControls(code);
    }
    out += ": ";
    out += EscapeControls(message);
    if (!hint.empty())
    {
        out += " (";
        out += EscapeControls(hint);
        out += ')';
    }
    return out;
}

// The other reporting methods all end here, so entries stay in the order they were reported.
void Diagnostics::Add(Severity severity, const SourceLocation& where, std::string code,
                      std::string message, std::string hint)
{
    push_back(Diagnostic{severity, where, std::move(code), std::move(message), std::move(hint)});
}

void Diagnostics::Error(const SourceLocation& where, std::string code, std::string message,
                        std::string hint)
{
    Add(Severity::Error, where, std::move(code), std::move(message), std::move(hint));
}

void Diagnostics::Warning(const SourceLocation& where, std::string code, std::string message,
                          std::string hint)
{
    Add(Severity::Warning, where, std::move(code), std::move(message), std::move(hint));
}

void Diagnostics::Info(const SourceLocation& where, std::string code, std::string message,
                       std::string hint)
{
    Add(Severity::Info, where, std::move(code), std::move(message), std::move(hint));
}

// Takes the code's text from DiagnosticCode but the message from the caller, for messages that
// carry details.
void Diagnostics::Error(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    Add(Severity::Error, where, DiagnosticCode(code), std::move(message), std::move(hint));
}

void Diagnostics::Warning(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    Add(Severity::Warning, where, DiagnosticCode(code), std::move(message), std::move(hint));
}

void Diagnostics::Info(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    Add(Severity::Info, where, DiagnosticCode(code), std::move(message), std::move(hint));
}

// With a Diag code and a single string, that string is the hint; the message is the standard one
// for the code.
void Diagnostics::Error(const SourceLocation& where, Diag code, std::string hint)
{
    Error(where, code, DiagnosticMessage(code), std::move(hint));
}

void Diagnostics::Warning(const SourceLocation& where, Diag code, std::string hint)
{
    Warning(where, code, DiagnosticMessage(code), std::move(hint));
}

// Adds the other list's entries at the end in their order, without removing duplicates.
void Diagnostics::Append(const Diagnostics& other)
{
    if (&other == this)
    {
        // Inserting a vector's own range into itself is undefined; copy it first.
        const std::vector<Diagnostic> copy(begin(), end());
        insert(end(), copy.begin(), copy.end());
        return;
    }
    insert(end(), other.begin(), other.end());
}

// Walks the whole list on each call; warnings and infos do not count.
int Diagnostics::ErrorCount() const
{
    return static_cast<int>(std::count_if(begin(), end(), [](const Diagnostic& d) {
        return d.severity == Severity::Error;
    }));
}

int Diagnostics::WarningCount() const
{
    return static_cast<int>(std::count_if(begin(), end(), [](const Diagnostic& d) {
        return d.severity == Severity::Warning;
    }));
}

std::string Diagnostics::ToText() const
{
    std::string out;
    for (const Diagnostic& d : *this)
    {
        out += d.ToText();
        out += '\n';
    }
    return out;
}

// Two reports are the same when document, line, column, code and message all match. Severity and
// hint are not part of the key, so the first report with a given key decides both.
void ReportOnce(ReportOnceSink& sink, Severity severity, const SourceLocation& where, const char* code,
                std::string message, std::string hint)
{
    // Building a std::string from a null pointer is undefined, so a null code becomes empty text.
    const std::string codeText = code != nullptr ? code : "";
    std::string key = where.FileName();
    key += ':';
    key += std::to_string(where.line);
    key += ':';
    key += std::to_string(where.column);
    key += ':';
    key += codeText;
    key += ':';
    // The message is copied into the key here because it is moved into the diagnostic further
    // down.
    key += message;
    if (!sink.seen.insert(std::move(key)).second)
    {
        return;
    }
    if (severity == Severity::Error)
    {
        // Set before the target is checked, so a sink without a target still learns that an error
        // occurred.
        sink.failed = true;
    }
    if (sink.target != nullptr)
    {
        sink.target->Add(severity, where, codeText, std::move(message), std::move(hint));
    }
}

void ReportErrorOnce(ReportOnceSink& sink, const SourceLocation& where, const char* code,
                     std::string message, std::string hint)
{
    ReportOnce(sink, Severity::Error, where, code, std::move(message), std::move(hint));
}

void ReportWarningOnce(ReportOnceSink& sink, const SourceLocation& where, const char* code,
                       std::string message, std::string hint)
{
    ReportOnce(sink, Severity::Warning, where, code, std::move(message), std::move(hint));
}

// The code is turned into text first, so this form and the text form share keys: the same code,
// place and message given through both is reported once.
void ReportErrorOnce(ReportOnceSink& sink, const SourceLocation& where, Diag code, std::string message,
                     std::string hint)
{
    ReportOnce(sink, Severity::Error, where, DiagnosticCode(code), std::move(message), std::move(hint));
}

void ReportWarningOnce(ReportOnceSink& sink, const SourceLocation& where, Diag code, std::string message,
                       std::string hint)
{
    ReportOnce(sink, Severity::Warning, where, DiagnosticCode(code), std::move(message), std::move(hint));
}

} // namespace zq
