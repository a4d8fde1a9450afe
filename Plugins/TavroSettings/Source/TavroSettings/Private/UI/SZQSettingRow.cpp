// The setting row widget: its refresh from the runtime, its value changes through the UI glue, its
// keys, pointer and drags, and its animations.
#include "UI/SZQSettingRow.h"

#include "Blueprint/ZQLibraryValues.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/CursorReply.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsValueTypes.h"
#include "UI/ZQAnim.h"
#include "UI/ZQMenuCore.h"
#include "UI/ZQMenuKeys.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQSkinRegistry.h"
#include "UI/ZQUI.h"
#include "UI/ZQWidgetSubscription.h"
#include "ZQEasing.h"
#include "ZQText.h"

namespace
{
	constexpr uint8 RowWidgetSpringCurve = static_cast<uint8>(zq::Easing::Spring);
	constexpr uint8 RowWidgetOutCubic = static_cast<uint8>(zq::Easing::OutCubic);
	// A change from elsewhere within this long after the row's own still animates as the row's.
	constexpr double RowWidgetOwnChangeSeconds = 1.0;

	// Seconds is passed for both directions, so the value fades in and out at the same rate.
	float RowWidgetRamp(float Value, bool bRising, float Step, float Seconds)
	{
		zq::Ramp Ramp{Value};
		Ramp.Advance(Step, bRising, Seconds, Seconds);
		return Ramp.progress;
	}
}

// The painter core keeps to this row, so it is declared last in the class: it is built after the
// other members and destroyed before them.
SZQSettingRow::SZQSettingRow() : Painter(MakeUnique<FZQMenuCore>(*this))
{
}

SZQSettingRow::~SZQSettingRow()
{
	// Null when Construct was given no runtime, since Subscribe then makes none.
	if (Subscription)
	{
		Subscription->Unbind();
	}
}

// Runs after the row is owned by a shared pointer, which Subscribe needs for AsShared; the
// constructor would be too early. The painter's runtime and theme are set before the first
// FormatValue, which already hands it the skin and fonts.
void SZQSettingRow::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	SettingId = InArgs._SettingId;
	ThemeId = InArgs._ThemeId;
	Player = InArgs._Player;
	ControllerId = InArgs._ControllerId;
	bReadOnly = InArgs._bReadOnly;
	OnChanged = InArgs._OnChanged;
	Sounds.bMuted = bReadOnly;
	Painter->Runtime = Runtime;
	Painter->ThemeId = ThemeId;
	// Tick moves the animations without invalidating anything, so a cached paint would show them
	// frozen.
	ForceVolatile(true);
	Subscribe();
	// The first refresh finds bInitialised and bHasView false, so values appear at rest and
	// OnChanged stays silent.
	FormatValue(false);
}

void SZQSettingRow::Subscribe()
{
	if (!Runtime)
	{
		return;
	}
	Subscription = MakeShared<FZQWidgetSubscription>();
	// A strong pointer in the callback would let the row keep itself alive through the
	// subscription it owns.
	const TWeakPtr<SZQSettingRow> WeakRow = StaticCastSharedRef<SZQSettingRow>(AsShared());
	// Both arguments are ignored: any notice rereads the whole row. It passes false, yet
	// FormatValue still animates it when the row's own change was recent.
	Subscription->Bind(Runtime, GetPlayer(), [WeakRow](uint8, const FString&) {
		if (const TSharedPtr<SZQSettingRow> Row = WeakRow.Pin())
		{
			Row->FormatValue(false);
		}
	});
}

ULocalPlayer* SZQSettingRow::GetPlayer() const
{
	return Player.Get();
}

void SZQSettingRow::SetSettingId(const FString& InSettingId)
{
	if (SettingId.Equals(InSettingId, ESearchCase::IgnoreCase))
	{
		return;
	}
	SettingId = InSettingId;
	// Makes FormatValue place the springs and text of the new setting at once instead of animating
	// from the old setting's values.
	bInitialised = false;
	FormatValue(false);
}

