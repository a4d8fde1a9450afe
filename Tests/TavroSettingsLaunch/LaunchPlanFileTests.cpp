// The plan's section of the user settings file: reading, writing, and leaving an equal plan alone.
#include "EngineTestHarness.h"
#include "Misc/ConfigCacheIni.h"
#include "ZQLaunchPlan.h"

namespace
{
	const TCHAR* const UserSettingsFile = TEXT("Saved/Config/Windows/GameUserSettings.ini");

	// The entries go in as they would stand in the file, so a variable is one "name=value" text
	// and is not checked here.
	FZQLaunchPlan MakePlan(const TCHAR* Provider, TArray<FString> RemoveWhenKept, TArray<FString> Remove, TArray<FString> ConsoleVariable)
	{
		FZQLaunchPlan Plan;
		Plan.SwapChainProvider = Provider;
		Plan.RemoveWhenKept = MoveTemp(RemoveWhenKept);
		Plan.Remove = MoveTemp(Remove);
		Plan.ConsoleVariable = MoveTemp(ConsoleVariable);
		return Plan;
	}

	// Compares field by field so that a failure shows which field differs, which a single
	// comparison of two plans would not.
	void ExpectPlansIdentical(const FZQLaunchPlan& Actual, const FZQLaunchPlan& Expected)
	{
		EXPECT_FSTREQ(Actual.SwapChainProvider, Expected.SwapChainProvider);
		EXPECT_EQ(Actual.RemoveWhenKept, Expected.RemoveWhenKept);
		EXPECT_EQ(Actual.Remove, Expected.Remove);
		EXPECT_EQ(Actual.ConsoleVariable, Expected.ConsoleVariable);
	}
}

class FLaunchPlanFileTest : public FEngineTest
{
protected:
	// The plan as a later start reads it: from the disk, not from the cache.
	FZQLaunchPlan ReadFromDisk()
	{
		// Dropping the cached copy makes ReadPlan load the file again. Without it, a plan that had
		// reached only the cache would pass as saved.
		GConfig->UnloadFile(GGameUserSettingsIni);
		return ZQLaunch::ReadPlan(GGameUserSettingsIni);
	}
};

TEST_F(FLaunchPlanFileTest, APlanIsWrittenInTheEnginesArrayFormAndReadBackUnchanged)
{
	// r.A=x=y checks that a value may hold an equals sign itself, and the repeated r.Same=1 that
	// duplicates survive.
	const FZQLaunchPlan Plan = MakePlan(TEXT("FrameGen"), {TEXT("Overlay"), TEXT("Recorder")}, {TEXT("OldFrameGen")},
		{TEXT("r.Streamline.Enable=1"), TEXT("r.A=x=y"), TEXT("r.Same=1"), TEXT("r.Same=1")});
	EXPECT_TRUE(ZQLaunch::WritePlan(Plan, GGameUserSettingsIni));
	// In the engine's array syntax "+" adds an entry only if it is not there yet, while "." adds
	// it regardless. The second r.Same=1 therefore needs the dot, or reading would merge the two.
	EXPECT_FSTREQ(ReadProjectFile(UserSettingsFile),
		FString(TEXT("[TavroSettings.Launch]\n"
					 "SwapChainProvider=FrameGen\n"
					 "+RemoveWhenKept=Overlay\n"
					 "+RemoveWhenKept=Recorder\n"
					 "+Remove=OldFrameGen\n"
					 "+ConsoleVariable=r.Streamline.Enable=1\n"
					 "+ConsoleVariable=r.A=x=y\n"
					 "+ConsoleVariable=r.Same=1\n"
					 ".ConsoleVariable=r.Same=1\n")));
	ExpectPlansIdentical(ReadFromDisk(), Plan);
}

