// The project's own widgets for the framework's screens on the stand-in's UMG: which configured
// classes are used, who owns the widgets made, the widget menu screen's refresh, back and close,
// and the widget toast's events and its release when the level changes.
#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "GameFramework/PlayerController.h"
#include "Screens/ZQMenuScreenFactory.h"
#include "Screens/ZQProjectWidgets.h"
#include "Screens/ZQWidgetMenuScreen.h"
#include "Screens/ZQWidgetToast.h"
#include "ScreensTest.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/UMGStandIn.h"
#include "TavroMenuScreenWidget.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroToastWidget.h"
#include "ZQValue.h"

namespace
{
	// "<title>: <id>[ off], ..." for each OnMenuRefresh a widget of the recording classes got.
	TArray<FString>& MenuRefreshes()
	{
		// Function-local static, so the list lives for the whole process and is shared by the
		// classes RecordingMenuClass builds. The override captures nothing and reaches the list
		// through this function; SetUp empties it so that no test sees the lines of an earlier
		// one.
		static TArray<FString> Lines;
		return Lines;
	}

	// One line for each toast event in the order it came, "shown <message>" or "hidden". Toasts of
	// one test share the list, so a test with two of them must expect the lines of both.
	TArray<FString>& ToastEvents()
	{
		static TArray<FString> Lines;
		return Lines;
	}

	// Builds a subclass of UTavroMenuScreenWidget whose OnMenuRefresh writes a line instead of
	// drawing. Name is only the name of the class and is not in the recorded line, so menus open
	// at the same time are told apart by title and items alone.
	UClass* RecordingMenuClass(const TCHAR* Name)
	{
		return StandIn::FWidgetBlueprintBuilder(UTavroMenuScreenWidget::StaticClass(), Name)
			.Override(TEXT("OnMenuRefresh"),
				[](UObject*, const StandIn::FScriptCallParms& Parms) {
					TArray<FString> Parts;
					for (const FTavroMenuItemView& Item : Parms.Get<TArray<FTavroMenuItemView>>(TEXT("Items")))
					{
						// A disabled item gets the suffix " off", so a change of its state changes
						// the line even when the ids stay the same: "main.online off" becomes
						// "main.online".
						Parts.Add(Item.Id.ToString() + (Item.bEnabled ? TEXT("") : TEXT(" off")));
					}
					MenuRefreshes().Add(Parms.Get<FText>(TEXT("Title")).ToString() + TEXT(": ") + FString::Join(Parts, TEXT(", ")));
				})
			.Build();
	}

	// The toast counterpart of RecordingMenuClass: both events are overridden, so a missing
	// "hidden" line means that OnToastHidden did not run, not that it went unrecorded.
	UClass* RecordingToastClass()
	{
		return StandIn::FWidgetBlueprintBuilder(UTavroToastWidget::StaticClass(), TEXT("WBP_RecordingToast"))
			.Override(TEXT("OnToastShown"), [](UObject*, const StandIn::FScriptCallParms& Parms) { ToastEvents().Add(TEXT("shown ") + Parms.Get<FTavroToast>(TEXT("Toast")).Message.ToString()); })
			.Override(TEXT("OnToastHidden"), [](UObject*, const StandIn::FScriptCallParms&) { ToastEvents().Add(TEXT("hidden")); })
			.Build();
	}
}

class FProjectWidgetScreenTest : public FScreensTest
{
protected:
	void SetUp() override
	{
		// The base fixture is set up first; the lists are emptied last, so anything recorded
		// before the test body starts is dropped too.
		FScreensTest::SetUp();
		MenuRefreshes().Reset();
		ToastEvents().Reset();
	}

	void TearDown() override
	{
		// The classes are set on the settings' default object, which outlives the test. Left set,
		// they would make a later test get a project widget where it expects the built-in screen.
		UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
		Settings->MainMenuWidgetClass.Reset();
		Settings->PauseMenuWidgetClass.Reset();
		Settings->DialogWidgetClass.Reset();
		Settings->ToastWidgetClass.Reset();
		FScreensTest::TearDown();
	}

	static UTavroSettingsProjectSettings& Settings() { return *GetMutableDefault<UTavroSettingsProjectSettings>(); }

