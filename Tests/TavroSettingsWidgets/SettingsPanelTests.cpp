// The settings panel on the stand-in's UMG: a Widget Blueprint holding panels, built for a player,
// released, and the menu facts that follow the panels (deferred while garbage is collected).
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/VerticalBox.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/UMGStandIn.h"
#include "TavroSettingsPanel.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "UMG/ZQMenuContextFacts.h"
#include "Values/ZQPlayerEntry.h"
#include "WidgetTestSupport.h"
#include "Widgets/SNullWidget.h"

using namespace WidgetTest;

namespace
{
	// The facts as "runtime ingame/mainmenu | player 1 ingame/mainmenu | player 2 ...", 1 and 0.
	std::string DescribeFacts(FZQRuntime& Runtime, const TArray<ULocalPlayer*>& Players)
	{
		const auto Flag = [](const zq::Value* Value) { return Value && Value->IsTruthy() ? "1" : "0"; };
		std::string Out = std::string(Flag(Runtime.FindFact(TEXT("menu.ingame")))) + Flag(Runtime.FindFact(TEXT("menu.mainmenu")));
		for (ULocalPlayer* Player : Players)
		{
			const FZQPlayerEntry* Entry = Runtime.FindPlayerEntry(Player);
			Out += std::string(" ") + (Entry ? std::string(Flag(Entry->Facts.Find(TEXT("menu.ingame")))) + Flag(Entry->Facts.Find(TEXT("menu.mainmenu"))) : "--");
		}
		return Out;
	}
}

class FSettingsPanelTest : public FWidgetTest
{
protected:
	// A Widget Blueprint of two panels in a box: "Game" and "Main" (from the main menu).
	static UClass* PanelsBlueprint()
	{
		return StandIn::FWidgetBlueprintBuilder(UUserWidget::StaticClass(), TEXT("WBP_SettingsPanels"))
			.WidgetTree([](UWidgetTree& Tree) {
				UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>();
				UTavroSettingsPanel* Game = Tree.ConstructWidget<UTavroSettingsPanel>(UTavroSettingsPanel::StaticClass(), TEXT("Game"));
				UTavroSettingsPanel* Main = Tree.ConstructWidget<UTavroSettingsPanel>(UTavroSettingsPanel::StaticClass(), TEXT("Main"));
				Main->bFromMainMenu = true;
				Main->Page = TEXT("v");
				Box->AddChild(Game);
				Box->AddChild(Main);
				Tree.RootWidget = Box;
			})
			.Build();
	}

	static UTavroSettingsPanel* FindPanel(UUserWidget& Widget, const TCHAR* Name)
	{
		return Cast<UTavroSettingsPanel>(Widget.WidgetTree->FindWidget(FName(Name)));
	}
};

TEST_F(FSettingsPanelTest, PanelsBuildAMenuForTheirPlayerAndTheFactsFollowThem)
{
	FZQRuntime& Live = StartRecipeGame(2);
	const TArray<ULocalPlayer*> Players = {GetLocalPlayer(0), GetLocalPlayer(1)};
	UClass* Class = PanelsBlueprint();
	ASSERT_NE(Class, nullptr);
	UUserWidget* Widget = CreateWidget<UUserWidget>(GetPlayerController(1), Class);
	ASSERT_NE(Widget, nullptr);
	UTavroSettingsPanel* Game = FindPanel(*Widget, TEXT("Game"));
	UTavroSettingsPanel* Main = FindPanel(*Widget, TEXT("Main"));
	ASSERT_TRUE(Game && Main);
	EXPECT_EQ(DescribeFacts(Live, Players), "00 00 00");

	// Built for player 2: each panel hosts a settings menu of the runtime for that player, and with
	// a main-menu panel among them player 2's menu is the main menu's.
	Widget->AddToViewport();
	Widget->TakeWidget();
	ASSERT_TRUE(Game->GetMenu().IsValid());
	ASSERT_TRUE(Main->GetMenu().IsValid());
	EXPECT_EQ(Game->GetPanelPlayer(), Players[1]);
	EXPECT_EQ(Game->GetCachedWidget(), StaticCastSharedPtr<SWidget>(Game->GetMenu()));
	EXPECT_EQ(Main->GetMenu()->GetCore()->Player.Get(), Players[1]);
	EXPECT_EQ(DescribeFacts(Live, Players), "01 00 01");
	TickFrames(3);

	// The panel's menu takes the controller id of player 2.
	EXPECT_EQ(ZQMenuContext::GetControllerId(Players[1]), 1);
	EXPECT_EQ(ZQMenuContext::GetControllerId(nullptr), -1);

	// The main-menu panel goes: what remains is a menu of the running game.
	Main->ReleaseSlateResources(true);
	EXPECT_FALSE(Main->GetMenu().IsValid());
	EXPECT_EQ(DescribeFacts(Live, Players), "10 00 10");

	// Released during garbage collection, the last panel leaves the facts to the next tick.
	StandIn::SetGarbageCollecting(true);
	Game->ReleaseSlateResources(true);
	StandIn::SetGarbageCollecting(false);
	EXPECT_EQ(DescribeFacts(Live, Players), "10 00 10");
	Tick();
	EXPECT_EQ(DescribeFacts(Live, Players), "00 00 00");
	Widget->RemoveFromParent();
}

