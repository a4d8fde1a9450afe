// The settings menu's core: its construction from the menu's arguments, the frame, the animation
// channels and the teardown.
#include "UI/ZQMenuCore.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/ZQInputService.h"
#include "Layout/Geometry.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UI/ZQMenuSkin.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWidget.h"
#include "ZQEasing.h"

#include <cmath>

namespace
{
	// Runs a settings menu from its arguments to its teardown. InitFromArgs takes over the
	// arguments, chooses the input method and first page and builds the look and pages. After that
	// UpdateFrame turns the dirty flags into work in a fixed order: pages and look, cross-fade,
	// screen, layout, held-input repeats, then the animations. The layout comes before the
	// animations because scroll and focus targets are read from it. Widgets reach the core through
	// a shared link that the destructor clears, so a painter or size function that outlives the
	// core finds null.
	constexpr float MenuMaxStep = 0.1f;
	constexpr uint8 MenuOutCubic = 5;
	constexpr uint8 MenuSpringCurve = 12;

	// A spring channel's frequency and damping from the theme's motion of that name: a spring's
	// own, else one that settles in the motion's seconds, else the default.
	struct FMenuSpringMotion
	{
		float Frequency = 0.0f;
		float Damping = 1.0f;
	};

	// Takes frequency and damping from a theme spring, else derives them from a plain duration,
	// else uses the default frequency with damping 1.
	FMenuSpringMotion ReadSpringMotion(const FZQMenuSkin& Skin, const char* Name, float DefaultFrequency)
	{
		const zq::ThemeMotion Motion = Skin.GetMotion(Name, 0.0f, MenuOutCubic);
		if (Motion.Easing == MenuSpringCurve && Motion.Frequency > 0.0f)
		{
			return {Motion.Frequency, Motion.Damping};
		}
		if (Motion.Duration > 0.0f)
		{
			// A critically damped spring has about 1% of its way left when angular frequency times
			// time reaches 6.6. A motion of 0.2 seconds gives a frequency of about 5.25.
			return {6.6f / (2.0f * PI * Motion.Duration), 1.0f};
		}
		return {DefaultFrequency, 1.0f};
	}

	// Moves a weight toward its end by the step over the time, clamped to 0..1.
	float RampToward(float Value, bool bRising, float Step, float Seconds)
	{
		zq::Ramp Ramp{Value};
		// The same duration serves both directions, so a weight fades out as fast as it fades in.
		Ramp.Advance(Step, bRising, Seconds, Seconds);
		return Ramp.progress;
	}

	float Rise(float Value, float Step, float Seconds)
	{
		// The floor of 0.05 seconds rules out a division by zero when the theme gives no duration.
		return FMath::Min(1.0f, Value + Step / FMath::Max(Seconds, 0.05f));
	}
}

FZQMenuCore::FZQMenuCore(SWidget& InOwner) : Owner(&InOwner), Skin(MakeShared<FZQMenuSkin>()), Link(MakeShared<FZQMenuCoreLink>())
{
	Link->Core = this;
}

// The order matters: the capture and dialog are ended while the runtime and player are still held,
// and the link is cut before the tree is released.
FZQMenuCore::~FZQMenuCore()
{
	UnbindRuntimeEvents();
	EndCaptureAndDialog();
	// Everything the tree reads of the core goes through the link.
	Link->Core = nullptr;
	// The facts are reset only when this menu had published one of them as set, so they do not
	// outlast the menu.
	if (Runtime && (PublishedCompact || PublishedDetailOnDemand))
	{
		SetMenuFact(TEXT("menu.compact"), zq::Value::FromBool(false));
		SetMenuFact(TEXT("menu.detail_on_demand"), zq::Value::FromBool(false));
	}
	ReleaseTree();
}

