// The toast stack: durations from the text, replacing and removing by key, the project's limit of
// visible toasts and the queue behind it, the theme's corner and slide, reduced motion, the "toast"
// sound once per shown toast, a stack without a runtime, and a frame that allocates nothing. The
// picture of four kinds goes to the build tree's pictures/settings-menu-input.
#include "AllocationCounter.h"
#include "SettingsMenuTest.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "Rendering/DrawElements.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/SZQToastStack.h"
#include "Widgets/Text/STextBlock.h"

#include <filesystem>

namespace
{
	// Slow (1000 ms) and quick (50 ms) lie outside the motion range the stack accepts, so the
	// tests can see both ends clamped. Corner differs from toasts in its corner and easing. The
	// first four palette colours are repeated as FColor values in the four-kinds test, so change
	// both together.
	const char* const ToastRecipe = R"(zqset 1
theme toasts "Toasts" {
  palette { accent #2060E0; success #20A040; warning #E08020; danger #E02020; raised #101010; ink #FFFFFF }
  style toast {
    bg raised
    color ink
    size 20
    pad 12 24
    width 520
    gap 10
    corner bottom_right
    info { bg accent }
    success { bg success }
    warning { bg warning }
    error { bg danger }
  }
  motion { toast 240ms out_cubic }
}
theme corner "Corner" {
  style toast { corner top_left }
  motion { toast 200ms out_back }
}
theme slow "Slow" {
  motion { toast 1000ms out_cubic }
}
theme quick "Quick" {
  motion { toast 50ms in_quad }
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
)";

	// Zero seconds leaves the duration to the text length. The cases below expect the same from a
	// negative value.
	FTavroToast MakeToast(const TCHAR* Message, ETavroToastKind Kind = ETavroToastKind::Info, float Seconds = 0.0f)
	{
		FTavroToast Toast;
		Toast.Message = FText::FromString(Message);
		Toast.Kind = Kind;
		Toast.DurationSeconds = Seconds;
		return Toast;
	}

	// Live toasts as "message kind (age), ..." with "leaving" for a dismissed one, then the queue.
	std::string DescribeStack(const SZQToastStack& Stack)
	{
		std::string Text;
		for (const TSharedPtr<FZQToastEntry>& Entry : Stack.GetLive())
		{
			// The kind is written as its number, so an info toast "Saving" reads "Saving 0" and a
			// dismissed one "Saving 0 leaving". Dismissed toasts stay in the live list until their
			// exit motion ends, which is why they show up here.
			Text += (Text.empty() ? "" : ", ") + MenuTest::U8(Entry->Message.ToString()) + " " + std::to_string(Entry->Kind) + (Entry->bDismissed ? " leaving" : "");
		}
		std::string Queued;
		for (const TSharedPtr<FZQToastEntry>& Entry : Stack.GetQueue())
		{
			Queued += (Queued.empty() ? "" : ", ") + MenuTest::U8(Entry->Message.ToString());
		}
		return (Text.empty() ? std::string("none") : Text) + " | queued " + (Queued.empty() ? std::string("none") : Queued);
	}

	bool WriteToastPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-input";
		// With an error code the call does not throw. The code itself is not read, so the result
		// returned comes from writing the PNG alone.
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}
}

class FToastStackTest : public FSettingsMenuTest
{
protected:
	void SetUp() override
	{
		FSettingsMenuTest::SetUp();
		// The limit lives on the settings class's default object, which outlasts a single test.
		// Without saving it here and restoring it in TearDown, a limit set by one test would carry
		// over into the next.
		SavedLimit = GetDefault<UTavroSettingsProjectSettings>()->MaxVisibleToasts;
	}

	void TearDown() override
	{
		GetMutableDefault<UTavroSettingsProjectSettings>()->MaxVisibleToasts = SavedLimit;
		FSettingsMenuTest::TearDown();
	}