	// The context of a screen of the player; its close requests are counted.
	FZQScreenContext MakeContext(FZQRuntime& Runtime, int32 PlayerIndex, int32& Closes)
	{
		FZQScreenContext Context;
		Context.LocalPlayer = GetLocalPlayer(PlayerIndex);
		Context.Runtime = Runtime.AsShared();
		Context.UserIndex = PlayerIndex;
		// Closes is captured by reference, so the caller's counter must outlive every screen or
		// widget that can still ask to close. The tests declare it before the screen, which is
		// then destroyed first.
		Context.RequestClose = [&Closes]() { ++Closes; };
		return Context;
	}
};

// Runs the class lookup and the factory over the same configured classes, so that the two cannot
// disagree: where the lookup finds nothing, the factory must still return a screen, the built-in
// one.
TEST_F(FProjectWidgetScreenTest, OnlyALoadableConcreteClassOfTheBaseIsUsed)
{
	FZQRuntime& Runtime = StartScreensGame();
	UClass* Usable = RecordingMenuClass(TEXT("WBP_Pause"));
	UClass* Unrelated = StandIn::FWidgetBlueprintBuilder(UUserWidget::StaticClass(), TEXT("WBP_Unrelated")).Build();
	ASSERT_TRUE(Usable && Unrelated);
	struct FCase
	{
		const char* Name;
		TSoftClassPtr<UTavroMenuScreenWidget> Class;
		// Whether the class is expected to be found. It also decides which of the two screen types
		// the factory must return.
		bool bUsed;
	};
	const FCase Cases[] = {
		{"unset", TSoftClassPtr<UTavroMenuScreenWidget>(), false},
		{"abstract", TSoftClassPtr<UTavroMenuScreenWidget>(UTavroMenuScreenWidget::StaticClass()), false},
		{"of another base", TSoftClassPtr<UTavroMenuScreenWidget>(FSoftObjectPath(Unrelated->GetPathName())), false},
		{"not loadable", TSoftClassPtr<UTavroMenuScreenWidget>(FSoftObjectPath(TEXT("/Game/Missing/WBP_Gone.WBP_Gone_C"))), false},
		{"a concrete subclass", TSoftClassPtr<UTavroMenuScreenWidget>(Usable), true},
	};
	int32 Closes = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each pass overwrites the setting, so the cases do not depend on each other; the last
		// class is cleared in TearDown.
		Settings().PauseMenuWidgetClass = Case.Class;
		EXPECT_EQ(ZQScreens::FindMenuWidgetClass(ETavroScreen::PauseMenu) != nullptr, Case.bUsed);
		// The factory makes the project's screen, else the built-in one.
		const TSharedPtr<IZQScreen> Screen = ZQScreens::MakeMenuScreen(MakeContext(Runtime, 0, Closes), ETavroScreen::PauseMenu);
		ASSERT_TRUE(Screen.IsValid());
		// Together with the next check this pins down the type: for a used class the first cast
		// succeeds and the second fails, otherwise the reverse.
		EXPECT_EQ(dynamic_cast<FZQWidgetMenuScreen*>(Screen.Get()) != nullptr, Case.bUsed);
		EXPECT_EQ(dynamic_cast<FZQMenuScreen*>(Screen.Get()) != nullptr, !Case.bUsed);
		// The pause menu's class is not the main menu's.
		EXPECT_EQ(ZQScreens::FindMenuWidgetClass(ETavroScreen::MainMenu), nullptr);
		// A dialog is not made by the menu factory, whatever class the pause menu has, so the
		// result is null and not a built-in screen.
		EXPECT_EQ(ZQScreens::MakeMenuScreen(MakeContext(Runtime, 0, Closes), ETavroScreen::Dialog), nullptr);
	}
}

