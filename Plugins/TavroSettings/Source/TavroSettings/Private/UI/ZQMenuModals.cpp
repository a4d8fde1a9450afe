// The settings menu's inline modal and dialogs: the modal layer with its measures and painters,
// the questions' state, buttons and texts, the dialogs the menu asks in its own host or the
// player's queue, leaving the menu, and the menu's own toast stack.
#include "UI/ZQMenuCore.h"

#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "Framework/Application/SlateApplication.h"
#include "UI/SZQDialog.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQButtonRow.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQRingPaint.h"
#include "UI/ZQStyleKey.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include "ZQEasing.h"

namespace
{
	constexpr float ModalButtonGap = 16.0f;
	constexpr float ModalStackGap = 12.0f;
	constexpr uint8 ModalOutCubic = uint8(zq::Easing::OutCubic);

	EVisibility ModalShownWhen(bool bShown)
	{
		// Shown parts are HitTestInvisible, so Slate sends no pointer events to them or their
		// children. Clicks on the buttons and prompts have to be resolved from the hit regions
		// their painters record.
		return bShown ? EVisibility::HitTestInvisible : EVisibility::Collapsed;
	}

	FTavroDialogButton MenuDialogButton(const TCHAR* Id, const FText& Label, ETavroDialogButtonStyle Style)
	{
		FTavroDialogButton Button;
		Button.Id = FName(Id);
		Button.Label = Label;
		Button.Style = Style;
		return Button;
	}
}

TSharedRef<SWidget> FZQMenuCore::BuildModalLayer()
{
	// Each test is a plain function pointer, so it can capture nothing and reads only the core
	// handed to it. That is why the tests below are written without captures.
	const auto Visible = [this](bool (*Test)(const FZQMenuCore&)) {
		return BindAttribute<EVisibility>([Test](const FZQMenuCore& Core) { return ModalShownWhen(Test(Core)); }, EVisibility::Collapsed);
	};
	TSharedPtr<SBox> Box;
	// The layer is built collapsed, and building it does not open it. Slot order is draw order:
	// the dim lies under the centred box, and inside the box the frame lies under the title, body,
	// buttons and prompts.
	SAssignNew(ModalLayer, SOverlay).Visibility(EVisibility::Collapsed)
		+ SOverlay::Slot()
		[
			SAssignNew(ModalDim, SZQPaintBox).OnPaint(BindPainter(&FZQMenuCore::PaintModalDim))
		]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
		[
			SAssignNew(Box, SBox).WidthOverride(BindAttribute<FOptionalSize>([](const FZQMenuCore& Core) { return FOptionalSize(Core.GetModalWidth()); }, FOptionalSize(0.0f)))
			[
				SNew(SOverlay)
				+ SOverlay::Slot()
				[
					SAssignNew(ModalFrame, SZQPaintBox).OnPaint(BindPainter(&FZQMenuCore::PaintModalFrame))
				]
				+ SOverlay::Slot().Padding(BindAttribute<FMargin>([](const FZQMenuCore& Core) { return Core.GetModalPadding(); }, FMargin()))
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot().AutoHeight()
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 24.0f, 0.0f)
						[
							SAssignNew(ModalIndicator, SZQPaintBox)
								.Visibility(Visible([](const FZQMenuCore& Core) { return Core.GetModalIndicatorSize().X > 0.0; }))
								.OnPaint(BindPainter(&FZQMenuCore::PaintModalIndicator))
								.OnDesiredSize(BindSize(&FZQMenuCore::GetModalIndicatorSize))
						]
						+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center).Padding(BindAttribute<FMargin>([](const FZQMenuCore& Core) { return Core.GetModalTitleInset(); }, FMargin()))
						[
							SAssignNew(ModalTitle, STextBlock).WrapTextAt(BindAttribute<float>([](const FZQMenuCore& Core) {
								// The full width is the hard limit and ModalTitleWrapWidth the
								// balanced one measured for the current text. Taking the smaller
								// keeps the title inside a box that has narrowed since the
								// measurement; 0 means no balanced width is known yet.
								const float Wrap = Core.GetModalTitleWrapWidth(true);
								return Core.ModalTitleWrapWidth > 0.0f ? FMath::Min(Wrap, Core.ModalTitleWrapWidth) : Wrap;
							}, 0.0f))
						]
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 16.0f, 0.0f, 0.0f)
					[
						SAssignNew(ModalBody, STextBlock)
							.Visibility(BindAttribute<EVisibility>([](const FZQMenuCore& Core) { return ModalShownWhen(Core.ModalBody && !Core.ModalBody->GetText().IsEmpty()); },
								EVisibility::Collapsed))
							.WrapTextAt(BindAttribute<float>([](const FZQMenuCore& Core) { return Core.GetModalBodyWrapWidth(); }, 0.0f))
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 30.0f, 0.0f, 0.0f)
					[
						SAssignNew(ModalButtonRow, SZQPaintBox)
							.Visibility(Visible([](const FZQMenuCore& Core) { return Core.ModalButtons.Num() > 0; }))
							.OnPaint(BindPainter(&FZQMenuCore::PaintModalButtons))
							.OnDesiredSize(BindSize(&FZQMenuCore::GetModalButtonRowSize))
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 22.0f, 0.0f, 0.0f)
					[
						SAssignNew(ModalPrompts, SZQPaintBox)
							.Visibility(Visible([](const FZQMenuCore& Core) { return Core.GetModalPromptsSize().Y > 0.0; }))
							.OnPaint(BindPainter(&FZQMenuCore::PaintModalPrompts))
							.OnDesiredSize(BindSize(&FZQMenuCore::GetModalPromptsSize))
					]
				]
			]
		];
	// The pivot at the middle makes any render scale put on the box work from its centre. ModalBox
	// is kept because RefreshModalTitleWrap invalidates its layout.
	Box->SetVisibility(EVisibility::HitTestInvisible);
	Box->SetRenderTransformPivot(FVector2D(0.5, 0.5));
	ModalBox = Box;
	return ModalLayer.ToSharedRef();
}