	FZQRuntime& StartToastGame()
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(1, ToastRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// A stack of the theme whose "toast" plays are recorded.
	static TSharedRef<SZQToastStack> MakeStack(FZQRuntime* Runtime, const TCHAR* Theme = TEXT("toasts"))
	{
		// A null runtime becomes an empty shared pointer, so one helper serves the test without a
		// runtime too. Otherwise AsShared lets the stack share ownership with the game.
		const TSharedRef<SZQToastStack> Stack = SNew(SZQToastStack).Runtime(Runtime ? TSharedPtr<FZQRuntime>(Runtime->AsShared()) : TSharedPtr<FZQRuntime>()).ThemeId(Theme);
		FZQMenuSounds& Sounds = Stack->GetSounds();
		Sounds.bMuted = false;
		// Mapping the sound to an event of the same name gives TakeToastSounds a known key to look
		// up. The play times are emptied last, so counting starts with the first push.
		Sounds.Sounds.Add(TEXT("toast")).Event = TEXT("toast");
		Sounds.LastPlayed.Empty();
		return Stack;
	}

	// How often "toast" played since the last call: the sound player keeps one time per event, so
	// the call is made after every step that may play it.
	static int32 TakeToastSounds(SZQToastStack& Stack)
	{
		// The answer is 0 or 1. Two plays between calls would still count as one, because the
		// second only overwrites the first one's time.
		const int32 Played = Stack.GetSounds().LastPlayed.Contains(TEXT("toast")) ? 1 : 0;
		Stack.GetSounds().LastPlayed.Empty();
		return Played;
	}

	void Step(SZQToastStack& Stack, float Seconds)
	{
		// The fixture's tick comes first, so the time read from FApp for the stack's own tick is
		// the one after this step.
		Tick(Seconds);
		Stack.Tick(FGeometry::MakeRoot(FVector2D(1280.0, 720.0), FSlateLayoutTransform(1.0f)), FApp::GetCurrentTime(), Seconds);
	}

	void Run(SZQToastStack& Stack, float Seconds)
	{
		// Time passes in steps of 0.05 s, rounded up to whole steps: 0.15 s takes three steps and
		// 0.12 s also takes three. The small tolerance stops rounding in the summed float from
		// adding one step too many.
		for (float Done = 0.0f; Done < Seconds - 1e-4f; Done += 0.05f)
		{
			Step(Stack, 0.05f);
		}
	}

	int32 SavedLimit = 3;
};

TEST_F(FToastStackTest, AToastStaysForATimeItsTextGivesWithinThreeToTenSeconds)
{
	struct FCase
	{
		int32 Characters;
		float Seconds;
		float Lifetime;
	};
	// The unclamped cases fit 1.5 s plus one second per 15 characters: 30 give 1.5 + 2 = 3.5 s and
	// 120 give 1.5 + 8 = 9.5 s. Two characters would give about 1.6 s and are raised to 3, while
	// 200 would give about 14.8 s and are cut to 10. An explicit 5 s is taken as it is, and -1
	// counts as not given.
	const FCase Cases[] = {{30, 0.0f, 3.5f}, {2, 0.0f, 3.0f}, {0, 0.0f, 3.0f}, {120, 0.0f, 9.5f}, {200, 0.0f, 10.0f}, {30, 5.0f, 5.0f}, {30, -1.0f, 3.5f}};
	FZQRuntime& Runtime = StartToastGame();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Characters << " characters, " << Case.Seconds << " s");
		const FTavroToast Toast = MakeToast(*FString::ChrN(Case.Characters, TEXT('x')), ETavroToastKind::Info, Case.Seconds);
		if (Case.Seconds == 0.0f)
		{
			EXPECT_FLOAT_EQ(SZQToastStack::GetDefaultDuration(Toast), Case.Lifetime);
		}
		const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime);
		Stack->Push(Toast, 0, false);
		ASSERT_EQ(Stack->GetLive().Num(), 1);
		EXPECT_FLOAT_EQ(Stack->GetLive()[0]->Lifetime, Case.Lifetime);
		// Stops a tenth of a second short of the lifetime. The next 0.15 s crosses it, yet is
		// shorter than the 0.18 s exit of this theme, so the dismissed entry is still in the list
		// to be checked.
		Run(*Stack, Case.Lifetime - 0.1f);
		EXPECT_FALSE(Stack->GetLive()[0]->bDismissed);
		Run(*Stack, 0.15f);
		EXPECT_TRUE(Stack->GetLive()[0]->bDismissed);
		Run(*Stack, 0.5f);
		EXPECT_EQ(DescribeStack(*Stack), "none | queued none");
	}
}

