// What the demo's tests share: a game of one local player with Slate, the settings runtime over the
// shipped recipes and the demo subsystem; test screens on the player's stack; keys and clicks sent
// through Slate; the game window painted and rendered.
#pragma once

#include "Brushes/SlateColorBrush.h"
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Flow/ZQMenuController.h"
#include "Framework/Application/SlateApplication.h"
#include "Players/ZQDialogQueue.h"
#include "Players/ZQPlayerScreens.h"
#include "RuntimeTestFixtures.h"
#include "Screens/ZQScreen.h"
#include "STavroDemoOverlay.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/SlateStandIn.h"
#include "StandIn/TextureStandIn.h"
#include "TavroDemoSubsystem.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SWindow.h"
#include "ZQText.h"

#include <filesystem>
#include <string>

namespace DemoTest
{
	inline std::string U8(const FString& Text)
	{
		return ZQText::ToStdString(Text);
	}

	// A screen of one colour that opens and closes at once.
	class FColourScreen final : public IZQScreen
	{
	public:
		FColourScreen(ETavroScreen InKind, const FLinearColor& Color) : Kind(InKind), Brush(Color) { Widget = SNew(SBorder).BorderImage(&Brush); }

		ETavroScreen GetKind() const override { return Kind; }
		TSharedRef<SWidget> GetWidget() override { return Widget.ToSharedRef(); }
		void Open() override {}
		float GetOpenProgress() const override { return 1.0f; }
		void Close(TFunction<void()> OnClosed) override { OnClosed(); }
		bool HandleBack() override { return false; }
		void FocusForUser(int32) override {}
		void CancelPendingFocus() override {}
		bool IsModal() const override { return true; }

		ETavroScreen Kind;
		FSlateColorBrush Brush;
		TSharedPtr<SBorder> Widget;
	};
}

class FDemoTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
		ResetProject();
	}

	void TearDown() override
	{
		ResetProject();
		FTavroRuntimeTest::TearDown();
	}

public:
	static void ResetProject()
	{
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->Theme = TEXT("noir");
		Project->bMainMenu = false;
		GetMutableDefault<UTavroDemoSubsystem>()->StorePageUrl.Empty();
	}

	// A game with the demo subsystem, ticked until the demo is ready (three ready ticks).
	UTavroDemoSubsystem& StartDemo(const TCHAR* Theme = TEXT("noir"))
	{
		GetMutableDefault<UTavroSettingsProjectSettings>()->Theme = Theme;
		StartGame(1);
		RequireEngineRuntime();
		TickFrames(3);
		return Demo();
	}

	UTavroDemoSubsystem& Demo() const
	{
		UTavroDemoSubsystem* Found = GetGameInstance() ? GetGameInstance()->GetSubsystem<UTavroDemoSubsystem>() : nullptr;
		if (!Found)
		{
			ADD_FAILURE() << "no demo subsystem";
			std::abort();
		}
		return *Found;
	}

	UTavroMenuSubsystem& Menu() const { return *GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>(); }
	UTavroSettingsPlayerSubsystem& Player() const { return *UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0)); }
	STavroDemoOverlay& Overlay() const
	{
		if (!Demo().GetOverlay())
		{
			ADD_FAILURE() << "no overlay";
			std::abort();
		}
		return *Demo().GetOverlay();
	}

	// A screen of that kind on the player's stack; its id.
	int32 Push(ETavroScreen Kind, const FLinearColor& Color = FLinearColor(0.1f, 0.1f, 0.1f, 0.0f))
	{
		FZQPlayerScreens& Stack = *Player().GetScreens();
		const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
		Entry->Id = Stack.TakeNextId();
		Entry->Kind = Kind;
		Entry->Screen = MakeShared<DemoTest::FColourScreen>(Kind, Color);
		if (Kind == ETavroScreen::Dialog)
		{
			FZQDialogQueue& Queue = *Player().GetDialogQueue();
			Entry->DialogId = Queue.Add();
			Queue.MarkShown(Entry->DialogId, Entry->Id);
		}
		EXPECT_TRUE(Stack.Push(Entry));
		return Entry->Id;
	}

	void Close(int32 ScreenId) { Player().GetScreens()->RemoveAt(ScreenId, ETavroScreenCloseReason::Code); }

	// Asks for the overlay as the menu item does and lets the demo's tick act on it.
	void RequestOverlay()
	{
		Menu().OnMenuEvent.Broadcast(FName(TEXT("demo.styles")), nullptr);
		Tick();
	}

	void MenuEvent(const TCHAR* Name) { Menu().OnMenuEvent.Broadcast(FName(Name), nullptr); }

	// The game window as the last frame painted it, rendered at its size.
	StandIn::FRenderedImage Render(const char* PictureName = nullptr) const
	{
		StandIn::FRenderedImage Image;
		const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
		const FSlateWindowElementList* Elements = Window ? StandIn::GetLastDrawElements(*Window) : nullptr;
		if (!Elements)
		{
			ADD_FAILURE() << "the game window was not painted";
			return Image;
		}
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor::Black;
		const FVector2D Size = Window->GetSizeInScreen();
		EXPECT_TRUE(StandIn::RenderFrame(*Elements, int32(Size.X), int32(Size.Y), Options, Image));
		if (PictureName)
		{
			const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "demo";
			std::filesystem::create_directories(Folder);
			EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / PictureName).string().c_str())), Image.Width, Image.Height, Image.Pixels));
		}
		return Image;
	}

	// The middle of a widget as it was last painted, in screen space.
	static FVector2D CentreOf(const TSharedPtr<SWidget>& Widget)
	{
		const FGeometry& Geometry = Widget->GetPaintSpaceGeometry();
		return Geometry.LocalToAbsolute(Geometry.GetLocalSize() * 0.5);
	}

	static bool IsNear(const FColor& Pixel, const FLinearColor& Expected, int32 Tolerance = 6)
	{
		const FColor Want = Expected.ToFColor(true);
		return FMath::Abs(int32(Pixel.R) - Want.R) <= Tolerance && FMath::Abs(int32(Pixel.G) - Want.G) <= Tolerance && FMath::Abs(int32(Pixel.B) - Want.B) <= Tolerance;
	}
};