// Sets up the modal for one kind: 1 asks whether to keep the display settings, 3 asks what to do
// about a key conflict, and the remaining kinds get no buttons, as with kind 2, which waits for a
// key. Hover, press and focus left by an earlier modal are cleared first, since they are indices
// into the old button list.
void FZQMenuCore::OpenInlineModal(uint8 Kind, const FString& RowId)
{
	ModalKind = Kind;
	ModalRowId = RowId;
	ModalButtons.Reset();
	ModalHoveredButton = -1;
	ModalPressedButton = -1;
	bModalPromptPressed = false;
	// No countdown can show -1, because the shown seconds are clamped to 0 or more, so this value
	// marks that nothing has been shown yet.
	ModalShownSeconds = -1;
	// A direction still held when the modal opens must not go on moving or adjusting the rows
	// behind it.
	bNavRepeat = false;
	bAdjustRepeat = false;
	const auto AddButton = [this](const TCHAR* Key, const TCHAR* Default, const TCHAR* Id, bool bPrimary) {
		ModalButtons.Add(FZQModalButton{GetText(Key, Default), FName(Id), bPrimary});
	};
	if (Kind == 1)
	{
		AddButton(TEXT("keep_display"), TEXT("Keep"), TEXT("keep"), true);
		AddButton(TEXT("revert"), TEXT("Revert"), TEXT("revert"), false);
		// Focus starts on Revert, index 1, although Keep at index 0 is the primary button.
		ModalFocusedButton = 1;
	}
	else if (Kind == 3)
	{
		AddButton(TEXT("swap"), TEXT("Swap"), TEXT("swap"), true);
		AddButton(TEXT("replace"), TEXT("Replace"), TEXT("replace"), false);
		AddButton(TEXT("cancel"), TEXT("Cancel"), TEXT("cancel"), false);
		ModalFocusedButton = 0;
		Sounds.Play(TEXT("error"), 0.6f);
	}
	else
	{
		// With no buttons there is nothing to focus; -1 also fails the IsValidIndex check below,
		// so no weight is written.
		ModalFocusedButton = -1;
	}
	// The focus weights run parallel to ModalButtons and must keep its length. The focused button
	// starts at 1, so its first paint already shows the full focus look.
	ModalButtonFocus.SetNumZeroed(ModalButtons.Num());
	if (ModalButtonFocus.IsValidIndex(ModalFocusedButton))
	{
		ModalButtonFocus[ModalFocusedButton] = 1.0f;
	}
	// This comes last because the texts are chosen from ModalKind and ModalRowId, which must
	// already be set.
	UpdateInlineModalTexts();
}

// Rewrites the title and body from the runtime's live state, the display confirmation for kind 1
// and the key capture for kinds 2 and 3. It also stores the seconds or capture message it has just
// shown. Other kinds end up with empty texts.
void FZQMenuCore::UpdateInlineModalTexts()
{
	if (!ModalTitle || !Runtime)
	{
		return;
	}
	// The label is reached in two steps, from row id to row and from the row's SettingIndex to its
	// view. If either step fails the label is empty and the hint is formatted with a blank in
	// place of {0}.
	const int32 RowIndex = Rows.IndexOfByPredicate([this](const FZQMenuRow& Row) { return Row.Id == ModalRowId; });
	const int32 ViewIndex = RowIndex != INDEX_NONE ? Rows[RowIndex].SettingIndex : INDEX_NONE;
	const FText RowLabel = SettingViews.IsValidIndex(ViewIndex) ? SettingViews[ViewIndex].Label : FText::GetEmpty();
	FText Title;
	FText Body;
	if (ModalKind == 1)
	{
		const FTavroDisplayConfirmation Confirmation = Runtime->GetDisplayConfirmation();
		// Rounding up means 9.2 s left reads 10 and 0.3 s reads 1, so 0 appears only once the time
		// is up. PaintModalIndicator rounds the same way, which keeps the digits in the ring equal
		// to those in the body.
		ModalShownSeconds = FMath::Max(FMath::CeilToInt(Confirmation.SecondsLeft), 0);
		Title = GetText(TEXT("keep_display_question"), TEXT("Keep these display settings?"));
		Body = FText::Format(GetText(TEXT("seconds_left"), TEXT("Reverting in {0} s")), FText::AsNumber(ModalShownSeconds));
	}
	else if (ModalKind == 2 || ModalKind == 3)
	{
		const FZQKeyCapture Capture = Runtime->GetInputService().GetCapture(GetPlayer());
		const bool bPad = Capture.DeviceKind == 1;
		if (ModalKind == 2)
		{
			Title = bPad ? GetText(TEXT("press_button"), TEXT("Press a Button")) : GetText(TEXT("press_key"), TEXT("Press a Key"));
			const FText Hint = FText::Format(
				bPad ? GetText(TEXT("press_button_hint"), TEXT("Choose the new button for {0}.")) : GetText(TEXT("press_key_hint"), TEXT("Choose the new key for {0}.")), RowLabel);
			// A capture message goes on a line under the hint and does not replace it.
			Body = Capture.Message.IsEmpty() ? Hint : FText::Format(FText::FromString(TEXT("{0}\n{1}")), Hint, Capture.Message);
		}
		else
		{
			TArray<FString> Labels;
			for (const FZQKeyConflict& Conflict : Capture.Conflicts)
			{
				Labels.Add(Conflict.Label.ToString());
			}
			// A pad capture or a gamepad key uses the current GlyphFamily, anything else the fixed
			// family 5. GetModalIndicatorSize and PaintModalIndicator choose by the same rule, so
			// the key in the sentence and the drawn key match; change all three together.
			const uint8 Family = bPad || Capture.CapturedKey.IsGamepadKey() ? GlyphFamily : uint8(5);
			Title = GetText(TEXT("conflict_title"), TEXT("Already in Use"));
			Body = FText::Format(GetText(TEXT("conflict_body"), TEXT("{0} is already used by {1}.")), ZQGlyphs::GetKeyGlyphText(Capture.CapturedKey, Family),
				FText::FromString(FString::Join(Labels, TEXT(", "))));
		}
		ModalCaptureText = Capture.Message.ToString();
	}
	ModalTitle->SetText(Title);
	ModalBody->SetText(Body);
	ModalTitleWrapWidth = MeasureModalTitleWrapWidth();
	// The new width is already stored, so the next RefreshModalTitleWrap would see no difference
	// and skip the layout pass. The flag forces that pass once after each text change.
	bModalTitleRemeasure = true;
}

