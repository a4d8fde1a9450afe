// The overlay driver category: the FPS counter overlay, its driver and their registration.
#include "Drivers/ZQDriversOverlay.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Recipes/ZQRecipeSources.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsScreenTypes.h"
#include "UI/ZQColor.h"
#include "UI/ZQLook.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQViewportContent.h"
#include "ZQText.h"

#include <cmath>

namespace
{
	// Lowest contrast of the counter's text on its box.
	constexpr float CounterContrast = 4.5f;
	// The text is never drawn below this many pixels.
	constexpr float MinTextPixels = 18.0f;

	const FName& FpsPart()
	{
		static const FName Part(TEXT("fps"));
		return Part;
	}

	const FString& DefaultThemeId()
	{
		static const FString Id(TEXT("noir"));
		return Id;
	}

	// The result refers to the settings object's own string or to the static default, so a caller
	// that needs it later has to copy it, as ApplyLook does into its signature.
	const FString& ProjectThemeId()
	{
		const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
		return Settings && !Settings->Theme.IsEmpty() ? Settings->Theme : DefaultThemeId();
	}

	ETavroScreenCorner ProjectCorner()
	{
		const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
		return Settings ? Settings->FpsCounterCorner : ETavroScreenCorner::TopRight;
	}

	// The weights add up to 1, so white gives 1 and black 0. Channels are clamped first and alpha
	// is ignored.
	float RelativeLuminance(const FLinearColor& Color)
	{
		return 0.2126f * FMath::Clamp(Color.R, 0.0f, 1.0f) + 0.7152f * FMath::Clamp(Color.G, 0.0f, 1.0f) + 0.0722f * FMath::Clamp(Color.B, 0.0f, 1.0f);
	}
}

// The ticker and the handlers point at this object: they go with it.
FZQDriversOverlay::~FZQDriversOverlay()
{
	Shutdown();
}

// The look and the text are renewed only when the smoother reports a new reading, but the counters
// are checked every frame, since viewports, their content and loading screens can change in
// between. Returning true keeps the ticker running.
bool FZQDriversOverlay::Tick(float DeltaSeconds)
{
	if (Smoother.AddFrame(DeltaSeconds))
	{
		ApplyLook(false);
		RefreshCounterText();
	}
	ShowCounter();
	return true;
}

void FZQDriversOverlay::RefreshCounterText()
{
	// The numbers as the text rounds them: a steady frame rate keeps its text, so that its frames
	// format nothing.
	const double Fps = Smoother.GetFps();
	const double FrameMs = Smoother.GetFrameMilliseconds();
	// Two readings with equal keys print alike: 59.6 and 60.3 frames both round to 60, and 16.67
	// ms is kept as 167 tenths. Outside FpsMs the milliseconds count as 0, so their changes cause
	// no formatting. The last field tells "no sample yet" from a true reading of 0.
	const FCounterKey Key{Mode, std::llround(FMath::Max(Fps, 0.0)), Mode == EZQFpsMode::FpsMs ? std::llround(FMath::Max(FrameMs, 0.0) * 10.0) : 0, Smoother.HasSample()};
	if (bCounterKeyValid && Key == CounterKey)
	{
		// Every counter has this text already: a new one is given it when made.
		return;
	}
	CounterKey = Key;
	bCounterKeyValid = true;
	const IZQRuntimeServices* Runtime = GetRuntime();
	Text = Smoother.HasSample() ? ZQFpsText::Format(Runtime, Mode, Fps, FrameMs) : FText::GetEmpty();
	// Formatted from fixed numbers, so it follows the mode and the runtime but not the frame rate.
	WidthTemplate = ZQFpsText::Format(Runtime, Mode, 100.0, 10.0);
	for (const FZQFpsCounterRecord& Record : Counters)
	{
		Record.Counter->SetText(Text, WidthTemplate);
	}
}

// Only the key is dropped. The counters go on showing the old text until RefreshCounterText runs
// again.
void FZQDriversOverlay::ForgetCounterText()
{
	bCounterKeyValid = false;
}