TEST_F(FToastStackTest, AKeyUpdatesItsToastInPlaceOrReplacesItWhenTheKindChanges)
{
	FZQRuntime& Runtime = StartToastGame();
	const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime);
	struct FStep
	{
		const TCHAR* Message;
		ETavroToastKind Kind;
		uint64 Key;
		bool bSticky;
		// The stack after (a second later the toast that left is gone), whether "toast" played, the
		// first toast's age.
		const char* Expected;
	};
	// The steps build on each other and a second passes after each. Key 7 with an unchanged kind
	// is refreshed silently with its age back at 0. When its kind turns from info to success, the
	// old toast leaves and a new one enters with a sound. Key 8 is independent and simply joins.
	const FStep Steps[] = {
		{TEXT("Saving"), ETavroToastKind::Info, 7, false, "Saving 0 | queued none, sound, age 0"},
		{TEXT("Saving 50%"), ETavroToastKind::Info, 7, false, "Saving 50% 0 | queued none, silent, age 0"},
		{TEXT("Saved"), ETavroToastKind::Success, 7, false, "Saving 50% 0 leaving, Saved 1 | queued none, sound, age 1"},
		{TEXT("Other"), ETavroToastKind::Warning, 8, false, "Saved 1, Other 2 | queued none, sound, age 1"},
		{TEXT("Saved again"), ETavroToastKind::Success, 7, true, "Saved again 1, Other 2 | queued none, silent, age 0"},
	};
	for (const FStep& Each : Steps)
	{
		SCOPED_TRACE(MenuTest::U8(Each.Message));
		Stack->Push(MakeToast(Each.Message, Each.Kind), Each.Key, Each.bSticky);
		// Taken directly after the push, so the sound belongs to this step and is cleared before
		// the next one.
		const int32 Sounds = TakeToastSounds(*Stack);
		// Read before the run below, which can drop the first entry: after the third step "Saving
		// 50%" finishes leaving and "Saved" moves to the front.
		const FZQToastEntry& First = *Stack->GetLive()[0];
		EXPECT_EQ(DescribeStack(*Stack) + (Sounds ? ", sound" : ", silent") + ", age " + std::to_string(int32(FMath::RoundToFloat(First.Age))), Each.Expected);
		Run(*Stack, 1.0f);
	}
	// The refreshed toast kept its entry: its text block shows the new words.
	const TSharedPtr<FZQToastEntry> Saved = Stack->GetLive()[0];
	EXPECT_EQ(MenuTest::U8(Saved->TextBlock->GetText().ToString()), "Saved again");
	EXPECT_TRUE(Saved->bSticky);
	EXPECT_EQ(Saved->EnterProgress, 1.0f) << "an update does not replay the entry";
	// A sticky toast outlives its time; its key removes it.
	Run(*Stack, 12.0f);
	// Thirteen seconds have passed since the last update, more than the ten a text can give, so
	// only stickiness keeps this toast. "Other" was not sticky and has timed out and left.
	EXPECT_EQ(DescribeStack(*Stack), "Saved again 1 | queued none");
	// Key 0 means no key: toasts pushed with it elsewhere stack up instead of replacing each
	// other. Removing by it must leave a keyed toast alone.
	Stack->RemoveByKey(0);
	EXPECT_EQ(DescribeStack(*Stack), "Saved again 1 | queued none");
	Stack->RemoveByKey(7);
	// Removal by key starts the exit motion instead of dropping the entry at once, so the toast
	// still shows as leaving until the next run.
	EXPECT_EQ(DescribeStack(*Stack), "Saved again 1 leaving | queued none");
	Run(*Stack, 0.5f);
	EXPECT_EQ(DescribeStack(*Stack), "none | queued none");
}