// Finds the balanced wrap width for the current title within the room left beside the indicator.
// Without a title widget it returns 0, which the wrap binding treats as no balanced width.
float FZQMenuCore::MeasureModalTitleWrapWidth() const
{
	if (!ModalTitle)
	{
		return 0.0f;
	}
	return GetBalancedWrapWidth(ModalTitle->GetText(), Skin->GetTextStyle(FZQStyleParts::Get().ModalTitle), 1.05f, GetModalTitleWrapWidth(true));
}

// Measures the title again while a modal is open and requests a layout pass only if the width
// moved by more than half a unit or new text asked for it. A change from 412.0 to 412.4 is
// ignored, while one to 413.0 is taken over.
void FZQMenuCore::RefreshModalTitleWrap()
{
	if (ModalKind == 0)
	{
		return;
	}
	// A look or scale change moves the balanced width under an open modal.
	const float Width = MeasureModalTitleWrapWidth();
	if (!bModalTitleRemeasure && FMath::Abs(Width - ModalTitleWrapWidth) <= 0.5f)
	{
		return;
	}
	ModalTitleWrapWidth = Width;
	bModalTitleRemeasure = false;
	if (ModalBox)
	{
		ModalBox->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

// Buttons, focus and the title and body texts stay as they were; OpenInlineModal replaces them
// next time. Kind 0 makes the indicator and the prompts measure as zero, which collapses both.
void FZQMenuCore::ClearInlineModal()
{
	ModalKind = 0;
	ModalRowId.Reset();
	ModalHoveredButton = -1;
	ModalPressedButton = -1;
}

TSharedRef<SWidget> FZQMenuCore::BuildToastStack()
{
	// With a fixed design or a player the menu adds no stack of its own and ToastStack stays
	// unset, so users of that pointer must allow for null.
	if (bFixedDesign || bHasPlayer)
	{
		return SNullWidget::NullWidget;
	}
	return SAssignNew(ToastStack, SZQToastStack)
		.Runtime(Runtime)
		.ThemeId(ThemeId)
		.SafeArea(BindAttribute<FMargin>([](const FZQMenuCore& Core) { return Core.bFullScreen ? Core.Screen.SafeMargin : FMargin(); }, FMargin()));
}

// ---- Inline modal measures ----

float FZQMenuCore::GetModalWidth() const
{
	// Before a layout has been computed ContentWidth is 0 and the viewport width stands in. With a
	// margin of 24 and the default width of 680, a stage of 1280 gives 1232 and so 680, a stage of
	// 600 gives 552, and a stage of 250 gives 202, raised to 240. The style's width is applied
	// last, so it wins even below 240.
	const float Available = (Layout.ContentWidth > 0.0f ? Layout.ContentWidth : Layout.ViewportSize.X) - 2.0f * Layout.Margin;
	return FMath::Min(FMath::Max(Available, 240.0f), Skin->GetNumber(FZQStyleParts::Get().Modal, "width", 680.0f));
}

FMargin FZQMenuCore::GetModalPadding() const
{
	const FMargin Padding = Skin->GetBoxStyle(FZQStyleParts::Get().Modal).Padding;
	// Padding of 0 on all four sides counts as not set. A style with even one side above 0 is
	// taken as it is, including its zero sides.
	if (Padding.Left == 0.0f && Padding.Top == 0.0f && Padding.Right == 0.0f && Padding.Bottom == 0.0f)
	{
		return FMargin(40.0f, 36.0f, 40.0f, 36.0f);
	}
	return Padding;
}

float FZQMenuCore::GetModalContentWidth() const
{
	const FMargin Padding = Skin->GetBoxStyle(FZQStyleParts::Get().Modal).Padding;
	// The 80 is the left and right 40 of the default in GetModalPadding, so the two must change
	// together. At a width of 680 the default leaves 600 for the content.
	const float Sides = Padding.Left + Padding.Top + Padding.Right + Padding.Bottom == 0.0f ? 80.0f : Padding.Left + Padding.Right;
	return GetModalWidth() - Sides;
}

FMargin FZQMenuCore::GetModalTitleInset() const
{
	const float Indicator = float(GetModalIndicatorSize().X);
	const bool bCentred = Skin->GetTextStyle(FZQStyleParts::Get().ModalTitle).Align == 1;
	// A centred title gets the indicator's width plus the 24 gap again on its right, so it is
	// centred in the whole box and not just in the space beside the indicator. A ring of 64 gives
	// an inset of 88.
	return FMargin(0.0f, 0.0f, bCentred && Indicator > 0.0f ? Indicator + 24.0f : 0.0f, 0.0f);
}

// Gives a square for the ring of kinds 1 and 2 and a key-sized area for a conflict. A zero width
// is also the signal that hides the indicator, which gives the title the whole row.
FVector2D FZQMenuCore::GetModalIndicatorSize() const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const float Ring = Skin->GetNumber(Parts.Modal, "ring_size", 64.0f);
	if (ModalKind == 1 || ModalKind == 2)
	{
		return FVector2D(Ring, Ring);
	}
	if (ModalKind == 3 && Runtime)
	{
		const FZQKeyCapture Capture = Runtime->GetInputService().GetCapture(GetPlayer());
		if (Capture.CapturedKey.IsValid())
		{
			const float H = Skin->GetNumber(Parts.Keycap, "height", 40.0f);
			const FMargin Pad = Skin->GetBoxStyle(Parts.Keycap).Padding;
			const uint8 Family = Capture.DeviceKind == 1 || Capture.CapturedKey.IsGamepadKey() ? GlyphFamily : uint8(5);
			const float Chip = ZQGlyphs::MeasureKeyGlyph(Capture.CapturedKey, Family, MakeGlyphStyle(H), FontResolver);
			// Each side gets at least 6 units of padding, plus 8 overall, and the result is never
			// narrower than one and a half key heights. A 30 wide glyph with small padding needs
			// 50, so at a height of 40 it gets 60.
			const float Width = FMath::Max(Chip + FMath::Max(float(Pad.Right), 6.0f) + FMath::Max(float(Pad.Left), 6.0f) + 8.0f, 1.5f * H);
			return FVector2D(Width, FMath::Max(Ring, H));
		}
	}
	return FVector2D(0.0, 0.0);
}

float FZQMenuCore::GetModalTitleWrapWidth(bool bWithIndicator) const
{
	float Width = GetModalContentWidth();
	const float Indicator = float(GetModalIndicatorSize().X);
	if (bWithIndicator && Indicator > 0.0f)
	{
		const bool bCentred = Skin->GetTextStyle(FZQStyleParts::Get().ModalTitle).Align == 1;
		// A centred title loses the indicator's space on both sides, to match GetModalTitleInset.
		// With 600 of content and a ring of 64, a centred title may use 424 and a title with
		// another alignment 512.
		Width -= (Indicator + 24.0f) * (bCentred ? 2.0f : 1.0f);
	}
	return FMath::Max(Width, 40.0f);
}

float FZQMenuCore::GetModalBodyWrapWidth() const
{
	return FMath::Max(GetModalContentWidth(), 40.0f);
}

TArray<float> FZQMenuCore::MeasureModalButtons() const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	TArray<float> Widths;
	Widths.Reserve(ModalButtons.Num());
	for (const FZQModalButton& Button : ModalButtons)
	{
		const FName Part = Button.bPrimary ? Parts.ButtonPrimary : Parts.Button;
		// Widths are always measured in the focus style, whatever the button's state, so buttons
		// do not change width or push their neighbours as focus moves.
		const FZQBoxStyle& Box = Skin->GetBoxStyle(Part, EZQStyleState::Focus);
		const FZQTextStyle& Text = Skin->GetTextStyle(Part, EZQStyleState::Focus);
		const float Label = ZQPaint::MeasureText(Button.Label, Text, FontResolver, 1.0f).X;
		// With 40 of padding a label 100 wide gives 140, while one 60 wide gives 100 and is raised
		// to the default minimum of 136.
		Widths.Add(FMath::Max(FMath::Max(float(Box.Padding.Left + Box.Padding.Right), 24.0f) + Label, Box.MinWidth > 0.0f ? Box.MinWidth : 136.0f));
	}
	return Widths;
}