// Everything the look depends on is gathered into a signature, and the skin and style are rebuilt
// only when it differs or bForce is set. This makes the call cheap enough for Tick to repeat.
void FZQDriversOverlay::ApplyLook(bool bForce)
{
	IZQRuntimeServices* Runtime = GetRuntime();
	const FString& ThemeId = ProjectThemeId();
	const bool bHighContrast = HighContrast.IsHighContrast(Runtime);
	const float Scale = Runtime ? Runtime->GetUiScale() : 1.0f;
	// Whole thousandths compare exactly: a scale of 1.25 is 1250, and a drift from 1.0 to 1.0004
	// still gives 1000 and rebuilds nothing.
	const int32 ScaleMilli = int32(std::lround(double(Scale) * 1000.0));
	const uint32 Revision = Runtime ? Runtime->GetRecipeRevision() : 0;
	// The themes change only with a compile, so an unchanged signature finds the same theme.
	if (!bForce && bLookValid && LookSignature.ThemeId.Equals(ThemeId, ESearchCase::CaseSensitive) && LookSignature.bHighContrast == bHighContrast &&
		LookSignature.ScaleMilli == ScaleMilli && LookSignature.Revision == Revision)
	{
		return;
	}
	FString UsedId;
	const zq::Theme* Theme = Runtime ? Runtime->FindTheme(ThemeId, UsedId) : nullptr;
	// The signature is stored even when no theme was found, so a missing theme is not searched for
	// again until a part of the signature changes or a rebuild is forced.
	LookSignature = FLookSignature{ThemeId, bHighContrast, ScaleMilli, Revision};
	bLookValid = true;
	LookTheme = Theme;

	if (!Skin.IsValid())
	{
		Skin = MakeShared<FZQMenuSkin>();
	}
	// A theme can only have come from a runtime, so Runtime is not null inside this branch.
	if (Theme)
	{
		Skin->SetTheme(*Theme, bHighContrast, FZQPalette(), Runtime->GetPluginFolder(), Scale);
		Skin->SetReadRoots(MakeShared<const FZQReadRoots>(Runtime->GetReadRoots()));
	}
	else
	{
		Skin->Reset();
	}
	// The style is resolved without a theme too, and is kept for counters that ShowCounter makes
	// later.
	CounterStyle = ResolveCounterStyle(*Skin);
	for (const FZQFpsCounterRecord& Record : Counters)
	{
		Record.Counter->SetStyle(CounterStyle, Skin->MakeFontResolver());
	}
}

void FZQDriversOverlay::ReadScreen()
{
	const IZQRuntimeServices* Runtime = GetRuntime();
	const FTavroScreenInfo* Screen = Runtime ? &Runtime->GetScreen() : nullptr;
	// A scale of 0.05 or less, or no runtime at all, is handed on as 0.
	PlacementScale = Screen && Screen->MenuScale > 0.05f ? Screen->MenuScale : 0.0f;
	PlacementMargin = Screen ? Screen->SafeMargin : FMargin();
	// The new revision makes ShowCounter place every record once more, including any counter made
	// after this call.
	++PlacementRevision;
	for (const FZQFpsCounterRecord& Record : Counters)
	{
		Record.Counter->SetPlacement(PlacementScale, PlacementMargin);
	}
}

void FZQDriversOverlay::ApplyCorner()
{
	const ETavroScreenCorner Corner = ProjectCorner();
	for (const FZQFpsCounterRecord& Record : Counters)
	{
		Record.Counter->SetCorner(Corner);
	}
}