TEST_F(FToastStackTest, TheProjectsLimitKeepsTheRestQueuedInOrder)
{
	FZQRuntime& Runtime = StartToastGame();
	struct FCase
	{
		int32 Limit;
		const char* Pushed;
		// After the first toasts have timed out and left.
		const char* Later;
	};
	// The limit is held between 1 and 5: 0 still shows one toast and 9 shows five. One-letter
	// toasts last the minimum of 3 s and then take 0.18 s to leave, so after 3.5 s the first group
	// is gone and the next has moved up from the queue. With a limit of 3, a to c make way for d
	// to f.
	const FCase Cases[] = {
		{0, "a 0 | queued b, c, d, e, f", "b 0 | queued c, d, e, f"},
		{3, "a 0, b 0, c 0 | queued d, e, f", "d 0, e 0, f 0 | queued none"},
		{9, "a 0, b 0, c 0, d 0, e 0 | queued f", "f 0 | queued none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "limit " << Case.Limit);
		GetMutableDefault<UTavroSettingsProjectSettings>()->MaxVisibleToasts = Case.Limit;
		const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime);
		for (const TCHAR* Message : {TEXT("a"), TEXT("b"), TEXT("c"), TEXT("d"), TEXT("e"), TEXT("f")})
		{
			Stack->Push(MakeToast(Message), 0, false);
		}
		// No tick has run yet, so the split between live and queued toasts is made by Push itself.
		EXPECT_EQ(DescribeStack(*Stack), Case.Pushed);
		Run(*Stack, 3.5f);
		EXPECT_EQ(DescribeStack(*Stack), Case.Later);
	}

	// A key that is only queued removes its toast before it ever shows; a queued toast of a key is
	// updated in place.
	GetMutableDefault<UTavroSettingsProjectSettings>()->MaxVisibleToasts = 1;
	const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime);
	Stack->Push(MakeToast(TEXT("shown")), 0, false);
	Stack->Push(MakeToast(TEXT("first")), 4, false);
	Stack->Push(MakeToast(TEXT("second")), 5, false);
	// The kind changes from info to error here, yet the queued toast is not replaced as a live one
	// would be. It takes the new words and keeps its place ahead of "second".
	Stack->Push(MakeToast(TEXT("first, updated"), ETavroToastKind::Error), 4, false);
	EXPECT_EQ(DescribeStack(*Stack), "shown 0 | queued first, updated, second");
	Stack->RemoveByKey(4);
	EXPECT_EQ(DescribeStack(*Stack), "shown 0 | queued second");
	// Discards the sound of "shown", so the count at the end can only come from "second" leaving
	// the queue and appearing.
	TakeToastSounds(*Stack);
	Run(*Stack, 3.5f);
	EXPECT_EQ(DescribeStack(*Stack), "second 0 | queued none");
	EXPECT_EQ(TakeToastSounds(*Stack), 1);
}