void FZQMenuCore::EndCaptureAndDialog()
{
	ULocalPlayer* const LivePlayer = GetPlayer();
	// GetPlayer gives null both for a menu without a player and for one whose player is gone. Only
	// the first may go on to ask about a capture with a null player.
	const bool bPlayerThere = !bHasPlayer || LivePlayer;
	const bool bOurCapture = bPlayerThere && bCaptureOurs && Runtime && Runtime->GetInputService().IsCapturing(LivePlayer);
	if (IsGarbageCollecting())
	{
		// Nothing may reach objects now: what is left to end is ended on the next tick, while the
		// runtime and the player still exist.
		const int32 ScreenDialogId = DialogKind != 0 ? DialogScreenId : -1;
		DialogKind = 0;
		DialogScreenId = -1;
		if (!bOurCapture && ScreenDialogId < 0)
		{
			return;
		}
		const TWeakPtr<FZQRuntime> WeakRuntime = Runtime;
		const TWeakObjectPtr<ULocalPlayer> WeakPlayer = Player;
		const bool bHadPlayer = bHasPlayer;
		// The callback captures no pointer to this core, which may be destroyed by then, and its
		// weak pointers keep neither the runtime nor the player alive.
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([WeakRuntime, WeakPlayer, bHadPlayer, bOurCapture, ScreenDialogId](float) {
			const TSharedPtr<FZQRuntime> PinnedRuntime = WeakRuntime.Pin();
			ULocalPlayer* const PinnedPlayer = WeakPlayer.Get();
			if (!PinnedRuntime || (bHadPlayer && !PinnedPlayer))
			{
				return false;
			}
			// Asked again because the capture may have ended between the two moments.
			if (bOurCapture && PinnedRuntime->GetInputService().IsCapturing(PinnedPlayer))
			{
				PinnedRuntime->GetInputService().CancelKeyCapture(PinnedPlayer);
			}
			if (ScreenDialogId >= 0 && PinnedPlayer)
			{
				if (UTavroSettingsPlayerSubsystem* Screens = UTavroSettingsPlayerSubsystem::Get(PinnedPlayer))
				{
					Screens->CloseDialog(ScreenDialogId);
				}
			}
			return false;
		}));
		return;
	}
	if (bOurCapture)
	{
		Runtime->GetInputService().CancelKeyCapture(LivePlayer);
	}
	// During engine exit the dialog is left alone, while a capture of ours has already been
	// cancelled above.
	if (DialogKind != 0 && !IsEngineExitRequested())
	{
		DismissDialog();
	}
}

void FZQMenuCore::InitFromArgs(const FZQMenuArgs& Args)
{
	Runtime = Args.Runtime;
	ThemeId = Args.ThemeId;
	InitialPageId = Args.InitialPage;
	bShowBackdrop = Args.bShowBackdrop;
	bFullScreen = Args.bFullScreen;
	bFixedDesign = Args.bFixedDesign;
	bMuteSounds = Args.bMuteSounds;
	Sounds.bMuted = Args.bMuteSounds;
	OnScreenBack = Args.OnScreenBack;
	OnPanelBack = Args.OnPanelBack;
	Player = Args.Player;
	// A stale pointer is not explicitly null, so a menu whose player has already gone still counts
	// as having one.
	bHasPlayer = !Args.Player.IsExplicitlyNull();
	ControllerId = Args.ControllerId;
	FontResolver = Skin->MakeFontResolver();
	SyncScreenInfo();

	ULocalPlayer* const LivePlayer = GetPlayer();
	// Cancels whatever capture is running for this player, so the menu starts with none.
	if (Runtime && Runtime->GetInputService().IsCapturing(LivePlayer))
	{
		Runtime->GetInputService().CancelKeyCapture(LivePlayer);
	}

	// The input method to start on: the input facts, a player's own last device, then the Slate
	// user the menu answers.
	uint8 Method = 0;
	if (Runtime)
	{
		// The gamepad fact wins over the keyboard fact; with neither set the menu starts on the
		// mouse.
		Method = ReadFact("input.gamepad").IsTruthy() ? 2 : ReadFact("input.keyboard").IsTruthy() ? 1 : 0;
		uint8 DeviceKind = 0;
		if (LivePlayer && !IsPrimaryMenuPlayer() && Runtime->GetInputService().FindUserDevice(LivePlayer->GetPlatformUserId().GetInternalId(), DeviceKind))
		{
			// Device kind 1 means the gamepad. For another kind, a gamepad method read from the
			// facts becomes the keyboard, and mouse or keyboard stays as it is.
			Method = DeviceKind == 1 ? 2 : Method == 2 ? 1 : Method;
		}
		if (ControllerId >= 0 && FSlateApplication::IsInitialized())
		{
			const FSlateApplication& Slate = FSlateApplication::Get();
			// A Slate user that owns neither the keyboard nor the mouse starts on the gamepad.
			if (ControllerId != Slate.GetUserIndexForKeyboard() && ControllerId != Slate.GetUserIndexForMouse())
			{
				Method = 2;
			}
		}
		if (InitialPageId.IsEmpty())
		{
			const zq::Value LastPage = ReadFact("menu.last_page");
			// A fact of another kind leaves the first page empty.
			if (LastPage.kind == zq::ValueKind::String)
			{
				InitialPageId = UTF8_TO_TCHAR(LastPage.text.c_str());
			}
		}
	}
	DeviceTracker.Init(Method);
	if (Runtime && LivePlayer && LivePlayer->GetPlatformUserId().IsValid())
	{
		ControllerIndex = Runtime->GetInputService().GetControllerIndex(LivePlayer->GetPlatformUserId().GetInternalId());
	}
	CurrentPageId = InitialPageId;
	// Accessibility comes before the look, and the look before the pages, the same order as a full
	// refresh in UpdateFrame.
	RefreshAccessibility();
	ApplyLook(false);
	RefreshPages();
}

