// The routines drivers share: whether a runtime may change engine state, the UI scale, the value of
// the setting bound to a driver key, and the first local player; the UI scale a start reads; and
// the number and text conversions that write into kept room.
#include "Drivers/ZQBuiltinDriver.h"
#include "Drivers/ZQDriverValues.h"
#include "DriverTestSupport.h"
#include "RuntimeTestFixtures.h"
#include "ZQText.h"

#include <cmath>
#include <limits>

namespace
{
	// Two sliders share the UI-scale driver; a console-variable binding has the same name.
	const char* const ScaleRecipe = "page ui \"UI\" {\n"
									"  slider scale \"Scale\" {\n"
									"    bind driver display.ui_scale\n"
									"    range 0 .. 10\n"
									"    default 1.5\n"
									"  }\n"
									"  slider other \"Other\" {\n"
									"    bind driver display.ui_scale\n"
									"    range 0 .. 10\n"
									"    default 2\n"
									"  }\n"
									"  slider named \"Named\" {\n"
									"    bind cvar display.safe_zone\n"
									"    range 0 .. 10\n"
									"    default 4\n"
									"  }\n"
									"}\n";

	// A category object of the drivers, as every category holds one.
	class FTestDrivers final : public FZQDrivers
	{
	public:
		using FZQDrivers::FZQDrivers;
	};
}

class FTavroDriverSupportTest : public FTavroRuntimeTest
{
};

TEST_F(FTavroDriverSupportTest, ARuntimeServesTheEngineUnlessACommandletOrANonPrimaryHost)
{
	struct FCase
	{
		const char* Name;
		bool bCommandlet;
		const TCHAR* StorageFolder;
		bool bPrimary;
		bool bCanApply;
	};
	const FCase Cases[] = {
		{"game", false, TEXT(""), false, true},
		{"commandlet", true, TEXT(""), false, false},
		{"host folder", false, TEXT("Host"), false, false},
		{"host folder, primary", false, TEXT("Host"), true, true},
		// A primary host serves the engine even in a commandlet process.
		{"commandlet host folder, primary", true, TEXT("Host"), true, true},
		// Primary means nothing without a host folder.
		{"game, primary", false, TEXT(""), true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntimeOptions Options;
		Options.bCommandlet = Case.bCommandlet;
		Options.StorageFolder = Case.StorageFolder;
		Options.bPrimary = Case.bPrimary;
		EXPECT_EQ(MakeRuntime(Options)->CanApplyEngineValues(), Case.bCanApply);
	}
}

TEST_F(FTavroDriverSupportTest, SetUiScaleClampsToHalfToThreeAndTakesOneForNonFiniteScales)
{
	struct FCase
	{
		float Scale;
		float Stored;
	};
	const FCase Cases[] = {
		{10.0f, 3.0f},
		{0.1f, 0.5f},
		{1.25f, 1.25f},
		{3.0f, 3.0f},
		{std::numeric_limits<float>::infinity(), 1.0f},
		{-std::numeric_limits<float>::infinity(), 1.0f},
		{std::numeric_limits<float>::quiet_NaN(), 1.0f},
	};
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Scale);
		Runtime->SetUiScale(2.0f);
		Runtime->SetUiScale(Case.Scale);
		EXPECT_EQ(Runtime->GetScreenUiScale(), Case.Stored);
	}
}