void SZQSettingRow::SetThemeId(const FString& InThemeId)
{
	if (ThemeId.Equals(InThemeId, ESearchCase::IgnoreCase))
	{
		return;
	}
	ThemeId = InThemeId;
	// The painter holds its own copy of the id, so both change together. The skin itself is looked
	// up again by RefreshLook inside FormatValue.
	Painter->ThemeId = ThemeId;
	FormatValue(false);
}

void SZQSettingRow::RefreshLook()
{
	const TSharedPtr<FZQMenuSkin> NewSkin = Runtime ? FZQSkinRegistry::FindOrCreate(*Runtime, ThemeId) : nullptr;
	// Read before the early return below, because reduced motion can change while the skin stays
	// the same.
	bReduceMotion = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.reduce_motion"));
	Painter->bReduceMotion = bReduceMotion;
	// Same skin object: fonts, text caches and sounds still fit it and are kept, which keeps
	// frequent value refreshes cheap.
	if (NewSkin == Skin)
	{
		return;
	}
	Skin = NewSkin;
	// Cached texts were cut to widths measured with the old fonts.
	StyledTextCache.Reset();
	if (!Skin)
	{
		FontResolver = FZQFontResolver();
		Painter->FontResolver = FZQFontResolver();
		return;
	}
	FontResolver = Skin->MakeFontResolver();
	// The painters read the row's skin and fonts; their own text caches hold the old look's.
	Painter->Skin = Skin.ToSharedRef();
	Painter->FontResolver = FontResolver;
	Painter->StyledTextCache.Reset();
	Painter->LabelWidthCache.Reset();
	// A read-only row is muted, so it needs no sounds built.
	if (!bReadOnly)
	{
		Sounds.Rebuild(Runtime.Get(), Skin->GetResolvedTheme(), true);
	}
}

// Rereads look and view, then compares with what was shown to decide what animates, and last tells
// the listener. User changes call it with true after a successful SetValue; notices and id or
// theme changes call it with false.
void SZQSettingRow::FormatValue(bool bFromUserAction)
{
	RefreshLook();
	if (!Runtime)
	{
		bHasView = false;
		View = FZQSettingView();
		Invalidate(EInvalidateWidgetReason::Paint);
		return;
	}
	// Taken before the view is rebuilt; OnChanged needs a valid view before this refresh to count
	// a difference as a change.
	const bool bWasValid = bHasView;
	bHasView = ZQUI::BuildRowView(Runtime.Get(), SettingId, GetPlayer(), View) && View.Kind != 5;
	// A read-only row also shows a setting BuildRowView declined, as long as the model knows its
	// id. Kind 5, a key binding, stays without a view.
	if (!bHasView && bReadOnly && !SettingId.IsEmpty() && Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)))
	{
		bHasView = View.Kind != 5;
	}

	// A toggle rests at 0 or 1 and a choice at its option index, so option 3 gives 3.0. No
	// selection (-1) rests at 0, as do the other kinds.
	const float PositionTarget = View.Kind == 0 ? (View.bValue ? 1.0f : 0.0f) : View.Kind == 2 ? float(FMath::Max(View.SelectedIndex, 0)) : 0.0f;
	const float NumberTarget = float(View.Fraction);
	const bool bChangedOrPending = View.bChanged || View.bPending;
	// With a change made at clock 12.0, a notice at 12.4 still animates, while one at 13.0 jumps.
	// LastChangeTime starts at -1000 so that a new row does not count as just changed.
	const bool bOwnChange = bFromUserAction || Clock - LastChangeTime < RowWidgetOwnChangeSeconds;
	PositionSpring.target = PositionTarget;
	NumberSpring.target = NumberTarget;
	if (bInitialised)
	{
		// For a change from elsewhere the springs are rebuilt at rest on their targets. For the
		// row's own change only the targets moved above, and Tick carries the springs there.
		if (!bOwnChange)
		{
			PositionSpring = zq::Spring{PositionTarget, 0.0f, PositionTarget};
			NumberSpring = zq::Spring{NumberTarget, 0.0f, NumberTarget};
		}
		if (!View.ValueText.EqualTo(ValueText))
		{
			// A slider's number is replaced without a blend, as it can change many times during a
			// drag.
			if (bOwnChange && !bReduceMotion && View.Kind != 1)
			{
				PreviousValueText = ValueText;
				ValueTextBlend = 0.0f;
			}
			ValueText = View.ValueText;
		}
		// The marker's animation restarts only when it newly appears; going from pending to
		// changed leaves it alone.
		if (bChangedOrPending && !bMarkerShown)
		{
			MarkerBlend = 0.0f;
		}
	}
	else
	{
		bInitialised = true;
		PositionSpring = zq::Spring{PositionTarget, 0.0f, PositionTarget};
		NumberSpring = zq::Spring{NumberTarget, 0.0f, NumberTarget};
		ValueText = View.ValueText;
		ValueTextBlend = 1.0f;
		MarkerBlend = 1.0f;
	}
	bMarkerShown = bChangedOrPending;

	// A short text standing for the value, compared between refreshes to detect a change. A choice
	// uses the option's id, so a relabelled option is no change; kinds from 3 up leave it empty
	// and so do not report changes between themselves.
	FString Signature;
	switch (View.Kind)
	{
	case 0:
		Signature = View.bValue ? TEXT("true") : TEXT("false");
		break;
	case 1:
		// Nine significant digits: 0.1234567891 and 0.1234567892 both give 0.123456789 and count
		// as equal.
		Signature = FString::Printf(TEXT("%.9g"), View.Value);
		break;
	case 2:
		Signature = View.Options.IsValidIndex(View.SelectedIndex) ? View.Options[View.SelectedIndex].Id : View.ValueText.ToString();
		break;
	default:
		break;
	}
	const bool bChanged = bWasValid && !Signature.Equals(ValueSignature, ESearchCase::IgnoreCase);
	ValueSignature = MoveTemp(Signature);
	Invalidate(EInvalidateWidgetReason::Paint);
	// Called last, with view and signature already stored, so a listener that reads the row or
	// causes another refresh meets the new state and is not told twice.
	if (bChanged && !bReadOnly && OnChanged.IsBound())
	{
		OnChanged.Execute();
	}
}