// Advances the menu by one frame. Timers compare against Now, while animations use the clamped
// step.
void FZQMenuCore::UpdateFrame(const FGeometry& Geometry, double Time, float Step)
{
	Now = Time;
	if (!Runtime)
	{
		return;
	}

	if (bPagesDirty)
	{
		// The flags are cleared before the work, so that a request raised during it is kept for a
		// later frame.
		bPagesDirty = false;
		bAccessDirty = false;
		RefreshAccessibility();
		ApplyLook(bLookDirty);
		RefreshPages();
	}
	else
	{
		if (bAccessDirty)
		{
			bAccessDirty = false;
			RefreshAccessibility();
			// Of the accessibility changes, only a change of high contrast needs the look applied
			// again here.
			if (bHighContrastChanged)
			{
				ApplyLook(false);
			}
		}
		if (bLookDirty)
		{
			ApplyLook(true);
		}
		if (bRowsDirty)
		{
			RefreshCurrentPage();
		}
	}

	if (Skin->IsCrossFading() && Skin->TickCrossFade(Now))
	{
		// While the fade runs only the text styles follow it; the fonts are refreshed once, on the
		// tick that ends it.
		if (Skin->IsCrossFading())
		{
			RefreshTextStyles();
		}
		else
		{
			RefreshFonts();
		}
		Owner->Invalidate(EInvalidateWidgetReason::Paint);
	}

	if (bLookChanged)
	{
		// A new look can change every measure of the layout.
		bLookChanged = false;
		bLayoutDirty = true;
		// A look change that came from a cross-fade keeps the scroll position, and an earlier
		// request to keep it still holds.
		bKeepScroll = bKeepScroll || bLookChangedByCrossFade;
	}

	if (bFocusPending)
	{
		FocusForUser(FocusUserIndex);
	}

	// The held scale is let go only once no press and no value repeat are left, so the menu is not
	// rescaled in the middle of one.
	if (HeldMenuScale > 0.0f && !bPressed && !bAdjustRepeat)
	{
		HeldMenuScale = 0.0f;
		SyncScreenInfo();
	}
	if (bScreenDirty)
	{
		SyncScreenInfo();
	}

	const FVector2f LocalSize(Geometry.GetLocalSize());
	const float GeometryScale = Geometry.GetAccumulatedLayoutTransformScale();
	if (!bFixedDesign)
	{
		const FVector2f PixelSize = LocalSize * GeometryScale;
		// The first frame always counts as a change; later ones need more than half a pixel of
		// difference on either axis.
		if (!LastPixelSize || FMath::Abs(PixelSize.X - LastPixelSize->X) > 0.5f || FMath::Abs(PixelSize.Y - LastPixelSize->Y) > 0.5f)
		{
			LastPixelSize = PixelSize;
			RequestScreenUpdate();
		}
	}

	// After a hitch of two seconds the animations still move on by only 0.1 second instead of
	// jumping to their ends.
	Step = FMath::Clamp(Step, 0.0f, MenuMaxStep);

	if (bDetailOpen || DetailOpenT > 0.0f)
	{
		const float Seconds = bReduceMotion ? 0.12f : FMath::Clamp(Skin->GetMotionSeconds("page", 0.2f), 0.15f, 0.3f);
		if (bDetailOpen)
		{
			DetailOpenT = FMath::Min(1.0f, DetailOpenT + Step / Seconds);
		}
		else
		{
			// Closing takes three quarters of the opening time: 0.2 seconds open gives 0.15
			// seconds closed. With reduced motion both take 0.12.
			DetailOpenT = FMath::Max(0.0f, DetailOpenT - Step / (bReduceMotion ? Seconds : 0.75f * Seconds));
			if (DetailOpenT <= 0.0f)
			{
				// The layout is redone only once the pane has fully closed, and the scroll
				// position is kept through it.
				bLayoutDirty = true;
				bKeepScroll = true;
			}
		}
	}

	FVector2f LayoutSize(1920.0f, 1080.0f);
	if (!bFixedDesign)
	{
		const float MenuScale = GetMenuScale();
		// Converts to pixels and then to menu units: 3840 pixels at a menu scale of 2 give a width
		// of 1920. Without a positive scale the local size is used as it is.
		LayoutSize = MenuScale > 0.0f ? LocalSize * GeometryScale / MenuScale : LocalSize;
	}
	UpdateLayout(LayoutSize);

	SyncRuntimeRequests();

	if (bNavRepeat && Now >= NextNavRepeatTime)
	{
		// A modal, a dialog, closing or a key capture ends the repeat, so held navigation does not
		// move the focus behind them.
		if (ModalKind != 0 || DialogKind != 0 || bClosing || Runtime->GetInputService().IsCapturing(GetPlayer()))
		{
			bNavRepeat = false;
		}
		else
		{
			++NavRepeatCount;
			// Normally 0.1 second apart. After a hitch, a repeat due at 5.0 but reached at 5.4 is
			// next due at 5.45, not 5.1, so missed repeats do not run in a burst.
			NextNavRepeatTime = FMath::Max(NextNavRepeatTime + 0.1, Now + 0.05);
			MoveFocus(NavRepeatDir, true);
		}
	}
	if (bAdjustRepeat && Now >= NextAdjustRepeatTime)
	{
		// This repeat lives only as long as the press that started it.
		if (!bPressed || ModalKind != 0 || DialogKind != 0)
		{
			bAdjustRepeat = false;
		}
		else
		{
			NextAdjustRepeatTime = FMath::Max(NextAdjustRepeatTime + 0.1, Now + 0.05);
			AdjustValue(AdjustRepeatRow, AdjustRepeatDir, true);
		}
	}

	UpdateDetailPane(Step);
	TickAnimations(Step);
	TickModalAnimations(Step);
	RefreshModalTitleWrap();

	if (ClosedDialogWidget && bClosedDialogDone)
	{
		bClosedDialogDone = false;
		if (ModalHost)
		{
			ModalHost->RemoveSlot(ClosedDialogWidget.ToSharedRef());
		}
		ClosedDialogWidget.Reset();
	}

	ApplyTransitions();

	bool bDropped = false;
	for (auto It = RecentChanges.CreateIterator(); It; ++It)
	{
		// A change stays in the list for one second.
		if (Now - It.Value() > 1.0)
		{
			It.RemoveCurrent();
			bDropped = true;
		}
	}
	if (bDropped)
	{
		RecentChanges.Shrink();
	}
}

