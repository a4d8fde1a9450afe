// The row operations every input path of the settings menu shares: opening the details on demand,
// resetting a row, setting a slider from the pointer, the mouse wheel, the navigation repeat, the
// key-slot count and the toggle label measure; and the pointer's test against the painted regions.
#include "UI/ZQMenuCore.h"

#include "Input/Events.h"
#include "Input/ZQInputService.h"
#include "Layout/Geometry.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

bool FZQMenuCore::SetDetailOpen(bool bOpen, bool bSound)
{
	if (bOpen == bDetailOpen || (bOpen && !Layout.bDetailsOnDemand))
	{
		return false;
	}
	bDetailOpen = bOpen;
	if (bOpen && !Layout.bDetailDrawer)
	{
		// The next layout places the drawer.
		bLayoutDirty = true;
		bKeepScroll = true;
	}
	if (bSound)
	{
		Sounds.Play(bOpen ? TEXT("confirm") : TEXT("back"), 1.0f);
	}
	return true;
}

void FZQMenuCore::ResetRow(int32 RowIndex)
{
	if (!Runtime || !Rows.IsValidIndex(RowIndex) || Rows[RowIndex].Kind != EZQMenuRowKind::Setting || !SettingViews.IsValidIndex(Rows[RowIndex].SettingIndex))
	{
		return;
	}
	const FZQSettingView& View = SettingViews[Rows[RowIndex].SettingIndex];
	if (View.Kind == 5)
	{
		if (!View.bLocked && AreBindingsChanged(View))
		{
			NoteValueChange(View, -1);
			const FString RowId = View.Id;
			Runtime->GetInputService().ResetActionBindings(RowId, GetPlayer());
			Sounds.Play(TEXT("reset"), 1.0f);
		}
		return;
	}
	if (View.Kind > 2)
	{
		return;
	}
	if (!View.bEnabled)
	{
		ShakeRow(RowIndex);
		return;
	}
	NoteValueChange(View, -1);
	// The runtime's events may rebuild the views: nothing of the view is read after this.
	Runtime->ResetSetting(View.Id, GetPlayer());
	Sounds.Play(TEXT("reset"), 1.0f);
}

void FZQMenuCore::DragSlider(int32 RowIndex, float PointerX, bool bTick)
{
	if (!Runtime || !Rows.IsValidIndex(RowIndex) || !SettingViews.IsValidIndex(Rows[RowIndex].SettingIndex) || !FMath::IsFinite(PointerX))
	{
		return;
	}
	const FZQSettingView& View = SettingViews[Rows[RowIndex].SettingIndex];
	const FZQValueState* State = ValueStates.Find(Rows[RowIndex].Id);
	// An empty range or a track without width gives no value to set.
	if (View.Kind != 1 || !View.bEnabled || !State || !(State->TrackLeft < State->TrackRight) || !(View.Min < View.Max))
	{
		return;
	}
	const double Along = FMath::Clamp((double(PointerX) - State->TrackLeft) / (double(State->TrackRight) - State->TrackLeft), 0.0, 1.0);
	double Value = View.Min + Along * (View.Max - View.Min);
	if (View.Step > 0.0)
	{
		Value = FMath::Clamp(FMath::FloorToDouble((Value - View.Min) / View.Step + 0.5) * View.Step + View.Min, View.Min, View.Max);
	}
	if (!(FMath::Abs(Value - View.Value) > FMath::Max(View.Step, 0.000001) * 0.001))
	{
		return;
	}
	const FString SettingId = View.Id;
	NoteValueChange(View, Value > View.Value ? 1 : -1);
	const int32 Result = Runtime->SetSettingValue(SettingId, zq::Value::FromNumber(Value), false, GetPlayer());
	if ((Result == 1 || Result == 2) && bTick)
	{
		Sounds.Play(TEXT("tick"), 0.5f);
	}
	else if (Result == 3)
	{
		// The views may have been rebuilt by the runtime's events: the row is found by the setting's id.
		const int32 Row = Rows.IndexOfByPredicate([&SettingId](const FZQMenuRow& Each) { return Each.Id.Equals(SettingId, ESearchCase::CaseSensitive); });
		ShakeRow(Row);
	}
}

