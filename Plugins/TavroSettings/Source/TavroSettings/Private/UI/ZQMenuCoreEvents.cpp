// How the settings menu follows the runtime: its events only raise refresh requests, and each frame
// polls the display confirmation, the menu request and the player's key capture; the page
// refreshes, the copy of the screen state, the menu facts and the accessibility settings.
#include "UI/ZQMenuCore.h"

#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQBackdrop.h"
#include "UI/SZQScaleRoot.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

// Keeps the menu in step with the runtime without rebuilding anything inside a runtime callback: a
// bound event just sets a dirty flag, and the work is left to the refresh methods. The bound
// lambdas capture this, so UnbindRuntimeEvents has to run while both the menu and the runtime
// still exist. SyncRuntimeRequests works by polling instead and compares the runtime's state with
// what the menu last showed. RefreshPages rebuilds the whole page list, while RefreshCurrentPage
// keeps the page and its tab animation and falls back to the full rebuild when that page is gone.
// PublishMenuFacts sends data the other way, and a changed fact marks the rows dirty again.
void FZQMenuCore::BindRuntimeEvents()
{
	if (!Runtime)
	{
		return;
	}
	SettingChangedHandle = Runtime->OnSettingChanged().AddLambda([this](const FString&, ULocalPlayer* EventPlayer) {
		// A change made for another player does not concern this menu. A null EventPlayer passes
		// the test, so a change that names no player refreshes the menu too.
		if (bHasPlayer && EventPlayer && EventPlayer != Player.Get())
		{
			return;
		}
		bRowsDirty = true;
		bAccessDirty = true;
	});
	ValuesChangedHandle = Runtime->OnValuesChanged().AddLambda([this] {
		bRowsDirty = true;
		bAccessDirty = true;
	});
	// A reload asks for the look too: a palette edited in the editor fades in.
	RecipesChangedHandle = Runtime->OnRecipesReloaded().AddLambda([this] {
		bPagesDirty = true;
		bLookDirty = true;
	});
	LookChangedHandle = Runtime->OnChanged().AddLambda([this] { bLookDirty = true; });
	ScreenChangedHandle = Runtime->OnScreenChanged().AddLambda([this] { bScreenDirty = true; });
}

void FZQMenuCore::UnbindRuntimeEvents()
{
	if (!Runtime)
	{
		return;
	}
	Runtime->OnSettingChanged().Remove(SettingChangedHandle);
	Runtime->OnValuesChanged().Remove(ValuesChangedHandle);
	Runtime->OnRecipesReloaded().Remove(RecipesChangedHandle);
	Runtime->OnChanged().Remove(LookChangedHandle);
	Runtime->OnScreenChanged().Remove(ScreenChangedHandle);
	// With the handles reset, a second unbind removes nothing.
	SettingChangedHandle.Reset();
	ValuesChangedHandle.Reset();
	RecipesChangedHandle.Reset();
	LookChangedHandle.Reset();
	ScreenChangedHandle.Reset();
}

