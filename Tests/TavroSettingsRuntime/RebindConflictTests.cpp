// A key captured from game code: bound at once when no other row uses it, else asked about in the
// "Already in Use" dialog, whose answers swap, replace or keep the bindings.
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/Events.h"
#include "InputServiceTest.h"
#include "Players/ZQPlayerScreens.h"
#include "Screens/ZQDialogScreen.h"
#include "StandIn/ObjectStandIn.h"
#include "TavroScreenPresenter.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/SZQDialog.h"
#include "UI/SZQPaintBox.h"
#include "Widgets/SWindow.h"

#include <filesystem>
#include "RuntimeTestFixtures.h"
#include "StandIn/EngineStandIn.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/StrongObjectPtr.h"

// Tests start a game with StartRebindGame, begin a capture and send keys through Slate. The result
// is checked from two sides: the recorder's lines tell what the finished event reported, and
// DescribeBindings tells which keys the player really has.
class FRebindConflictTest : public FZQInputServiceTest
{
protected:
	// Jump on SpaceBar, Crouch on C, each a keyboard row with two slots; the capture's recorder.
	UTavroSettingsPlayerSubsystem& StartRebindGame(bool bViewport = true)
	{
		// Press sends its keys through the Slate application, so one has to exist before a test
		// presses anything.
		FSlateApplication::Create();
		// Set before StartGame, so that the game already starts with key bindings managed by the
		// plugin.
		Project().bManageKeyBindings = true;
		StandIn::FGameStartOptions Options;
		// Passing false leaves the game without a viewport, the state in which no dialog can be
		// shown.
		Options.bCreateViewport = bViewport;
		StartGame(Options);
		UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
		FZQRuntime* Engine = UTavroSettingsSubsystem::GetStartedRuntime();
		if (!Subsystem || !Engine)
		{
			ADD_FAILURE() << "no player subsystem or runtime";
			// The function returns a reference, so there is nothing valid to hand back, and the
			// ASSERT macros can't be used in a function that returns a value.
			std::abort();
		}
		UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
		Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
		Crouch = MakeAction(TEXT("IA_Crouch"), EInputActionValueType::Boolean);
		OnFoot->MapKey(Jump, EKeys::SpaceBar);
		OnFoot->MapKey(Crouch, EKeys::C);
		// The rows are built from the context's mappings, so both keys have to be mapped before
		// this call.
		BuildRowsOf(*Engine, {OnFoot});
		Recorder.Reset(NewObject<URuntimeTestCaptureRecorder>());
		Subsystem->OnKeyCaptureFinished.AddDynamic(Recorder.Get(), &URuntimeTestCaptureRecorder::Record);
		return *Subsystem;
	}

	static bool Press(const FKey& Key)
	{
		// Returns whether something handled the key down. The tests use it to tell a key taken by
		// a capture from one that nobody wanted.
		return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0));
	}

	// "<jump slot 0> <crouch slot 0>" as the player's keys now are.
	FString DescribeBindings(const UTavroSettingsPlayerSubsystem& Subsystem) const
	{
		// A slot without a key shows as "-": after a replace the result is "C,-".
		return DescribeKeys({Subsystem.GetKeyForAction(Jump, ETavroInputDevice::KeyboardMouse, 0), Subsystem.GetKeyForAction(Crouch, ETavroInputDevice::KeyboardMouse, 0)});
	}

	// The dialog shown on the first player's stack; null when none shows.
	static SZQDialog* ShownDialog(UTavroSettingsPlayerSubsystem& Subsystem)
	{
		for (const TSharedRef<FZQScreenEntry>& Entry : Subsystem.GetScreens()->GetEntries())
		{
			if (Entry->Kind == ETavroScreen::Dialog)
			{
				// The cast relies on the kind checked just above. The pointer is not owning and is
				// good only while the dialog's entry stays on the stack.
				return static_cast<FZQDialogScreen*>(Entry->Screen.Get())->GetDialog().Get();
			}
		}
		return nullptr;
	}

	UInputAction* Jump = nullptr;
	UInputAction* Crouch = nullptr;
	// A dynamic delegate holds its object weakly, so without this strong pointer garbage
	// collection could take the recorder and the finished event would go unrecorded.
	TStrongObjectPtr<URuntimeTestCaptureRecorder> Recorder;
};