TEST_F(FTavroDriverSupportTest, StartTakesTheUiScaleFromTheFirstSettingBoundToTheUiScaleDriver)
{
	struct FCase
	{
		const char* Name;
		zq::Value Stored;
		float UiScale;
	};
	const FCase Cases[] = {
		{"default", zq::Value(), 1.5f},
		{"above the range", zq::Value::FromNumber(7.0), 3.0f},
		{"below the range", zq::Value::FromNumber(0.1), 0.5f},
		{"within", zq::Value::FromNumber(2.25), 2.25f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		ASSERT_TRUE(UseRecipe(*Runtime, ScaleRecipe));
		if (Case.Stored.kind != zq::ValueKind::None)
		{
			Runtime->GetSharedStore()->SetValue("ui.scale", Case.Stored, true);
		}
		Runtime->Start();
		EXPECT_EQ(Runtime->GetScreenUiScale(), Case.UiScale);
	}

	// Without such a setting the scale stays at 1.
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	Runtime->Start();
	EXPECT_EQ(Runtime->GetScreenUiScale(), 1.0f);
}

TEST_F(FTavroDriverSupportTest, FindSettingValueByDriverReadsTheFirstSettingBoundToTheKey)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, ScaleRecipe));
	Runtime->GetSharedStore()->SetValue("ui.other", zq::Value::FromNumber(6.0), true);
	const FTestDrivers Category(*Runtime);
	struct FCase
	{
		const TCHAR* Key;
		zq::Value Expected;
	};
	const FCase Cases[] = {
		{TEXT("display.ui_scale"), zq::Value::FromNumber(1.5)},
		// Only driver bindings count, and keys match byte for byte.
		{TEXT("display.safe_zone"), zq::Value()},
		{TEXT("display.UI_scale"), zq::Value()},
		{TEXT("display.vsync"), zq::Value()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Key));
		const zq::Value Value = FZQDrivers::FindSettingValueByDriver(Category, Case.Key);
		EXPECT_TRUE(zq::Value::Equals(Value, Case.Expected)) << Value.ToText();
	}

	// A category object whose runtime is gone finds nothing.
	TSharedPtr<FZQRuntime> Gone = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Gone, ScaleRecipe));
	const FTestDrivers Orphan(*Gone);
	Gone.Reset();
	EXPECT_EQ(FZQDrivers::FindSettingValueByDriver(Orphan, TEXT("display.ui_scale")).kind, zq::ValueKind::None);
}

TEST_F(FTavroDriverSupportTest, TheFirstLocalPlayerIsThatOfTheFirstGameWithPlayers)
{
	EXPECT_EQ(ZQDrivers::GetFirstLocalPlayer(), nullptr);
	StartGame(0);
	EXPECT_EQ(ZQDrivers::GetFirstLocalPlayer(), nullptr);
	UGameInstance* const Empty = GetGameInstance();
	StandIn::FGameStartOptions Options;
	Options.NumLocalPlayers = 2;
	StartGame(Options);
	EXPECT_NE(GetGameInstance(), Empty);
	EXPECT_EQ(ZQDrivers::GetFirstLocalPlayer(), GetLocalPlayer(0));
}

TEST_F(FTavroDriverSupportTest, NumberAndUtf8TextsWrittenIntoKeptRoomReadAsTheirCopies)
{
	struct FNumberCase
	{
		double Value;
		const char* Expected;
	};
	const FNumberCase Numbers[] = {
		{0.5, "0.5"}, {1.0, "1"}, {-2.5, "-2.5"}, {100.25, "100.25"}, {0.0, "0"}, {-0.0, "0"}, {-0.0000001, "0"}, {1e20, "100000000000000000000"}, {0.1234567, "0.123457"},
	};
	// The same kept string for every case: what a case left behind never shows in the next.
	FString Kept = TEXT("left over from before");
	for (const FNumberCase& Case : Numbers)
	{
		ZQDrivers::FloatText(Case.Value, Kept);
		EXPECT_EQ(U8(Kept), Case.Expected) << Case.Value;
		EXPECT_EQ(U8(ZQDrivers::FloatText(Case.Value)), Case.Expected) << Case.Value;
	}
	// The largest double has 309 digits before the point.
	ZQDrivers::FloatText(std::numeric_limits<double>::max(), Kept);
	EXPECT_EQ(Kept.Len(), 309);

	const std::string Long(200, 'a');
	const std::string LongWide = std::string(127, 'b') + "\xC3\xA9";
	const char* const Texts[] = {"", "Music", "Gr\xC3\xBC\xC3\x9F" "e", "\xE6\x97\xA5\xE6\x9C\xAC", Long.c_str(), LongWide.c_str()};
	for (const char* Text : Texts)
	{
		ZQText::ToFString(std::string(Text), Kept);
		EXPECT_TRUE(Kept.Equals(ZQText::ToFString(std::string(Text)), ESearchCase::CaseSensitive)) << Text;
		EXPECT_EQ(ZQText::ToStdString(Kept), Text);
	}
}
