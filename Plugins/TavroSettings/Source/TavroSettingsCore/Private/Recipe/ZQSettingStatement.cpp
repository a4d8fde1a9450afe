// The setting reader: setting heads, overrides and the properties of a setting's block.
#include "Recipe/ZQSettingReader.h"
#include "Recipe/ZQSettingProperties.h"

#include "ZQHints.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zq::model_detail
{

namespace
{

// Names ReadValueSource accepts without a warning. The spelling hint and the printed list there
// are built from the same array, so a name added here reaches both.
constexpr const char* kValueSources[] = {
    "gpu_name", "rhi_name", "render_resolution", "output_resolution", "vram_total", "build_version",
};

// Picks the rows whose kind bits overlap the mask and keeps the table's order. PropertyOfLine
// passes ~0u to get names for spelling suggestions, and a single kind's mask to list what that
// kind accepts.
std::vector<std::string> PropertyNames(unsigned kindMask)
{
    std::vector<std::string> names;
    for (const SettingPropertyInfo& row : SettingProperties())
    {
        if ((row.kinds & kindMask) != 0)
        {
            names.emplace_back(row.name);
        }
    }
    return names;
}

// Moves the block's list over the target only when the block touched it. A touched but empty list
// therefore clears the target, while an untouched one leaves what an earlier declaration stored.
template <typename Entry>
void ReplaceIfTouched(bool touched, std::vector<Entry>& block, std::vector<Entry>& target)
{
    if (touched)
    {
        target = std::move(block);
    }
}

} // namespace

// Lives for one ReadSettingBlock call. The flags for defaults, forces and notes are raised when
// such a line appears, even if the line is then rejected, so they say "the block wrote this" and
// not "the list has entries".
struct SettingReader::BlockLines
{
    StateLines states;
    std::vector<Assignment> defaults;
    bool hasDefaults = false;
    std::vector<ForceLine> forces;
    bool hasForces = false;
    // Zero-based number handed to ReadForce for the next force line. It advances for rejected
    // lines too: if the second of three lines fails, the two stored rules were read with numbers 0
    // and 2.
    std::size_t forceCount = 0;
    std::vector<TitleLine> notes;
    bool hasNotes = false;
    // Counts note lines the same way, so a note's number is its place among the written lines and
    // can differ from its index in notes.
    std::size_t noteCount = 0;
};

// Returns the setting's index in model->settings, or -1 after a reported error, in which case the
// block is not read. An id that already exists is reopened: its kind must match, its section may
// change, and the new label and block are applied on top of what it holds.
std::int64_t SettingReader::DeclareSetting(const Statement& statement, SettingKind kind, const std::string& pageId,
                                           const std::string& sectionId)
{
    const std::string kindName = KindName(kind); // short enough to need no allocation
    // A lambda, so the hint text is put together only on the paths that report an error.
    const auto usage = [&] { return "write " + kindName + " <id> \"Label\" { \xE2\x80\xA6 }"; };
    const TokenRun args = statement.args;
    if (args.empty())
    {
        Error(statement.where, Diag::WrongShape, Quote(statement.head.text) + " needs an id", usage());
        return -1;
    }
    const Token& idToken = args[0];
    // A word starting with '$' is still a Word token, so it has to be refused separately.
    if (idToken.kind != TokenKind::Word || idToken.text.starts_with('$'))
    {
        Error(idToken.where, Diag::WrongArgumentKind, "a setting id is an identifier, found " + idToken.Describe(),
              "write " + kindName + " motion_blur \"Motion Blur\"");
        return -1;
    }
    if (args.size() > 2 || (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        // Points at the first token that does not fit. With an id, a label and a third token it is
        // the third; with an id followed by a bare word it is that word. When args[1] is a string,
        // the condition above guarantees that args[2] exists.
        const Token& surplus = args[1].kind == TokenKind::String ? args[2] : args[1];
        Error(surplus.where, Diag::WrongShape,
              "unexpected " + surplus.Describe() + " after the id of " + Quote(idToken.text),
              usage() + "; properties go inside the block");
        return -1;
    }
    const std::string id = QualifyLocalId(idToken.text, pageId);
    CheckIdCharacters(id, idToken.where);

    // One probe finds the id or makes its entry; a position of -1 still reads as a new setting.
    IdMap::Entry& entry = *settingIds.emplace(id, -1).first;
    std::int64_t position = entry.second;
    if (position < 0)
    {
        // Taken before emplace_back, so it is the index the new element will get: with 7 settings
        // present, the new one is number 7. The map entry is updated at once so that later lookups
        // find it.
        position = static_cast<std::int64_t>(model->settings.size());
        entry.second = position;
        Setting& setting = model->settings.emplace_back();
        setting.id = Keep(id);
        setting.page = Keep(pageId);
        setting.section = Keep(sectionId);
        setting.kind = kind;
        setting.location = statement.where;
        // settingWork runs parallel to model->settings: one index addresses both, so each new
        // setting needs exactly one entry in each vector.
        SettingCompileRecord& record = settingWork.emplace_back();
        record.ns = ns;
        // Has to follow both emplace_back calls and the id assignment, because it checks the index
        // against both vectors and lists setting.id. No order line has been read yet, so it also
        // gives the setting its default order, which the block may replace.
        AddToSection(static_cast<std::size_t>(position), sectionId);
    }
    else
    {
        Setting& setting = model->settings[static_cast<std::size_t>(position)];
        const SettingCompileRecord& record = settingWork[static_cast<std::size_t>(position)];
        // Checked before the existing setting is changed, so a declaration of another kind leaves
        // it as it was.
        if (setting.kind != kind)
        {
            Error(statement.where, Diag::KindChanged,
                  Quote(id) + " is a " + KindName(setting.kind) + " (" + setting.location.FileName() + ":" +
                      std::to_string(setting.location.line) + "); a later declaration cannot make it a " + kindName,
                  "change it with override " + id + " { \xE2\x80\xA6 }, or choose another id");
            return -1;
        }
        // A repeat within one document is only warned about and is still applied. A repeat from
        // another document passes silently, which lets a later document build on an earlier one.
        if (record.lastDocument == documentIndex)
        {
            Warning(statement.where, Diag::GivenTwice,
                    Quote(id) + " is declared twice in this file (first at " + record.location.LineColumnText() + ")",
                    "merge the two declarations");
        }
        // An empty section id means the caller names no section, and the setting stays where it
        // is.
        if (!sectionId.empty() && sectionId != setting.section)
        {
            // A page's implicit main section never takes a setting away from a declared section.
            const std::int64_t target = SectionIndex(sectionId);
            // Moves when the target section is unknown, has a source line of its own, or is not
            // called main. For example, a setting in video.quality stays there when it is reopened
            // under a video.main whose location line is 0.
            const bool moves = target < 0 || model->sections[static_cast<std::size_t>(target)].location.line != 0 ||
                               LastIdSegment(sectionId) != "main";
            if (moves)
            {
                // The old section is looked up before setting.section is overwritten. Its list
                // must drop the id, or the setting would be listed in two sections.
                const std::int64_t old = SectionIndex(setting.section);
                if (old >= 0)
                {
                    std::erase(model->sections[static_cast<std::size_t>(old)].settings, id);
                }
                setting.page = Keep(pageId);
                setting.section = Keep(sectionId);
                // Puts the setting at the end of the new section with a new rank, and with a new
                // order unless one was written explicitly.
                AddToSection(static_cast<std::size_t>(position), sectionId);
            }
        }
    }
    const auto index = static_cast<std::size_t>(position);
    SettingCompileRecord& record = settingWork[index];
    // Updated only now because the repeat warning above compares against the previous document and
    // prints the previous location.
    record.lastDocument = documentIndex;
    record.location = statement.where;
    if (args.size() == 2)
    {
        // The head's label is assigned before the block is read, so a label or key line inside the
        // block comes after it.
        AssignText(model->settings[index].label, args[1].text, QualifyId(id, "label"), record.explicitKey);
    }
    ReadSettingBlock(index, statement);
    return position;
}

// Applies a label and a block to a setting that must already exist. It creates nothing, and unlike
// DeclareSetting it neither moves the setting to another section nor replaces the recorded
// declaration location.
void SettingReader::CompileOverride(const Statement& statement, const std::string& pageId)
{
    const std::string hint = "write override <setting id> { \xE2\x80\xA6 }";
    const TokenRun args = statement.args;
    if (args.empty() || args[0].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::WrongShape, "'override' needs the id of a setting", hint);
        return;
    }
    if (args.size() > 2 || (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        // Both ways into this branch mean at least two arguments, so args[1] exists.
        Error(args[1].where, Diag::WrongShape, "'override' takes a setting id and an optional label", hint);
        return;
    }
    const std::string& written = args[0].text;
    // Inside a page the id is tried first as local to that page and then exactly as written. Thus
    // "blur" on page "video" prefers the page's own setting over one whose full id is "blur".
    // Without a page only the written form is tried.
    std::int64_t position = pageId.empty() ? -1 : SettingIndex(QualifyLocalId(written, pageId));
    if (position < 0)
    {
        position = SettingIndex(written);
    }
    if (position < 0)
    {
        const std::string fallback =
            "override changes a setting declared by an earlier layer; check the id (page.setting)";
        // The setting ids are gathered for a suggestion only when Suggesting() holds; otherwise
        // the fixed text is used.
        Error(args[0].where, Diag::UnknownReference, "there is no setting " + Quote(written) + " to override",
              Suggesting() ? RecipeHint(written, {SettingIds()}, fallback) : fallback);
        return;
    }
    const auto index = static_cast<std::size_t>(position);
    SettingCompileRecord& record = settingWork[index];
    record.lastDocument = documentIndex;
    if (args.size() == 2)
    {
        Setting& setting = model->settings[index];
        AssignText(setting.label, args[1].text, QualifyId(setting.id, "label"), record.explicitKey);
    }
    ReadSettingBlock(index, statement);
}

// Takes each line through the keyword check, the property lookup, the state conditions and finally
// ReadProperty. A rejected line is skipped and the rest are still read, so one pass can report
// several mistakes. Single values are written to the setting or record at once, while lists wait
// in BlockLines.
void SettingReader::ReadSettingBlock(std::size_t settingIndex, const Statement& statement)
{
    // Nothing in a block adds settings, so these references hold to its end.
    Setting& setting = model->settings[settingIndex];
    SettingCompileRecord& record = settingWork[settingIndex];
    BlockLines lines;
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInSetting))
        {
            continue;
        }
        const SettingPropertyInfo* info = PropertyOfLine(line, setting);
        // A true result from ReadStateCondition means the line is dealt with. The visible, enabled
        // and available lines end here, which is why ReadProperty has nothing to do for them.
        if (info == nullptr || ReadStateCondition(line, lines.states, true, setting.id))
        {
            continue;
        }
        ReadProperty(line, *info, setting, record, lines);
    }
    // Runs after the loop so that several default, force or note lines of one block add up and
    // then replace the older list as a whole. A setting with three notes that is reopened with a
    // single note line ends with one note.
    StoreBlockLines(lines, setting, record);
}