bool SZQSettingRow::IsOwnUser(uint32 UserIndex) const
{
	return ControllerId == -1 || int32(UserIndex) == ControllerId;
}

bool SZQSettingRow::IsChoosable(int32 OptionIndex) const
{
	return View.Options.IsValidIndex(OptionIndex) && View.Options[OptionIndex].bEnabled && !View.Options[OptionIndex].bFallback;
}

bool SZQSettingRow::SetValue(const zq::Value& Value)
{
	return ZQUI::SetValueWithConfirmation(Runtime.Get(), SettingId, ZQLibrary::ToSettingsValue(Value), GetPlayer());
}

void SZQSettingRow::PlayErrorFeedback()
{
	if (!bReadOnly)
	{
		Sounds.Play(FName(TEXT("error")));
	}
	// Seconds left of the shake; Tick counts them down to 0.
	ShakeTime = 0.25f;
}

// Looks at no more than Count options, so a list with nothing choosable ends with -1. When
// wrapping, the last one tried can be the current option itself, so Step compares the result with
// the selection.
int32 SZQSettingRow::FindNextOption(int32 Direction, bool bWrap) const
{
	const int32 Count = View.Options.Num();
	if (Count == 0)
	{
		return -1;
	}
	int32 Index = View.SelectedIndex;
	if (Index == -1)
	{
		// Without a selection the search starts just outside the list: with 4 options, right
		// begins at -1 and tries 0, left begins at 4 and tries 3.
		Index = Direction < 1 ? Count : -1;
	}
	for (int32 Tries = 0; Tries < Count; ++Tries)
	{
		int32 Next = Index + Direction;
		if (Next < 0 || Next >= Count)
		{
			if (!bWrap)
			{
				return -1;
			}
			// With 4 options, right from 3 gives (1 + 4 + 3) % 4 = 0 and left from 0 gives 3. The
			// outer addition covers a step longer than the list, whose remainder is negative in
			// C++.
			Next = ((Direction + Count + Index) % Count + Count) % Count;
		}
		if (IsChoosable(Next))
		{
			return Next;
		}
		Index = Next;
	}
	return -1;
}