TEST_F(FToastStackTest, MotionFollowsTheThemeWithinItsBoundsAndReducedMotionOnlyFades)
{
	FZQRuntime& Runtime = StartToastGame();
	struct FCase
	{
		const TCHAR* Theme;
		bool bReduceMotion;
		const char* Expected;
	};
	// Motion is held between 0.15 and 0.4 s, so 50 ms becomes 0.15 and 1000 ms becomes 0.4.
	// Reduced motion overrides the theme with 0.1 s and no slide, leaving only the fade. Curve 5
	// is out_cubic and 11 is out_back. Themes that name no corner get bottom_right.
	const FCase Cases[] = {
		{TEXT("toasts"), false, "0.24 s, slide 24, curve 5, bottom_right"},
		{TEXT("slow"), false, "0.4 s, slide 24, curve 5, bottom_right"},
		// An easing that starts slowly gives way to out_cubic.
		{TEXT("quick"), false, "0.15 s, slide 24, curve 5, bottom_right"},
		{TEXT("corner"), false, "0.2 s, slide 24, curve 11, top_left"},
		{TEXT("toasts"), true, "0.1 s, slide 0, curve 5, bottom_right"},
		{TEXT("slow"), true, "0.1 s, slide 0, curve 5, bottom_right"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme) + (Case.bReduceMotion ? " reduced" : ""));
		// The fact is set before the stack is made, as the style is checked straight after
		// creation with no tick between.
		Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(Case.bReduceMotion));
		const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime, Case.Theme);
		const FZQToastStyle& Style = Stack->GetStyle();
		EXPECT_EQ(MenuTest::U8(FString::Printf(TEXT("%g s, slide %g, curve %d, "), Style.MotionSeconds, Style.SlideDistance, int32(Style.Easing)) + Style.Corner), Case.Expected);

		// A toast enters in its motion time and leaves in three quarters of it.
		Stack->Push(MakeToast(TEXT("m"), ETavroToastKind::Info, 1.0f), 0, false);
		// Holding the entry by shared pointer keeps it readable even if the stack drops it when
		// its exit ends, which with reduced motion takes under two steps.
		const TSharedPtr<FZQToastEntry> Entry = Stack->GetLive()[0];
		Step(*Stack, 0.05f);
		// Progress is linear in time, before any easing: with 0.24 s, one step gives 0.05 / 0.24,
		// about 0.21.
		EXPECT_NEAR(Entry->EnterProgress, FMath::Min(1.0f, 0.05f / Style.MotionSeconds), 1e-4f);
		Run(*Stack, 1.0f);
		ASSERT_TRUE(Entry->bDismissed);
		const float Before = Entry->ExitProgress;
		Step(*Stack, 0.05f);
		// The rate is only compared while the exit is unfinished. On the step that reaches 1 the
		// progress is cut off, so its gain would be smaller than a full step's. With 0.24 s a full
		// step adds 0.05 / 0.18, about 0.28.
		if (Entry->ExitProgress < 1.0f)
		{
			EXPECT_NEAR(Entry->ExitProgress - Before, 0.05f * 1.3333334f / Style.MotionSeconds, 1e-4f);
		}
	}
	Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(false));
}

TEST_F(FToastStackTest, NewToastsJoinAtTheThemesCornerAndSlideInFromItsSide)
{
	FZQRuntime& Runtime = StartToastGame();
	struct FCase
	{
		const TCHAR* Theme;
		// The list from top to bottom, the slot alignment and the entering toast's slide.
		const char* Expected;
	};
	const FCase Cases[] = {
		{TEXT("toasts"), "old new, right, from the right"},
		{TEXT("corner"), "new old, left, from the left"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime, Case.Theme);
		Stack->Push(MakeToast(TEXT("old")), 0, false);
		// Long enough for the old toast to finish entering, while the new one below gets a single
		// step and is caught partway through its slide.
		Run(*Stack, 0.5f);
		Stack->Push(MakeToast(TEXT("new")), 0, false);
		Step(*Stack, 0.05f);
		FSlateWindowElementList Elements;
		// Paint-space geometry is filled in by painting, so the positions read below need this
		// pass first.
		StandIn::LayOutAndPaint(*Stack, FVector2D(1280.0, 720.0), 1.0f, Elements);
		// The live list runs from oldest to newest whatever the corner. Only the order on screen
		// is reversed for a top corner, so the indices stay the same for both themes.
		const TSharedPtr<FZQToastEntry> Old = Stack->GetLive()[0];
		const TSharedPtr<FZQToastEntry> New = Stack->GetLive()[1];
		const bool bNewAbove = New->Widget->GetPaintSpaceGeometry().GetAbsolutePosition().Y < Old->Widget->GetPaintSpaceGeometry().GetAbsolutePosition().Y;
		const bool bLeft = Old->Widget->GetPaintSpaceGeometry().GetAbsolutePosition().X < 640.0;
		// The slide is a render transform and does not move the layout slot. An unset transform
		// counts as identity. A positive X means the toast is still to the right of its resting
		// place and so comes from the right.
		const double Slide = New->Widget->GetRenderTransform().Get(FSlateRenderTransform()).GetTranslation().X;
		EXPECT_EQ(std::string(bNewAbove ? "new old" : "old new") + (bLeft ? ", left" : ", right") + (Slide < 0.0 ? ", from the left" : Slide > 0.0 ? ", from the right" : ", still"),
			Case.Expected);
		EXPECT_NEAR(Old->Widget->GetRenderTransform().Get(FSlateRenderTransform()).GetTranslation().X, 0.0, 1e-3) << "a toast that has entered rests";
	}
}

