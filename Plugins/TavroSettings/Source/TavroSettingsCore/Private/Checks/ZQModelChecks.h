// The whole-model checks the finish pass runs once every document is read.
#pragma once

#include "Recipe/ZQCompileContext.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zq::model_detail
{

class LineReader;

// Applies the top-level `hide` and `enable` lines to the records they name.
void ApplyVisibilityLines(LineReader& reader);
void CheckPresetCycles(CompileContext& context);
void CheckForceCycles(CompileContext& context);
void CheckSetting(CompileContext& context, std::size_t settingIndex);
void CheckPageLabel(CompileContext& context, std::size_t pageIndex);
void CheckProvider(CompileContext& context, Provider& provider);
void CheckRenames(CompileContext& context);
void CheckMenus(CompileContext& context);
void CheckInputGroups(CompileContext& context);

// Checks of settings, bindings, conditions and menu items that the checks above share.
void CheckDriverBindings(CompileContext& context, const Setting& setting);
void CheckValueReferences(CompileContext& context, const Condition& condition, const std::string& prefix);
void CheckConditionPaths(CompileContext& context, const std::string& path, const std::string& prefix,
                         const SourceLocation& where);
void CheckChangedCalls(CompileContext& context, const ExprRef& reference, const std::string& prefix);
void CheckComparedWord(CompileContext& context, const ExprRef& reference, const std::string& prefix);
void CheckMenuItemPages(CompileContext& context, const Menu& menu, MenuItem& item);

// Checks a written value against the setting it is for and converts it; `where` is reported
// for a setting that holds no value.
bool ReadSettingValue(CompileContext& context, const Setting& setting, const Token& token, const SourceLocation& where,
                      const std::string& subject, Value& out);
// A slider number in the setting's own unit: % of a fraction, seconds of a millisecond format.
double ScaleByUnit(CompileContext& context, const Setting& setting, const Token& number);
// Whether the option ids a value names can be checked here (not served by a source at run time).
bool HasCheckableOptions(const Setting& setting);

// Which nodes lie on a cycle: a strongly connected component of more than one node, or a node with
// an edge to itself. Tarjan's algorithm with an explicit stack, so any graph size is safe.
std::vector<bool> NodesOnCycles(const std::vector<std::vector<std::size_t>>& edges);

} // namespace zq::model_detail