void FZQMenuCore::SyncRuntimeRequests()
{
	if (!Runtime)
	{
		return;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();

	const FTavroDisplayConfirmation Confirmation = Runtime->GetDisplayConfirmation();
	if (Confirmation.bWaiting)
	{
		// A key capture (modal 2) or its follow-up (modal 3) is not replaced by the confirmation.
		// Because this is polled, modal 1 still opens on a later pass if the confirmation is
		// waiting once they close. A player who may not edit shared values gets no modal.
		if (ModalKind != 1 && ModalKind != 2 && ModalKind != 3 && Runtime->CanPlayerEditSharedValues(LivePlayer))
		{
			OpenInlineModal(1, FString());
		}
		else if (ModalKind == 1 && FMath::Max(FMath::CeilToInt(Confirmation.SecondsLeft), 0) != ModalShownSeconds)
		{
			// Seconds are rounded up before the comparison: 7.2 left counts as 8, and 7.0 as 7.
			// The texts are therefore left alone while the shown number is still right.
			UpdateInlineModalTexts();
		}
	}
	else if (ModalKind == 1)
	{
		ClearInlineModal();
	}

	const FZQMenuRequest& Request = Runtime->GetMenuRequest();
	if (!Request.Kind.IsNone())
	{
		ULocalPlayer* const Target = Request.Player.Get();
		// An explicitly null player means the request named nobody, so the first menu to poll
		// takes it. A request for another live player stays in place for that player's menu.
		if (Request.Player.IsExplicitlyNull() || (Target && Target == LivePlayer))
		{
			// Request refers to the runtime's own object, so it is copied before the clear.
			// Clearing before handling also means a request raised by the handler is not wiped.
			const FZQMenuRequest Taken = Request;
			Runtime->ClearMenuRequest();
			HandleMenuRequest(Taken.Kind, Taken.Argument, Taken.Message);
		}
		else if (!Target)
		{
			// The player it was for has left.
			Runtime->ClearMenuRequest();
		}
	}

	const FZQKeyCapture Capture = Runtime->GetInputService().GetCapture(LivePlayer);
	if (Capture.IsIdle())
	{
		bCaptureOurs = false;
	}
	// Modals open and close on a change of capture state, not on the state itself. While the state
	// stays the same, the one thing to follow is the capture's message.
	if (Capture.CaptureState == LastCaptureState)
	{
		if ((ModalKind == 2 || ModalKind == 3) && !Capture.Message.ToString().Equals(ModalCaptureText, ESearchCase::CaseSensitive))
		{
			UpdateInlineModalTexts();
		}
	}
	else
	{
		LastCaptureState = Capture.CaptureState;
		if (Capture.CaptureState == 1 || Capture.CaptureState == 2)
		{
			// Capture state 1 opens modal 2 and state 2 opens modal 3, so going from one to the
			// other swaps the modal. Any other state closes whichever of the two is open.
			OpenInlineModal(Capture.CaptureState == 1 ? 2 : 3, Capture.RowId);
		}
		else if (ModalKind == 2 || ModalKind == 3)
		{
			ClearInlineModal();
		}
	}
}

// An unknown kind, page or row is ignored. The caller has already cleared the request, so it is
// not tried again.
void FZQMenuCore::HandleMenuRequest(FName Kind, const FString& Argument, const FText& Message)
{
	static const FName MessageKind(TEXT("message"));
	static const FName OpenPageKind(TEXT("open_page"));
	static const FName CalibrateKind(TEXT("calibrate_brightness"));
	if (Kind == MessageKind)
	{
		ShowToast(Message, 0);
	}
	else if (Kind == OpenPageKind)
	{
		const int32 PageIndex = FZQPageView::FindIndex(PageList.Pages, Argument);
		if (PageIndex != INDEX_NONE)
		{
			SwitchPage(PageIndex, PageIndex > CurrentPageIndex ? 1 : -1);
		}
	}
	else if (Kind == CalibrateKind)
	{
		// Just the rows built at this moment are searched; an id that is not among them leaves the
		// focus where it was.
		const int32 RowIndex = Rows.IndexOfByPredicate([&Argument](const FZQMenuRow& Row) { return Row.Kind == EZQMenuRowKind::Setting && Row.Id == Argument; });
		if (RowIndex != INDEX_NONE)
		{
			const bool bMoved = RowIndex != FocusedRow;
			FocusedRow = RowIndex;
			FocusedRowId = Rows[RowIndex].Id;
			// Without a viewport height there is nothing to work a scroll target out from, so the
			// focus moves and the scroll stays.
			if (GetListViewportHeight() > 0.0f)
			{
				Scroll.target = ScrollTargetForRow(RowIndex);
			}
			if (bMoved)
			{
				RefreshDetailPane(false);
			}
		}
	}
}

void FZQMenuCore::RefreshPages()
{
	if (!Runtime)
	{
		return;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	Runtime->BuildPages(PageList, LivePlayer);
	const int32 Count = PageList.Pages.Num();
	int32 Index = FZQPageView::FindIndex(PageList.Pages, CurrentPageId);
	if (Index == INDEX_NONE)
	{
		// The page's id is gone, so the menu stays as near as it can to the old position: index 5
		// in a list of 3 pages becomes 2. The inner Max keeps the clamp's bounds in order when
		// there are no pages, which gives index 0, an empty id and a default page view.
		Index = FMath::Clamp(CurrentPageIndex, 0, FMath::Max(Count - 1, 0));
	}
	Index = PageList.Pages.IsValidIndex(Index) ? Index : 0;
	CurrentPageIndex = Index;
	CurrentPageId = PageList.Pages.IsValidIndex(Index) ? PageList.Pages[Index].Id : FString();
	// SetNumZeroed zeroes just the elements it adds, so the Reset is what clears the old tab's
	// ramp. The hover ramps skip it and keep their values.
	TabRamps.Reset();
	TabRamps.SetNumZeroed(Count);
	TabHoverRamps.SetNumZeroed(Count);
	if (TabRamps.IsValidIndex(Index))
	{
		TabRamps[Index] = 1.0f;
	}
	bSnapTabs = true;
	CurrentPage = PageList.Pages.IsValidIndex(Index) ? Runtime->BuildPageView(CurrentPageId, LivePlayer) : FZQPageView();
	BuildRows(true);
	// Cleared after the rebuild, so a request raised while it ran counts as met.
	bRowsDirty = false;
	RefreshDetailPane(true);
}

void FZQMenuCore::RefreshCurrentPage()
{
	// Cleared before the work, so a request raised during an ordinary refresh survives for the
	// next pass.
	bRowsDirty = false;
	if (!Runtime)
	{
		return;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	const int32 OldCount = PageList.Pages.Num();
	Runtime->BuildPages(PageList, LivePlayer);
	const int32 Index = FZQPageView::FindIndex(PageList.Pages, CurrentPageId);
	if (Index == INDEX_NONE)
	{
		// The page being shown no longer exists, and RefreshPages picks the replacement.
		RefreshPages();
		return;
	}
	if (Index != CurrentPageIndex || PageList.Pages.Num() != OldCount)
	{
		CurrentPageIndex = Index;
		// Existing ramps keep their values and new tabs start at zero, so running tab animations
		// do not restart as they would in RefreshPages.
		TabRamps.SetNumZeroed(PageList.Pages.Num());
		TabHoverRamps.SetNumZeroed(PageList.Pages.Num());
	}
	CurrentPage = Runtime->BuildPageView(CurrentPageId, LivePlayer);
	BuildRows(true);
	RefreshDetailPane(false);
}

void FZQMenuCore::SyncScreenInfo()
{
	// The flag is dropped even when the copy is skipped below. With a fixed design or a held menu
	// scale, the menu keeps its present Screen until the flag is raised again.
	bScreenDirty = false;
	if (!Runtime || bFixedDesign || HeldMenuScale > 0.0f)
	{
		return;
	}
	Screen = Runtime->GetScreen();
	bLayoutDirty = true;
	if (ScaleRoot)
	{
		// Prepass is asked for along with Layout so that Slate measures the children's desired
		// sizes again.
		ScaleRoot->Invalidate(EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Prepass);
	}
	if (Backdrop && Backdrop->IsOpaque() != Screen.bOpaqueBackdrop)
	{
		Backdrop->SetOpaque(Screen.bOpaqueBackdrop);
		Backdrop->Invalidate(EInvalidateWidgetReason::Paint);
	}
}

void FZQMenuCore::RequestScreenUpdate()
{
	if (!Runtime || bFixedDesign)
	{
		return;
	}
	// UpdateScreen runs from the core ticker, outside the caller's own call. The lambda holds the
	// runtime weakly and does not capture the menu, so either may be gone by then. Returning false
	// makes it run once.
	const TWeakPtr<FZQRuntime> WeakRuntime = Runtime;
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([WeakRuntime](float) {
		if (const TSharedPtr<FZQRuntime> Pinned = WeakRuntime.Pin())
		{
			Pinned->UpdateScreen();
		}
		return false;
	}));
}

void FZQMenuCore::RefreshAccessibility()
{
	if (!Runtime)
	{
		return;
	}
	bReduceMotion = ReadAccessFlag(TEXT("access.reduce_motion"));
	const bool bContrast = ReadAccessFlag(TEXT("access.high_contrast"));
	if (bContrast != bHighContrast)
	{
		bHighContrast = bContrast;
		// Raised on a real flip in either direction, so a refresh that finds the same value asks
		// for nothing.
		bHighContrastChanged = true;
	}
	static const FString GlyphsId(TEXT("input.glyphs"));
	// An empty id records that the model has no such setting; GlyphFamilyName then keeps its last
	// value.
	GlyphsSettingId = Runtime->GetModel().FindSetting("input.glyphs") ? GlyphsId : FString();
	if (!GlyphsSettingId.IsEmpty())
	{
		const zq::Value Value = Runtime->GetSettingValueForPlayer(GlyphsSettingId, GetPlayer());
		// A value that is not a string, or is an empty one, reads as "auto".
		GlyphFamilyName = Value.kind == zq::ValueKind::String && !Value.text.empty() ? ZQText::ToFString(Value.text) : FString(TEXT("auto"));
	}
}

zq::Value FZQMenuCore::ReadFact(const std::string& Name) const
{
	if (!Runtime)
	{
		return zq::Value();
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	// The player's store has the last word once it is found, whatever its lookup returns. The
	// runtime's facts answer when there is no player or no store.
	if (zq::Store* Store = LivePlayer ? Runtime->FindPlayerStore(LivePlayer) : nullptr)
	{
		return Store->Lookup(Name);
	}
	return Runtime->ResolveFact(Name);
}

bool FZQMenuCore::ReadAccessFlag(const FString& Name) const
{
	const std::string Id = ZQText::ToStdString(Name);
	const zq::Value Fact = Runtime ? Runtime->ResolveFact(Id) : zq::Value();
	// Either source can switch the flag on. A false fact does not override a true setting, because
	// the setting is still asked, and a fact that is not a Bool is passed over.
	if (Fact.kind == zq::ValueKind::Bool && Fact.IsTruthy())
	{
		return true;
	}
	return Runtime && Runtime->GetSettingValueForPlayer(Name, GetPlayer()).IsTruthy();
}

void FZQMenuCore::SetMenuFact(const FString& Name, const zq::Value& Value)
{
	if (!Runtime)
	{
		return;
	}
	if (ULocalPlayer* const LivePlayer = GetPlayer())
	{
		Runtime->SetPlayerFact(LivePlayer, Name, Value);
	}
	// The shared fact is written by the primary menu alone, so a second local player's menu does
	// not overwrite it with its own state.
	if (IsPrimaryMenuPlayer())
	{
		Runtime->SetFactValue(Name, Value);
	}
}

bool FZQMenuCore::IsPrimaryMenuPlayer() const
{
	if (!Runtime)
	{
		return false;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	if (!LivePlayer)
	{
		// A menu made without a player counts as primary; one whose player has since gone does
		// not.
		return !bHasPlayer;
	}
	if (Runtime->UsesSharedValues(LivePlayer))
	{
		return true;
	}
	return Runtime->CanPlayerEditSharedValues(LivePlayer) && LivePlayer->GetLocalPlayerIndex() == 0;
}

void FZQMenuCore::PublishMenuFacts()
{
	if (!Runtime || bFixedDesign)
	{
		return;
	}
	// bPublished forces the first publication, even when the layout happens to match the initial
	// Published values.
	if (bPublished && Layout.bCompact == PublishedCompact && Layout.bDetailsOnDemand == PublishedDetailOnDemand)
	{
		return;
	}
	// The old facts have to be read before they are overwritten. Comparing with them, not with the
	// Published values, avoids a rebuild when the facts were already right.
	const bool bWasCompact = ReadFact("menu.compact").IsTruthy();
	const bool bWasOnDemand = ReadFact("menu.detail_on_demand").IsTruthy();
	SetMenuFact(TEXT("menu.compact"), zq::Value::FromBool(Layout.bCompact));
	SetMenuFact(TEXT("menu.detail_on_demand"), zq::Value::FromBool(Layout.bDetailsOnDemand));
	PublishedCompact = Layout.bCompact;
	PublishedDetailOnDemand = Layout.bDetailsOnDemand;
	bPublished = true;
	// Rows whose conditions read the facts are built again.
	if (bWasCompact != Layout.bCompact || bWasOnDemand != Layout.bDetailsOnDemand)
	{
		bRowsDirty = true;
	}
}

ULocalPlayer* FZQMenuCore::GetPlayer() const
{
	return Player.Get();
}
