// The fixture for tests of UMG widgets in a running game.

#include "UMGGameTest.h"

#include "Components/Widget.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GenericPlatform/ICursor.h"
#include "StandIn/SlateStandIn.h"
#include "Widgets/SWidget.h"
#include "Widgets/SWindow.h"

// Creates the Slate application before the base class starts the game, then gives each local
// player a Slate user with the same id as its controller. This overload hides both StartGame
// overloads of FEngineGameTest, so a test that calls it by its plain name gets this setup.
UGameInstance* FUMGGameTest::StartGame(int32 NumLocalPlayers)
{
	FSlateApplication::Create();
	UGameInstance* Game = FEngineGameTest::StartGame(NumLocalPlayers);
	for (int32 Index = 0; Index < NumLocalPlayers; ++Index)
	{
		FSlateApplication::Get().RegisterNewUser(GetLocalPlayer(Index)->GetControllerId());
	}
	// Without a viewport client or a window this block is skipped. The Contains check keeps a
	// window that is already listed from being added twice.
	if (const TSharedPtr<SWindow> Window = GetViewportClient() ? GetViewportClient()->GetWindow() : nullptr)
	{
		if (!FSlateApplication::Get().GetTopLevelWindows().Contains(Window.ToSharedRef()))
		{
			FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		}
	}
	return Game;
}

UClass* FUMGGameTest::DefineWidgetBlueprint(UClass* ParentClass, const FString& Name, StandIn::FWidgetBlueprintBuilder::FTreeBuilder BuildTree)
{
	return StandIn::FWidgetBlueprintBuilder(ParentClass, Name).WidgetTree(MoveTemp(BuildTree)).Build();
}

UUserWidget* FUMGGameTest::ShowUserWidget(UClass* Class, int32 PlayerIndex)
{
	UUserWidget* Widget = CreateWidget<UUserWidget>(GetPlayerController(PlayerIndex), Class);
	if (Widget)
	{
		Widget->AddToViewport();
		// The first paint gives the new widget its geometry, which PointOf reads.
		PaintFrame();
	}
	return Widget;
}

void FUMGGameTest::PaintFrame()
{
	FSlateApplication::Get().Tick(ESlateTickType::Widgets);
}

FVector2D FUMGGameTest::PointOf(const UWidget* Control, const FVector2D& Fraction) const
{
	const TSharedPtr<SWidget> Widget = Control ? Control->GetCachedWidget() : nullptr;
	if (!Widget.IsValid())
	{
		// ADD_FAILURE marks the test as failed but does not end it, so callers go on with the
		// desktop origin as their point.
		ADD_FAILURE() << "the control has no Slate widget";
		return FVector2D(0.0, 0.0);
	}
	const FGeometry& Geometry = Widget->GetPaintSpaceGeometry();
	// The fraction is taken in local space, before scale and offset apply: for a control of local
	// size 200 by 40, (0.5, 0.5) is local point (100, 20), which is then transformed.
	return Geometry.LocalToAbsolute(Geometry.GetLocalSize() * Fraction);
}

void FUMGGameTest::Press(const UWidget* Control, const FVector2D& Fraction)
{
	// The control's geometry is that of a painted frame.
	PaintFrame();
	MoveTo(PointOf(Control, Fraction));
	// The button event is given no position, so the pointer has to be moved first.
	StandIn::SendMouseButtonDown(EKeys::LeftMouseButton);
}

void FUMGGameTest::MoveTo(const FVector2D& ScreenPosition)
{
	PaintFrame();
	StandIn::SendMouseMove(ScreenPosition);
}

void FUMGGameTest::Release(const FVector2D& ScreenPosition)
{
	MoveTo(ScreenPosition);
	StandIn::SendMouseButtonUp(EKeys::LeftMouseButton);
}

void FUMGGameTest::Click(const UWidget* Control, const FVector2D& Fraction)
{
	Press(Control, Fraction);
	// The release point is read from the control again after the press, but before Release paints
	// its own frame.
	Release(PointOf(Control, Fraction));
}

void FUMGGameTest::TapKey(const FKey& Key)
{
	PaintFrame();
	StandIn::SendKeyDown(Key);
	StandIn::SendKeyUp(Key);
}

void FUMGGameTest::RepeatKey(const FKey& Key)
{
	PaintFrame();
	// The last argument marks the event as a repeat, and no key-up follows.
	StandIn::SendKeyDown(Key, FModifierKeysState(), true);
}