// Buttons are stacked when their widths and the gaps between them exceed the content width by more
// than half a unit. In 600 units, three buttons of 190 need 602 and are stacked; three of 189 need
// 599 and stay in a row. The size and the painter both ask here, so they agree.
bool FZQMenuCore::MustStackModalButtons() const
{
	if (ModalButtons.Num() < 2)
	{
		return false;
	}
	float Need = ModalButtonGap * float(ModalButtons.Num() - 1);
	for (const float Width : MeasureModalButtons())
	{
		Need += Width;
	}
	return Need > FMath::Max(GetModalContentWidth(), 40.0f) + 0.5f;
}

FVector2D FZQMenuCore::GetModalButtonRowSize() const
{
	const int32 Count = ModalButtons.Num();
	if (Count == 0)
	{
		return FVector2D(0.0, 0.0);
	}
	const float BoxHeight = Skin->GetBoxStyle(FZQStyleParts::Get().Button).Height;
	const float H = FMath::Max(BoxHeight > 0.0f ? BoxHeight : 52.0f, 48.0f);
	// The 12 is 6 units of room above and below the buttons, which PaintModalButtons takes off
	// again. Two buttons of 52 need 64 in a row and 128 when stacked. The 200 is only a desired
	// width; the slot stretches the widget and the painter uses the width it is given.
	return FVector2D(200.0, MustStackModalButtons() ? float(Count) * H + float(Count - 1) * ModalStackGap + 12.0f : H + 12.0f);
}

// Kind 0 or an empty prompt list gives a height of 0, which the visibility binding in
// BuildModalLayer turns into a collapsed widget.
FVector2D FZQMenuCore::GetModalPromptsSize() const
{
	if (ModalKind == 0)
	{
		return FVector2D(0.0, 0.0);
	}
	TArray<FZQPrompt> List;
	GetModalPrompts(List);
	if (List.Num() == 0)
	{
		return FVector2D(0.0, 0.0);
	}
	float Height = 0.0f;
	const float Width = MeasurePrompts(List, Height);
	return FVector2D(Width, Height + 10.0f);
}

// ---- Inline modal painters ----

int32 FZQMenuCore::PaintModalDim(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!Skin->HasTheme() || ModalOpenAmount <= 0.0f)
	{
		return Layer;
	}
	const FZQFill Dim = Skin->GetStyleFill(FZQStyleParts::Get().ModalDim, "bg", FZQFill::MakeSolid(FLinearColor(0.0f, 0.0f, 0.0f, 0.6f)));
	// Only the dim follows the opening amount here. The frame, buttons and indicator are painted
	// at full opacity, whatever the amount.
	const float Opacity = EaseMotion("modal", ModalOpenAmount, ModalOutCubic);
	ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), FVector2f(Geometry.GetLocalSize()), Dim, FVector4f(0.0f, 0.0f, 0.0f, 0.0f), Opacity);
	return Layer + 1;
}

int32 FZQMenuCore::PaintModalFrame(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!Skin->HasTheme())
	{
		return Layer;
	}
	const FVector2f Size(Geometry.GetLocalSize());
	int32 Next = ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), Size, Skin->GetBoxStyle(FZQStyleParts::Get().Modal), 1.0f);
	if (Layout.Kind.Equals(TEXT("frame"), ESearchCase::IgnoreCase))
	{
		// The ornaments are given the box's own rectangle, starting at 0, because this painter
		// works in the frame widget's local units. They go above the box, and the higher of the
		// two layers is returned.
		Next = FMath::Max(Next, PaintOrnaments(Geometry, Elements, Next, FZQMenuRect{0.0f, 0.0f, Size.X, Size.Y}, 1.0f));
	}
	return Next;
}