// The index must be valid; callers pass one that IsChoosable accepted. Time and direction are set
// before SetValue, so a notice arriving during that call already animates as the row's own change.
void SZQSettingRow::ChooseOption(int32 OptionIndex, int32 Direction, bool bRepeat, bool bFromClick)
{
	LastChangeTime = Clock;
	ValueTextDirection = Direction;
	if (SetValue(zq::Value::FromString(ZQText::ToStdString(View.Options[OptionIndex].Id))))
	{
		Sounds.Play(FName(TEXT("tick")), bRepeat && !bFromClick ? 0.5f : 1.0f);
		FormatValue(true);
	}
	else
	{
		PlayErrorFeedback();
	}
}

void SZQSettingRow::Activate()
{
	if (!Runtime || !bHasView || bReadOnly || View.Kind == 1 || View.Kind == 4)
	{
		return;
	}
	// Set before the lock check, so a refused press is still shown as pressed.
	Press = 1.0f;
	if (!View.bEnabled || View.bLocked)
	{
		PlayErrorFeedback();
		return;
	}
	switch (View.Kind)
	{
	case 0:
	{
		const bool bOn = !View.bValue;
		LastChangeTime = Clock;
		ValueTextDirection = bOn ? 1 : -1;
		if (SetValue(zq::Value::FromBool(bOn)))
		{
			Sounds.Play(FName(bOn ? TEXT("toggle_on") : TEXT("toggle_off")));
			FormatValue(true);
		}
		else
		{
			PlayErrorFeedback();
		}
		return;
	}
	case 2:
	{
		const int32 Count = View.Options.Num();
		// With 3 options and the last selected, Start is 3 and the first try is 3 % 3 = 0, so
		// accept cycles round.
		const int32 Start = View.SelectedIndex >= 0 ? View.SelectedIndex + 1 : 0;
		for (int32 Tries = 0; Tries < Count; ++Tries)
		{
			const int32 Index = (Start + Tries) % Count;
			if (IsChoosable(Index))
			{
				// The search may come back to the selected option when no other is choosable; then
				// nothing is set and no sound plays.
				if (Index != View.SelectedIndex)
				{
					ChooseOption(Index, 1, false, false);
				}
				return;
			}
		}
		return;
	}
	case 3:
		Sounds.Play(FName(TEXT("confirm")));
		ZQUI::RunActionWithConfirmation(Runtime.Get(), SettingId, GetPlayer());
		return;
	default:
		return;
	}
}

void SZQSettingRow::Step(int32 Direction, bool bRepeat)
{
	if (!Runtime || !bHasView || bReadOnly || View.Kind > 2)
	{
		return;
	}
	if (!View.bEnabled || View.bLocked)
	{
		// A held key reports the refusal once instead of shaking and sounding at each repeat.
		if (!bRepeat)
		{
			PlayErrorFeedback();
		}
		return;
	}
	const int32 D = Direction < 0 ? -1 : 1;
	if (View.Kind == 2)
	{
		// A fresh press wraps round the ends, a held key stops there.
		const int32 Index = FindNextOption(Direction, !bRepeat);
		if (Index != -1 && Index != View.SelectedIndex)
		{
			ChooseOption(Index, D, bRepeat, false);
		}
		return;
	}
	if (View.Kind == 1)
	{
		// Without a step of its own a slider steps by a twentieth of its range.
		const double E = View.Step > 0.0 ? View.Step : (View.Max - View.Min) * 0.05;
		// An empty range without a step leaves nothing to move by, and the division below needs a
		// positive step.
		if (E <= 0.0)
		{
			return;
		}
		double V = FMath::Min(View.Value + double(Direction) * E, View.Max);
		// Snaps to whole steps counted from Min, then clamps. For 0 to 10 in steps of 4, right
		// from 8 is capped at 10, rounds to 12 and is clamped to 10; left from 10 gives 6, which
		// rounds to 8.
		V = FMath::FloorToDouble((FMath::Max(V, View.Min) - View.Min) / E + 0.5) * E + View.Min;
		V = FMath::Clamp(V, View.Min, View.Max);
		// At an end of the range the result equals the current value, so no change is sent; the
		// tolerance absorbs floating-point error.
		if (FMath::Abs(V - View.Value) <= 0.001 * E)
		{
			return;
		}
		LastChangeTime = Clock;
		ValueTextDirection = D;
		if (SetValue(zq::Value::FromNumber(V)))
		{
			Sounds.Play(FName(TEXT("tick")), bRepeat ? 0.5f : 1.0f);
			FormatValue(true);
		}
		else
		{
			PlayErrorFeedback();
		}
		return;
	}
	const bool bOn = Direction > 0;
	// Left and right set a toggle rather than flip it, so pressing right while it is on does
	// nothing.
	if (bRepeat || View.bValue == bOn)
	{
		return;
	}
	LastChangeTime = Clock;
	ValueTextDirection = D;
	if (SetValue(zq::Value::FromBool(bOn)))
	{
		Sounds.Play(FName(bOn ? TEXT("toggle_on") : TEXT("toggle_off")));
		FormatValue(true);
	}
	else
	{
		PlayErrorFeedback();
	}
}