TEST_F(FLaunchPlanFileTest, RoundTripsKeepEveryFieldOfEveryPlan)
{
	const FZQLaunchPlan Plans[] = {
		MakePlan(TEXT("FrameGen"), {}, {}, {}),
		MakePlan(TEXT(""), {}, {TEXT("Overlay")}, {}),
		MakePlan(TEXT(""), {}, {}, {TEXT("r.VSync=0")}),
		MakePlan(TEXT("FrameGen"), {TEXT("Overlay")}, {TEXT("Old")}, {TEXT("r.ScreenPercentage=66.5"), TEXT("r.Name=Some Text")}),
	};
	for (const FZQLaunchPlan& Plan : Plans)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Plan.SwapChainProvider));
		// The plans share one file, so each write must also clear what the last one left. The
		// second plan, for example, has to remove the provider FrameGen written by the first.
		ZQLaunch::WritePlan(Plan, GGameUserSettingsIni);
		const FZQLaunchPlan Read = ReadFromDisk();
		ExpectPlansIdentical(Read, Plan);
		EXPECT_TRUE(Read == Plan);
		// The next start finds the same plan, so writing it again changes nothing.
		EXPECT_FALSE(ZQLaunch::WritePlan(Read, GGameUserSettingsIni));
	}
}

TEST_F(FLaunchPlanFileTest, AnEqualPlanLeavesTheFileAsThePlayerWroteIt)
{
	// Written by hand: plain keys, a comment and blank lines that a rewrite would not keep.
	const FString HandWritten = TEXT("[TavroSettings.Launch]\n; chosen in the menu\nSwapChainProvider=framegen\n\nConsoleVariable=r.VSync=1\nConsoleVariable=r.A=2\n");
	WriteProjectFile(UserSettingsFile, HandWritten);
	// Both plans equal the handwritten one: a provider's name is compared without regard to case,
	// and plain repeated keys read as an array of two variables.
	const FZQLaunchPlan Cases[] = {
		MakePlan(TEXT("FrameGen"), {}, {}, {TEXT("r.VSync=1"), TEXT("r.A=2")}),
		MakePlan(TEXT("FRAMEGEN"), {}, {}, {TEXT("r.VSync=1"), TEXT("r.A=2")}),
	};
	for (const FZQLaunchPlan& Plan : Cases)
	{
		EXPECT_FALSE(ZQLaunch::WritePlan(Plan, GGameUserSettingsIni)) << TCHAR_TO_UTF8(*Plan.SwapChainProvider);
	}
	// The comment, the blank line and the lower-case framegen are all still there, so the file was
	// not rewritten in any form.
	EXPECT_FSTREQ(ReadProjectFile(UserSettingsFile), HandWritten);
}

TEST_F(FLaunchPlanFileTest, APlanThatDiffersInAnyFieldIsWritten)
{
	// Every case below differs from this plan in one field. The order of the variables counts, and
	// so does the case of a value, unlike the case of a provider's name.
	const FZQLaunchPlan Stored = MakePlan(TEXT("FrameGen"), {TEXT("Overlay")}, {TEXT("Old")}, {TEXT("r.Mode=Fast"), TEXT("r.B=1")});
	struct FCase
	{
		const char* Name;
		FZQLaunchPlan Plan;
	};
	const FCase Cases[] = {
		{"another provider", MakePlan(TEXT("Other"), {TEXT("Overlay")}, {TEXT("Old")}, {TEXT("r.Mode=Fast"), TEXT("r.B=1")})},
		{"one more to remove when kept", MakePlan(TEXT("FrameGen"), {TEXT("Overlay"), TEXT("Second")}, {TEXT("Old")}, {TEXT("r.Mode=Fast"), TEXT("r.B=1")})},
		{"nothing to remove", MakePlan(TEXT("FrameGen"), {TEXT("Overlay")}, {}, {TEXT("r.Mode=Fast"), TEXT("r.B=1")})},
		{"variables in another order", MakePlan(TEXT("FrameGen"), {TEXT("Overlay")}, {TEXT("Old")}, {TEXT("r.B=1"), TEXT("r.Mode=Fast")})},
		{"a value in another case", MakePlan(TEXT("FrameGen"), {TEXT("Overlay")}, {TEXT("Old")}, {TEXT("r.Mode=fast"), TEXT("r.B=1")})},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Stores the base plan again so that each case is compared with it and not with the case
		// before.
		ZQLaunch::WritePlan(Stored, GGameUserSettingsIni);
		EXPECT_TRUE(ZQLaunch::WritePlan(Case.Plan, GGameUserSettingsIni));
		ExpectPlansIdentical(ReadFromDisk(), Case.Plan);
	}
}

