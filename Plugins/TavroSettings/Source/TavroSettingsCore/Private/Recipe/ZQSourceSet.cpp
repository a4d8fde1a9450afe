// The source set: recipe paths, imports followed in order, and the parse of every document.
#include "ZQCompile.h"
#include "ZQHints.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zq
{

namespace
{

// An import chain is followed this many edges deep from a source, no further.
constexpr int kMaxImportDepth = 64;
// A reader that keeps serving new paths cannot make a compile run without end.
constexpr std::size_t kMaxImportedUnits = 4096;

// Refers to the imported unit by its index in the unit list, which stays valid because units are
// only appended. The location is that of the import path, for messages about cycles and depth.
struct ImportEdge
{
    std::uint64_t target = 0;
    SourceLocation location;
};

// InProgress means the unit is on Visit's stack, so reaching it again is a cycle. Done means it
// already has its place in the order.
enum class VisitState
{
    NotVisited,
    InProgress,
    Done,
};

// One recipe being loaded: a source, or a recipe read through the import reader.
struct SourceUnit
{
    std::string name;
    std::string key; // the normalized name imports are matched against
    std::string text;
    Document document;
    std::vector<ImportEdge> imports;
    VisitState state = VisitState::NotVisited;
    int depth = 0; // import edges between a source and this unit when it was loaded
};

using SourceUnits = std::vector<std::unique_ptr<SourceUnit>>;

// Counts a leading slash or a colon in second place, as in C:/recipes, as absolute.
bool IsAbsoluteImport(const std::string& path)
{
    return (!path.empty() && path[0] == '/') || (path.size() >= 2 && path[1] == ':');
}

// The unit keys, exactly and ignoring ASCII case; a case-folded key that several units share finds
// none of them.
class UnitKeys
{
public:
    // The first unit keeps an exact key, but the folded count rises with each call. With units
    // "Base" and "base", each is found by its exact name, while "BASE" finds neither because the
    // folded count is 2.
    void Add(const std::string& key, std::uint64_t position)
    {
        exact_.emplace(key, position);
        const auto [entry, inserted] = folded_.emplace(LowerAscii(key), FoldedEntry{position, 0});
        ++entry->second.count;
    }

    // An exact match wins over a folded one. The position is left unchanged when nothing is found.
    bool Find(const std::string& key, std::uint64_t& position) const
    {
        if (const auto found = exact_.find(key); found != exact_.end())
        {
            position = found->second;
            return true;
        }
        const auto folded = folded_.find(LowerAscii(key));
        if (folded != folded_.end() && folded->second.count == 1)
        {
            position = folded->second.position;
            return true;
        }
        return false;
    }

private:
    struct FoldedEntry
    {
        std::uint64_t position;
        int count;
    };

    std::unordered_map<std::string, std::uint64_t> exact_; // the first unit of a key
    std::unordered_map<std::string, FoldedEntry> folded_;
};

// Run must come before Visit, because Visit follows the edges that Run records. The units,
// diagnostics and options are held by reference and must outlive the resolver.
class ImportResolver
{
public:
    ImportResolver(SourceUnits& units, Diagnostics& diagnostics, const CompileOptions& options)
        : units_(units), diagnostics_(diagnostics), options_(options)
    {
    }

    // Parses every unit, units appended on the way included, and records its imports.
    void Run();
    // Appends the position of the unit and of everything it imports, imports first.
    void Visit(std::uint64_t position, std::vector<std::uint64_t>& order);

private:
    void ResolveImport(std::uint64_t importer, const Token& pathToken);

    SourceUnits& units_;
    Diagnostics& diagnostics_;
    const CompileOptions& options_;
    UnitKeys keys_;
    std::size_t importedUnits_ = 0;
};

void ImportResolver::Run()
{
    // All source keys are registered before the first parse, so a source can import one that comes
    // later in the list without going through the import reader.
    for (std::size_t i = 0; i < units_.size(); ++i)
    {
        keys_.Add(units_[i]->key, i);
    }
    // The size is read again on each pass because ResolveImport appends units. Those are parsed by
    // this same loop, and their own imports are followed in turn.
    for (std::size_t i = 0; i < units_.size(); ++i)
    {
        // Stays valid while units_ grows: the vector holds unique_ptr, so reallocation moves the
        // pointers and not the units.
        SourceUnit& unit = *units_[i];
        // The document holds all that is read of the text from here on.
        ParseTakenText(std::move(unit.text), unit.name, unit.document, diagnostics_);
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        unit.text.clear();
        for (const Statement& statement : unit.document.statements)
        {
            // Other shapes of import line are reported by the recipe pass.
            if (statement.head.IsWord("import") && statement.args.size() == 1 &&
                statement.args[0].kind == TokenKind::String)
            {
                ResolveImport(i, statement.args[0]);
            }
        }
    }
}

// Turns one import line into an edge, loading the unit if it is new. A failed import is reported
// and gets no edge, so Visit does not meet it.
void ImportResolver::ResolveImport(std::uint64_t importer, const Token& pathToken)
{
    SourceUnit& unit = *units_[importer];
    const std::string& written = pathToken.text;
    std::string candidate = written;
    if (!IsAbsoluteImport(written))
    {
        // Relative paths start from the importer's directory: "../shared/base" in
        // "recipes/video/main" becomes "recipes/video/../shared/base", which normalizes to
        // "recipes/shared/base".
        const std::string directory = DirectoryOf(unit.key);
        if (!directory.empty())
        {
            candidate = directory + "/" + written;
        }
    }
    // The keys are normalized, so the lookup needs the same form. The mayImport check below also
    // receives the path with its ".." segments folded.
    candidate = NormalizePath(candidate);

    std::uint64_t target = 0;
    // Comes before the limits and the reader, so a recipe imported from several places is loaded
    // once and the repeats count against no limit.
    if (keys_.Find(candidate, target))
    {
        unit.imports.push_back(ImportEdge{target, pathToken.where});
        return;
    }
    // A unit at depth 63 can still load one at depth 64; a unit at 64 can load nothing new.
    if (unit.depth + 1 > kMaxImportDepth)
    {
        diagnostics_.Error(pathToken.where, Diag::ImportsTooDeep, "imports are nested too deeply",
                           "import fewer levels of files");
        return;
    }
    if (importedUnits_ >= kMaxImportedUnits)
    {
        diagnostics_.Error(pathToken.where, Diag::ImportsTooDeep,
                           "too many recipe files are imported (more than " + std::to_string(kMaxImportedUnits) + ")",
                           "import fewer files");
        return;
    }
    // Asked before the reader, so a refused path is not read. Without a callback no path is
    // refused.
    if (options_.mayImport && !options_.mayImport(candidate))
    {
        diagnostics_.Error(pathToken.where, Diag::ImportOutsideRecipeFolders,
                           "import '" + written + "' lies outside the recipe folders; it is not read",
                           "import a file of the plugin or project recipe folders");
        return;
    }
    std::string text;
    // Having no reader counts the same as a reader that finds nothing.
    if (!options_.readImport || !options_.readImport(candidate, text))
    {
        diagnostics_.Error(pathToken.where, Diag::ImportMissing,
                           "import \"" + written + "\": no such recipe (" + candidate + ")",
                           "write the path relative to this file, and check that the file is among the recipes");
        return;
    }
    auto loaded = std::make_unique<SourceUnit>();
    loaded->name = candidate;
    loaded->key = candidate;
    loaded->text = std::move(text);
    loaded->depth = unit.depth + 1;
    // The size before push_back is the new unit's index, which the key table and the edge both
    // need.
    const std::uint64_t position = units_.size();
    units_.push_back(std::move(loaded));
    keys_.Add(candidate, position);
    ++importedUnits_;
    unit.imports.push_back(ImportEdge{position, pathToken.where});
}

void ImportResolver::Visit(std::uint64_t position, std::vector<std::uint64_t>& order)
{
    // Depth-first post-order with an explicit stack; the depth limit bounds it as well.
    struct Frame
    {
        std::uint64_t position;
        std::size_t nextEdge;
        int depth;
    };
    std::vector<Frame> stack;
    // Skips finished units, so one imported by several others enters the order once. Callers rule
    // out units in progress before calling.
    const auto enter = [&](std::uint64_t unitPosition, int depth) {
        SourceUnit& unit = *units_[unitPosition];
        if (unit.state == VisitState::Done)
        {
            return;
        }
        unit.state = VisitState::InProgress;
        stack.push_back(Frame{unitPosition, 0, depth});
    };
    enter(position, 0);
    while (!stack.empty())
    {
        // Fetched anew each round because enter may grow the stack and invalidate the reference;
        // it is not used after that call.
        Frame& frame = stack.back();
        SourceUnit& unit = *units_[frame.position];
        // A unit is appended once all its edges are handled. If A imports B and C, and B imports
        // C, the order is C, B, A.
        if (frame.nextEdge == unit.imports.size())
        {
            unit.state = VisitState::Done;
            order.push_back(frame.position);
            stack.pop_back();
            continue;
        }
        // The index advances before the target is entered, so the unit resumes with its next
        // import when it is on top again.
        const ImportEdge& edge = unit.imports[frame.nextEdge++];
        const SourceUnit& target = *units_[edge.target];
        const int depth = frame.depth + 1;
        if (target.state == VisitState::InProgress)
        {
            // Only this edge is dropped and the walk goes on, so the units of the cycle still
            // reach the order. A unit that imports itself is caught here too.
            diagnostics_.Error(edge.location, Diag::ImportCycle,
                               "import cycle: " + unit.name + " and " + target.name + " import each other",
                               "remove one of the imports");
        }
        else if (depth > kMaxImportDepth)
        {
            // Needed besides the limit at loading, since every source starts at depth 0 there. In
            // a chain of 66 sources, each importing the next, nothing is refused at loading, but
            // the walk from the first stops at the 65th edge.
            diagnostics_.Error(edge.location, Diag::ImportsTooDeep, "imports are nested too deeply",
                               "import fewer levels of files");
        }
        else
        {
            enter(edge.target, depth);
        }
    }
}

} // namespace

// Appends one document per recipe to the list, with imported recipes ahead of those that import
// them, except where a cycle or the depth limit drops an edge.
void SourceSet::ParseDocuments(std::vector<Document>& documents, Diagnostics& diagnostics,
                               const CompileOptions& options) const
{
    SourceUnits units;
    units.reserve(sources.size());
    for (const RecipeSource& source : sources)
    {
        auto unit = std::make_unique<SourceUnit>();
        unit->name = source.name;
        unit->key = NormalizePath(source.name);
        // Copied, because this method is const and the resolver empties the unit's text when it
        // parses.
        unit->text = source.text;
        units.push_back(std::move(unit));
    }
    ImportResolver resolver(units, diagnostics, options);
    resolver.Run();

    std::vector<std::uint64_t> order;
    order.reserve(units.size());
    // The sources hold the first positions in units, in their own order. Imported units are
    // reached through edges, and a source already visited as an import adds nothing.
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        resolver.Visit(i, order);
    }
    documents.reserve(documents.size() + order.size());
    for (const std::uint64_t position : order)
    {
        // Each position occurs at most once in the order, so no document is moved from twice.
        documents.push_back(std::move(units[position]->document));
    }
}

