// The page reader: pages, sections and the lines they share.
#include "Recipe/ZQPageReader.h"

#include "ZQHints.h"

#include <utility>

namespace zq::model_detail
{

namespace
{

constexpr const char* kPageUsage = "page <id> \"Label\" { \xE2\x80\xA6 }";
constexpr const char* kSectionUsage = "section <id> \"Label\" { \xE2\x80\xA6 }";
constexpr const char* kOrderUsage = "order <n>";

// A head takes an id and at most a label string; the first argument after the id that breaks
// this, or null.
const Token* MisplacedAfterId(const Statement& statement)
{
    // The second argument is tested before the count, so page a b "C" reports b and page a "B" c
    // reports c. Callers check args[0] themselves; once this returns null, exactly two arguments
    // mean that the second is a label string.
    if (statement.args.size() >= 2 && statement.args[1].kind != TokenKind::String)
    {
        return &statement.args[1];
    }
    if (statement.args.size() >= 3)
    {
        return &statement.args[2];
    }
    return nullptr;
}

// The lines pages and sections share: `order`, `label` and `key`. False for any other line.
bool ReadSharedLine(LineReader& reader, const Statement& line, std::int32_t& order, bool& orderGiven, Text& label,
                    const std::string& defaultKey, std::string& explicitKey)
{
    const std::string& word = line.head.text;
    if (word == "order")
    {
        std::int32_t value = 0;
        // The number is read into a local, so a bad line leaves the earlier order and orderGiven
        // untouched. The line still counts as handled, or the caller would go on to report a known
        // keyword as unknown.
        if (reader.ReadWholeNumber(line, value, kOrderUsage))
        {
            order = value;
            orderGiven = true;
        }
        return true;
    }
    if (word == "label")
    {
        std::string text;
        if (reader.ReadString(line, text, kLabelUsage))
        {
            // Both keys are passed on, so a `key` line read earlier is known when the label is
            // made.
            reader.AssignText(label, text, defaultKey, explicitKey);
        }
        return true;
    }
    if (word == "key")
    {
        // The key also renames the label already made; its namespace and text stay.
        std::string key;
        if (reader.ReadString(line, key, kKeyUsage))
        {
            // Keep must run before the move on the next line, which may leave `key` empty.
            label.key = reader.Keep(key);
            explicitKey = std::move(key);
        }
        return true;
    }
    return false;
}

// A block that wrote `visible` lines replaces the earlier ones; one that wrote none keeps them.
void StoreVisibleLines(StateLines& lines, std::vector<ConditionalText>& visible)
{
    if (lines.hasVisible)
    {
        // Empty conditions go before the list is handed over. If none remain, the earlier lines
        // are still replaced, by an empty list.
        EraseEmptyConditions(lines.visible);
        visible = std::move(lines.visible);
    }
}

} // namespace

// Checks the whole head before touching the model, so a rejected head declares no page and its
// block is not read. The block is then read line by line, with sections handed to CompileSection
// and direct settings put in the page's main section.
void PageReader::CompilePage(const Statement& statement)
{
    if (statement.args.empty())
    {
        Error(statement.where, Diag::WrongShape, "'page' needs an id", std::string("write ") + kPageUsage);
        return;
    }
    const Token& idToken = statement.args[0];
    // A page id may hold no dot because the dot separates the page from the section in ids such as
    // "graphics.main".
    if (idToken.kind != TokenKind::Word || idToken.text.find('.') != std::string::npos ||
        idToken.text.starts_with('$'))
    {
        Error(idToken.where, Diag::WrongArgumentKind, "a page id is a simple identifier, found " + idToken.Describe(),
              "write page graphics \"Graphics\"");
        return;
    }
    if (const Token* misplaced = MisplacedAfterId(statement))
    {
        Error(misplaced->where, Diag::WrongShape,
              "a page takes an id and a label in quotes, found " + misplaced->Describe(),
              std::string("write ") + kPageUsage + "; properties go inside the block");
        return;
    }
    const std::string id = idToken.text;
    CheckIdCharacters(id, idToken.where);

    // The position serves both model->pages and pageWork, which are kept parallel.
    const std::size_t position = FindOrDeclare(model->pages, pageWork, pageIds, id, ns, statement.where);
    pageWork[position].lastDocument = documentIndex;
    const std::string defaultKey = "page." + id;
    // A head without a label leaves the page's present label alone.
    if (statement.args.size() == 2)
    {
        AssignText(model->pages[position].label, statement.args[1].text, defaultKey, pageWork[position].explicitKey);
    }

    // Sections and settings of the block grow other lists; the page is reached by position.
    StateLines lines;
    for (const Statement& line : statement.block)
    {
        // ReadStateCondition gathers its lines in `lines`; the `visible` ones reach the page only
        // after the loop, through StoreVisibleLines.
        if (!ExpectKeyword(line, kInPage) || ReadStateCondition(line, lines, false, std::string()))
        {
            continue;
        }
        Page& page = model->pages[position];
        // The shared lines are tried first, so `order`, `label` and `key` never reach the chain of
        // keywords below.
        if (ReadSharedLine(*this, line, page.order, pageWork[position].orderGiven, page.label, defaultKey,
                           pageWork[position].explicitKey))
        {
            continue;
        }
        const std::string& word = line.head.text;
        SettingKind kind{};
        if (word == "icon")
        {
            if (const Token* icon = ReadIcon(line))
            {
                page.icon = icon->text;
            }
        }
        else if (word == "scope")
        {
            std::string scope;
            if (ReadWord(line, scope, WordList(kSettingScopeWords), "scope machine|user"))
            {
                // Only "machine" is compared; any other word that ReadWord accepts gives the user
                // scope.
                page.scope = scope == "machine" ? SettingScope::Machine : SettingScope::User;
            }
        }
        else if (word == "section")
        {
            CompileSection(line, id);
        }
        else if (ParseSettingKind(word, kind))
        {
            const std::string mainId = id + ".main";
            // Settings written directly in page graphics go to "graphics.main", made when the
            // first one is met. Its blank location marks it as implicit: CompileSection lets a
            // later declaration fill it in, and OrderModel drops such a section if it has no
            // settings.
            if (SectionIndex(mainId) < 0)
            {
                AddSection(mainId, id, SourceLocation{});
            }
            DeclareSetting(line, kind, id, mainId);
        }
        else if (word == "bindings")
        {
            CompileBindingsBlock(line, position);
        }
        else if (word == "override")
        {
            CompileOverride(line, id);
        }
        else
        {
            UnknownKeyword(line, kInPage, kPageKeywords);
        }
    }
    // The page is fetched by position again, since a reference from before the loop could be stale
    // by now.
    StoreVisibleLines(lines, model->pages[position].visible);
}

// Opens a new section or adds to one already in the same page. As in CompilePage, the head is
// checked in full before the model changes.
void PageReader::CompileSection(const Statement& statement, const std::string& pageId)
{
    // The empty test must come first, because the others read args[0]. Unlike a page id, a section
    // id may contain dots.
    if (statement.args.empty() || statement.args[0].kind != TokenKind::Word ||
        statement.args[0].text.starts_with('$'))
    {
        Error(statement.args.empty() ? statement.where : statement.args[0].where, Diag::WrongShape,
              "'section' needs an id", std::string("write ") + kSectionUsage);
        return;
    }
    if (const Token* misplaced = MisplacedAfterId(statement))
    {
        Error(misplaced->where, Diag::WrongShape,
              "a section takes an id and a label in quotes, found " + misplaced->Describe(),
              std::string("write ") + kSectionUsage + "; properties go inside the block");
        return;
    }
    // Inside page graphics, both "quality" and "graphics.quality" name the section
    // "graphics.quality".
    const std::string id = QualifyLocalId(statement.args[0].text, pageId);
    CheckIdCharacters(id, statement.args[0].where);

    std::int64_t found = SectionIndex(id);
    if (found >= 0)
    {
        Section& existing = model->sections[static_cast<std::size_t>(found)];
        // A section can be extended only from its own page. The return comes before any change, so
        // the other page's section stays as it was.
        if (existing.page != pageId)
        {
            Error(statement.where, Diag::UnknownReference,
                  "section " + Quote(id) + " belongs to page " + Quote(existing.page),
                  "declare it inside page " + existing.page + ", or choose another id");
            return;
        }
        if (existing.location.line <= 0)
        {
            // A section made for settings written directly in the page takes its first declaration.
            existing.location = statement.where;
        }
        else if (sectionWork[static_cast<std::size_t>(found)].lastDocument == documentIndex)
        {
            Warning(statement.where, Diag::GivenTwice,
                    "section " + Quote(id) + " is declared twice in this file (first at " +
                        existing.location.LineColumnText() + ")",
                    "merge the two blocks");
        }
    }
    else
    {
        // AddSection appends to both model->sections and sectionWork, so the new position is valid
        // in each.
        found = static_cast<std::int64_t>(AddSection(id, pageId, statement.where));
    }
    const auto position = static_cast<std::size_t>(found);
    // Must follow the check for a repeated declaration; set earlier, it would make every existing
    // section look declared twice.
    sectionWork[position].lastDocument = documentIndex;
    const std::string defaultKey = "section." + id;
    if (statement.args.size() == 2)
    {
        AssignText(model->sections[position].label, statement.args[1].text, defaultKey,
                   sectionWork[position].explicitKey);
    }

    StateLines lines;
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInSection) || ReadStateCondition(line, lines, false, std::string()))
        {
            continue;
        }
        // Fetched anew for each line, so growth of model->sections between lines cannot leave a
        // dangling reference.
        Section& section = model->sections[position];
        if (ReadSharedLine(*this, line, section.order, sectionWork[position].orderGiven, section.label, defaultKey,
                           sectionWork[position].explicitKey))
        {
            continue;
        }
        const std::string& word = line.head.text;
        SettingKind kind{};
        if (word == "advanced")
        {
            bool advanced = false;
            // A flag that cannot be read leaves the section's earlier value in place.
            if (ReadFlag(line, advanced))
            {
                section.advanced = advanced;
            }
        }
        else if (ParseSettingKind(word, kind))
        {
            DeclareSetting(line, kind, pageId, id);
        }
        else if (word == "override")
        {
            CompileOverride(line, pageId);
        }
        else
        {
            UnknownKeyword(line, kInSection, kSectionKeywords);
        }
    }
    StoreVisibleLines(lines, model->sections[position].visible);
}

