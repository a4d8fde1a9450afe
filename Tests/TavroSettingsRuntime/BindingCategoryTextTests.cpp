// Key-binding category texts are translated under the key translators are given for them:
// "input.category." and the category's English name, which stays the row's category name.
#include "DriverTestSupport.h"
#include "Input/ZQInputService.h"
#include "Internationalization/Internationalization.h"
#include "RecipeFolderFixture.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"

class FZQBindingCategoryTextTest : public FTavroRecipeFolderTest
{
protected:
	void TearDown() override
	{
		FInternationalization::Get().SetCurrentCulture(TEXT("en"));
		ProjectSettings().bPauseMenu = bPauseMenu;
		ProjectSettings().PauseKeys = PauseKeys;
		FTavroRecipeFolderTest::TearDown();
	}

	bool bPauseMenu = ProjectSettings().bPauseMenu;
	TArray<FKey> PauseKeys = ProjectSettings().PauseKeys;
};

TEST_F(FZQBindingCategoryTextTest, TheGeneralCategoryIsTranslatedUnderItsCategoryKey)
{
	ProjectSettings().bPauseMenu = true;
	ProjectSettings().PauseKeys = {EKeys::Escape};
	FInternationalization::Get().SetCurrentCulture(TEXT("de"));
	struct FCase
	{
		const char* Name;
		const char* Key;
		const char* Shown;
	};
	const FCase Cases[] = {
		{"under input.category.General", "input.category.General", "Allgemein"},
		// The key the texts export once wrote: nothing looks it up.
		{"under the old key", "binding_category_general", "General"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteFile(ProjectRecipeDir() + TEXT("loc/de.po"), std::string("msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\nmsgctxt \"TavroSettings:") + Case.Key
				+ "\"\nmsgid \"General\"\nmsgstr \"Allgemein\"\n");
		const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
		FZQInputService& Input = Runtime->GetInputService();
		Input.BuildBindableRows();
		ASSERT_EQ(Input.Bridge.RowDefs.Num(), 1);
		const FZQBindingRowDef& Row = Input.Bridge.RowDefs[0];
		EXPECT_EQ(U8(Row.Category.ToString()), Case.Shown);
		EXPECT_EQ(U8(Row.CategoryName), "General");
		const TArray<FZQSettingView> Views = Input.BuildBindingRowViews(false, nullptr);
		ASSERT_EQ(Views.Num(), 1);
		EXPECT_EQ(U8(Views[0].Category.ToString()), Case.Shown);
		// Translators get the English name under its key, whatever the culture shows.
		const std::vector<zq::Text> Texts = Input.GetBindingCategories();
		ASSERT_EQ(Texts.size(), 1u);
		EXPECT_EQ(std::string(Texts[0].key), "input.category.General");
		EXPECT_EQ(std::string(Texts[0].source), "General");
	}
}