TEST_F(FToastStackTest, FourKindsShowTheirColoursWithTheNewestOnTheCorner)
{
	FZQRuntime& Runtime = StartToastGame();
	GetMutableDefault<UTavroSettingsProjectSettings>()->MaxVisibleToasts = 4;
	const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime);
	const ETavroToastKind Kinds[] = {ETavroToastKind::Info, ETavroToastKind::Success, ETavroToastKind::Warning, ETavroToastKind::Error};
	// These match the palette's accent, success, warning and danger, in the order of the kinds
	// above.
	const FColor Colours[] = {FColor(0x20, 0x60, 0xE0), FColor(0x20, 0xA0, 0x40), FColor(0xE0, 0x80, 0x20), FColor(0xE0, 0x20, 0x20)};
	const TCHAR* const Messages[] = {TEXT("Profile loaded"), TEXT("Settings applied"), TEXT("Restart to apply the new renderer"), TEXT("Could not save the settings")};
	for (int32 Kind = 0; Kind < 4; ++Kind)
	{
		// Thirty seconds keeps the first toast alive through the two seconds of pushes. The half
		// second after each push lets it finish entering, so the picture shows full colours at
		// rest.
		Stack->Push(MakeToast(Messages[Kind], Kinds[Kind], 30.0f), 0, false);
		Run(*Stack, 0.5f);
	}
	const FVector2D Pixels(1280.0, 720.0);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Stack, Pixels, 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
	EXPECT_TRUE(WriteToastPicture(Image, "toasts-four-kinds"));

	double LowestTop = -1.0;
	int32 Lowest = -1;
	for (int32 Kind = 0; Kind < 4; ++Kind)
	{
		SCOPED_TRACE(Kind);
		const FGeometry& Box = Stack->GetLive()[Kind]->Widget->GetPaintSpaceGeometry();
		const FVector2D TopLeft = Box.GetAbsolutePosition();
		const FVector2D Size = Box.GetAbsoluteSize();
		// The middle of the box's height, inside its right padding.
		const FColor Middle = Image.GetPixel(int32(TopLeft.X + Size.X - 10.0), int32(TopLeft.Y + Size.Y * 0.5));
		EXPECT_EQ(Middle, Colours[Kind]);
		// The stack keeps the margin of 24 from the right edge.
		EXPECT_NEAR(TopLeft.X + Size.X, Pixels.X - 24.0, 1.0);
		// Y grows downwards, so the largest top edge belongs to the lowest toast. Starting at -1
		// lets the first toast on screen take the place.
		if (TopLeft.Y > LowestTop)
		{
			LowestTop = TopLeft.Y;
			Lowest = Kind;
		}
	}
	EXPECT_EQ(Lowest, 3) << "the newest toast is nearest the bottom corner";
	const FGeometry& Newest = Stack->GetLive()[3]->Widget->GetPaintSpaceGeometry();
	// The bottom edge is expected at 720 - 24 - 5 = 691, since each toast carries half of the
	// theme's gap of 10 on either side.
	EXPECT_NEAR(Newest.GetAbsolutePosition().Y + Newest.GetAbsoluteSize().Y, Pixels.Y - 24.0 - 5.0, 1.0) << "the margin and half the gap below it";
}