// Covers both owners a widget can get and the inputs that give none. The owning player must be
// right in both cases, even though the outer object differs.
TEST_F(FProjectWidgetScreenTest, WidgetsBelongToThePlayersControllerElseToTheGameInstance)
{
	FZQRuntime& Runtime = StartScreensGame(2);
	UClass* Class = RecordingMenuClass(TEXT("WBP_Owned"));
	ULocalPlayer* Second = GetLocalPlayer(1);
	int32 Closes = 0;

	UTavroMenuScreenWidget* First = ZQScreens::CreateMenuWidget(MakeContext(Runtime, 0, Closes), Class);
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetOwningPlayer(), GetPlayerController(0));
	EXPECT_EQ(First->GetOwningLocalPlayer(), GetLocalPlayer(0));

	// The second player without a controller: the game instance owns the widget, the player is set.
	APlayerController* Controller = Second->PlayerController;
	Second->PlayerController = nullptr;
	UTavroMenuScreenWidget* Orphan = ZQScreens::CreateMenuWidget(MakeContext(Runtime, 1, Closes), Class);
	// The controller is put back before the first assertion, because a failing ASSERT_NE returns
	// from the test and would leave the player without one during TearDown.
	Second->PlayerController = Controller;
	ASSERT_NE(Orphan, nullptr);
	EXPECT_EQ(Orphan->GetOwningLocalPlayer(), Second);
	EXPECT_EQ(Orphan->GetOuter(), GetGameInstance());

	// No player, no class: no widget.
	FZQScreenContext Gone;
	// The class is valid here, so the null comes from the context without a player; the next line
	// turns this round with a valid player and no class.
	EXPECT_EQ(ZQScreens::CreateMenuWidget(Gone, Class), nullptr);
	EXPECT_EQ(ZQScreens::CreateMenuWidget(MakeContext(Runtime, 0, Closes), nullptr), nullptr);
}

// Drives one screen from opening to closing. The steps build on each other: each leaves its facts
// and its recorded lines to the next, so they cannot be reordered or run alone.
TEST_F(FProjectWidgetScreenTest, AMenuWidgetIsRefreshedWhenItOpensAndThenOnlyWhenSomethingItShowsChanged)
{
	FZQRuntime& Runtime = StartScreensGame();
	Settings().MainMenuWidgetClass = RecordingMenuClass(TEXT("WBP_Main"));
	int32 Closes = 0;
	const TSharedPtr<IZQScreen> Screen = ZQScreens::MakeMenuScreen(MakeContext(Runtime, 0, Closes), ETavroScreen::MainMenu);
	ASSERT_TRUE(Screen.IsValid());
	EXPECT_EQ(Screen->GetKind(), ETavroScreen::MainMenu);
	EXPECT_TRUE(Screen->IsModal());
	EXPECT_FLOAT_EQ(Screen->GetOpenProgress(), 1.0f);
	const TSharedRef<SWidget> Shown = Screen->GetWidget();
	// A second call must return the same widget, not build a new one, so a caller may ask for it
	// repeatedly.
	EXPECT_EQ(&Screen->GetWidget().Get(), &Shown.Get());
	// The cast relies on the configured class being usable; with an unset or abstract class the
	// factory would return the built-in screen, which has no such widget.
	UTavroMenuScreenWidget* Widget = static_cast<FZQWidgetMenuScreen&>(*Screen).GetMenuWidget();
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetMenu(), ETavroScreen::MainMenu);

	struct FStep
	{
		const char* Name;
		TFunction<void()> Change;
		// The whole list expected after the step, not only its new lines. "frames without a
		// change" therefore repeats the single line of "opened": five frames added nothing.
		TArray<FString> Refreshes;
	};
	// The menu before any fact is set: main.online is listed but disabled, and main.extra is
	// missing until game.extra is true.
	const FString Opened = TEXT("Tavro Test: main.play, main.difficulty, main.online off, main.quit");
	const FStep Steps[] = {
		{"opened", [&]() { Screen->Open(); }, {Opened}},
		{"frames without a change", [&]() { TickFrames(5); }, {Opened}},
		{"an item enabled", [&]() {
			 Runtime.SetFactValue(TEXT("game.online"), zq::Value::FromBool(true));
			 TickFrames(3);
		 }, {Opened, TEXT("Tavro Test: main.play, main.difficulty, main.online, main.quit")}},
		{"an item shown", [&]() {
			 Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(true));
			 TickFrames(3);
		 }, {Opened, TEXT("Tavro Test: main.play, main.difficulty, main.online, main.quit"), TEXT("Tavro Test: main.play, main.difficulty, main.online, main.extra, main.quit")}},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Change();
		EXPECT_EQ(MenuRefreshes(), Step.Refreshes);
	}
	// The widget's own queries read the same menu.
	EXPECT_EQ(Widget->GetItems().Num(), 5);
	EXPECT_EQ(Widget->GetTitle().ToString(), FString(TEXT("Tavro Test")));

	// The main menu has no back handler; closing ends at once and stops the refresh.
	Widget->RequestBack();
	EXPECT_EQ(Closes, 0);
	// True means the screen dealt with back itself, so nothing closes the main menu; the pause
	// menu below returns false.
	EXPECT_TRUE(Screen->HandleBack());
	bool bClosed = false;
	Screen->Close([&bClosed]() { bClosed = true; });
	EXPECT_TRUE(bClosed);
	// Counted after closing and before the fact changes. Turning game.online off would give a new
	// line with "main.online off", so an unchanged count shows that the closed screen no longer
	// refreshes.
	const int32 Before = MenuRefreshes().Num();
	Runtime.SetFactValue(TEXT("game.online"), zq::Value::FromBool(false));
	TickFrames(3);
	EXPECT_EQ(MenuRefreshes().Num(), Before);
}

