// The overlay driver category: the FPS counter overlay that measures the frame rate, resolves the
// counter's look and places one counter widget on every game viewport.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "Templates/Function.h"
#include "UI/SZQFpsCounter.h"
#include "UI/ZQFpsDisplay.h"
#include "UI/ZQLook.h"
#include "UObject/WeakObjectPtr.h"

class FZQMenuSkin;
class SWidget;
class UGameInstance;
class UGameViewportClient;
class UWorld;

namespace zq
{
	struct Theme;
}

// A game viewport as listed in one frame: its client, the client's content widget and its world.
struct FZQOverlayViewport
{
	UGameViewportClient* Client = nullptr;
	TSharedPtr<SWidget> Content;
	TWeakObjectPtr<UWorld> World;
};

// A counter widget placed on one game viewport. Everything engine-side is held weakly: a client
// or content widget may go at any time.
struct FZQFpsCounterRecord
{
	TWeakObjectPtr<UGameViewportClient> Client;
	// The content widget the counter was added to.
	TWeakPtr<SWidget> Content;
	TWeakObjectPtr<UWorld> World;
	TSharedPtr<SZQFpsCounter> Counter;

	// Where the three were, compared each frame before the weak references are asked, which stay
	// the judges of whether they still live.
	const UGameViewportClient* ClientAddress = nullptr;
	const SWidget* ContentAddress = nullptr;
	const UWorld* WorldAddress = nullptr;
	// The frame of the overlay that last met the record's viewport.
	uint32 SeenFrame = 0;
	// The overlay's placement revision the counter's corner and placement were last set at.
	uint32 PlacementRevision = 0;
	// Whether the loading screen of the world's game instance showed when last asked, at which
	// loading-screen stamp and for which game instance.
	bool bLoadingScreenShown = false;
	bool bLoadingStampValid = false;
	uint32 LoadingStamp = 0;
	const UGameInstance* MenusOwner = nullptr;
};

class FZQDriversOverlay : public FZQDrivers
{
public:
	// Fills the list in place of the engine's world contexts.
	using FViewportLister = TFunction<void(TArray<FZQOverlayViewport>&)>;

	// Over the game viewports' own widgets, below menus.
	static constexpr int32 CounterZOrder = 250;

	using FZQDrivers::FZQDrivers;
	~FZQDriversOverlay();

	// The core-ticker callback of every frame: the smoother, the look and text on its updates, then
	// the counters follow the viewports. Always true.
	bool Tick(float DeltaSeconds);
	// Reconciles the counter widgets with the game viewports, and places and hides each.
	void ShowCounter();
	// Text from the smoother by mode, and the 100 FPS template, pushed to every counter.
	void RefreshCounterText();
	// The next refresh formats the text, though its numbers stayed (the texts may have changed).
	void ForgetCounterText();
	// Resolves the look when its theme, contrast, scale or compile changed (always when forced) and
	// pushes it to every counter.
	void ApplyLook(bool bForce);
	// The project's corner on every counter.
	void ApplyCorner();
	// Takes the menu scale and safe margin of the runtime's screen record, which every counter
	// is placed by.
	void ReadScreen();
	// The counter's look from the skin's part "fps", with the overlay's defaults and a readable text.
	static FZQCounterStyle ResolveCounterStyle(const FZQMenuSkin& Skin);
	// Game and play-in-editor viewports, each client once.
	void CollectViewports(TArray<FZQOverlayViewport>& OutViewports) const;
	// Takes every counter out of its viewport and forgets the records.
	void RemoveCounters();
	// Mode off, ticker and handlers removed, counters gone, smoother and text reset; safe to repeat.
	void Shutdown();
	// The per-frame ticker and the runtime's handlers, then the look forced.
	void Start();

	EZQFpsMode Mode = EZQFpsMode::Off;
	TArray<FZQFpsCounterRecord> Counters;
	FZQFpsSmoother Smoother;
	FText Text;
	FText WidthTemplate;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle RecipesReloadedHandle;
	FDelegateHandle ChangedHandle;
	FDelegateHandle ValuesChangedHandle;
	FDelegateHandle ScreenChangedHandle;
	FViewportLister ViewportLister;
	TSharedPtr<FZQMenuSkin> Skin;
	FZQCounterStyle CounterStyle;
	// What the last applied look was made from, kept as its parts so that an unchanged look is
	// recognised without formatting a string.
	struct FLookSignature
	{
		FString ThemeId;
		bool bHighContrast = false;
		// Thousandths, as the look tells scales apart.
		int32 ScaleMilli = 0;
		uint32 Revision = 0;
	};
	FLookSignature LookSignature;
	FZQHighContrastProbe HighContrast;
	bool bLookValid = false;
	const zq::Theme* LookTheme = nullptr;
	// From the screen record: the menu scale (0: none) and the safe margin.
	float PlacementScale = 0.0f;
	FMargin PlacementMargin;
	// Grows whenever the corner or the placement changes, so that a counter placed at the current
	// revision is left alone.
	uint32 PlacementRevision = 1;
	ETavroScreenCorner PlacedCorner = ETavroScreenCorner::TopRight;

private:
	// The game viewports as CollectViewports lists them, each handed to the visitor (client, its
	// content widget, world) without a list being made; a client met twice is handed twice.
	template <typename VisitorType>
	void ForEachViewport(VisitorType&& Visit);
	// The record of a live client; Hint is the index to look at first.
	FZQFpsCounterRecord* FindRecord(const UGameViewportClient& Client, int32 Hint);
	// Takes the record's counter out of the content widget it was added to, while that lives.
	static void TakeOutOfContent(const FZQFpsCounterRecord& Record);
	// The world's game instance reports its loading screen as visible.
	static bool IsLoadingScreenShown(FZQFpsCounterRecord& Record, const UWorld* World);

	// What the counter's text shows: the mode, the rounded frames per second and tenths of a millisecond.
	struct FCounterKey
	{
		EZQFpsMode Mode = EZQFpsMode::Off;
		long long Fps = 0;
		long long FrameTenths = 0;
		bool bSample = false;
		bool operator==(const FCounterKey&) const = default;
	};
	FCounterKey CounterKey;
	bool bCounterKeyValid = false;
	// The viewports a lister gave this frame; kept so that its room is reused, emptied after each use.
	TArray<FZQOverlayViewport> ListedViewports;
	uint32 FrameStamp = 0;
};