TEST_F(FRebindConflictTest, AFreeKeyBindsAtOnceWithoutADialog)
{
	UTavroSettingsPlayerSubsystem& Subsystem = StartRebindGame();
	ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_TRUE(Press(EKeys::K));
	EXPECT_FALSE(Subsystem.IsCapturingKey());
	EXPECT_FALSE(Subsystem.IsScreenOpen(ETavroScreen::Dialog));
	// Comparing the whole list also proves that the capture finished once and not twice.
	EXPECT_EQ(Recorder->Lines, TArray<FString>({TEXT("IA_Jump 0 0 bound K")})) << JoinLines(Recorder->Lines);
	EXPECT_EQ(DescribeBindings(Subsystem), TEXT("K,C"));
}

TEST_F(FRebindConflictTest, AConflictThatNoDialogCanAskAboutEndsTheCaptureUnboundAtOnce)
{
	// No game viewport yet: the player's dialog queue refuses the dialog.
	UTavroSettingsPlayerSubsystem& Subsystem = StartRebindGame(false);
	ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	// The press is still handled although it binds nothing. The capture has to end here, because
	// with no dialog no answer could ever end it and it would go on taking keys.
	EXPECT_TRUE(Press(EKeys::C));
	EXPECT_FALSE(Subsystem.IsCapturingKey());
	EXPECT_EQ(Recorder->Lines, TArray<FString>({TEXT("IA_Jump 0 0 not bound -")})) << JoinLines(Recorder->Lines);
	EXPECT_EQ(DescribeBindings(Subsystem), TEXT("SpaceBar,C"));
	// Later keys start nothing and bind nothing.
	EXPECT_FALSE(Press(EKeys::K));
	EXPECT_EQ(Recorder->Lines.Num(), 1);
	EXPECT_EQ(DescribeBindings(Subsystem), TEXT("SpaceBar,C"));
}

