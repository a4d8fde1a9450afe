// Diagnostics: source locations, reports and the sink every stage writes to.
#pragma once

#include "ZQDiagnosticCodes.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zq
{

// The name of a source text as a plain handle. Each name is kept once, for the life of the
// process, so a handle never dangles and copying a location counts no references.
class DocumentName
{
public:
    DocumentName() = default;
    DocumentName(std::nullptr_t) {}
    // The kept copy of the name's text; a null pointer gives no name.
    DocumentName(const std::shared_ptr<const std::string>& name);
    static DocumentName Of(std::string_view name);

    const std::string& operator*() const { return *name_; }
    const std::string* operator->() const { return name_; }
    explicit operator bool() const { return name_ != nullptr; }
    friend bool operator==(DocumentName, DocumentName) = default;
    friend bool operator==(DocumentName name, std::nullptr_t) { return name.name_ == nullptr; }

private:
    explicit DocumentName(const std::string* name) : name_(name) {}
    const std::string* name_ = nullptr;
};

// A place in a source text. Columns count code points; a line of 0 or less is unknown.
struct SourceLocation
{
    DocumentName document;
    int line = 0;
    int column = 0;

    const std::string& FileName() const;
    std::string LineColumnText() const;
};

// "info", "warning", or "error" for any other value.
const char* SeverityWord(Severity severity);

struct Diagnostic
{
    Severity severity = Severity::Error;
    SourceLocation where;
    std::string code;
    std::string message;
    std::string hint;

    // file:line:col: severity CODE: message (hint), control bytes escaped so it is one line.
    std::string ToText() const;
};

// The ordered diagnostics of one compile; every report is kept, repeats included.
struct Diagnostics : std::vector<Diagnostic>
{
    void Add(Severity severity, const SourceLocation& where, std::string code, std::string message,
             std::string hint);
    void Error(const SourceLocation& where, std::string code, std::string message, std::string hint);
    void Warning(const SourceLocation& where, std::string code, std::string message, std::string hint);
    void Info(const SourceLocation& where, std::string code, std::string message, std::string hint);
    // Reports of the core name their entry in the diagnostic table.
    void Error(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Warning(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Info(const SourceLocation& where, Diag code, std::string message, std::string hint);
    // A code with a fixed message reports it without writing it again.
    void Error(const SourceLocation& where, Diag code, std::string hint);
    void Warning(const SourceLocation& where, Diag code, std::string hint);
    void Append(const Diagnostics& other);

    int ErrorCount() const;
    int WarningCount() const;
    std::string ToText() const;
};

// The theme language reports through this sink, so the same place, code and message is reported
// once however often its text is read.
struct ReportOnceSink
{
    Diagnostics* target = nullptr;
    std::set<std::string> seen;
    bool failed = false;
};

void ReportOnce(ReportOnceSink& sink, Severity severity, const SourceLocation& where, const char* code,
                std::string message, std::string hint);
void ReportErrorOnce(ReportOnceSink& sink, const SourceLocation& where, const char* code,
                     std::string message, std::string hint);
void ReportWarningOnce(ReportOnceSink& sink, const SourceLocation& where, const char* code,
                       std::string message, std::string hint);
void ReportErrorOnce(ReportOnceSink& sink, const SourceLocation& where, Diag code, std::string message,
                     std::string hint);
void ReportWarningOnce(ReportOnceSink& sink, const SourceLocation& where, Diag code, std::string message,
                       std::string hint);

} // namespace zq