int32 FZQMenuCore::PaintModalIndicator(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!Skin->HasTheme() || !Runtime)
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FVector2f Size(Geometry.GetLocalSize());
	const FVector2f Centre = Size * 0.5f;
	// Four units are kept free around the ring so that its stroke stays inside the widget. A
	// square of 64 gives a radius of 28.
	const float Radius = FMath::Min(Size.X, Size.Y) * 0.5f - 4.0f;
	const float Thickness = Skin->GetNumber(Parts.Modal, "ring_width", 4.0f);
	const FLinearColor RingColor = Skin->GetStyleColor(Parts.Modal, "ring_color", Skin->GetColor("accent", FLinearColor::White));
	if (ModalKind == 1)
	{
		const FTavroDisplayConfirmation Confirmation = Runtime->GetDisplayConfirmation();
		// With 6 of 15 seconds left the ring is 0.4 full. A total of 0 gives an empty ring and
		// avoids a division by zero.
		const float Fraction = Confirmation.SecondsTotal > 0.0f ? FMath::Clamp(Confirmation.SecondsLeft / Confirmation.SecondsTotal, 0.0f, 1.0f) : 0.0f;
		FZQRingLook Ring;
		Ring.Radius = Radius;
		Ring.Thickness = Thickness;
		Ring.Color = RingColor;
		FZQTextStyle Digits = Skin->GetTextStyle(Parts.ModalTitle);
		Digits.Font = FName(TEXT("mono"));
		Digits.Align = 1;
		Digits.Size = FMath::Max(0.75f * Radius, 18.0f);
		return ZQPaint::DrawCountdownRing(Elements, Layer, Geometry, Centre, Ring, Fraction, FMath::Max(FMath::CeilToInt(Confirmation.SecondsLeft), 0), Digits, FontResolver);
	}
	if (ModalKind == 2)
	{
		const float Period = FMath::Max(Skin->GetMotionSeconds("pulse", 1.2f), 0.5f);
		// The cosine takes the pulse from 1 to 0 and back once per period, and the floor of 0.5 s
		// keeps a period of 0 from dividing by zero. With reduced motion the pulse stays at 1, a
		// still ring at full size.
		const float Pulse = bReduceMotion ? 1.0f : (FMath::Cos(float(Now) * 2.0f * PI / Period) + 1.0f) * 0.5f;
		TArray<FVector2f> Points;
		// Over the pulse the radius runs between 86 and 100 percent, 24.08 to 28 for a radius of
		// 28, while the alpha factor below runs from 0.25 to 0.75.
		ZQPaint::MakeArcPoints(Centre, (0.86f + 0.14f * Pulse) * Radius, 1.0f, Points);
		FLinearColor Pulsing = RingColor;
		Pulsing.A *= 0.25f + 0.5f * Pulse;
		ZQPaint::DrawPolyline(Elements, Layer, Geometry, Points, 0.75f * Thickness, Pulsing, false);
		const FVector2f Chip(1.1f * Radius, 0.8f * Radius);
		const int32 Next = ZQPaint::DrawBox(Elements, Layer + 1, Geometry, Centre - Chip * 0.5f, Chip, Skin->GetBoxStyle(Parts.Keycap, EZQStyleState::Capture), 1.0f);
		FZQTextStyle Text = Skin->GetTextStyle(Parts.Keycap, EZQStyleState::Capture);
		Text.Align = 1;
		ZQPaint::DrawText(Elements, FMath::Max(Next, Layer + 4), Geometry, Centre - Chip * 0.5f, Chip, FText::FromString(TEXT("\u2026")), Text, FontResolver, 1.0f, 1.0f);
		return Layer + 5;
	}
	if (ModalKind == 3)
	{
		const FZQKeyCapture Capture = Runtime->GetInputService().GetCapture(GetPlayer());
		// The capture can lose its key between measuring and painting, so the key is checked again
		// here.
		if (!Capture.CapturedKey.IsValid())
		{
			return Layer;
		}
		const float H = FMath::Min(Skin->GetNumber(Parts.Keycap, "height", 40.0f), Size.Y);
		const uint8 Family = Capture.DeviceKind == 1 || Capture.CapturedKey.IsGamepadKey() ? GlyphFamily : uint8(5);
		ZQGlyphs::DrawKeyGlyph(Elements, Layer, Geometry, Capture.CapturedKey, Family, Centre, MakeGlyphStyle(H), FontResolver, 1.0f);
		return Layer + 4;
	}
	return Layer;
}