TEST_F(FToastStackTest, AStackWithoutARuntimeStillShowsAndTimesItsToasts)
{
	const TSharedRef<SZQToastStack> Stack = MakeStack(nullptr);
	Stack->Push(MakeToast(TEXT("plain")), 0, false);
	EXPECT_EQ(DescribeStack(*Stack), "plain 0 | queued none");
	// With no recipes to read, the style falls back to built-in values: the same margin of 24 and
	// no icon.
	EXPECT_FLOAT_EQ(Stack->GetStyle().Margin, 24.0f);
	EXPECT_EQ(Stack->GetStyle().Kinds[0].Icon, NAME_None);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Stack, FVector2D(1280.0, 720.0), 1.0f, Elements);
	Run(*Stack, 3.5f);
	EXPECT_EQ(DescribeStack(*Stack), "none | queued none");
}

TEST_F(FToastStackTest, AFrameOfThreeLiveToastsAllocatesNothingAfterTheFirst)
{
	FZQRuntime& Runtime = StartToastGame();
	GetMutableDefault<UTavroSettingsProjectSettings>()->MaxVisibleToasts = 3;
	const TSharedRef<SZQToastStack> Stack = MakeStack(&Runtime);
	for (const TCHAR* Message : {TEXT("one"), TEXT("two"), TEXT("three")})
	{
		// Sixty seconds keeps all three toasts live for the whole measurement, so no exit or queue
		// change can add work.
		Stack->Push(MakeToast(Message, ETavroToastKind::Info, 60.0f), 0, false);
	}
	// This first frame stays outside the count, so any one-time allocation of the stack is over
	// before measuring begins.
	Step(*Stack, 0.02f);
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1280.0, 720.0), FSlateLayoutTransform(1.0f));
	int64_t Allocations = 0;
	// Thirty frames of 0.02 s cover 0.6 s, so the count includes frames during the 0.24 s entry
	// and frames at rest.
	for (int32 Index = 1; Index <= 30; ++Index)
	{
		Tick(0.02f);
		// Created after the fixture's tick and read directly after the stack's, so the count
		// covers the stack's tick alone.
		const FAllocationCounter Counter;
		Stack->Tick(Geometry, FApp::GetCurrentTime(), 0.02f);
		Allocations += Counter.GetCount();
	}
	EXPECT_EQ(Allocations, 0);
	EXPECT_EQ(Stack->GetLive().Num(), 3);
	EXPECT_EQ(Stack->GetLive()[0]->EnterProgress, 1.0f);
}

namespace
{
	// A project's toast widget that writes each call the stack makes.
	class FRecordingToast final : public IZQProjectToast
	{
	public:
		// The journal is held by reference and must outlive each toast. The test declares it
		// before the stack, so the stack is destroyed first.
		FRecordingToast(std::string InName, std::string& InJournal) : Name(MoveTemp(InName)), Journal(InJournal) {}
		TSharedRef<SWidget> GetWidget() override
		{
			Journal += Name + " widget, ";
			return SNew(STextBlock).Text(FText::FromString(UTF8_TO_TCHAR(Name.c_str())));
		}
		void Show() override { Journal += Name + " show, "; }
		void Hide() override { Journal += Name + " hide, "; }

	private:
		std::string Name;
		std::string& Journal;
	};
}