// The style is built in layers: the theme's values, defaults for what the theme leaves out, the
// smallest text size, and last the contrast of text and box. The contrast steps need the final
// colours, so they stay at the end.
FZQCounterStyle FZQDriversOverlay::ResolveCounterStyle(const FZQMenuSkin& Skin)
{
	const FName& Part = FpsPart();
	FZQCounterStyle Style;
	Style.Box = Skin.GetBoxStyle(Part);
	Style.Text = Skin.GetTextStyle(Part);

	// What the theme leaves open: a dark translucent box with a thin line, rounded, padded, and
	// the ink colour in the mono face.
	const FLinearColor Ground = Skin.GetColor("bg", FLinearColor(0.005f, 0.006f, 0.008f, 1.0f));
	if (!Skin.HasStyleValue(Part, "bg"))
	{
		Style.Box.Background = FZQFill::MakeSolid(FLinearColor(Ground.R, Ground.G, Ground.B, 0.9f));
	}
	if (!Skin.HasStyleValue(Part, "border"))
	{
		Style.Box.Border.Width = 1.0f;
		Style.Box.Border.Fill = FZQFill::MakeSolid(Skin.GetColor("line", FLinearColor(0.02f, 0.025f, 0.035f, 1.0f)));
	}
	// A chamfer counts as a corner shape of its own, so a theme that sets one gets no default
	// radius.
	if (!Skin.HasStyleValue(Part, "radius") && !Skin.HasStyleValue(Part, "chamfer"))
	{
		for (float& Radius : Style.Box.Radius)
		{
			Radius = 4.0f;
		}
	}
	if (!Skin.HasStyleValue(Part, "pad"))
	{
		Style.Box.Padding = FMargin(12.0f, 4.0f, 12.0f, 4.0f);
	}
	if (!Skin.HasStyleValue(Part, "font"))
	{
		Style.Text.Font = FName(TEXT("mono"));
	}
	if (!Skin.HasStyleValue(Part, "size"))
	{
		Style.Text.Size = 18.0f;
	}
	if (!Skin.HasStyleValue(Part, "color"))
	{
		Style.Text.Color = Skin.GetColor("ink", FLinearColor::White);
	}
	// The smallest size is divided by the scales that enlarge or shrink the text: with a font
	// scale of 1 and a UI scale of 0.5 it is 36, which is drawn at 18 pixels. The 0.01 prevents a
	// division by zero.
	Style.Text.Size = FMath::Max(Style.Text.Size, MinTextPixels / FMath::Max(Skin.GetFontScale() * Skin.GetUiScale(), 0.01f));
	// Opacity is baked in before the contrast steps, which read the background's colours.
	Style.Box.BakeOpacity();

	// The text stays readable on its box: the box grows opaque, and at last the text turns white or black.
	FZQFill& Background = Style.Box.Background;
	if (Background.Kind == FZQFill::KindGradient)
	{
		// A gradient is kept only if it has stops and each of them reaches the contrast. One
		// failing stop turns the whole fill into its average colour, which the steps below can
		// then adjust.
		const bool bAllReadable = !Background.Stops.IsEmpty() &&
			Background.Stops.FindByPredicate([&Style](const FLinearColor& Stop) { return ZQColor::MinContrast(Style.Text.Color, Stop) < CounterContrast; }) == nullptr;
		if (bAllReadable)
		{
			return Style;
		}
		Background = FZQFill::MakeSolid(Background.GetAverageColor());
	}
	else if (Background.Kind != FZQFill::KindSolid)
	{
		// Any other kind of fill starts as the ground colour at zero opacity, and the loop below
		// makes it only as opaque as the text needs.
		Background = FZQFill::MakeSolid(FLinearColor(Ground.R, Ground.G, Ground.B, 0.0f));
	}
	Background.Color.A = FMath::Clamp(Background.Color.A, 0.0f, 1.0f);
	// Opacity grows in steps of 0.05 and is capped at 1, so the loop ends: a box at 0.9 tries 0.95
	// and then 1.
	while (ZQColor::MinContrast(Style.Text.Color, Background.Color) < CounterContrast && Background.Color.A < 1.0f)
	{
		Background.Color.A = FMath::Min(Background.Color.A + 0.05f, 1.0f);
	}
	if (ZQColor::MinContrast(Style.Text.Color, Background.Color) < CounterContrast)
	{
		const float L = RelativeLuminance(Background.Color);
		// The box is opaque by now, so the better of white and black is chosen by contrast ratio.
		// A luminance of 0.1 gives 7 for white against 3 for black; 0.5 gives about 1.9 against
		// 11. The better one never falls below about 4.58, the value where both are equal, so it
		// meets the limit of 4.5.
		Style.Text.Color = (1.0f + 0.05f) / (L + 0.05f) >= (L + 0.05f) / 0.05f ? FLinearColor::White : FLinearColor::Black;
	}
	return Style;
}

