// The project's own widgets on a player's screen stack: a project pause menu opened and closed
// through its back request, the main menu's that has none, items that do not run while the
// travel fade covers the screen, misconfigured classes that leave the built-in screens, a project
// dialog with its countdown and one answer, and a presented screen's back key.
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
#include "PlayersTest.h"
#include "Modules/ModuleManager.h"
#include "Rendering/DrawElements.h"
#include "Screens/ZQDialogScreen.h"
#include "Screens/ZQMenuScreenFactory.h"
#include "Screens/ZQScreenMakers.h"
#include "Screens/ZQWidgetDialogScreen.h"
#include "Screens/ZQWidgetMenuScreen.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "StandIn/UMGStandIn.h"
#include "TavroDialogWidget.h"
#include "TavroMenuScreenWidget.h"
#include "TavroMenuSubsystem.h"
#include "TavroScreenWidget.h"
#include "TavroToastWidget.h"
#include "UI/SZQPresentedScreen.h"
#include "Widgets/SWindow.h"

#include <filesystem>

namespace
{
	// Puts widget classes built at run time on a player's screen stack and checks what reaches
	// them and what comes back. A test starts a game with the recipe below, names a class in the
	// project settings, and opens a screen, dialog or toast through the player subsystem; then it
	// acts on the widget or lets time pass. The overridden events of the built classes append to
	// one shared list, Events(), which is compared in order with the expected lines. The class has
	// to be set before the screen is opened. The project settings are a default object that
	// outlives a test, so the fixture clears the classes afterwards.
	const char* const StackRecipe = R"(zqset 1
menu main {
  title "Stack Test"
  item play "Play" {
    action play
  }
  item quit "Quit" {
    action quit
    destructive
  }
}
menu pause {
  title "Paused"
  item resume "Resume" {
    action resume
  }
  item main_menu "Main Menu" {
    action main_menu
    destructive
  }
}
)";

	// A function's static, so that the event callbacks, which capture nothing, can reach it. It
	// lives as long as the process, which is why SetUp empties it.
	TArray<FString>& Events()
	{
		static TArray<FString> Lines;
		return Lines;
	}

	// A pause menu laid out as a title and one line per item, filled by its refresh event.
	UClass* PauseWidgetClass()
	{
		// The names given here, Title and Item0 to Item2, are the ones the refresh event looks up.
		// That event does not check for null, so a renamed block has to be renamed in both places.
		return StandIn::FWidgetBlueprintBuilder(UTavroMenuScreenWidget::StaticClass(), TEXT("WBP_StackPause"))
			.WidgetTree([](UWidgetTree& Tree) {
				UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>();
				Box->AddChild(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("Title")));
				for (int32 Index = 0; Index < 3; ++Index)
				{
					Box->AddChild(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), *FString::Printf(TEXT("Item%d"), Index)));
				}
				Tree.RootWidget = Box;
			})
			.Override(TEXT("OnMenuRefresh"),
				[](UObject* Self, const StandIn::FScriptCallParms& Parms) {
					UUserWidget* Widget = CastChecked<UUserWidget>(Self);
					const TArray<FTavroMenuItemView>& Items = Parms.Get<TArray<FTavroMenuItemView>>(TEXT("Items"));
					Cast<UTextBlock>(Widget->WidgetTree->FindWidget(TEXT("Title")))->SetText(Parms.Get<FText>(TEXT("Title")));
					for (int32 Index = 0; Index < 3; ++Index)
					{
						UTextBlock* Line = Cast<UTextBlock>(Widget->WidgetTree->FindWidget(*FString::Printf(TEXT("Item%d"), Index)));
						// A line without an item is blanked, so that no label of an earlier
						// refresh stays. With the recipe's pause menu, Item0 and Item1 get
						// "Resume" and "Main Menu" and Item2 becomes empty.
						Line->SetText(Items.IsValidIndex(Index) ? Items[Index].Label : FText::GetEmpty());
					}
					// One line per refresh, so that a test sees how often the widget was filled
					// and not only with what.
					Events().Add(TEXT("refresh ") + Parms.Get<FText>(TEXT("Title")).ToString());
				})
			.Build();
	}

	UClass* ToastWidgetClass()
	{
		return StandIn::FWidgetBlueprintBuilder(UTavroToastWidget::StaticClass(), TEXT("WBP_StackToast"))
			.Override(TEXT("OnToastShown"), [](UObject*, const StandIn::FScriptCallParms& Parms) { Events().Add(TEXT("toast shown ") + Parms.Get<FTavroToast>(TEXT("Toast")).Message.ToString()); })
			.Override(TEXT("OnToastHidden"), [](UObject*, const StandIn::FScriptCallParms&) { Events().Add(TEXT("toast hidden")); })
			.Build();
	}

	UClass* DialogWidgetClass()
	{
		return StandIn::FWidgetBlueprintBuilder(UTavroDialogWidget::StaticClass(), TEXT("WBP_StackDialog"))
			.Override(TEXT("OnDialogShown"), [](UObject*, const StandIn::FScriptCallParms& Parms) { Events().Add(TEXT("shown ") + Parms.Get<FTavroDialogSpec>(TEXT("Spec")).Title.ToString()); })
			.Override(TEXT("OnCountdown"), [](UObject*, const StandIn::FScriptCallParms& Parms) {
				// Rounded to whole seconds, so the lines do not depend on the exact frame time at
				// which the event came.
				Events().Add(FString::Printf(TEXT("countdown %.0f"), Parms.Get<float>(TEXT("SecondsLeft"))));
			})
			.Build();
	}
}