void SZQSettingRow::SetFromFraction(float Fraction, bool bWithSound)
{
	if (!Runtime || !bHasView || bReadOnly || View.Kind != 1 || !View.bEnabled)
	{
		return;
	}
	const double S = FMath::Max(View.Step, 0.0);
	const double F = FMath::Clamp(double(Fraction), 0.0, 1.0);
	double V = F * (View.Max - View.Min);
	// Steps are counted from Min. For 20 to 120 in steps of 25, fraction 0.4 gives 40, rounds to 2
	// steps and ends at 70; without a step it would be 60.
	V = S > 0.0 ? FMath::Clamp(FMath::FloorToDouble(V / S + 0.5) * S + View.Min, View.Min, View.Max) : V + View.Min;
	// Pointer moves within the same step end here, so a drag sets the value only when it reaches
	// another step.
	if (FMath::Abs(V - View.Value) <= FMath::Max(S, 0.000001) * 0.001)
	{
		return;
	}
	LastChangeTime = Clock;
	ValueTextDirection = V > View.Value ? 1 : -1;
	if (SetValue(zq::Value::FromNumber(V)))
	{
		if (bWithSound)
		{
			Sounds.Play(FName(TEXT("tick")), 0.5f);
		}
		FormatValue(true);
	}
	else
	{
		PlayErrorFeedback();
	}
}

// Expects a live runtime, which OnKeyDown checks before calling. A setting already at its default
// is left alone without sound or shake.
void SZQSettingRow::ResetToDefault()
{
	if (!View.bChanged)
	{
		return;
	}
	if (!View.bEnabled)
	{
		PlayErrorFeedback();
		return;
	}
	LastChangeTime = Clock;
	ValueTextDirection = -1;
	Runtime->ResetSetting(SettingId, GetPlayer());
	Sounds.Play(FName(TEXT("reset")));
	FormatValue(true);
}

FReply SZQSettingRow::OnFocusReceived(const FGeometry&, const FFocusEvent&)
{
	bFocused = true;
	return FReply::Handled();
}

void SZQSettingRow::OnFocusLost(const FFocusEvent&)
{
	bFocused = false;
	bDragging = false;
}

