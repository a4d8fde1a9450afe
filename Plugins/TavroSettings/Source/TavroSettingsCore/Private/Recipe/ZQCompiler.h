// The front of one recipe pass: the top-level dispatcher over the block readers and the finish pass.
#pragma once

#include "Recipe/ZQDocumentReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zq::model_detail
{

// One recipe pass: each top-level statement goes to the reader of its family, and the finish pass
// checks and orders the whole model once every document is read. The readers stand in one line,
// each on the ones it calls: the shared lines, actions, values, settings, input, pages (which
// declare settings and bindings rows), providers, menus, loading and the document's own lines.
class Compiler : public DocumentReader
{
public:
    using DocumentReader::DocumentReader;

    // The pass.
    void CompileTopLevel(const Statement& statement, bool firstStatement);
    void Finish();

    // Top-level statements handled beside the dispatcher.
    void CompileTopLevelSection(const Statement& statement);
    std::int64_t CompileTopLevelSetting(const Statement& statement, SettingKind kind);

    // Steps of the finish pass, in the order Finish runs them.
    void ApplyVisibilityLines();
    void CheckSliderRange(std::size_t settingIndex);
    void ResolveValueLines(std::size_t settingIndex);
    void CheckPresetCycles();
    void CheckForceCycles();
    void CheckSetting(std::size_t settingIndex);
    void CheckPageLabel(std::size_t pageIndex);
    void CheckProvider(Provider& provider);
    void CheckRenames();
    void CheckMenus();
    void CheckInputGroups();
    void OrderModel();

    // Whole-model checks of settings, bindings, conditions, menu items, renames and pages.
    void CheckDriverBindings(const Setting& setting);
    void CheckValueReferences(const Condition& condition, const std::string& prefix);
    void CheckConditionPaths(const std::string& path, const std::string& prefix, const SourceLocation& where);
    void CheckChangedCalls(const ExprRef& reference, const std::string& prefix);
    void CheckComparedWord(const ExprRef& reference, const std::string& prefix);
    void CheckMenuItemPages(const Menu& menu, MenuItem& item);

    // Checks a written value against the setting it is for and converts it; `where` is reported
    // for a setting that holds no value.
    bool ReadSettingValue(const Setting& setting, const Token& token, const SourceLocation& where,
                          const std::string& subject, Value& out);
    // A slider number in the setting's own unit: % of a fraction, seconds of a millisecond format.
    double ScaleByUnit(const Setting& setting, const Token& number);
    // Whether the option ids a value names can be checked here (not served by a source at run time).
    bool HasCheckableOptions(const Setting& setting) const;

    void PlaceSectionSettings(Section& section);

private:
    void CompileSchemaVersion(const Statement& statement);
};

} // namespace zq::model_detail
