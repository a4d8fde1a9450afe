#pragma once

#include "ZQDiagnosticCodes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zq
{

// A place in a source text. Columns count code points; a line of 0 or less is unknown.
struct SourceLocation
{
    std::shared_ptr<const std::string> document;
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