TEST_F(FLaunchPlanFileTest, WritingAPlanReplacesTheWholeSectionAndKeepsOtherSections)
{
	WriteProjectFile(UserSettingsFile,
		TEXT("[/Script/Engine.GameUserSettings]\nbUseVSync=True\n\n[TavroSettings.Launch]\nSwapChainProvider=Old\nStray=1\n+ConsoleVariable=r.Old=1\n"));
	// Stray and r.Old disappear with the old section. A plan that has entries but no provider
	// still writes the provider's key, with nothing after it.
	EXPECT_TRUE(ZQLaunch::WritePlan(MakePlan(TEXT(""), {}, {}, {TEXT("r.New=2")}), GGameUserSettingsIni));
	EXPECT_FSTREQ(ReadProjectFile(UserSettingsFile),
		FString(TEXT("[/Script/Engine.GameUserSettings]\nbUseVSync=True\n\n[TavroSettings.Launch]\nSwapChainProvider=\n+ConsoleVariable=r.New=2\n")));

	// An empty plan empties the section.
	EXPECT_TRUE(ZQLaunch::WritePlan(FZQLaunchPlan(), GGameUserSettingsIni));
	// The section's header goes too, not just its keys.
	EXPECT_FSTREQ(ReadProjectFile(UserSettingsFile), FString(TEXT("[/Script/Engine.GameUserSettings]\nbUseVSync=True\n")));
	EXPECT_TRUE(ReadFromDisk().IsEmpty());
	// A missing section reads as an empty plan, so there is no difference to write.
	EXPECT_FALSE(ZQLaunch::WritePlan(FZQLaunchPlan(), GGameUserSettingsIni));
}

TEST_F(FLaunchPlanFileTest, OnlyThePlansKeysAreReadAndMissingOnesAreEmpty)
{
	WriteProjectFile(UserSettingsFile, TEXT("[TavroSettings.Launch]\nStray=1\n+Remove=Overlay\nConsoleVariable=no equals sign\n"));
	// A variable without an equals sign is kept as it stands, because reading does not judge
	// entries. Stray is ignored, and the absent RemoveWhenKept gives an empty array.
	ExpectPlansIdentical(ZQLaunch::ReadPlan(GGameUserSettingsIni), MakePlan(TEXT(""), {}, {TEXT("Overlay")}, {TEXT("no equals sign")}));
}

TEST_F(FLaunchPlanFileTest, WithoutAConfigurationCacheOrAFileNameNothingIsReadOrWritten)
{
	WriteProjectFile(UserSettingsFile, TEXT("[TavroSettings.Launch]\nSwapChainProvider=FrameGen\n"));
	const FZQLaunchPlan Plan = MakePlan(TEXT("Other"), {}, {}, {});
	// An empty file name reads as an empty plan and is refused for writing, even though the cache
	// is available.
	EXPECT_TRUE(ZQLaunch::ReadPlan(FString()).IsEmpty());
	EXPECT_FALSE(ZQLaunch::WritePlan(Plan, FString()));

	FConfigCacheIni* Cache = GConfig;
	// GConfig is global, so it must be put back before the test ends. The checks in between are
	// EXPECT and not ASSERT, since a fatal one would return with the pointer still null.
	GConfig = nullptr;
	EXPECT_TRUE(ZQLaunch::ReadPlan(GGameUserSettingsIni).IsEmpty());
	EXPECT_FALSE(ZQLaunch::WritePlan(Plan, GGameUserSettingsIni));
	GConfig = Cache;
	EXPECT_FSTREQ(ReadProjectFile(UserSettingsFile), FString(TEXT("[TavroSettings.Launch]\nSwapChainProvider=FrameGen\n")));
}

// IsEmpty asks only whether anything is there. One entry in any list is enough, even one like junk
// that could never be applied.
TEST_F(FLaunchPlanFileTest, APlanIsEmptyOnlyWithoutAProviderAndWithoutEntries)
{
	struct FCase
	{
		FZQLaunchPlan Plan;
		bool bEmpty;
	};
	const FCase Cases[] = {
		{FZQLaunchPlan(), true},
		{MakePlan(TEXT("FrameGen"), {}, {}, {}), false},
		{MakePlan(TEXT(""), {TEXT("A")}, {}, {}), false},
		{MakePlan(TEXT(""), {}, {TEXT("A")}, {}), false},
		{MakePlan(TEXT(""), {}, {}, {TEXT("junk")}), false},
	};
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		EXPECT_EQ(Cases[Index].Plan.IsEmpty(), Cases[Index].bEmpty) << "case " << Index;
	}
}