TEST_F(FRebindConflictTest, AKeyAnotherRowUsesAsksAlreadyInUseAndTheAnswerSwapsReplacesOrKeepsTheBindings)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(UTavroSettingsPlayerSubsystem&)> Answer;
		const TCHAR* Finished;
		const TCHAR* Bindings;
	};
	// Jump is being given C, which Crouch holds. A swap hands Jump's SpaceBar to Crouch, a replace
	// leaves Crouch without a key, and every other way out keeps both keys. The button indices 0,
	// 1 and 2 match the order checked in the loop.
	const FCase Cases[] = {
		{"swap", [](UTavroSettingsPlayerSubsystem& Subsystem) { ShownDialog(Subsystem)->PressButton(0); }, TEXT("IA_Jump 0 0 bound C"), TEXT("C,SpaceBar")},
		{"replace", [](UTavroSettingsPlayerSubsystem& Subsystem) { ShownDialog(Subsystem)->PressButton(1); }, TEXT("IA_Jump 0 0 bound C"), TEXT("C,-")},
		{"cancel", [](UTavroSettingsPlayerSubsystem& Subsystem) { ShownDialog(Subsystem)->PressButton(2); }, TEXT("IA_Jump 0 0 not bound -"), TEXT("SpaceBar,C")},
		{"back", [](UTavroSettingsPlayerSubsystem& Subsystem) { Subsystem.GetScreens()->HandleBack(-1); }, TEXT("IA_Jump 0 0 not bound -"), TEXT("SpaceBar,C")},
		{"every dialog closed", [](UTavroSettingsPlayerSubsystem& Subsystem) { Subsystem.CloseAllDialogs(); }, TEXT("IA_Jump 0 0 not bound -"), TEXT("SpaceBar,C")},
		// Last: the map load takes the rows' contexts with the old world.
		{"a map load", [this](UTavroSettingsPlayerSubsystem&) { Travel(TEXT("Arena")); }, TEXT("IA_Jump 0 0 not bound -"), TEXT("SpaceBar,C")},
	};
	UTavroSettingsPlayerSubsystem& Subsystem = StartRebindGame();
	FZQInputService& Input = UTavroSettingsSubsystem::GetStartedRuntime()->GetInputService();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each answer starts from the recipe's keys.
		Input.ResetDeviceBindings(0, GetLocalPlayer(0));
		// Each case expects exactly one line, so the lines of the case before it have to go.
		Recorder->Lines.Reset();
		ASSERT_EQ(DescribeBindings(Subsystem), TEXT("SpaceBar,C"));
		ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
		EXPECT_TRUE(Press(EKeys::C));
		SZQDialog* Dialog = ShownDialog(Subsystem);
		// Has to stop the test on null: the dialog is used below, and the button answers
		// dereference it unchecked.
		ASSERT_NE(Dialog, nullptr);
		TArray<FString> Buttons;
		for (const FTavroDialogButton& Button : Dialog->GetButtons())
		{
			// Ids are put in lower case because an FName ignores case when compared, and the case
			// of its text can depend on who created the name first.
			Buttons.Add(Button.Id.ToString().ToLower() + TEXT(":") + Button.Label.ToString());
		}
		EXPECT_EQ(Dialog->GetTitle().ToString(), TEXT("Already in Use"));
		EXPECT_FALSE(Dialog->GetMessage().IsEmpty());
		EXPECT_EQ(FString::Join(Buttons, TEXT(",")), TEXT("swap:Swap,replace:Replace,cancel:Cancel"));
		EXPECT_EQ(Dialog->GetFocusedButton(), 0);
		// The capture stays open while the question is asked, and its finished event waits for the
		// answer.
		EXPECT_TRUE(Subsystem.IsCapturingKey());
		EXPECT_TRUE(Recorder->Lines.IsEmpty());
		// Keys pressed meanwhile are the dialog's: the capture neither ends nor changes.
		Press(EKeys::K);
		EXPECT_TRUE(Subsystem.IsCapturingKey());
		EXPECT_EQ(ShownDialog(Subsystem), Dialog);
		// K is free and would have been bound at once by a capture still listening, so unchanged
		// keys show that it reached no capture.
		EXPECT_EQ(DescribeBindings(Subsystem), TEXT("SpaceBar,C"));

		// The answer closes the dialog, so the Dialog pointer must not be used after this call.
		Case.Answer(Subsystem);
		EXPECT_FALSE(Subsystem.IsCapturingKey());
		EXPECT_EQ(ShownDialog(Subsystem), nullptr);
		EXPECT_EQ(Recorder->Lines, TArray<FString>({Case.Finished})) << JoinLines(Recorder->Lines);
		EXPECT_EQ(DescribeBindings(Subsystem), Case.Bindings);
	}
}