// Succeeds when this call added no errors; earlier errors in the diagnostics do not count against
// it. The documents are filled in even when the result is false.
bool SourceSet::Parse(std::vector<Document>& documents, Diagnostics& diagnostics,
                      const CompileOptions& options) const
{
    const int errorsBefore = diagnostics.ErrorCount();
    documents.clear();
    ParseDocuments(documents, diagnostics, options);
    return diagnostics.ErrorCount() == errorsBefore;
}

// Works on the text alone, without looking at the file system. "a\.\b//c" becomes "a/b/c",
// "a/../b" becomes "b", and "../a" stays as it is.
std::string NormalizePath(const std::string& path)
{
    std::string slashed = path;
    for (char& c : slashed)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The loop ends because start is set past the end after the last segment: for "a/b", of size
    // 3, it goes 0, 2, 4. A trailing slash yields one empty segment, which is skipped.
    while (start <= slashed.size())
    {
        std::size_t end = slashed.find('/', start);
        if (end == std::string::npos)
        {
            end = slashed.size();
        }
        std::string segment = slashed.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".")
        {
            continue;
        }
        // ".." stays when there is nothing to fold it into: no segment, another "..", or a drive.
        const bool keep = segment != ".." || segments.empty() || segments.back() == ".." ||
                          (segments.size() == 1 && segments[0].size() == 2 && segments[0][1] == ':');
        if (keep)
        {
            segments.push_back(std::move(segment));
        }
        else
        {
            segments.pop_back();
        }
    }
    // Splitting drops the leading slash as an empty segment, so it is put back here to keep an
    // absolute path absolute.
    std::string out = !slashed.empty() && slashed[0] == '/' ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        if (i > 0)
        {
            out += '/';
        }
        out += segments[i];
    }
    return out;
}

// Looks for forward slashes only, so it expects a normalized path. "a/b/c" gives "a/b", and a bare
// name gives an empty string, which ResolveImport takes as no directory to prepend.
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace zq