FReply SZQSettingRow::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (!Runtime || !bHasView || bReadOnly || !IsOwnUser(InKeyEvent.GetUserIndex()))
	{
		return FReply::Unhandled();
	}
	const FKey Key = InKeyEvent.GetKey();
	const bool bRepeat = InKeyEvent.IsRepeat();
	const bool bValueRow = View.Kind <= 2;
	if (Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_LeftStick_Left || Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right
		|| Key == EKeys::Gamepad_LeftStick_Right)
	{
		// Left unhandled on a button row, so the key can still serve navigation between widgets.
		if (!bValueRow)
		{
			return FReply::Unhandled();
		}
		const bool bLeft = Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_LeftStick_Left;
		Step(bLeft ? -1 : 1, bRepeat);
		return FReply::Handled();
	}
	if (ZQKeys::IsAcceptKey(InKeyEvent))
	{
		if (View.Kind == 1 || View.Kind == 4)
		{
			return FReply::Unhandled();
		}
		// Repeats are answered as handled but do nothing, so holding accept neither flips a toggle
		// over and over nor reaches a parent.
		if (!bRepeat)
		{
			Activate();
		}
		return FReply::Handled();
	}
	if (Key == EKeys::BackSpace || Key == EKeys::Gamepad_FaceButton_Left)
	{
		if (!bValueRow)
		{
			return FReply::Unhandled();
		}
		if (!bRepeat)
		{
			ResetToDefault();
		}
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply SZQSettingRow::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!Runtime || !bHasView || bReadOnly || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsOwnUser(MouseEvent.GetUserIndex()))
	{
		return FReply::Unhandled();
	}
	FReply Reply = FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	const float X = float(Local.X);
	const float Y = float(Local.Y);
	// The zones come from the last paint in local units, like the converted pointer; the first
	// that contains the point wins.
	const FZQRowHitZone* Hit = HitZones.FindByPredicate([X, Y](const FZQRowHitZone& Zone) { return Zone.Contains(X, Y); });
	// A click beside the controls acts as accept; on a slider Activate ignores it.
	if (!Hit)
	{
		Activate();
		return Reply;
	}
	switch (Hit->Kind)
	{
	case FZQRowHitZone::PreviousChevron:
		Step(-1, false);
		break;
	case FZQRowHitZone::NextChevron:
		Step(1, false);
		break;
	case FZQRowHitZone::Segment:
		if (View.Kind == 0)
		{
			Step(Hit->Index == 1 ? 1 : -1, false);
		}
		else if (View.Kind == 2 && View.Options.IsValidIndex(Hit->Index) && Hit->Index != View.SelectedIndex)
		{
			if (View.bEnabled && IsChoosable(Hit->Index))
			{
				ChooseOption(Hit->Index, Hit->Index > View.SelectedIndex ? 1 : -1, false, true);
			}
			else
			{
				PlayErrorFeedback();
			}
		}
		break;
	case FZQRowHitZone::SliderTrack:
		if (!View.bEnabled)
		{
			PlayErrorFeedback();
			break;
		}
		{
			bDragging = true;
			const float Scale = MyGeometry.GetAccumulatedLayoutTransformScale();
			const float Origin = float(MyGeometry.GetAbsolutePosition().X);
			// The track is kept in screen units because OnMouseMove compares it with the screen
			// position. A track from 200 to 400 at scale 1.5 in a row at 100 becomes 400 to 700,
			// so a pointer at 550 means 0.5.
			DragStartX = TrackStartX * Scale + Origin;
			DragEndX = TrackEndX * Scale + Origin;
			// A track without width would divide by zero.
			if (TrackStartX < TrackEndX)
			{
				SetFromFraction(FMath::Clamp((X - TrackStartX) / (TrackEndX - TrackStartX), 0.0f, 1.0f), true);
			}
			// Capture keeps moves and the button's release coming to the row when the pointer
			// leaves it.
			Reply.CaptureMouse(AsShared());
		}
		break;
	default:
		break;
	}
	return Reply;
}

FReply SZQSettingRow::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (bDragging && MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
	{
		bDragging = false;
		return FReply::Handled().ReleaseMouseCapture();
	}
	return FReply::Unhandled();
}

FReply SZQSettingRow::OnMouseMove(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	// Another user's move during a drag is swallowed without touching the value.
	if (IsOwnUser(MouseEvent.GetUserIndex()) && DragStartX < DragEndX)
	{
		// While dragging the slider is continuous between its steps' snaps, and silent.
		SetFromFraction((float(MouseEvent.GetScreenSpacePosition().X) - DragStartX) / (DragEndX - DragStartX), false);
	}
	return FReply::Handled();
}

void SZQSettingRow::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SLeafWidget::OnMouseEnter(MyGeometry, MouseEvent);
	// The row's own flag, apart from Slate's hover state, so a read-only row or another player's
	// pointer does not light it up.
	bHovered = !bReadOnly && IsOwnUser(MouseEvent.GetUserIndex());
}