// The widget's own back request and the screen's HandleBack are separate paths: the first calls
// the context's RequestClose, the second only reports whether the screen used the back.
TEST_F(FProjectWidgetScreenTest, APauseMenuWidgetsBackRequestClosesItUntilTheScreenClosed)
{
	FZQRuntime& Runtime = StartScreensGame();
	Settings().PauseMenuWidgetClass = RecordingMenuClass(TEXT("WBP_PauseBack"));
	int32 Closes = 0;
	const TSharedPtr<IZQScreen> Screen = ZQScreens::MakeMenuScreen(MakeContext(Runtime, 0, Closes), ETavroScreen::PauseMenu);
	ASSERT_TRUE(Screen.IsValid());
	UTavroMenuScreenWidget* Widget = static_cast<FZQWidgetMenuScreen&>(*Screen).GetMenuWidget();
	ASSERT_NE(Widget, nullptr);
	Screen->GetWidget();
	Screen->Open();
	EXPECT_EQ(MenuRefreshes(), TArray<FString>({TEXT("Paused: pause.resume, pause.settings, pause.main_menu")}));
	// The stack closes the pause menu on back.
	EXPECT_FALSE(Screen->HandleBack());
	Widget->RequestBack();
	EXPECT_EQ(Closes, 1);
	// No completion callback is passed, which Close must accept. The widget pointer is used once
	// more afterwards, and its request must leave the counter at 1.
	Screen->Close(nullptr);
	Widget->RequestBack();
	EXPECT_EQ(Closes, 1);
}

// Follows two toasts: one hidden normally, one still shown when the level changes. They record
// into one list, so the last check holds the events of both in order.
TEST_F(FProjectWidgetScreenTest, AToastWidgetIsShownAndHiddenAndReleasedSilentlyByALevelChange)
{
	FZQRuntime& Runtime = StartScreensGame();
	Settings().ToastWidgetClass = RecordingToastClass();
	UClass* Class = ZQScreens::FindToastWidgetClass();
	ASSERT_NE(Class, nullptr);
	int32 Closes = 0;
	FTavroToast Toast;
	Toast.Message = FText::FromString(TEXT("Saved"));

	FZQWidgetToast Shown(ZQScreens::CreateToastWidget(MakeContext(Runtime, 0, Closes), Class), Toast);
	ASSERT_NE(Shown.GetToastWidget(), nullptr);
	EXPECT_EQ(Shown.GetToastWidget()->GetToast().Message.ToString(), FString(TEXT("Saved")));
	Shown.GetWidget();
	Shown.Show();
	Shown.Hide();
	// The second Hide must be silent: the list checked next has one "hidden" line, not two.
	Shown.Hide();
	EXPECT_EQ(ToastEvents(), TArray<FString>({TEXT("shown Saved"), TEXT("hidden")}));

	// Shown when the level changes: the widget goes without an event, and later calls do nothing.
	Toast.Message = FText::FromString(TEXT("Loading"));
	FZQWidgetToast Travelling(ZQScreens::CreateToastWidget(MakeContext(Runtime, 0, Closes), Class), Toast);
	Travelling.Show();
	// The toast has not been hidden at this point, so a release that sent OnToastHidden would add
	// a second "hidden" line to the list.
	Travel(TEXT("Arena"));
	EXPECT_EQ(Travelling.GetToastWidget(), nullptr);
	Travelling.Hide();
	Travelling.Show();
	// The list ends with "shown Loading". Neither the level change nor the Hide and Show after it
	// added a line.
	EXPECT_EQ(ToastEvents(), TArray<FString>({TEXT("shown Saved"), TEXT("hidden"), TEXT("shown Loading")}));
}