class FProjectWidgetStackTest : public FPlayersTest
{
protected:
	void SetUp() override
	{
		FPlayersTest::SetUp();
		Events().Reset();
		// The module installs the project dialog maker as the engine loads it.
		FModuleManager::Get().LoadModule(TEXT("TavroSettings"));
	}

	void TearDown() override
	{
		// These classes sit in the settings' shared default object; one left behind would change
		// the screens of the next test. FPlayersTest::TearDown sets back its own list of settings,
		// in which these four do not appear.
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->MainMenuWidgetClass.Reset();
		Project->PauseMenuWidgetClass.Reset();
		Project->DialogWidgetClass.Reset();
		Project->ToastWidgetClass.Reset();
		ZQScreens::SetProjectDialogScreenMaker(nullptr);
		FPlayersTest::TearDown();
	}

	static UTavroSettingsProjectSettings& Project() { return *GetMutableDefault<UTavroSettingsProjectSettings>(); }

	// The top entry's screen, or null.
	IZQScreen* TopScreen(int32 PlayerIndex = 0) const
	{
		// The entries run from oldest to newest, so the last is the top one. The pointer is
		// borrowed from the entry and is good only as long as something keeps that screen alive.
		const TArray<TSharedRef<FZQScreenEntry>>& Entries = Screens(PlayerIndex).GetEntries();
		return Entries.Num() > 0 ? Entries.Last()->Screen.Get() : nullptr;
	}
};

TEST_F(FProjectWidgetStackTest, AProjectPauseMenuOpensOnTheStackAndItsBackRequestClosesIt)
{
	StartGameWithRecipe(1, StackRecipe);
	Project().PauseMenuWidgetClass = PauseWidgetClass();
	ASSERT_TRUE(Subsystem().OpenPauseMenu());
	// The cast is unchecked. It relies on the project's class having been set before the menu
	// opened; with the built-in screen on top the type would be another one.
	FZQWidgetMenuScreen* Screen = static_cast<FZQWidgetMenuScreen*>(TopScreen());
	ASSERT_NE(Screen, nullptr);
	ASSERT_EQ(Screen->GetKind(), ETavroScreen::PauseMenu);
	UTavroMenuScreenWidget* Widget = Screen->GetMenuWidget();
	ASSERT_NE(Widget, nullptr);
	TickFrames(3);
	// Three frames and a single line: the widget is filled when the menu opens, not on each frame.
	EXPECT_EQ(Events(), TArray<FString>({TEXT("refresh Paused")}));

	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	const FVector2D Size(640.0, 360.0);
	FSlateWindowElementList Elements;
	// The painted elements serve twice: they are rendered to the picture, and their texts are read
	// back below.
	StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.05f, 0.06f, 0.08f, 1.0f);
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "project-widgets";
	std::filesystem::create_directories(Folder);
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "project-pause-menu.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));
	// The widget's lines are drawn: its title and its three items.
	TArray<FString> Texts;
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		const FSlateDrawElement& Element = Elements.GetElement(Index);
		// Empty texts are passed over, which drops the blanked Item2. That leaves the title and
		// the two labels, in the order they were painted.
		if (!Element.Text.IsEmpty())
		{
			Texts.Add(Element.Text);
		}
	}
	EXPECT_EQ(Texts, TArray<FString>({TEXT("Paused"), TEXT("Resume"), TEXT("Main Menu")}));
	int32 Lit = 0;
	for (const FColor& Pixel : Image.Pixels)
	{
		// The channels sum to at most 765. The clear colour stays well below 300, at about 212
		// when encoded as sRGB and about 48 when not, so the count takes in bright pixels such as
		// those of the text and not the background.
		Lit += Pixel.R + Pixel.G + Pixel.B > 300 ? 1 : 0;
	}
	EXPECT_GT(Lit, 50);

	// Its back request closes the pause menu with the player's reason.
	Widget->RequestBack();
	// Gives the close two frames to finish before the stack is asked.
	TickFrames(2);
	EXPECT_FALSE(Subsystem().IsScreenOpen(ETavroScreen::PauseMenu));
	// Afterwards the widget has no handler left.
	Widget->RequestBack();
}