int32 FZQMenuCore::PaintModalButtons(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	// The regions are rebuilt by every paint, in the row's local units. Clearing them before the
	// early return keeps old buttons from being hit once there are none to draw.
	ModalButtonRegions.Reset();
	const int32 Count = ModalButtons.Num();
	if (!Skin->HasTheme() || Count == 0)
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FVector2f Cell(Geometry.GetLocalSize());
	const bool bStacked = MustStackModalButtons();
	// This undoes the sum in GetModalButtonRowSize. Three stacked buttons of 52 make a cell of
	// 192, and 192 less 12 and two gaps of 12, divided by 3, is 52 again.
	const float Height = bStacked ? (Cell.Y - 12.0f - float(Count - 1) * ModalStackGap) / float(Count) : Cell.Y - 12.0f;
	TArray<float> Widths = MeasureModalButtons();
	const float Total = ZQButtonRow::FitWidths(Widths, Cell.X, ModalButtonGap, bStacked);
	const bool bCentred = Skin->GetTextStyle(Parts.ModalTitle).Align == 1;
	// A single row is centred under a centred title and otherwise ends at the right edge. In 600
	// units, two buttons of 136 with their gap take 288, so the row starts at 156 or at 312.
	float X = bStacked ? 0.0f : bCentred ? (Cell.X - Total) * 0.5f : Cell.X - Total;
	float Y = 6.0f;
	const float PressScale = bReduceMotion ? 1.0f : Skin->GetParam("press_scale", 0.98f);
	int32 Top = Layer;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FZQModalButton& Button = ModalButtons[Index];
		const FName Part = Button.bPrimary ? Parts.ButtonPrimary : Parts.Button;
		const float Weight = ModalButtonFocus.IsValidIndex(Index) ? ModalButtonFocus[Index] : (Index == ModalFocusedButton ? 1.0f : 0.0f);
		const float Focus = zq::Ease(zq::Easing::OutCubic, FMath::Clamp(Weight, 0.0f, 1.0f));
		// A hovered index may remain after the player moves to another input method, so it only
		// counts while Method is 0.
		const float Hover = DeviceTracker.Method == 0 && Index == ModalHoveredButton ? 1.0f : 0.0f;
		const float Press = Index == ModalPressedButton ? 1.0f : 0.0f;
		FZQBoxStyle Box = Skin->BlendBoxStyle(Part, EZQStyleState::None, Hover, Focus, Press);
		FZQTextStyle Text = Skin->BlendTextStyle(Part, EZQStyleState::None, Hover, Focus, Press);
		Text.Align = 1;
		if (Press > 0.0f)
		{
			// Only the drawn box takes the press scale. The label and the hit region keep the full
			// size, so a pointer near the edge does not fall off the button as it shrinks.
			Box.Scale *= PressScale;
		}
		const FVector2f Position(X, Y);
		const FVector2f Size(Widths[Index], Height);
		const int32 AfterBox = ZQPaint::DrawBox(Elements, Layer, Geometry, Position, Size, Box, 1.0f);
		const float LabelWidth = FMath::Max(Size.X - 16.0f, 1.0f);
		ZQPaint::DrawText(Elements, Layer + 2, Geometry, Position + FVector2f(8.0f, 0.0f), FVector2f(LabelWidth, Size.Y), GetStyledText(Button.Label, Text, LabelWidth), Text,
			FontResolver, 1.0f, 1.0f);
		Top = FMath::Max(Top, FMath::Max(AfterBox, Layer + 3));
		if (Index == ModalFocusedButton)
		{
			// Layers within a button run from the box through the label at +2 to the focus mark at
			// +4. Top gathers the highest one used, so whatever is painted next lies above all the
			// buttons.
			Top = FMath::Max(Top, Skin->DrawFocus(Elements, Layer + 4, Geometry, Position, Size, Focus, true, Now, bReduceMotion));
		}
		FZQHitRegion& Region = ModalButtonRegions.AddDefaulted_GetRef();
		Region.Kind = EZQHitKind::Button;
		Region.X = Position.X;
		Region.Y = Position.Y;
		Region.W = Size.X;
		Region.H = Size.Y;
		// Index refers to ModalButtons and Tag carries the button's id, so a hit can be matched
		// either way.
		Region.Index = Index;
		Region.Tag = Button.Id;
		if (bStacked)
		{
			Y += Height + ModalStackGap;
		}
		else
		{
			X += Widths[Index] + ModalButtonGap;
		}
	}
	return FMath::Max(Layer + 6, Top) + 1;
}

int32 FZQMenuCore::PaintModalPrompts(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	ModalPromptRegions.Reset();
	if (!Skin->HasTheme())
	{
		return Layer;
	}
	TArray<FZQPrompt> List;
	GetModalPrompts(List);
	const FVector2f Size(Geometry.GetLocalSize());
	// The prompts follow the title's alignment, by the same test that decides where the buttons
	// go.
	const uint8 Align = Skin->GetTextStyle(FZQStyleParts::Get().ModalTitle).Align == 1 ? 1 : 2;
	return PaintPromptRow(Geometry, Elements, Layer, List, FZQMenuRect{0.0f, 0.0f, Size.X, Size.Y}, Align, 0.85f, ModalPromptRegions);
}

// ---- Dialogs ----

void FZQMenuCore::OpenDialog(uint8 Kind, const FString& RowId, const FString& ActionId)
{
	if (!Runtime || bClosing || Kind == 0 || DialogKind != 0)
	{
		return;
	}
	bNavRepeat = false;
	bAdjustRepeat = false;
	bSliderDrag = false;
	const FTavroDialogSpec Spec = GetDialogTexts(Kind, RowId);
	// All of this must be in place before the dialog is shown, because an answer can arrive before
	// ShowDialog returns. The new serial ties the answer to this question, and HandleDialogAnswer
	// ignores an answer that carries an older one.
	DialogKind = Kind;
	DialogRowId = RowId;
	DialogActionId = ActionId;
	DialogScreenId = -1;
	const int32 Serial = ++DialogSerial;
	// The answer reaches the core only while the menu widget lives.
	const TWeakPtr<SWidget> WeakOwner = Owner ? TWeakPtr<SWidget>(Owner->AsShared()) : TWeakPtr<SWidget>();
	const TFunction<void(FName)> OnAnswer = [WeakOwner, Link = Link, Serial](FName ButtonId) {
		const TSharedPtr<SWidget> Alive = WeakOwner.Pin();
		if (Alive && Link->Core)
		{
			Link->Core->HandleDialogAnswer(Serial, ButtonId);
		}
	};

	ULocalPlayer* const LivePlayer = GetPlayer();
	if (UTavroSettingsPlayerSubsystem* Screens = LivePlayer ? UTavroSettingsPlayerSubsystem::Get(LivePlayer) : nullptr)
	{
		const int32 Id = Screens->ShowDialog(Spec, OnAnswer);
		if (Id != -1)
		{
			// A dialog that finished before ShowDialog returned is not kept.
			if (DialogSerial == Serial && DialogKind != 0 && Screens->IsDialogOpen(Id))
			{
				// The serial will differ if the answer has already opened a follow-up, as applying
				// the changes can lead to the restart notice. Storing this id then would overwrite
				// the one that belongs to the newer question.
				DialogScreenId = Id;
			}
			return;
		}
	}
	if (!ModalHost)
	{
		// With nowhere to show the question it is answered with its cancel button, so DialogKind
		// does not stay set and block later questions. For the restart notice that button is "ok",
		// so a pending close still goes ahead.
		HandleDialogAnswer(Serial, Spec.CancelButton);
		return;
	}
	CloseModal();
	const TSharedRef<SZQDialog> Shown = SNew(SZQDialog)
		.Runtime(Runtime)
		.ThemeId(ThemeId)
		.Spec(Spec)
		.UserIndex(ControllerId)
		.bShowDim(true)
		.bOwnScale(false)
		.bMute(bMuteSounds)
		.OnButton(OnAnswer);
	ModalHost->AddSlot()[Shown];
	Dialog = Shown;
	Shown->StartOpening();
	// Focus is moved only after the dialog has a slot in the host, since Slate can focus only a
	// widget it can reach in the tree. A negative controller id stands for user 0.
	Shown->FocusForUser(ControllerId < 0 ? 0 : ControllerId);
}