TEST_F(FRebindConflictTest, AConflictDialogTheQueueFinishesBeforeItsIdComesBackEndsTheCaptureUnbound)
{
	// A presenter that answers every dialog inside PresentScreen, before ShowDialog returns.
	UClass* Answering = StandIn::FBlueprintClassBuilder(UTavroScreenPresenter::StaticClass(), TEXT("BP_AnsweringPresenter_C"))
							.Override(FName(TEXT("PresentScreen")),
								[](UObject*, const StandIn::FScriptCallParms& Parms) {
									// The override is a plain callback with no access to the
									// test's subsystem, so it looks up the first player through
									// the engine's world context.
									if (UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GEngine->GetWorldContexts()[0].OwningGameInstance->GetFirstGamePlayer()))
									{
										// The id is fixed at 1, so the conflict dialog has to be
										// the first one this player's queue numbers.
										Subsystem->FinishDialog(1, FName(TEXT("swap")));
									}
									Parms.SetReturnValue(true);
								})
							.Build();
	// Set before the game starts, so that the player's screens are presented by this class from
	// the beginning.
	Project().ScreenPresenterClass = Answering;
	UTavroSettingsPlayerSubsystem& Subsystem = StartRebindGame();
	ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_TRUE(Press(EKeys::C));
	EXPECT_FALSE(Subsystem.IsCapturingKey());
	// The answer was "swap", yet nothing is bound: it came before the capture had learned the
	// dialog's id, so it could not be matched to the question.
	EXPECT_EQ(Recorder->Lines, TArray<FString>({TEXT("IA_Jump 0 0 not bound -")})) << JoinLines(Recorder->Lines);
	EXPECT_EQ(DescribeBindings(Subsystem), TEXT("SpaceBar,C"));
	// No dead dialog id is kept: the next capture takes its key.
	ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_TRUE(Press(EKeys::K));
	// The list still holds the line of the first capture, so only the last one is compared.
	EXPECT_EQ(Recorder->Lines.Last(), TEXT("IA_Jump 0 0 bound K"));
	// Takes the test's class out of the project settings again, so that a later game does not
	// answer its dialogs by itself.
	Project().ScreenPresenterClass = nullptr;
}

TEST_F(FRebindConflictTest, TheAlreadyInUseDialogIsDrawnWithSwapFocused)
{
	UTavroSettingsPlayerSubsystem& Subsystem = StartRebindGame();
	ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_TRUE(Press(EKeys::C));
	TickFrames(90);
	const SZQDialog* Dialog = ShownDialog(Subsystem);
	ASSERT_NE(Dialog, nullptr);
	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	// Painted at scale 1 into an image of the same size, so absolute Slate positions can be used
	// directly as pixel positions below.
	const FVector2D Size(1280.0, 720.0);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.25f, 0.25f, 0.3f);
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "players";
	std::filesystem::create_directories(Folder);
	// The picture is kept on disk for a person to look at; the checks below read the image in
	// memory.
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "already-in-use.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));

	// Fill indexes buttons 0 to 2 without a check of its own.
	ASSERT_EQ(Dialog->GetButtonRects().Num(), 3);
	const FGeometry& Row = Dialog->GetButtonRowPaint()->GetPaintedGeometry();
	const auto Fill = [&](int32 Index) {
		const FZQDialogButtonRect& Rect = Dialog->GetButtonRects()[Index];
		// Button rects are relative to the button row, so they are converted before sampling. The
		// sample lies 6 units inside the corner: a button at Left 200, Top 0 is read at (206, 6)
		// in the row.
		const FVector2D At = Row.LocalToAbsolute(FVector2D(Rect.Left + 6.0f, Rect.Top + 6.0f));
		return Image.GetPixel(int32(At.X), int32(At.Y));
	};
	// The focused Swap stands apart from the two unfocused buttons, which are drawn alike.
	EXPECT_NE(Fill(0), Fill(1));
	EXPECT_NE(Fill(0), Fill(2));
	EXPECT_EQ(Fill(1), Fill(2));
	const FGeometry& Frame = Dialog->GetFramePaint()->GetPaintedGeometry();
	const FVector2D TopLeft = Frame.LocalToAbsolute(FVector2D(0.0, 0.0));
	// One pixel 8 units inside the frame's corner serves as the plain background that the title
	// band is compared with.
	const FColor Background = Image.GetPixel(int32(TopLeft.X + 8.0), int32(TopLeft.Y + 8.0));
	int32 Inked = 0;
	// Scans an 80 pixel high band, from 16 to 96 below the frame's top and 16 in from either side,
	// which keeps the frame's edges out of the count.
	for (int32 Y = int32(TopLeft.Y + 16.0); Y < int32(TopLeft.Y + 96.0); ++Y)
	{
		for (int32 X = int32(TopLeft.X + 16.0); X < int32(TopLeft.X + Frame.GetLocalSize().X - 16.0); ++X)
		{
			Inked += Image.GetPixel(X, Y) != Background ? 1 : 0;
		}
	}
	EXPECT_GT(Inked, 100) << "the title band holds text";
}