TEST_F(FProjectWidgetStackTest, AProjectMainMenusBackRequestDoesNothingAndItsItemsWaitForTheFade)
{
	StartGameWithRecipe(1, StackRecipe);
	Project().MainMenuWidgetClass = PauseWidgetClass();
	ASSERT_TRUE(Subsystem().OpenMainMenu());
	FZQWidgetMenuScreen* Screen = static_cast<FZQWidgetMenuScreen*>(TopScreen());
	ASSERT_NE(Screen, nullptr);
	UTavroMenuScreenWidget* Widget = Screen->GetMenuWidget();
	ASSERT_NE(Widget, nullptr);
	// The same widget class serves both menus in these tests, so the instance has to be told which
	// menu it shows.
	EXPECT_EQ(Widget->GetMenu(), ETavroScreen::MainMenu);
	Widget->RequestBack();
	// The same two frames in which the pause menu's request closes it; here the menu has to be
	// still open after them.
	TickFrames(2);
	EXPECT_TRUE(Subsystem().IsScreenOpen(ETavroScreen::MainMenu));

	// While the travel fade darkens the screen no item runs.
	FZQTravelFade* Fade = GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>()->GetMenuController()->GetTravelFade();
	ASSERT_NE(Fade, nullptr);
	struct FCase
	{
		FZQTravelFade::EState State;
		bool bRuns;
	};
	// Starting the game and opening the menu may have recorded calls of their own. The list is
	// emptied so that the zero below speaks of the items alone.
	StandIn::ClearRecordedCalls();
	for (const FCase& Case : {FCase{FZQTravelFade::EState::FadingOut, false}, FCase{FZQTravelFade::EState::HeldBlack, false}})
	{
		SCOPED_TRACE(int32(Case.State));
		Fade->SetFade(Case.State, 1.0f);
		// An item's id is its menu's name and its own from the recipe, joined by a dot: item quit
		// of menu main is "main.quit".
		EXPECT_EQ(Widget->RunItem(TEXT("main.quit")), Case.bRuns);
		EXPECT_EQ(Widget->RunItem(TEXT("main.play")), Case.bRuns);
		EXPECT_FALSE(Widget->StepItem(TEXT("main.quit"), 1));
		EXPECT_EQ(StandIn::GetRecordedCalls().Num(), 0);
		// A refused item leaves no second entry either, so nothing was opened on top of the main
		// menu.
		EXPECT_EQ(Screens().GetEntries().Num(), 1);
	}
	Fade->SetFade(FZQTravelFade::EState::Idle, 0.0f);
}