template <typename VisitorType>
void FZQDriversOverlay::ForEachViewport(VisitorType&& Visit)
{
	if (ViewportLister)
	{
		// The list is a member, so its room is reused each frame. Visit must therefore not start
		// another walk, which would empty the list under this loop.
		ListedViewports.Reset();
		ViewportLister(ListedViewports);
		for (FZQOverlayViewport& Viewport : ListedViewports)
		{
			if (Viewport.Client)
			{
				Visit(*Viewport.Client, Viewport.Content, Viewport.World.Get());
			}
		}
		// The list holds the content widgets: it must not keep them alive until the next frame.
		ListedViewports.Reset();
		return;
	}
	if (!GEngine)
	{
		return;
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		UGameViewportClient* Client = Context.GameViewport;
		if ((Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE) && Client)
		{
			// Several world contexts may name the same client, so Visit can meet it twice;
			// ShowCounter guards against that with SeenFrame.
			Visit(*Client, ZQViewportContent::GetCurrent(*Client), Context.World());
		}
	}
}

void FZQDriversOverlay::CollectViewports(TArray<FZQOverlayViewport>& OutViewports) const
{
	if (ViewportLister)
	{
		// The lister's entries are passed on as they are; only the engine walk below skips clients
		// already in the list.
		ViewportLister(OutViewports);
		return;
	}
	if (!GEngine)
	{
		return;
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		UGameViewportClient* Client = Context.GameViewport;
		if ((Context.WorldType != EWorldType::Game && Context.WorldType != EWorldType::PIE) || !Client)
		{
			continue;
		}
		if (OutViewports.ContainsByPredicate([Client](const FZQOverlayViewport& Listed) { return Listed.Client == Client; }))
		{
			continue;
		}
		OutViewports.Add(FZQOverlayViewport{Client, ZQViewportContent::GetCurrent(*Client), Context.World()});
	}
}

FZQFpsCounterRecord* FZQDriversOverlay::FindRecord(const UGameViewportClient& Client, int32 Hint)
{
	// Viewports are met in the same order every frame: the record after the last one met is
	// usually the one.
	if (Counters.IsValidIndex(Hint) && Counters[Hint].ClientAddress == &Client && Counters[Hint].Client.Get() == &Client)
	{
		return &Counters[Hint];
	}
	for (FZQFpsCounterRecord& Record : Counters)
	{
		// The address alone is not enough, because a new client may be created where a destroyed
		// one was. The weak pointer no longer resolves for the old record, so that one is never
		// matched.
		if (Record.ClientAddress == &Client && Record.Client.Get() == &Client)
		{
			return &Record;
		}
	}
	return nullptr;
}

void FZQDriversOverlay::TakeOutOfContent(const FZQFpsCounterRecord& Record)
{
	if (Record.Counter.IsValid())
	{
		// The counter leaves the content widget it was put into, which may not be the one the
		// viewport shows now.
		ZQViewportContent::Remove(Record.Client.Get(), Record.Content.Pin(), Record.Counter.ToSharedRef());
	}
}

bool FZQDriversOverlay::IsLoadingScreenShown(FZQFpsCounterRecord& Record, const UWorld* World)
{
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	// Asked again only when some loading screen showed or hid, or the world's game instance changed.
	const uint32 Stamp = FZQMenuController::GetLoadingScreenStamp();
	// The valid flag matters for a new record, whose initial owner and stamp could otherwise pass
	// for a cached answer. Without a world or a menu subsystem the answer is false.
	if (Record.MenusOwner == GameInstance && Record.LoadingStamp == Stamp && Record.bLoadingStampValid)
	{
		return Record.bLoadingScreenShown;
	}
	const UTavroMenuSubsystem* Menus = GameInstance ? GameInstance->GetSubsystem<UTavroMenuSubsystem>() : nullptr;
	Record.MenusOwner = GameInstance;
	Record.LoadingStamp = Stamp;
	Record.bLoadingStampValid = true;
	Record.bLoadingScreenShown = Menus && Menus->IsLoadingScreenVisible();
	return Record.bLoadingScreenShown;
}