void SZQSettingRow::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SLeafWidget::OnMouseLeave(MouseEvent);
	bHovered = false;
}

FCursorReply SZQSettingRow::OnCursorQuery(const FGeometry&, const FPointerEvent&) const
{
	if (Runtime && bHasView && !bReadOnly && View.bEnabled && View.Kind != 4)
	{
		return FCursorReply::Cursor(EMouseCursor::Hand);
	}
	return FCursorReply::Unhandled();
}

bool SZQSettingRow::SupportsKeyboardFocus() const
{
	return bHasView && !bReadOnly;
}

void SZQSettingRow::OnMouseCaptureLost(const FCaptureLostEvent&)
{
	// Once capture is taken away the release may not arrive, so the drag ends here.
	bDragging = false;
}

void SZQSettingRow::Tick(const FGeometry&, const double, const float)
{
	const float Dt = ZQAnim::StepDelta(LastTickTime, 0.1f);
	// Advanced before the skin check, so the window for the row's own changes runs on without a
	// skin. Times compared with it must come from Clock, not from the application's time.
	Clock += double(Dt);
	Painter->Now = Clock;
	if (!Skin)
	{
		return;
	}
	const FZQMenuSkin& Look = *Skin;
	const float HoverSeconds = Look.GetMotionSeconds("hover", 0.12f);
	const float PressSeconds = Look.GetMotionSeconds("press", 0.1f);
	const float ValueSeconds = Look.GetMotionSeconds("value", bReduceMotion ? 0.1f : 0.15f);
	const float MarkerSeconds = Look.GetMotionSeconds("marker", 0.18f);

	const zq::ThemeMotion Motion = Look.GetMotion("value", 0.0f, RowWidgetSpringCurve);
	float Frequency = 9.0f;
	float Damping = 1.0f;
	// A spring motion with a positive frequency is used as given. Otherwise a positive duration
	// sets the frequency and damping stays 1; with neither, 9 and 1 remain.
	if (Motion.Easing == RowWidgetSpringCurve && Motion.Frequency > 0.0f)
	{
		Frequency = Motion.Frequency;
		Damping = Motion.Damping;
	}
	else if (Motion.Duration > 0.0f)
	{
		// Shorter durations give stiffer springs: 0.15 seconds gives 6.6 / 0.942, about 7.0.
		Frequency = 6.6f / (Motion.Duration * 2.0f * PI);
	}

	Focus = RowWidgetRamp(Focus, bFocused, Dt, HoverSeconds);
	Hover = RowWidgetRamp(Hover, bHovered, Dt, HoverSeconds);
	// Falls evenly from 1 to 0. At 0.1 seconds a 0.016 second tick takes off 0.16; the floor of
	// 0.05 also keeps a zero duration from dividing by zero.
	Press = FMath::Max(Press - Dt / FMath::Max(PressSeconds, 0.05f), 0.0f);
	NumberSpring.Step(Dt, Frequency, Damping, bReduceMotion);
	PositionSpring.Step(Dt, Frequency, Damping, bReduceMotion);
	ValueTextBlend = FMath::Min(ValueTextBlend + Dt / FMath::Max(ValueSeconds, 0.05f), 1.0f);
	MarkerBlend = FMath::Min(MarkerBlend + Dt / FMath::Max(MarkerSeconds, 0.05f), 1.0f);
	ShakeTime = FMath::Max(ShakeTime - Dt, 0.0f);
}

// Only the curve is taken from the skin's motion; T is the progress the caller has already worked
// out.
float SZQSettingRow::GetEasedMotion(const std::string& MotionName, float T) const
{
	if (!Skin)
	{
		return zq::Ease(RowWidgetOutCubic, T);
	}
	uint8 Curve = Skin->GetMotion(MotionName, 0.15f, RowWidgetOutCubic).Easing;
	if (bReduceMotion && (Curve == static_cast<uint8>(zq::Easing::OutBack) || Curve == RowWidgetSpringCurve))
	{
		Curve = RowWidgetOutCubic;
	}
	return zq::Ease(Curve, T);
}