TEST_F(FProjectWidgetStackTest, MisconfiguredClassesLeaveTheBuiltInScreens)
{
	StartGameWithRecipe(1, StackRecipe);
	// A class that can be instanced and found by its path, but whose base is UUserWidget and not
	// the menu widget.
	UClass* Unrelated = StandIn::FWidgetBlueprintBuilder(UUserWidget::StaticClass(), TEXT("WBP_StackUnrelated")).Build();
	ASSERT_NE(Unrelated, nullptr);
	struct FCase
	{
		const char* Name;
		TSoftClassPtr<UTavroMenuScreenWidget> Class;
	};
	// The first class is the abstract base itself, of which no object can be made. The second is
	// given as a path, and a soft class pointer checks its base only when it is resolved, so the
	// mismatch first shows when the menu is opened.
	const FCase Cases[] = {
		{"abstract", TSoftClassPtr<UTavroMenuScreenWidget>(UTavroMenuScreenWidget::StaticClass())},
		{"of another base", TSoftClassPtr<UTavroMenuScreenWidget>(FSoftObjectPath(Unrelated->GetPathName()))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Project().PauseMenuWidgetClass = Case.Class;
		// Emptied for each case, so that the count below covers this opening alone: falling back
		// to the built-in menu must write no line that mentions "Widget".
		ClearLog();
		ASSERT_TRUE(Subsystem().OpenPauseMenu());
		// The type is what is tested here, so the cast has to be a checked one.
		EXPECT_NE(dynamic_cast<FZQMenuScreen*>(TopScreen()), nullptr);
		EXPECT_EQ(CountLogLinesContaining(TEXT("Widget")), 0);
		Subsystem().CloseAllScreens();
		// Leaves plenty of frames for the built-in menu to finish closing before the next case
		// opens the same kind of screen.
		TickFrames(70);
	}

	// An abstract dialog class leaves the framework's dialog, an abstract toast class its toast.
	Project().DialogWidgetClass = TSoftClassPtr<UTavroDialogWidget>(UTavroDialogWidget::StaticClass());
	Project().ToastWidgetClass = TSoftClassPtr<UTavroToastWidget>(UTavroToastWidget::StaticClass());
	FTavroDialogSpec Spec;
	Spec.Title = FText::FromString(TEXT("Built in"));
	ASSERT_GE(Subsystem().ShowDialog(Spec, [](FName) {}), 1);
	EXPECT_NE(dynamic_cast<FZQDialogScreen*>(TopScreen()), nullptr);
	FTavroToast Toast;
	Toast.Message = FText::FromString(TEXT("Plain"));
	// Asked directly, without showing a toast: null tells the caller that there is no project
	// widget to use.
	EXPECT_EQ(Screens().MakeToastWidget(Screens().MakeContext(0), Toast), nullptr);
}

TEST_F(FProjectWidgetStackTest, AProjectDialogCountsDownAndAnswersOnce)
{
	StartGameWithRecipe(1, StackRecipe);
	Project().DialogWidgetClass = DialogWidgetClass();
	FTavroDialogSpec Spec;
	Spec.Title = FText::FromString(TEXT("Keep?"));
	// The reference points into the array, and the next add may move the array's memory. Keep is
	// therefore filled in before Revert is added and not used afterwards.
	FTavroDialogButton& Keep = Spec.Buttons.AddDefaulted_GetRef();
	Keep.Id = TEXT("keep");
	FTavroDialogButton& Revert = Spec.Buttons.AddDefaulted_GetRef();
	Revert.Id = TEXT("revert");
	Spec.CancelButton = TEXT("revert");
	Spec.TimeoutButton = TEXT("revert");
	Spec.TimeoutSeconds = 5.0f;
	TArray<FString> Answers;
	// Each call of the callback adds an entry, so a second answer to the same dialog would show as
	// an extra one. The list is not emptied between the dialogs below, and the expected lists grow
	// with it.
	const int32 Id = Subsystem().ShowDialog(Spec, [&Answers](FName Answer) { Answers.Add(Answer.ToString()); });
	ASSERT_GE(Id, 1);
	FZQWidgetDialogScreen* Screen = static_cast<FZQWidgetDialogScreen*>(TopScreen());
	ASSERT_NE(Screen, nullptr);
	ASSERT_EQ(Screen->GetKind(), ETavroScreen::Dialog);
	UTavroDialogWidget* Widget = Screen->GetDialogWidget();
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetDialogId(), Id);
	EXPECT_EQ(Widget->GetSpec().Title.ToString(), FString(TEXT("Keep?")));
	AdvanceTime(6.0);
	// One event per whole second, not per frame: a timeout of 5 seconds gives six lines, 5 down to
	// 0, and the sixth second adds none. The timeout then answers with the button named in
	// TimeoutButton.
	EXPECT_EQ(Events(), TArray<FString>({TEXT("shown Keep?"), TEXT("countdown 5"), TEXT("countdown 4"), TEXT("countdown 3"), TEXT("countdown 2"), TEXT("countdown 1"),
							TEXT("countdown 0")}));
	EXPECT_EQ(Answers, TArray<FString>({TEXT("revert")}));
	// The widget keeps its dialog; a later answer finds the dialog finished and does nothing.
	Widget->Answer(TEXT("keep"));
	EXPECT_EQ(Answers, TArray<FString>({TEXT("revert")}));

	// Answered twice by the widget: one answer.
	Events().Reset();
	Spec.TimeoutSeconds = 0.0f;
	Spec.Title = FText::FromString(TEXT("Twice"));
	Subsystem().ShowDialog(Spec, [&Answers](FName Answer) { Answers.Add(Answer.ToString()); });
	FZQWidgetDialogScreen* Second = static_cast<FZQWidgetDialogScreen*>(TopScreen());
	ASSERT_NE(Second, nullptr);
	// A timeout of zero means no countdown at all, so no "countdown" line may appear in the events
	// below either.
	EXPECT_EQ(Second->GetCountdown(), nullptr);
	UTavroDialogWidget* SecondWidget = Second->GetDialogWidget();
	ASSERT_NE(SecondWidget, nullptr);
	SecondWidget->Answer(TEXT("keep"));
	SecondWidget->Answer(TEXT("revert"));
	// The second answer came in the same frame as the first, while the dialog was just finishing;
	// the third comes after the close has had its frames. Neither may reach the callback.
	TickFrames(2);
	SecondWidget->Answer(TEXT("revert"));
	EXPECT_EQ(Answers, TArray<FString>({TEXT("revert"), TEXT("keep")}));
	EXPECT_EQ(Events(), TArray<FString>({TEXT("shown Twice")}));

	// Back on a project dialog answers its cancel button, once.
	Spec.Title = FText::FromString(TEXT("Back"));
	Subsystem().ShowDialog(Spec, [&Answers](FName Answer) { Answers.Add(Answer.ToString()); });
	IZQScreen* Third = TopScreen();
	ASSERT_NE(Third, nullptr);
	// The first back is handled by answering "revert", the cancel button. The second finds the
	// dialog answered and reports that it did nothing.
	EXPECT_TRUE(Third->HandleBack());
	EXPECT_FALSE(Third->HandleBack());
	TickFrames(2);
	EXPECT_EQ(Answers, TArray<FString>({TEXT("revert"), TEXT("keep"), TEXT("revert")}));
	EXPECT_FALSE(Subsystem().IsScreenOpen(ETavroScreen::Dialog));
}

