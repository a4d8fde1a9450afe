// The game viewport: split-screen shares of the local players, widget content by z order, the
// viewport's size and its resize event, and the local players' Slate users.

#include "SlateTestWidgets.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "EngineGameTest.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "Slate/SceneViewport.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWidget.h"
#include "Widgets/SWindow.h"

// Checks what the game viewport shows and reports, and what its local players get from it. Shares
// and widget content are turned into short lines of text, so that a whole layout is compared at
// once and in order. The tests start games with different player counts, sizes or no viewport,
// change something through the viewport client, the game instance or Slate, and read the result
// back.
class FViewportTest : public FEngineGameTest
{
protected:
	// Writes each player's share as "x,y widthxheight" in fractions of the viewport, in the order
	// of the local player list. %g drops trailing zeros, so the lower half reads "0,0.5 1x0.5".
	TArray<FString> DescribeShares() const
	{
		TArray<FString> Shares;
		for (ULocalPlayer* Player : GetGameInstance()->GetLocalPlayers())
		{
			Shares.Add(FString::Printf(TEXT("%g,%g %gx%g"), Player->Origin.X, Player->Origin.Y, Player->Size.X, Player->Size.Y));
		}
		return Shares;
	}
};

TEST_F(FViewportTest, LocalPlayersShareTheViewportByTheirNumber)
{
	struct FCase
	{
		int32 NumPlayers;
		TArray<FString> Shares;
	};
	// Two players are stacked. With three, the first keeps the whole upper half and the others
	// split the lower one, so the third starts at 0.5,0.5 with a size of 0.5x0.5. Four get a
	// quarter each, row by row.
	const FCase Cases[] = {
		{1, {TEXT("0,0 1x1")}},
		{2, {TEXT("0,0 1x0.5"), TEXT("0,0.5 1x0.5")}},
		{3, {TEXT("0,0 1x0.5"), TEXT("0,0.5 0.5x0.5"), TEXT("0.5,0.5 0.5x0.5")}},
		{4, {TEXT("0,0 0.5x0.5"), TEXT("0.5,0 0.5x0.5"), TEXT("0,0.5 0.5x0.5"), TEXT("0.5,0.5 0.5x0.5")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.NumPlayers);
		StartGame(Case.NumPlayers);
		EXPECT_EQ(DescribeShares(), Case.Shares);
		// Ends the game so that the next row starts with its own number of players.
		StopGame();
	}

	// A player leaving gives its share back.
	StartGame(3);
	// Removes the middle one of three. The others are laid out again as two, so the former third
	// player grows from the lower right quarter to the whole lower half.
	GetGameInstance()->RemoveLocalPlayer(GetLocalPlayer(1));
	EXPECT_EQ(DescribeShares(), TArray<FString>({TEXT("0,0 1x0.5"), TEXT("0,0.5 1x0.5")}));

	// Without a viewport nobody has a share.
	StopGame();
	StandIn::FGameStartOptions Headless;
	Headless.NumLocalPlayers = 2;
	// The players still exist, hence two entries, but their origin and size are zero.
	Headless.bCreateViewport = false;
	StartGame(Headless);
	EXPECT_EQ(DescribeShares(), TArray<FString>({TEXT("0,0 0x0"), TEXT("0,0 0x0")}));
}

TEST_F(FViewportTest, ContentIsLaidOverTheGameByZOrder)
{
	StartGame(1);
	UGameViewportClient* Client = GetViewportClient();
	ASSERT_NE(Client, nullptr);
	EXPECT_EQ(GEngine->GameViewport, Client);
	EXPECT_EQ(Client->GetWorld(), GetGameWorld());
	EXPECT_EQ(Client->GetGameInstance(), GetGameInstance());

	const TSharedRef<SWidget> Counter = SNew(STestLeaf);
	const TSharedRef<SWidget> FirstHost = SNew(STestLeaf);
	const TSharedRef<SWidget> Fade = SNew(STestLeaf);
	const TSharedRef<SWidget> SecondHost = SNew(STestLeaf);
	// The widgets are added out of order on purpose. The list has to come back sorted by z order,
	// with the two hosts at 240 in the order they were added.
	Client->AddViewportWidgetContent(Counter, 250);
	Client->AddViewportWidgetContent(FirstHost, 240);
	Client->AddViewportWidgetContent(Fade, 260);
	Client->AddViewportWidgetContent(SecondHost, 240);
	// A widget already shown keeps its place.
	Client->AddViewportWidgetContent(Counter, 0);

	// Recognises the widgets by identity, not by type, as all four are of the same type. Any other
	// widget would show up as "?".
	auto Describe = [Client, &Counter, &FirstHost, &Fade, &SecondHost] {
		TArray<FString> Lines;
		for (const StandIn::FViewportContent& Entry : StandIn::GetViewportContent(Client))
		{
			const TCHAR* Name = Entry.Widget == Counter ? TEXT("counter") : Entry.Widget == FirstHost ? TEXT("host 1") : Entry.Widget == Fade ? TEXT("fade") : Entry.Widget == SecondHost ? TEXT("host 2") : TEXT("?");
			Lines.Add(FString::Printf(TEXT("%d %s"), Entry.ZOrder, Name));
		}
		return Lines;
	};
	EXPECT_EQ(Describe(), TArray<FString>({TEXT("240 host 1"), TEXT("240 host 2"), TEXT("250 counter"), TEXT("260 fade")}));

	Client->RemoveViewportWidgetContent(FirstHost);
	// Removing a widget that is already gone does nothing; the other host at 240 must stay.
	Client->RemoveViewportWidgetContent(FirstHost);
	EXPECT_EQ(Describe(), TArray<FString>({TEXT("240 host 2"), TEXT("250 counter"), TEXT("260 fade")}));

	Client->RemoveAllViewportWidgets();
	EXPECT_EQ(Describe(), TArray<FString>());
}

TEST_F(FViewportTest, TheViewportReportsItsSizeAndItsResizes)
{
	StandIn::FGameStartOptions Options;
	Options.ViewportSize = FIntPoint(1280, 720);
	StartGame(Options);
	UGameViewportClient* Client = GetViewportClient();
	// Starts with values no viewport has, so the check shows that GetViewportSize filled in both.
	FVector2D Size(-1.0, -1.0);
	Client->GetViewportSize(Size);
	EXPECT_EQ(Size, FVector2D(1280.0, 720.0));

	TArray<FString> Resized;
	// The event is static and shared by all viewports, so the handler notes whether the call came
	// from this client's viewport. The size is read inside the handler, which shows that it is
	// already the new one when the event fires.
	FViewport::ViewportResizedEvent.AddLambda([&Resized, Client](FViewport* Viewport, uint32 Unused) {
		Resized.Add(FString::Printf(TEXT("%s %dx%d %u"), Viewport == Client->GetGameViewport() ? TEXT("game") : TEXT("other"), Viewport->GetSizeXY().X, Viewport->GetSizeXY().Y, Unused));
	});
	StandIn::ResizeViewport(Client, FIntPoint(2560, 1440));
	EXPECT_EQ(Resized, TArray<FString>({TEXT("game 2560x1440 0")}));
	Client->GetViewportSize(Size);
	EXPECT_EQ(Size, FVector2D(2560.0, 1440.0));

	// The engine's defaults for a new viewport: captured for good, locked on capture, cursor shown.
	EXPECT_EQ(Client->GetMouseCaptureMode(), EMouseCaptureMode::CapturePermanently);
	EXPECT_EQ(Client->GetMouseLockMode(), EMouseLockMode::LockOnCapture);
	EXPECT_FALSE(Client->HideCursorDuringCapture());
	EXPECT_FALSE(Client->IgnoreInput());
	// The game window: window, viewport widget, and the overlay content goes into as the viewport's content.
	ASSERT_TRUE(Client->GetWindow().IsValid());
	ASSERT_TRUE(Client->GetGameViewportWidget().IsValid());
	EXPECT_EQ(Client->GetGameViewportWidget()->GetParentWidget(), Client->GetWindow());
	// The parent links are followed from the inside out: the overlay sits in the viewport widget,
	// which sits in the window.
	const TSharedPtr<SWidget> Overlay = Client->GetGameViewportWidget()->GetContent();
	ASSERT_TRUE(Overlay.IsValid());
	EXPECT_EQ(Overlay->GetParentWidget(), Client->GetGameViewportWidget());
	EXPECT_EQ(Overlay->GetTypeAsString(), TEXT("SOverlay"));
}

TEST_F(FViewportTest, APlayersSlateUserFollowsItsControllerId)
{
	StartGame(2);
	// The user is looked up on each call, not stored when the player is made: the same players
	// give null here and a user once Slate has one for them.
	EXPECT_EQ(GetLocalPlayer(0)->GetSlateUser(), nullptr);

	FSlateApplication::Create();
	ASSERT_NE(GetLocalPlayer(0)->GetSlateUser(), nullptr);
	EXPECT_EQ(GetLocalPlayer(0)->GetSlateUser()->GetUserIndex(), 0);
	// Slate makes users for gamepads as they appear.
	EXPECT_EQ(GetLocalPlayer(1)->GetSlateUser(), nullptr);
	// Registers the user with the second player's index, after which that player finds it without
	// a restart of the game.
	FSlateApplication::Get().RegisterNewUser(1);
	ASSERT_NE(GetLocalPlayer(1)->GetSlateUser(), nullptr);
	EXPECT_EQ(GetLocalPlayer(1)->GetSlateUser()->GetUserIndex(), 1);
}
