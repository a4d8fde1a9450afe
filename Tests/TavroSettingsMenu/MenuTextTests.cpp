// The settings menu's own texts by key, with and without a runtime, and the toasts its actions and
// messages show on the menu's own stack.
#include "SettingsMenuTest.h"
#include "UI/SZQToastStack.h"
#include "Widgets/Text/STextBlock.h"

using MenuTest::U8;

namespace
{
	// The recipe's own words for two of the menu's keys.
	const char* const WordedRecipe = R"(zqset 1
strings {
  toast_saved "Saved!"
  off "Disabled"
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
)";

	// Joins the live toasts, then the queued ones, with " | ", so one comparison checks text,
	// kind, count and order. An empty stack gives an empty string, which is how the cases below
	// expect "nothing shown".
	std::string DescribeToasts(const SZQToastStack& Stack)
	{
		std::string Text;
		for (const TArray<TSharedPtr<FZQToastEntry>>* Entries : {&Stack.GetLive(), &Stack.GetQueue()})
		{
			for (const TSharedPtr<FZQToastEntry>& Entry : *Entries)
			{
				Text += (Text.empty() ? "" : " | ") + U8(Entry->Message.ToString()) + " (kind " + std::to_string(int32(Entry->Kind)) + ")";
			}
		}
		return Text;
	}
}

class FMenuTextTest : public FSettingsMenuTest
{
};

// Each key is looked up with its English default in hand: a menu without a runtime hands that
// default back, while the recipe's strings block wins where it names the key. So "off" reads "Off"
// from the plain menu and "Disabled" from the worded one, and "on", which the recipe leaves out,
// reads "On" from both.
TEST_F(FMenuTextTest, TheMenusKeysGiveTheirEnglishDefaultsOrTheRecipesWords)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, WordedRecipe);
	struct FCase
	{
		const TCHAR* Key;
		const TCHAR* Default;
		// With the recipe's runtime.
		const char* Worded;
	};
	const FCase Cases[] = {
		{TEXT("disabled_reason_prefix"), TEXT("Unavailable"), "Unavailable"},
		{TEXT("locked_reason"), TEXT("This action cannot be changed."), "This action cannot be changed."},
		{TEXT("toast_saved"), TEXT("Settings applied"), "Saved!"},
		{TEXT("toast_reset"), TEXT("Defaults restored"), "Defaults restored"},
		{TEXT("on"), TEXT("On"), "On"},
		{TEXT("off"), TEXT("Off"), "Disabled"},
	};
	const TSharedRef<SZQMenu> Plain = MakeMenu(nullptr, nullptr);
	const TSharedRef<SZQMenu> Worded = MakeMenu(&Runtime, nullptr);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Key));
		EXPECT_EQ(U8(CoreOf(*Plain).GetText(Case.Key, Case.Default).ToString()), U8(Case.Default));
		EXPECT_EQ(U8(CoreOf(*Worded).GetText(Case.Key, Case.Default).ToString()), Case.Worded);
	}

	// Where the menu shows them: the detail pane of a locked row without a reason of its own, and
	// the toast after "apply".
	for (const TSharedRef<SZQMenu>& Menu : {Plain, Worded})
	{
		FZQMenuCore& Core = CoreOf(*Menu);
		// Comes before the check for setting views, because the toast checks after the loop need a
		// toast from both menus, also from one that has no settings to show.
		Core.ShowActionResultToast(TEXT("apply"));
		if (Core.SettingViews.IsEmpty())
		{
			continue;
		}
		// The recipe locks nothing and gives no reason, so the flag is set by hand on its only
		// setting; the pane must then fall back to the menu's general reason.
		Core.SettingViews[0].bLocked = true;
		Core.RefreshDetailPane(true);
		EXPECT_EQ(U8(Core.DetailReasonPrefix->GetText().ToString() + TEXT(": ") + Core.DetailReason->GetText().ToString()), "Unavailable: This action cannot be changed.");
	}
	EXPECT_EQ(DescribeToasts(*CoreOf(*Plain).ToastStack), "Settings applied (kind 1)");
	EXPECT_EQ(DescribeToasts(*CoreOf(*Worded).ToastStack), "Saved! (kind 1)");
}

TEST_F(FMenuTextTest, ActionWordsInAnyCaseShowTheirToastAndEmptyTextsShowNothing)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	struct FCase
	{
		const TCHAR* Action;
		const char* Expected;
	};
	// Case is ignored but the whole word must match: "aPpLy" shows a toast, while "reset" and
	// "apply " with its trailing space show none.
	const FCase Cases[] = {
		{TEXT("apply"), "Settings applied (kind 1)"},
		{TEXT("APPLY"), "Settings applied (kind 1)"},
		{TEXT("aPpLy"), "Settings applied (kind 1)"},
		{TEXT("reset_all"), "Defaults restored (kind 1)"},
		{TEXT("Reset_Page"), "Defaults restored (kind 1)"},
		{TEXT("reset"), ""},
		{TEXT("apply "), ""},
		{TEXT(""), ""},
	};
	for (const bool bRuntime : {false, true})
	{
		const TSharedRef<SZQMenu> Menu = MakeMenu(bRuntime ? &Runtime : nullptr, nullptr);
		FZQMenuCore& Core = CoreOf(*Menu);
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(U8(FString(bRuntime ? TEXT("runtime: ") : TEXT("no runtime: ")) + Case.Action));
			Core.ShowActionResultToast(Case.Action);
			EXPECT_EQ(DescribeToasts(*Core.ToastStack), Case.Expected);
			// A fresh stack for each case, so that a toast from an earlier case cannot turn up in
			// the next description.
			Core.ToastStack = SNew(SZQToastStack);
		}
		// The empty text must leave no entry, so the description holds "Hello" alone, with its
		// kind passed through as 3.
		Core.ShowToast(FText::GetEmpty(), 0);
		Core.ShowToast(FText::FromString(TEXT("Hello")), 3);
		EXPECT_EQ(DescribeToasts(*Core.ToastStack), "Hello (kind 3)");
	}
}