TEST_F(FToastStackTest, AProjectsToastsArePlacedShownAndHiddenByTheStack)
{
	FZQRuntime& Runtime = StartToastGame();
	std::string Journal;
	const TSharedRef<SZQToastStack> Stack = SNew(SZQToastStack)
		.Runtime(Runtime.AsShared())
		.ThemeId(TEXT("toasts"))
		.bMuted(true)
		.MakeToastWidget([&Journal](const FZQToastEntry& Entry) -> TSharedPtr<IZQProjectToast> {
			return MakeShared<FRecordingToast>(MenuTest::U8(Entry.Message.ToString()), Journal);
		});
	Stack->Push(MakeToast(TEXT("a")), 9, false);
	// The same kind and words refresh the project's toast in place; other words replace it.
	Stack->Push(MakeToast(TEXT("a")), 9, false);
	Stack->Push(MakeToast(TEXT("b")), 9, false);
	// The second push leaves no trace, because a refresh calls nothing on the project's widget.
	// The replacement hides the old toast before it asks for the new widget.
	EXPECT_EQ(Journal, "a widget, a show, a hide, b widget, b show, ");
	EXPECT_EQ(DescribeStack(*Stack), "a 0 leaving, b 0 | queued none");
	// The built-in text block is not made when the project supplies the widget, so code that
	// reaches an entry's text block must allow for null.
	EXPECT_EQ(Stack->GetLive()[1]->TextBlock, nullptr);
	// A project's toast leaves in a fifth of a second, whatever the theme's motion.
	Run(*Stack, 0.15f);
	EXPECT_EQ(DescribeStack(*Stack), "a 0 leaving, b 0 | queued none");
	Run(*Stack, 0.1f);
	EXPECT_EQ(DescribeStack(*Stack), "b 0 | queued none");
}

TEST_F(FToastStackTest, AnotherThemeMovesLiveToastsToItsCornerInsideTheSafeArea)
{
	FZQRuntime& Runtime = StartToastGame();
	// The attribute reads this variable by reference, so changing it later moves the same stack
	// without building a new one. Declared before the stack, it also outlives it.
	FMargin Safe(0.0f);
	const TSharedRef<SZQToastStack> Stack = SNew(SZQToastStack)
		.Runtime(Runtime.AsShared())
		.ThemeId(TEXT("toasts"))
		.bMuted(true)
		.SafeArea(TAttribute<FMargin>::CreateLambda([&Safe] { return Safe; }));
	Stack->Push(MakeToast(TEXT("Profile loaded"), ETavroToastKind::Info, 60.0f), 0, false);
	// Lets the toast finish its slide before its position is measured.
	Run(*Stack, 0.5f);
	const FVector2D Pixels(1280.0, 720.0);
	struct FCase
	{
		const TCHAR* Theme;
		float SafeMargin;
		// The toast's box: its nearest corner of the screen and its distance from both edges.
		const char* Expected;
	};
	// The distances add up from the margin of 24, the safe area, and half the gap on the vertical
	// edge: with 40 the side is 24 + 40 = 64 and the edge 24 + 5 + 40 = 69. "TOASTS" must find the
	// same theme as "toasts", since ids ignore letter case.
	const FCase Cases[] = {
		{TEXT("toasts"), 0.0f, "bottom right, 24 x 29"},
		{TEXT("TOASTS"), 40.0f, "bottom right, 64 x 69"},
		{TEXT("corner"), 40.0f, "top left, 64 x 69"},
		{TEXT("corner"), 0.0f, "top left, 24 x 29"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme) + " " + std::to_string(int32(Case.SafeMargin)));
		Safe = FMargin(Case.SafeMargin);
		Stack->SetThemeId(Case.Theme);
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Stack, Pixels, 1.0f, Elements);
		const FGeometry& Box = Stack->GetLive()[0]->Widget->GetPaintSpaceGeometry();
		const FVector2D TopLeft = Box.GetAbsolutePosition();
		const FVector2D BottomRight = TopLeft + Box.GetAbsoluteSize();
		// The toast counts as left when its gap to the left edge is smaller than its gap to the
		// right one, and as top in the same way. This holds for either corner without reading the
		// style.
		const bool bLeft = TopLeft.X < Pixels.X - BottomRight.X;
		const bool bTop = TopLeft.Y < Pixels.Y - BottomRight.Y;
		// Half the gap of 10 lies above and below each toast.
		const double Side = bLeft ? TopLeft.X : Pixels.X - BottomRight.X;
		const double Edge = bTop ? TopLeft.Y : Pixels.Y - BottomRight.Y;
		EXPECT_EQ(std::string(bTop ? "top" : "bottom") + (bLeft ? " left, " : " right, ") + std::to_string(int32(FMath::RoundToDouble(Side))) + " x "
				+ std::to_string(int32(FMath::RoundToDouble(Edge))),
			Case.Expected);
	}
}