// Appends a section to the model, its compile record, its id entry and its page's list, and
// returns its position. It does not look for an existing section with this id: both callers ask
// SectionIndex first.
std::uint64_t PageReader::AddSection(const std::string& sectionId, const std::string& pageId,
                                     const SourceLocation& where)
{
    Section section;
    section.id = sectionId;
    section.page = pageId;
    section.location = where;
    std::int32_t rank = 0;
    const std::int64_t page = PageIndex(pageId);
    // With an unknown page the section is still added, but no page lists it and its rank and order
    // stay 0.
    if (page >= 0)
    {
        PageCompileRecord& pageRecord = pageWork[static_cast<std::size_t>(page)];
        // Counted up before use, so a page's first section has rank 1.
        rank = ++pageRecord.sectionCount;
        model->pages[static_cast<std::size_t>(page)].sections.push_back(sectionId);
    }
    // Steps of ten leave room between sections: the first two get orders 10 and 20, so a section
    // with `order 15` sorts between them.
    section.order = 10 * rank;
    // Taken before the push, the size is the new section's position.
    const std::uint64_t position = model->sections.size();
    model->sections.push_back(std::move(section));
    SectionCompileRecord record;
    record.rank = rank;
    // One record per section keeps the two lists parallel; OrderModel sorts sectionWork along with
    // the sections only while their sizes agree.
    sectionWork.push_back(std::move(record));
    // Uses the parameter because `section` has been moved from by now.
    sectionIds[sectionId] = static_cast<std::int64_t>(position);
    return position;
}

} // namespace zq::model_detail