// Lays the menu out again only when it is marked dirty or the size moved by more than half a unit,
// then brings scroll, focus and detail pane in line with the result.
void FZQMenuCore::UpdateLayout(const FVector2f& LayoutSize)
{
	const bool bSizeChanged = FMath::Abs(LayoutSize.X - LastLayoutSize.X) > 0.5f || FMath::Abs(LayoutSize.Y - LastLayoutSize.Y) > 0.5f;
	if (!bLayoutDirty && !bSizeChanged)
	{
		return;
	}
	const bool bInPlace = !bSizeChanged;
	// Scroll and focus glide only when the size is unchanged and the scroll is to be kept; any
	// other new layout snaps them to their places.
	const bool bSmooth = bInPlace && bKeepScroll;
	LastLayoutSize = LayoutSize;
	bLayoutDirty = false;
	bKeepScroll = false;
	// Wrapped text was measured for the old widths.
	WrapCache.Reset();
	ComputeLayout(LayoutSize);
	// Reads the layout just computed, so it has to follow ComputeLayout.
	SetWideLayout(Layout.bDetailBand && Layout.Detail.W >= 760.0f);
	MeasureRowColumns();
	if (bKeepScrollOnce && bInPlace)
	{
		// Leaves the scroll where the user had it, only pulling it back within the new range,
		// instead of scrolling to the focused row.
		Scroll.target = FMath::Clamp(Scroll.target, 0.0f, GetMaxScroll());
	}
	else
	{
		ScrollToFocused(!bSmooth);
	}
	bKeepScrollOnce = false;
	if (!bSmooth)
	{
		bSnapFocus = true;
		bSnapTabs = true;
	}
	bDetailDirty = true;
	bSnapDetail = true;
	if (Runtime && !bFixedDesign)
	{
		const FString Description = Layout.Describe();
		if (Description != LayoutDescription)
		{
			LayoutDescription = Description;
		}
		// Published after each new layout, even when its description stayed the same.
		PublishMenuFacts();
	}
}