TEST_F(FSettingsPanelTest, APanelWithoutPlayerChangesOnlyTheRuntimesContext)
{
	FZQRuntime& Runtime = StartRecipeGame(1);
	const TArray<ULocalPlayer*> Players = {GetLocalPlayer(0)};
	UTavroSettingsPanel* Panel = NewObject<UTavroSettingsPanel>(GetGameInstance());
	Panel->bFromMainMenu = true;
	const TSharedRef<SWidget> Built = Panel->TakeWidget();
	EXPECT_TRUE(Panel->GetMenu().IsValid());
	EXPECT_EQ(Panel->GetPanelPlayer(), nullptr);
	EXPECT_EQ(DescribeFacts(Runtime, Players), "01 00");
	// Panels are visited only while built; the facts follow once it is released.
	int32 Visited = 0;
	ZQMenuContext::VisitSettingsPanels(nullptr, [&Visited](UTavroSettingsPanel*, ULocalPlayer* Player) {
		++Visited;
		EXPECT_EQ(Player, nullptr);
	});
	EXPECT_EQ(Visited, 1);
	ZQMenuContext::VisitSettingsPanels(Panel, [&Visited](UTavroSettingsPanel*, ULocalPlayer*) { ++Visited; });
	EXPECT_EQ(Visited, 1);
	Panel->ReleaseSlateResources(true);
	EXPECT_EQ(DescribeFacts(Runtime, Players), "00 00");
}

TEST_F(FSettingsPanelTest, ABadThemeOrPageStillGivesAUsableMenuThatLogsNothingPerFrame)
{
	StartRecipeGame(1);
	// The start's one-time notes are written first.
	TickFrames(10);
	struct FCase
	{
		const TCHAR* Theme;
		const TCHAR* Page;
	};
	const FCase Cases[] = {{TEXT("nope"), TEXT("")}, {TEXT(""), TEXT("nope")}, {TEXT("dark"), TEXT("v")}};
	for (const FCase& Case : Cases)
	{
		UTavroSettingsPanel* Panel = NewObject<UTavroSettingsPanel>(GetGameInstance());
		Panel->Theme = Case.Theme;
		Panel->Page = Case.Page;
		Panel->TakeWidget();
		const TSharedPtr<SZQMenu> Menu = Panel->GetMenu();
		ASSERT_TRUE(Menu.IsValid()) << U8(Case.Theme);
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1280.0, 720.0), FSlateLayoutTransform());
		Menu->Tick(Geometry, 1.0, 1.0f / 60.0f);
		Menu->Tick(Geometry, 1.1, 1.0f / 60.0f);
		const int32 Lines = GetLogLines().Num();
		for (int32 Frame = 0; Frame < 30; ++Frame)
		{
			Tick();
			Menu->Tick(Geometry, 1.2 + Frame / 60.0, 1.0f / 60.0f);
		}
		EXPECT_EQ(GetLogLines().Num(), Lines) << U8(Case.Theme) << " " << U8(Case.Page) << "\n" << U8(DescribeLog());
		EXPECT_GT(Menu->GetCore()->Rows.Num(), 0) << U8(Case.Theme) << " " << U8(Case.Page);
		Panel->ReleaseSlateResources(true);
	}
}

TEST_F(FSettingsPanelTest, WithoutTheEngineThePanelShowsNothing)
{
	UTavroSettingsPanel* Panel = NewObject<UTavroSettingsPanel>();
	EXPECT_EQ(Panel->TakeWidget(), SNullWidget::NullWidget);
	EXPECT_FALSE(Panel->GetMenu().IsValid());
	Panel->ReleaseSlateResources(true);
}