void FZQMenuCore::HandleDialogAnswer(int32 Serial, FName ButtonId)
{
	if (Serial != DialogSerial || DialogKind == 0)
	{
		return;
	}
	// The question is copied and cleared before anything is acted on. Applying or discarding can
	// open the restart notice through FinishLeave, and OpenDialog would refuse it while DialogKind
	// is still set.
	const uint8 Kind = DialogKind;
	const FString RowId = DialogRowId;
	const FString ActionId = DialogActionId;
	DialogKind = 0;
	DialogRowId.Reset();
	DialogActionId.Reset();
	DialogScreenId = -1;
	// Dialog is set only for a question in the menu's own host, so only then is there a widget to
	// close and focus to bring back to the menu.
	if (Dialog)
	{
		CloseModal();
		FocusForUser(ControllerId < 0 ? 0 : ControllerId);
	}
	if (!Runtime || bClosing)
	{
		return;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	// Answers that match no branch, such as "cancel" and "stay", have done their work by clearing
	// the question.
	if (Kind == 1 && ButtonId == TEXT("confirm"))
	{
		Runtime->RunAction(RowId, LivePlayer);
		ShowActionResultToast(ActionId);
	}
	else if (Kind == 2 && ButtonId == TEXT("reset"))
	{
		ResetPage();
	}
	else if (Kind == 3 && ButtonId == TEXT("apply"))
	{
		// The changes go first because FinishLeave then asks the runtime whether a restart is
		// required.
		ApplyPending();
		FinishLeave();
	}
	else if (Kind == 3 && ButtonId == TEXT("discard"))
	{
		Runtime->DiscardPending(LivePlayer);
		FinishLeave();
	}
	else if (Kind == 4)
	{
		// Any answer to the notice counts as having seen it, so it is not raised again by
		// LeaveOrClose or FinishLeave. The close flag is reset before closing so that it serves
		// only once.
		bRestartNoticeShown = true;
		if (bCloseAfterRestartNotice)
		{
			bCloseAfterRestartNotice = false;
			CloseMenu();
		}
	}
}

// Starts closing the menu's own dialog without removing it yet. The widget moves from Dialog to
// ClosedDialogWidget and stays in the host until its close has finished, so Dialog is free for a
// new question in the meantime.
void FZQMenuCore::CloseModal()
{
	if (!Dialog)
	{
		return;
	}
	const TSharedRef<SZQDialog> Closing = Dialog.ToSharedRef();
	Dialog.Reset();
	// Only one closing dialog is tracked. An earlier one that is still closing loses its slot at
	// once, or nothing would refer to it any more and it would stay in the host.
	if (ClosedDialogWidget)
	{
		if (ModalHost)
		{
			ModalHost->RemoveSlot(ClosedDialogWidget.ToSharedRef());
		}
		ClosedDialogWidget.Reset();
		bClosedDialogDone = false;
	}
	// Without an owner or a linked core nobody would act on the finished flag, so the dialog is
	// removed straight away.
	if (!Owner || !Link->Core)
	{
		if (ModalHost)
		{
			ModalHost->RemoveSlot(Closing);
		}
		return;
	}
	ClosedDialogWidget = Closing;
	// The flag is cleared before Close is called, so a close that finishes immediately is not
	// overwritten afterwards.
	bClosedDialogDone = false;
	const TWeakPtr<SWidget> WeakDialog = Closing;
	Closing->Close([Link = Link, WeakDialog] {
		FZQMenuCore* const Core = Link->Core;
		// A late callback from an earlier dialog must not mark a newer one as done, hence the
		// comparison. The callback only sets a flag and leaves the slot alone, because it runs
		// from within the dialog's own closing.
		if (Core && Core->ClosedDialogWidget && Core->ClosedDialogWidget == WeakDialog.Pin())
		{
			Core->bClosedDialogDone = true;
		}
	});
}

// Withdraws the open question without acting on any answer. The state is cleared and the serial
// raised before either dialog is closed, so an answer sent during the closing is dropped by
// HandleDialogAnswer.
void FZQMenuCore::DismissDialog()
{
	if (DialogKind == 0)
	{
		return;
	}
	// The id is kept aside because the fields are cleared before the subsystem is asked to close
	// the dialog. It is -1 for a question shown in the menu's own host.
	const int32 ScreenDialogId = DialogScreenId;
	DialogKind = 0;
	DialogScreenId = -1;
	DialogRowId.Reset();
	DialogActionId.Reset();
	++DialogSerial;
	CloseModal();
	ULocalPlayer* const LivePlayer = GetPlayer();
	if (ScreenDialogId >= 0 && LivePlayer)
	{
		if (UTavroSettingsPlayerSubsystem* Screens = UTavroSettingsPlayerSubsystem::Get(LivePlayer))
		{
			Screens->CloseDialog(ScreenDialogId);
		}
	}
}

// Builds the texts and buttons for a question: 1 confirms an action, 2 resets a page, 3 leaves
// with pending changes and 4 is the restart notice. The button ids are the ones HandleDialogAnswer
// compares, so they must change in both places. Another kind gives a default spec.
FTavroDialogSpec FZQMenuCore::GetDialogTexts(uint8 Kind, const FString& RowId) const
{
	FTavroDialogSpec Spec;
	const ETavroDialogButtonStyle Normal = ETavroDialogButtonStyle::Normal;
	const ETavroDialogButtonStyle Primary = ETavroDialogButtonStyle::Primary;
	const ETavroDialogButtonStyle Destructive = ETavroDialogButtonStyle::Destructive;
	if (Kind == 1)
	{
		const int32 RowIndex = Rows.IndexOfByPredicate([&RowId](const FZQMenuRow& Row) { return Row.Id == RowId; });
		// The row may be gone or have no setting. The view is then null, and the question falls
		// back to the general title, an empty message and a primary confirm button.
		const FZQSettingView* View = RowIndex != INDEX_NONE && SettingViews.IsValidIndex(Rows[RowIndex].SettingIndex) ? &SettingViews[Rows[RowIndex].SettingIndex] : nullptr;
		Spec.Title = View && !View->ConfirmText.IsEmpty() ? View->ConfirmText : GetText(TEXT("confirm_question"), TEXT("Are you sure?"));
		Spec.Message = View ? View->Description : FText::GetEmpty();
		const bool bResets = View && (View->Action == TEXT("reset_all") || View->Action == TEXT("reset_page"));
		Spec.Buttons = {MenuDialogButton(TEXT("confirm"), GetText(TEXT("confirm"), TEXT("Confirm")), bResets ? Destructive : Primary), MenuDialogButton(TEXT("cancel"), GetText(TEXT("cancel"), TEXT("Cancel")), Normal)};
		// Both the default and the cancel button are the one that changes nothing. The page reset
		// and the leave question follow the same rule.
		Spec.DefaultButton = Spec.CancelButton = FName(TEXT("cancel"));
	}
	else if (Kind == 2)
	{
		Spec.Title = CurrentPage.bBindings ? GetText(TEXT("reset_bindings_question"), TEXT("Restore the default bindings of this device?"))
										   : GetText(TEXT("reset_page_question"), TEXT("Restore the default settings of this page?"));
		Spec.Message = PageList.Pages.IsValidIndex(CurrentPageIndex) ? CurrentPage.Label : FText::GetEmpty();
		Spec.Buttons = {MenuDialogButton(TEXT("reset"), GetText(TEXT("reset"), TEXT("Reset")), Destructive), MenuDialogButton(TEXT("cancel"), GetText(TEXT("cancel"), TEXT("Cancel")), Normal)};
		Spec.DefaultButton = Spec.CancelButton = FName(TEXT("cancel"));
	}
	else if (Kind == 3)
	{
		Spec.Title = GetText(TEXT("leave_question"), TEXT("Apply your changes?"));
		Spec.Message = GetText(TEXT("leave_body"), TEXT("Some changes are waiting to be applied."));
		Spec.Buttons = {MenuDialogButton(TEXT("apply"), GetText(TEXT("apply"), TEXT("Apply")), Primary), MenuDialogButton(TEXT("discard"), GetText(TEXT("discard"), TEXT("Discard")), Destructive),
			MenuDialogButton(TEXT("stay"), GetText(TEXT("stay"), TEXT("Stay")), Normal)};
		Spec.DefaultButton = Spec.CancelButton = FName(TEXT("stay"));
	}
	else if (Kind == 4)
	{
		Spec.Title = GetText(TEXT("restart_title"), TEXT("Restart Required"));
		Spec.Message = GetText(TEXT("restart_notice"), TEXT("Some changes take effect the next time you start the game."));
		Spec.Buttons = {MenuDialogButton(TEXT("ok"), GetText(TEXT("ok"), TEXT("OK")), Primary)};
		Spec.DefaultButton = Spec.CancelButton = FName(TEXT("ok"));
	}
	return Spec;
}

void FZQMenuCore::AskResetPage()
{
	if (Runtime && PageList.Pages.IsValidIndex(CurrentPageIndex))
	{
		OpenDialog(2, FString(), FString());
	}
}

// Takes one step back per call, innermost first: a running key capture, then the open detail, then
// the question about pending changes, then the restart notice, and only then the menu itself.
// Going back during a capture therefore never leaves the menu.
void FZQMenuCore::LeaveOrClose()
{
	if (!Runtime || bClosing)
	{
		return;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	FZQInputService& Input = Runtime->GetInputService();
	if (Input.IsCapturing(LivePlayer))
	{
		Input.CancelKeyCapture(LivePlayer);
		Sounds.Play(TEXT("back"), 1.0f);
	}
	else if (bDetailOpen)
	{
		SetDetailOpen(false, true);
	}
	else if (Runtime->HasPending(LivePlayer))
	{
		OpenDialog(3, FString(), FString());
	}
	else if (Runtime->IsRestartRequired() && !bRestartNoticeShown)
	{
		// The flag is set before the dialog opens because, without a host, OpenDialog answers the
		// notice before it returns.
		bCloseAfterRestartNotice = true;
		OpenDialog(4, FString(), FString());
	}
	else
	{
		CloseMenu();
	}
}

// Completes leaving after pending changes were applied or discarded. The restart notice comes
// first if it is due and has not been shown, and its answer then closes the menu.
void FZQMenuCore::FinishLeave()
{
	if (Runtime && Runtime->IsRestartRequired() && !bRestartNoticeShown)
	{
		bCloseAfterRestartNotice = true;
		OpenDialog(4, FString(), FString());
	}
	else
	{
		CloseMenu();
	}
}

void FZQMenuCore::CloseMenu()
{
	if (bClosing)
	{
		return;
	}
	Sounds.Play(TEXT("back"), 1.0f);
	// The menu does not remove itself; it tells its owner through the delegate for the full screen
	// or the panel form. If that delegate is unbound, only the sound is played.
	FSimpleDelegate& Callback = bFullScreen ? OnScreenBack : OnPanelBack;
	Callback.ExecuteIfBound();
}