TEST_F(FProjectWidgetStackTest, APresentedScreenClosesOnABackKeyThatIsNotARepeat)
{
	StartGameWithRecipe(1, StackRecipe);
	// SetUp leaves bTake true, so the presenter takes the screen and keeps the request's widget,
	// which is how the test gets hold of it.
	Project().ScreenPresenterClass = UPlayersTestPresenter::StaticClass();
	ASSERT_TRUE(Subsystem().OpenPauseMenu());
	ASSERT_EQ(UPlayersTestPresenter::Widgets.Num(), 1);
	UTavroScreenWidget* Presented = const_cast<UTavroScreenWidget*>(UPlayersTestPresenter::Widgets[0]);
	// Builds the Slate widget behind the UMG one; the key event below is sent straight to that
	// Slate widget.
	Presented->TakeWidget();
	const TSharedPtr<SZQPresentedScreen> Slate = Presented->GetPresentedScreen();
	ASSERT_TRUE(Slate.IsValid());
	struct FCase
	{
		bool bRepeat;
		bool bOpen;
	};
	// The order matters: the held key comes first and must leave the menu open, so that the fresh
	// press after it still has a menu to close.
	for (const FCase& Case : {FCase{true, true}, FCase{false, false}})
	{
		SCOPED_TRACE(Case.bRepeat);
		Slate->OnKeyDown(FGeometry(), FKeyEvent(EKeys::Escape, FModifierKeysState(), 0, Case.bRepeat, 0, 0));
		TickFrames(2);
		EXPECT_EQ(Subsystem().IsScreenOpen(ETavroScreen::PauseMenu), Case.bOpen);
	}
}

TEST_F(FProjectWidgetStackTest, AProjectToastIsShownAndHiddenByThePlayersToastsAndReleasedSilentlyByALevelChange)
{
	StartGameWithRecipe(1, StackRecipe);
	Project().ToastWidgetClass = ToastWidgetClass();
	FTavroToast Toast;
	Toast.Message = FText::FromString(TEXT("Saved"));
	Toast.DurationSeconds = 1.0f;
	Subsystem().ShowToast(Toast);
	TickFrames(3);
	EXPECT_EQ(Events(), TArray<FString>({TEXT("toast shown Saved")}));
	// Well past the toast's one second, with time left over for it to be hidden.
	AdvanceTime(3.0);
	EXPECT_EQ(Events(), TArray<FString>({TEXT("toast shown Saved"), TEXT("toast hidden")}));

	// Shown when the level changes: released without its hidden event.
	Toast.Message = FText::FromString(TEXT("Travelling"));
	// Much longer than the few frames that follow, so the toast cannot run out by itself and only
	// the level change can end it.
	Toast.DurationSeconds = 10.0f;
	Subsystem().ShowToast(Toast);
	TickFrames(3);
	Travel(TEXT("Arena"));
	TickFrames(3);
	EXPECT_EQ(Events(), TArray<FString>({TEXT("toast shown Saved"), TEXT("toast hidden"), TEXT("toast shown Travelling")}));
}