FReply FZQMenuCore::HandleMouseWheel(const FGeometry& /*Geometry*/, const FPointerEvent& PointerEvent)
{
	if (!Runtime || bClosing || (ControllerId >= 0 && int32(PointerEvent.GetUserIndex()) != ControllerId))
	{
		return FReply::Unhandled();
	}
	const float Delta = PointerEvent.GetWheelDelta();
	ULocalPlayer* const LivePlayer = GetPlayer();
	FZQInputService& Input = Runtime->GetInputService();
	if (Input.IsCapturing(LivePlayer))
	{
		// A capture waiting for a key binds the wheel; the list stays where it is.
		if (Input.GetCapture(LivePlayer).CaptureState == 1 && Delta != 0.0f && FMath::IsFinite(Delta)
			&& Input.OfferCapturedKey(Delta > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown, LivePlayer) && Input.GetCapture(LivePlayer).CaptureState != 1)
		{
			Sounds.Play(TEXT("captured"), 1.0f);
		}
		return FReply::Handled();
	}
	if (ModalKind != 0 || DialogKind != 0 || Delta == 0.0f || !FMath::IsFinite(Delta))
	{
		return FReply::Handled();
	}
	FZQHitRegion Hit;
	const bool bOverSlider = HitTest(PointerEvent.GetScreenSpacePosition(), Hit) && Rows.IsValidIndex(Hit.Row)
		&& (Hit.Kind == EZQHitKind::PreviousValue || Hit.Kind == EZQHitKind::NextValue || Hit.Kind == EZQHitKind::SliderTrack)
		&& SettingViews.IsValidIndex(Rows[Hit.Row].SettingIndex) && SettingViews[Rows[Hit.Row].SettingIndex].Kind == 1;
	if (bOverSlider)
	{
		FocusRow(Hit.Row, false, false, false, false);
		AdjustValue(Hit.Row, Delta > 0.0f ? 1 : -1, false);
	}
	else
	{
		Scroll.target = FMath::Clamp(Scroll.target - (Layout.RowHeight + Layout.RowGap) * Delta * 1.5f, 0.0f, GetMaxScroll());
	}
	return FReply::Handled();
}

void FZQMenuCore::StartNavRepeat(const FKey& Key, uint8 Direction)
{
	bNavRepeat = true;
	NavRepeatKey = Key;
	NavRepeatDir = Direction;
	NavRepeatCount = 0;
	NextNavRepeatTime = Now + 0.35;
}

int32 FZQMenuCore::GetKeySlotCount(const FZQSettingView& View) const
{
	// A view carries no slot count of its own: its keys count.
	const int32 Own = View.Keys.Num();
	return CurrentPage.bBindings ? FMath::Max(Own, FMath::Max(1, CurrentPage.Slots)) : FMath::Max(1, Own);
}

float FZQMenuCore::MeasureToggleLabel(const FZQSettingView& View) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FText Texts[] = {GetText(TEXT("on"), TEXT("On")), GetText(TEXT("off"), TEXT("Off")), View.ValueText};
	float Widest = 0.0f;
	for (const uint32 States : {uint32(EZQStyleState::None), uint32(EZQStyleState::Focus)})
	{
		const FZQTextStyle& Style = Skin->GetTextStyle(Parts.RowValue, States);
		for (const FText& Text : Texts)
		{
			Widest = FMath::Max(Widest, ZQPaint::MeasureText(Text, Style, FontResolver, 1.0f).X);
		}
	}
	return Widest;
}

bool FZQMenuCore::HitTest(const FVector2D& ScreenPosition, FZQHitRegion& OutRegion) const
{
	if (!PagePaint || !PagePaint->HasPainted())
	{
		return false;
	}
	const FVector2D Local = PagePaint->GetPaintedGeometry().AbsoluteToLocal(ScreenPosition);
	for (int32 Index = HitRegions.Num() - 1; Index >= 0; --Index)
	{
		if (HitRegions[Index].Contains(float(Local.X), float(Local.Y)))
		{
			OutRegion = HitRegions[Index];
			return true;
		}
	}
	return false;
}