// The result points into the SettingProperties table itself. ReadProperty depends on that, since
// it works out the property from the row's position.
const SettingPropertyInfo* SettingReader::PropertyOfLine(const Statement& line, const Setting& setting)
{
    const std::string& word = line.head.text;
    const SettingPropertyInfo* info = FindSettingProperty(word);
    if (info == nullptr)
    {
        SettingKind nested{};
        // A setting kind, section or page at this place suggests that the previous block was not
        // closed, so the hint says so. Any other word is compared with the properties of all
        // kinds, while the fallback lists only those of this setting's kind. The value parsed into
        // nested is not used.
        const std::string hint =
            ParseSettingKind(word, nested) || word == "section" || word == "page"
                ? "settings cannot be nested: close the block of " + Quote(setting.id) + " first"
                : DidYouMeanHint(word, PropertyNames(~0u),
                                 std::string("the properties of a ") + KindName(setting.kind) +
                                     " are: " + JoinNames(PropertyNames(KindMask(setting.kind)), 40));
        Error(line.where, Diag::UnknownKeyword, "unknown property " + Quote(word) + " in " + Quote(setting.id),
              hint);
        return nullptr;
    }
    // Each kind has its own bits in the mask. A property with kinds 0b0110 is refused for a
    // setting whose mask is 0b0001, because the two share no bit.
    if ((info->kinds & KindMask(setting.kind)) == 0)
    {
        Error(line.where, Diag::PropertyNotForKind,
              Quote(word) + " applies to " + KindPlurals(info->kinds) + "; " + Quote(setting.id) + " is a " +
                  KindName(setting.kind),
              "remove it, or declare the setting with another kind");
        return nullptr;
    }
    return info;
}