void FZQDriversOverlay::ShowCounter()
{
	if (Mode == EZQFpsMode::Off)
	{
		RemoveCounters();
		return;
	}
	// The project settings tell no one of a change: the corner is read every frame.
	const ETavroScreenCorner Corner = ProjectCorner();
	if (Corner != PlacedCorner)
	{
		PlacedCorner = Corner;
		// A raised revision makes every record take the new corner in the walk below.
		++PlacementRevision;
	}

	// One walk of the viewports: each is matched with its record (made when it has none) and the
	// records no viewport met this frame are dropped afterwards.
	++FrameStamp;
	// Each visit sets the hint to the index after its own record, so with two viewports the second
	// is found at index 1 without a search.
	int32 Hint = 0;
	ForEachViewport([&](UGameViewportClient& Client, const TSharedPtr<SWidget>& Content, UWorld* World) {
		FZQFpsCounterRecord* Record = FindRecord(Client, Hint);
		if (Record && Record->SeenFrame == FrameStamp)
		{
			// A client listed twice is served once.
			return;
		}
		if (!Record)
		{
			TSharedRef<SZQFpsCounter> Counter = SNew(SZQFpsCounter).Corner(Corner);
			Counter->SetStyle(CounterStyle, Skin.IsValid() ? Skin->MakeFontResolver() : FZQFontResolver());
			// A new counter needs the current text at once, since RefreshCounterText does nothing
			// while the key is unchanged.
			Counter->SetText(Text, WidthTemplate);
			FZQFpsCounterRecord& Added = Counters.AddDefaulted_GetRef();
			Added.Client = &Client;
			Added.ClientAddress = &Client;
			Added.Counter = Counter;
			// The record's address is taken after the array has grown, as adding may move the
			// elements. It is used only within this visit.
			Record = &Added;
		}
		// Up to date while the counter still hangs in the content widget the viewport shows now.
		if (!(Record->Counter->IsParentValid() && Record->Content.IsValid() && Record->ContentAddress == Content.Get()))
		{
			// The counter is taken out of its old content before it is added again, so that it
			// never hangs in two parents.
			TakeOutOfContent(*Record);
			Record->Content = Content;
			Record->ContentAddress = Content.Get();
			Client.AddViewportWidgetContent(Record->Counter.ToSharedRef(), CounterZOrder);
		}
		if (Record->WorldAddress != World)
		{
			Record->World = World;
			Record->WorldAddress = World;
		}
		Record->SeenFrame = FrameStamp;
		// Each record remembers the revision it was placed with, so corner and margins are set
		// only after a change.
		if (Record->PlacementRevision != PlacementRevision)
		{
			Record->Counter->SetCorner(Corner);
			Record->Counter->SetPlacement(PlacementScale, PlacementMargin);
			Record->PlacementRevision = PlacementRevision;
		}
		// During a loading screen the counter is hidden but stays in the content, so it returns
		// without being added again.
		Record->Counter->SetHidden(IsLoadingScreenShown(*Record, World));
		Hint = int32(Record - Counters.GetData()) + 1;
	});
	// Walking backwards keeps the indices right: removing index 1 of three moves index 2 down to
	// 1, and that one has been checked already.
	for (int32 Index = Counters.Num() - 1; Index >= 0; --Index)
	{
		if (Counters[Index].SeenFrame != FrameStamp)
		{
			TakeOutOfContent(Counters[Index]);
			Counters.RemoveAt(Index);
		}
	}
}

void FZQDriversOverlay::RemoveCounters()
{
	for (const FZQFpsCounterRecord& Record : Counters)
	{
		TakeOutOfContent(Record);
	}
	Counters.Empty();
}

