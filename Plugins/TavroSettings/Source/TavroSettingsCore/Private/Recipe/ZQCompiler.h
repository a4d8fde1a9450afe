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

    // Steps of the finish pass beside the whole-model checks.
    void CheckSliderRange(std::size_t settingIndex);
    void ResolveValueLines(std::size_t settingIndex);
    void OrderModel();
    // Whole-model checks that the tests also run on their own.
    void ApplyVisibilityLines();
    void CheckMenuItemPages(const Menu& menu, MenuItem& item);

private:
    void CompileSchemaVersion(const Statement& statement);
    // Places a section's settings by order, then by their after and before lines.
    void PlaceSectionSettings(Section& section);
};

} // namespace zq::model_detail