void SettingReader::ReadProperty(const Statement& line, const SettingPropertyInfo& info, Setting& setting,
                                 SettingCompileRecord& record, BlockLines& lines)
{
    const std::span<const SettingPropertyInfo> properties = SettingProperties();
    const std::string& word = line.head.text;
    const std::string_view usage = info.usage;
    // The row's distance from the start of the table is the enum value, so the fifth row yields 4.
    // The table and SettingProperty must keep the same order, and info must refer to the table's
    // row and not to a copy.
    switch (static_cast<SettingProperty>(&info - properties.data()))
    {
    case SettingProperty::Desc:
    case SettingProperty::Keywords:
    case SettingProperty::Confirm: {
        std::string text;
        if (ReadString(line, text, usage))
        {
            // Three properties share this case, and the written word selects both the field and
            // the last part of the text key. If the string cannot be read, the earlier text stays.
            Text& field = word == "desc" ? setting.desc : word == "keywords" ? setting.keywords : setting.confirm;
            field = MakeText(QualifyId(setting.id, word), text);
        }
        break;
    }
    case SettingProperty::Label: {
        std::string text;
        if (ReadString(line, text, usage))
        {
            AssignText(setting.label, text, QualifyId(setting.id, "label"), record.explicitKey);
        }
        break;
    }
    case SettingProperty::Key: {
        std::string key;
        if (ReadString(line, key, usage))
        {
            // Stored in two places: the record passes the key to later label assignments, and the
            // label already read gets it directly.
            record.explicitKey = key;
            setting.label.key = Keep(key);
        }
        break;
    }
    case SettingProperty::Default:
        // Raised before the line is read, so a block whose only default line is rejected still
        // replaces the earlier defaults, with an empty list.
        lines.hasDefaults = true;
        ReadDefault(line, lines.defaults);
        break;
    case SettingProperty::Range:
        ReadRange(line, record);
        break;
    case SettingProperty::Step:
        if (CheckArgCount(line, 1, 1, usage) && CheckNoBlock(line))
        {
            const Token& step = line.args[0];
            // Written as a negated comparison so that NaN is refused together with zero and
            // negative numbers.
            if (step.kind != TokenKind::Number || !(step.number > 0.0))
            {
                Error(step.where, Diag::WrongArgumentKind, "a step is a number above 0, found " + step.Describe(),
                      "write step 0.05");
                break;
            }
            // A pointer to the token, not a copy, so the statement's tokens must outlive every
            // later use of the record.
            record.stepToken = &step;
            record.hasStep = true;
        }
        break;
    case SettingProperty::Format:
        ReadFormat(line, setting);
        break;
    case SettingProperty::Options:
        ReadOptions(line, setting, record);
        break;
    case SettingProperty::Fallback:
        if (CheckArgCount(line, 1, 1, usage) && CheckNoBlock(line))
        {
            setting.fallback = Keep(TokenValueText(line.args[0]));
            record.fallbackLocation = line.args[0].where;
        }
        break;
    case SettingProperty::Bind: {
        // Read into a local first, so a rejected line leaves the earlier binding in place.
        BindSpec binding;
        if (ReadBind(line, binding))
        {
            setting.bind = std::move(binding);
        }
        break;
    }
    case SettingProperty::Apply: {
        std::string mode;
        if (ReadWord(line, mode, WordList(kApplyModeWords), usage))
        {
            const auto found = std::find(std::begin(kApplyModeWords), std::end(kApplyModeWords), mode);
            // The word's position becomes the enum value: the third word gives 2. kApplyModeWords
            // and ApplyMode must therefore list the modes in the same order.
            setting.applyMode = static_cast<ApplyMode>(found - std::begin(kApplyModeWords));
        }
        break;
    }
    case SettingProperty::Restart:
        if (CheckArgCount(line, 0, 0, usage) && CheckNoBlock(line))
        {
            // Writes the same field as an apply line, so whichever of the two comes later in the
            // block decides.
            setting.applyMode = ApplyMode::Restart;
        }
        break;
    case SettingProperty::Scope: {
        std::string scope;
        if (ReadWord(line, scope, WordList(kSettingScopeWords), usage))
        {
            setting.scope = scope == "machine" ? SettingScope::Machine : SettingScope::User;
            // Records that the scope was written, which the scope value alone cannot tell.
            setting.scopeGiven = true;
        }
        break;
    }
    case SettingProperty::Force: {
        lines.hasForces = true;
        ForceLine rule;
        if (ReadForce(line, setting, lines.forceCount++, rule))
        {
            lines.forces.push_back(std::move(rule));
        }
        break;
    }
    case SettingProperty::Note: {
        lines.hasNotes = true;
        TitleLine note;
        if (ReadNote(line, setting, lines.noteCount++, note))
        {
            lines.notes.push_back(std::move(note));
        }
        break;
    }
    case SettingProperty::Cost:
        ReadCost(line, setting);
        break;
    case SettingProperty::Advanced:
    case SettingProperty::Optin: {
        bool flag = false;
        if (ReadFlag(line, flag))
        {
            (word == "advanced" ? setting.advanced : setting.optin) = flag;
        }
        break;
    }
    case SettingProperty::Preview:
        ReadPreview(line, setting);
        break;
    case SettingProperty::Icon:
        if (const Token* icon = ReadIcon(line))
        {
            setting.icon = ViewOf(*icon);
        }
        break;
    case SettingProperty::Order: {
        std::int32_t order = 0;
        if (ReadWholeNumber(line, order, usage))
        {
            setting.order = order;
            // Keeps AddToSection from overwriting this number with a rank-based one if a later
            // declaration moves the setting to another section.
            record.orderGiven = true;
        }
        break;
    }
    case SettingProperty::After:
    case SettingProperty::Before:
        if (CheckArgCount(line, 1, 1, usage) && CheckNoBlock(line))
        {
            const Token& target = line.args[0];
            // Only the token's kind is checked here, not whether a setting with that id exists.
            if (target.kind != TokenKind::Word)
            {
                Error(target.where, Diag::WrongArgumentKind,
                      Quote(word) + " takes a setting id, found " + target.Describe(), WriteHint(usage));
                break;
            }
            // A setting is placed by one neighbour: the later line wins.
            const bool after = word == "after";
            (after ? setting.after : setting.before) = ViewOf(target);
            (after ? setting.before : setting.after).clear();
        }
        break;
    case SettingProperty::Action:
        ReadSettingAction(line, setting);
        break;
    case SettingProperty::Value:
        ReadValueSource(line, setting);
        break;
    case SettingProperty::Visible:
    case SettingProperty::Enabled:
    case SettingProperty::Available:
    case SettingProperty::Count:
        break; // state lines were taken above
    }
}