// Runs when the mode leaves Off, and must be paired with Shutdown before it runs again, or a
// second ticker and second handlers would be added.
void FZQDriversOverlay::Start()
{
	Smoother.Reset();
	ForgetCounterText();
	// The raw delegate does not keep this object alive, so the ticker has to be removed before the
	// object goes.
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateRaw(this, &FZQDriversOverlay::Tick));
	if (IZQRuntimeServices* Runtime = GetRuntime())
	{
		// Recipes and looks may bring new texts and themes: the look is made anew and the next
		// refresh formats the text.
		RecipesReloadedHandle = Runtime->OnRecipesReloaded().AddLambda([this]() {
			ForgetCounterText();
			ApplyLook(true);
		});
		ChangedHandle = Runtime->OnChanged().AddLambda([this]() {
			ForgetCounterText();
			ApplyLook(true);
		});
		ValuesChangedHandle = Runtime->OnValuesChanged().AddLambda([this]() {
			ForgetCounterText();
			ApplyCorner();
		});
		ScreenChangedHandle = Runtime->OnScreenChanged().AddLambda([this]() { ReadScreen(); });
	}
	// The handlers report only later changes, so the present screen and look are read once here,
	// before the first counter is made. The look is forced because an earlier run may have left a
	// matching signature.
	ReadScreen();
	ApplyLook(true);
}

// This may run several times, from Apply, Detach and the destructor: spent handles are reset and
// the counter list is emptied, so a repeat finds nothing left to undo. If the runtime is already
// gone, its handlers are not touched.
void FZQDriversOverlay::Shutdown()
{
	Mode = EZQFpsMode::Off;
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	if (IZQRuntimeServices* Runtime = GetRuntime())
	{
		Runtime->OnRecipesReloaded().Remove(RecipesReloadedHandle);
		Runtime->OnChanged().Remove(ChangedHandle);
		Runtime->OnValuesChanged().Remove(ValuesChangedHandle);
		Runtime->OnScreenChanged().Remove(ScreenChangedHandle);
	}
	RecipesReloadedHandle.Reset();
	ChangedHandle.Reset();
	ValuesChangedHandle.Reset();
	ScreenChangedHandle.Reset();
	RemoveCounters();
	Smoother.Reset();
	Text = FText::GetEmpty();
	ForgetCounterText();
}

class FZQFpsCounterDriver final : public TZQCategoryDriver<FZQDriversOverlay>
{
public:
	using TZQCategoryDriver<FZQDriversOverlay>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("display.fps_counter")
	bool GetAuxFlag() const override { return true; }
	bool IsAvailable(const FZQDriverContext&) const override { return true; }

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromString(ZQText::ToStdString(ZQFpsDisplay::ToName(Category->Mode))); }

	bool Apply(const FZQDriverContext&, const zq::Value& Value) override
	{
		EZQFpsMode Mode;
		// A text that names no mode is refused and leaves the running mode as it was.
		if (!ZQFpsDisplay::Parse(ZQText::ToFString(Value.ToText()), Mode))
		{
			return false;
		}
		FZQDriversOverlay& Overlay = *Category;
		// Applying the same mode again must not reach Start.
		if (Mode == Overlay.Mode)
		{
			return true;
		}
		const EZQFpsMode Previous = Overlay.Mode;
		if (Mode == EZQFpsMode::Off)
		{
			Overlay.Shutdown();
			return true;
		}
		// The mode is set before the calls below because the text is formatted for it and
		// ShowCounter removes every counter while it is Off.
		Overlay.Mode = Mode;
		// Switching between two visible modes keeps the ticker, the handlers and the smoothed
		// readings.
		if (Previous == EZQFpsMode::Off)
		{
			Overlay.Start();
		}
		// The text comes before the counters, so that a counter made by ShowCounter starts with it
		// instead of waiting for the next tick.
		Overlay.RefreshCounterText();
		Overlay.ShowCounter();
		return true;
	}

	// A detached driver may still be referenced elsewhere, so the overlay is stopped here and not
	// left to the destructor.
	void Detach(IZQRuntimeServices&) override { Category->Shutdown(); }
};

namespace ZQBuiltinDrivers
{
	void RegisterOverlay(IZQRuntimeServices& Runtime)
	{
		// Each call makes an overlay of its own, so every runtime has a separate mode and separate
		// counters.
		Runtime.RegisterDriver(MakeShared<FZQFpsCounterDriver>(MakeShared<FZQDriversOverlay>(Runtime)));
	}
}
