// The conversions at the seam between engine strings and the core's UTF-8 strings, the runtime's
// facts, and the binding parameters a driver's call context hands on.
#include "Drivers/ZQDriverAdapter.h"
#include "ITavroSettingsDriver.h"
#include "RuntimeTestFixtures.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <string>

// Checks three places where data crosses between the engine and the core: string conversion, fact
// lookup and driver call contexts. The context test carries a recipe's bind parameter the whole
// way, from the compiled model through a native driver context and then through the adapter, which
// builds the public context that a recording driver keeps. Each test makes its own runtime where
// it needs one.
class FTavroTextAndContextTest : public FTavroRuntimeTest
{
};

TEST_F(FTavroTextAndContextTest, StringsCrossTheSeamAsUtf8)
{
	struct FCase
	{
		const TCHAR* Engine;
		std::string Utf8;
	};
	// The literal for "Größe" is split before its last letter because a hex escape takes every hex
	// digit after it, so \x9Fe would be read as one escape.
	const FCase Cases[] = {
		{TEXT(""), ""},
		{TEXT("display.vsync"), "display.vsync"},
		{TEXT("Größe"), "Gr\xC3\xB6\xC3\x9F" "e"},
		{TEXT("画面"), "\xE7\x94\xBB\xE9\x9D\xA2"},
		{TEXT("🎮"), "\xF0\x9F\x8E\xAE"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Utf8);
		EXPECT_EQ(ZQText::ToStdString(Case.Engine), Case.Utf8);
		EXPECT_FSTREQ(ZQText::ToFString(Case.Utf8), FString(Case.Engine));
		EXPECT_EQ(ZQText::ToUtf8String(Case.Engine), Case.Utf8);
		EXPECT_FSTREQ(ZQText::CStrToFString(Case.Utf8), FString(Case.Engine));
	}
	// The C-string forms stop at the first NUL; the others keep every byte.
	const std::string WithNul("ab\0cd", 5);
	// The explicit length 5 keeps the NUL and the two letters behind it.
	EXPECT_EQ(ZQText::ToFString(WithNul).Len(), 5);
	EXPECT_FSTREQ(ZQText::CStrToFString(WithNul), FString(TEXT("ab")));
}

TEST_F(FTavroTextAndContextTest, FactsAreReplacedByNameIgnoringCase)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const int32 Configured = Runtime->GetFacts().Num();
	Runtime->SetFactValue(TEXT("cap.hdr"), zq::Value::FromBool(false));
	Runtime->SetFactValue(TEXT("Cap.HDR"), zq::Value::FromBool(true));
	// One entry for two spellings; a case-sensitive store would give Configured + 2. The later
	// write must win.
	EXPECT_EQ(Runtime->GetFacts().Num(), Configured + 1);
	EXPECT_TRUE(zq::Value::Equals(Runtime->ResolveFact("cap.hdr"), zq::Value::FromBool(true)));
}

TEST_F(FTavroTextAndContextTest, DriversSeeTheBindingsParameters)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, "page audio \"Audio\" {\n"
									"  slider music \"Music\" {\n"
									"    bind driver audio.channel name=music\n"
									"    range 0 .. 1\n"
									"  }\n"
									"}\n"));
	// The context holds raw pointers into the runtime and its model, so both must outlive it. The
	// id joins page and slider: audio.music.
	const FZQDriverContext Context{&Runtime.Get(), Runtime->GetModel().FindSetting("audio.music"), nullptr};
	ASSERT_NE(Context.Setting, nullptr);
	EXPECT_FSTREQ(Context.GetParam(TEXT("name"), TEXT("none")), FString(TEXT("music")));
	EXPECT_FSTREQ(Context.GetParam(TEXT("group"), TEXT("none")), FString(TEXT("none")));
	// A context without a setting falls back to the default too.
	EXPECT_FSTREQ(FZQDriverContext().GetParam(TEXT("name"), TEXT("none")), FString(TEXT("none")));

	// The public driver gets the same parameters by name.
	class FParameterDriver final : public ITavroSettingsDriver
	{
	public:
		FName GetKey() const override { return FName(TEXT("audio.channel")); }
		bool IsAvailable(const FTavroDriverContext& InContext) const override
		{
			Seen = InContext;
			return true;
		}
		FText GetUnavailableReason(const FTavroDriverContext&) const override { return FText::GetEmpty(); }
		FTavroSettingsValue Read(const FTavroDriverContext&) const override { return FTavroSettingsValue(); }
		bool Apply(const FTavroDriverContext&, const FTavroSettingsValue&) override { return true; }
		void GetOptions(const FTavroDriverContext&, TArray<FTavroSettingOption>&) const override {}
		bool IsPerPlayer() const override { return false; }
		bool GetAuxFlag() const override { return false; }
		void FinishApply() override {}

		// Mutable because IsAvailable is const but has to record what it was given.
		mutable FTavroDriverContext Seen;
	};
	const TSharedRef<FParameterDriver> Public = MakeShared<FParameterDriver>();
	FZQDriverAdapter Adapter(Public);
	EXPECT_TRUE(Adapter.IsAvailable(Context));
	EXPECT_FSTREQ(Public->Seen.SettingId, FString(TEXT("audio.music")));
	EXPECT_EQ(Public->Seen.Player, nullptr);
	// Asserted first, since FindChecked halts on a missing key.
	ASSERT_EQ(Public->Seen.Parameters.Num(), 1);
	EXPECT_FSTREQ(Public->Seen.Parameters.FindChecked(TEXT("name")), FString(TEXT("music")));
}