void SettingReader::StoreBlockLines(BlockLines& lines, Setting& setting, SettingCompileRecord& record)
{
    // Failed conditions are erased before the moves below, while the block still owns its lists.
    // If every visible line failed, the setting's earlier visible list is still replaced, by an
    // empty one.
    StateLines& states = lines.states;
    if (states.hasVisible)
    {
        EraseEmptyConditions(states.visible);
    }
    if (states.hasEnabled)
    {
        EraseEmptyConditions(states.enabled);
    }
    if (states.hasAvailable)
    {
        EraseEmptyConditions(states.available);
    }
    ReplaceIfTouched(states.hasVisible, states.visible, setting.visible);
    ReplaceIfTouched(states.hasEnabled, states.enabled, setting.enabled);
    ReplaceIfTouched(states.hasAvailable, states.available, setting.available);
    // Defaults and force rules go into the compile record, while states and notes go straight into
    // the setting.
    ReplaceIfTouched(lines.hasDefaults, lines.defaults, record.defaults);
    ReplaceIfTouched(lines.hasForces, lines.forces, record.forceLines);
    ReplaceIfTouched(lines.hasNotes, lines.notes, setting.notes);
}

void SettingReader::ReadValueSource(const Statement& statement, Setting& setting)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    // Accepts exactly "value from" and one bare word. A quoted source is refused, and any wrong
    // shape leaves the earlier source untouched.
    if (args.size() != 2 || !args[0].IsWord("from") || args[1].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::WrongShape, "'value' is followed by 'from' and a source",
              "write value from gpu_name");
        return;
    }
    const std::string& source = args[1].text;
    setting.valueSource = ViewOf(args[1]);
    // An adapter may still serve it, so the source stays set.
    if (!IsOneOf(source, kValueSources))
    {
        const std::vector<std::string> sources = WordList(kValueSources);
        Warning(args[1].where, Diag::UnknownBindingName, "unknown value source " + Quote(source),
                DidYouMeanHint(source, sources, "the sources are: " + JoinNames(sources, 12)));
    }
}

// Appends the setting to a section and ranks it there. Does nothing, silently, when the section is
// unknown or the index is not yet in both vectors, so callers must have created the setting and
// its record first.
void SettingReader::AddToSection(std::size_t settingIndex, const std::string& sectionId)
{
    const std::int64_t section = SectionIndex(sectionId);
    if (section < 0 || settingIndex >= model->settings.size() || settingIndex >= settingWork.size())
    {
        return;
    }
    Setting& setting = model->settings[settingIndex];
    SettingCompileRecord& record = settingWork[settingIndex];
    model->sections[static_cast<std::size_t>(section)].settings.push_back(setting.id);
    // Ranks start at 1 and the counter is not lowered when a setting leaves, so a rank is not
    // handed out twice in a section.
    record.rank = ++sectionWork[static_cast<std::size_t>(section)].settingCount;
    if (!record.orderGiven)
    {
        // The third setting gets 30. The gaps of ten leave room for an explicit order such as 25
        // between the second and the third.
        setting.order = 10 * record.rank;
    }
}

} // namespace zq::model_detail