// Moves each animation channel on by the clamped step, from the open and close progress down to
// rows, focus, scroll and tabs.
void FZQMenuCore::TickAnimations(float Step)
{
	const FZQMenuSkin& Look = *Skin;
	const float OpenSeconds = Look.GetMotionSeconds("open", 0.24f);
	if (bClosing)
	{
		// Without a close motion in the theme, closing falls back to three quarters of the opening
		// time, such as 0.18 for 0.24.
		float CloseSeconds = Look.GetMotionSeconds("close", 0.75f * OpenSeconds);
		CloseSeconds = bReduceMotion ? FMath::Min(CloseSeconds, 0.1f) : CloseSeconds;
		// A duration of zero finishes at once instead of dividing by it.
		CloseT = CloseSeconds > 0.0f ? FMath::Min(1.0f, CloseT + Step / CloseSeconds) : 1.0f;
		if (CloseT >= 1.0f && OnClosed)
		{
			// Taken out of the member before the call, so it runs only once even though closing
			// frames may follow.
			const TFunction<void()> Closed = MoveTemp(OnClosed);
			OnClosed = nullptr;
			Closed();
		}
	}
	else if (!bOpening)
	{
		OpenT = 1.0f;
	}
	else
	{
		const float Seconds = bReduceMotion ? FMath::Min(OpenSeconds, 0.12f) : OpenSeconds;
		OpenT = Seconds > 0.0f ? FMath::Min(1.0f, OpenT + Step / Seconds) : 1.0f;
	}
	OpenElapsed += Step;

	if (PageT < 1.0f)
	{
		float PageSeconds = Look.GetMotionSeconds("page", 0.2f);
		PageSeconds = bReduceMotion ? FMath::Min(PageSeconds, 0.12f) : PageSeconds;
		PageT = PageSeconds > 0.0f ? FMath::Min(1.0f, PageT + Step / PageSeconds) : 1.0f;
		if (PageT >= 1.0f)
		{
			bPageTransition = false;
			// The old page's rows are needed only while the transition still draws them.
			OldSettingViews.Empty();
			OldRows.Empty();
		}
	}

	const float HoverSeconds = Look.GetMotionSeconds("hover", 0.12f);
	const float PressSeconds = Look.GetMotionSeconds("press", 0.1f);
	const float ValueSeconds = bReduceMotion ? 0.1f : Look.GetMotionSeconds("value", 0.15f);
	const float MarkerSeconds = Look.GetMotionSeconds("marker", 0.18f);
	const FMenuSpringMotion ValueSpring = ReadSpringMotion(Look, "value", 9.0f);
	// Rows show hover only for the mouse and with no modal open; otherwise their hover weights
	// fall back to 0.
	const bool bHoverShown = DeviceTracker.Method == 0 && ModalKind == 0;
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		if (!Rows[Index].IsFocusable())
		{
			continue;
		}
		// State is kept by row id and not by index, so it stays with its row when the rows are
		// reordered.
		FZQValueState& State = FindOrAddValueState(Rows[Index].Id);
		State.Hover = RampToward(State.Hover, bHoverShown && Index == HoverRow, Step, HoverSeconds);
		State.Focus = RampToward(State.Focus, Index == FocusedRow, Step, HoverSeconds);
		// The press weight only decays here, reaching 0 and staying there until something raises
		// it again.
		State.Press = FMath::Max(0.0f, State.Press - Step / FMath::Max(PressSeconds, 0.05f));
		State.NumberSpring.Step(Step, ValueSpring.Frequency, ValueSpring.Damping, bReduceMotion);
		State.PositionSpring.Step(Step, ValueSpring.Frequency, ValueSpring.Damping, bReduceMotion);
		State.SlotSpring.Step(Step, 14.0f, 1.0f, bReduceMotion);
		State.ValueTextBlend = Rise(State.ValueTextBlend, Step, ValueSeconds);
		State.MarkerBlend = Rise(State.MarkerBlend, Step, MarkerSeconds);
		State.ShakeTime = FMath::Max(0.0f, State.ShakeTime - Step);
	}

	if (Rows.IsValidIndex(FocusedRow))
	{
		FocusY.target = Rows[FocusedRow].Top;
		FocusHeight.target = Rows[FocusedRow].Height;
		// Starts both springs at their targets, so the focus frame appears there without
		// travelling. The flag waits until there is a focused row to snap to.
		if (bSnapFocus)
		{
			FocusY = zq::Spring{FocusY.target, 0.0f, FocusY.target};
			FocusHeight = zq::Spring{FocusHeight.target, 0.0f, FocusHeight.target};
			bSnapFocus = false;
		}
	}
	const FMenuSpringMotion FocusSpring = ReadSpringMotion(Look, "focus", 10.0f);
	// Damping of at least 1 keeps the focus frame from overshooting its row; the value springs
	// above use the theme's damping as given.
	FocusY.Step(Step, FocusSpring.Frequency, FMath::Max(FocusSpring.Damping, 1.0f), bReduceMotion);
	FocusHeight.Step(Step, FocusSpring.Frequency, FMath::Max(FocusSpring.Damping, 1.0f), bReduceMotion);

	// Clamped on every frame, since the content may have become shorter since the target was set.
	Scroll.target = FMath::Clamp(Scroll.target, 0.0f, GetMaxScroll());
	const FMenuSpringMotion ScrollSpring = ReadSpringMotion(Look, "scroll", 8.0f);
	Scroll.Step(Step, ScrollSpring.Frequency, FMath::Max(ScrollSpring.Damping, 1.0f), bReduceMotion);

	const FMenuSpringMotion TabSpring = ReadSpringMotion(Look, "tab", 10.0f);
	for (zq::Spring& Spring : TabSprings)
	{
		Spring.Step(Step, TabSpring.Frequency, FMath::Max(TabSpring.Damping, 1.0f), bReduceMotion);
	}
	for (int32 Page = 0; Page < TabRamps.Num(); ++Page)
	{
		TabRamps[Page] = RampToward(TabRamps[Page], Page == CurrentPageIndex, Step, HoverSeconds);
	}
	for (int32 Page = 0; Page < TabHoverRamps.Num(); ++Page)
	{
		// Kind 6 is EZQHitKind::PageItem, whose index is the page.
		const bool bHovered = DeviceTracker.Method == 0 && bHoverValid && HoverTargetKind == 6 && HoverTargetIndex == Page;
		TabHoverRamps[Page] = RampToward(TabHoverRamps[Page], bHovered, Step, HoverSeconds);
	}
	DetailFadeT = Rise(DetailFadeT, Step, 1.3f * HoverSeconds);
}

TFunction<int32(const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32)> FZQMenuCore::BindPainter(FCorePainter Painter) const
{
	// The closure copies the shared link, not the core pointer. Once the core is gone it paints
	// nothing and returns the layer it was given.
	return [Link = Link, Painter](const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) {
		const FZQMenuCore* Core = Link->Core;
		return Core ? (Core->*Painter)(Geometry, Clip, Elements, Layer) : Layer;
	};
}

// Works like BindPainter through the link, giving a zero size once the core is gone; the float
// argument is ignored.
TFunction<FVector2D(float)> FZQMenuCore::BindSize(FVector2D (FZQMenuCore::*Size)() const) const
{
	return [Link = Link, Size](float) {
		const FZQMenuCore* Core = Link->Core;
		return Core ? (Core->*Size)() : FVector2D(0.0, 0.0);
	};
}
