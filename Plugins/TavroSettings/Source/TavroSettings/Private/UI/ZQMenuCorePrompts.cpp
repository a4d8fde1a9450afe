// The settings menu's prompts bar and the inline modal's prompt row: which prompts the focused row,
// the page and pending values call for, in the keys of the input method in use, fitted to the
// bar's width by dropping labels and prompts in a fixed order, and painted with clickable regions.
#include "UI/ZQMenuCore.h"

#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQKeyGlyph.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQStyleKey.h"

#include <initializer_list>

namespace
{
	// Both spacings are used by MeasurePromptRow and again by PaintPromptRow, so the fitted width
	// and the painted row depend on the same constants.
	constexpr float PromptKeyAdvance = 5.0f;
	constexpr float PromptLabelGap = 4.0f;

	// The ids whose labels go first, then whose prompts go, as the bar narrows.
	const TCHAR* const PromptShrinkOrder[] = {TEXT("adjust"), TEXT("tabs"), TEXT("reset_page"), TEXT("reset"), TEXT("info"), TEXT("apply"), TEXT("select")};

	// The order is part of the contract: FitPrompts walks it from the front and also takes the
	// first two entries, adjust and tabs, by index. The names are made once, on the first call.
	const TArray<FName>& PromptShrinkNames()
	{
		static const TArray<FName> Names = [] {
			TArray<FName> Out;
			for (const TCHAR* Id : PromptShrinkOrder)
			{
				Out.Add(FName(Id));
			}
			return Out;
		}();
		return Names;
	}

	FKey PromptKey(bool bPad, const FKey& Pad, const FKey& Keyboard)
	{
		return bPad ? Pad : Keyboard;
	}

	// The prompt texts in the order GetPromptText keeps them.
	enum EPromptText : uint8
	{
		// These values index the list built in GetPromptText, so a new entry needs its text at the
		// same position there. PromptTextCount has to stay last, because the cache compares its
		// size with it.
		PromptSelect,
		PromptChange,
		PromptRebind,
		PromptAdjust,
		PromptReset,
		PromptInfo,
		PromptDefaults,
		PromptApply,
		PromptTabs,
		PromptBack,
		PromptCancel,
		PromptTextCount
	};
}

// Looks the texts up again only when the compile generation moves or the list is not yet filled,
// so the per-frame callers normally just index an array. The returned reference points into
// PromptTexts and is overwritten by the next rebuild.
const FText& FZQMenuCore::GetPromptText(uint8 Which) const
{
	// The added one keeps a runtime at generation 0 apart from having no runtime, so texts fetched
	// before the runtime came are replaced once it is there.
	const uint32 Generation = Runtime ? ZQRuntimeLook::GetCompileGeneration(*Runtime) + 1 : 0;
	if (PromptTexts.Num() != PromptTextCount || PromptTextsGeneration != Generation)
	{
		PromptTextsGeneration = Generation;
		PromptTexts = {GetText(TEXT("prompt_select"), TEXT("Select")), GetText(TEXT("prompt_change"), TEXT("Change")), GetText(TEXT("prompt_rebind"), TEXT("Rebind")),
			GetText(TEXT("prompt_adjust"), TEXT("Adjust")), GetText(TEXT("prompt_reset"), TEXT("Reset")), GetText(TEXT("prompt_info"), TEXT("Info")),
			GetText(TEXT("prompt_reset_page"), TEXT("Defaults")), GetText(TEXT("prompt_apply"), TEXT("Apply")), GetText(TEXT("prompt_tabs"), TEXT("Tabs")),
			GetText(TEXT("prompt_back"), TEXT("Back")), GetText(TEXT("prompt_cancel"), TEXT("Cancel"))};
	}
	// An index past the end falls back to the last text: 200 becomes 10, the Cancel label.
	return PromptTexts[FMath::Min<uint8>(Which, PromptTextCount - 1)];
}

// Appends a new prompt with its label shown. GetPrompts uses it when its list has no slot left to
// overwrite, GetModalPrompts for its whole row.
void FZQMenuCore::AddPrompt(TArray<FZQPrompt>& List, std::initializer_list<FKey> Keys, const FText& Label, FName Id, FName Action, bool bClickable)
{
	FZQPrompt& Prompt = List.AddDefaulted_GetRef();
	for (const FKey& Key : Keys)
	{
		Prompt.Keys.Add(Key);
	}
	Prompt.Label = Label;
	Prompt.Id = Id;
	Prompt.Action = Action;
	Prompt.bClickable = bClickable;
	Prompt.bShowLabel = true;
}

bool FZQMenuCore::HasRowDetails() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	// The view alone is not enough: the focused index must still lie inside Rows and point at a
	// setting row, since a list can be rebuilt under the focus.
	if (!View || !Rows.IsValidIndex(FocusedRow) || Rows[FocusedRow].Kind != EZQMenuRowKind::Setting)
	{
		return false;
	}
	// 255 marks a cost as not given, so one of the three differing from it is enough.
	const bool bCost = View->CostGpu != 255 || View->CostVram != 255 || View->CostCpu != 255;
	const bool bPreview = !View->PreviewKind.IsNone() || !View->PreviewImage.IsEmpty();
	// A disabled or locked row counts even without a description, and a kind 5 row counts as soon
	// as it has default keys.
	return !View->Description.IsEmpty() || !View->bEnabled || View->bLocked || bCost || (View->Kind == 5 && View->DefaultKeys.Num() > 0) || bPreview;
}

// With details already open the prompt stays, even when the focus moves to a row that has none of
// its own.
bool FZQMenuCore::ShouldShowInfoPrompt() const
{
	return Layout.bDetailsOnDemand && (bDetailOpen || HasRowDetails());
}

// Adds prompts in a fixed order: focused row, info, page reset, apply, tabs, then Back.
// BuildPromptBar relies on Back being last, so new prompts belong before it.
void FZQMenuCore::GetPrompts(TArray<FZQPrompt>& OutList) const
{
	// Prompts already in the list are written over, so a warm frame reuses their key arrays.
	int32 Used = 0;
	const auto Put = [&OutList, &Used](std::initializer_list<FKey> Keys, const FText& Label, FName Id, FName Action, bool bClickable) {
		if (!OutList.IsValidIndex(Used))
		{
			AddPrompt(OutList, Keys, Label, Id, Action, bClickable);
			++Used;
			return;
		}
		FZQPrompt& Prompt = OutList[Used++];
		// Reset empties the keys but keeps their allocation, which is what makes the reuse
		// worthwhile.
		Prompt.Keys.Reset();
		for (const FKey& Key : Keys)
		{
			Prompt.Keys.Add(Key);
		}
		Prompt.Label = Label;
		Prompt.Id = Id;
		Prompt.Action = Action;
		Prompt.bClickable = bClickable;
		// FitPrompts may have hidden this label on an earlier frame, so a reused slot has to be
		// switched back on here.
		Prompt.bShowLabel = true;
	};
	if (!Runtime)
	{
		// The list is then empty, without even Back, so callers must not count on a last entry.
		OutList.Reset();
		return;
	}
	const bool bPad = DeviceTracker.Method == 2;
	const FKey Accept = PromptKey(bPad, EKeys::Gamepad_FaceButton_Bottom, EKeys::Enter);
	// Made once rather than each frame.
	static const FName Select(TEXT("select"));
	static const FName AdjustId(TEXT("adjust"));
	static const FName ResetId(TEXT("reset"));
	static const FName InfoId(TEXT("info"));
	static const FName ResetPageId(TEXT("reset_page"));
	static const FName ApplyId(TEXT("apply"));
	static const FName TabsId(TEXT("tabs"));
	static const FName BackId(TEXT("back"));
	if (Rows.IsValidIndex(FocusedRow))
	{
		const FZQMenuRow& Row = Rows[FocusedRow];
		const FZQSettingView* View = GetFocusedSettingView();
		if (Row.Kind == EZQMenuRowKind::Advanced)
		{
			Put({Accept}, GetPromptText(PromptSelect), Select, Select, false);
		}
		else if (Row.Kind == EZQMenuRowKind::Setting && View && View->bEnabled && !View->bLocked)
		{
			// Only kinds 0, 2, 3 and 5 get an accept prompt, each with its own verb; kinds 1 and 4
			// get none.
			if (View->Kind == 0 || View->Kind == 2)
			{
				Put({Accept}, GetPromptText(PromptChange), Select, Select, false);
			}
			else if (View->Kind == 3)
			{
				Put({Accept}, GetPromptText(PromptSelect), Select, Select, false);
			}
			else if (View->Kind == 5)
			{
				Put({Accept}, GetPromptText(PromptRebind), Select, Select, false);
			}
			if (View->Kind == 0 || View->Kind == 1 || View->Kind == 2)
			{
				// Two keys share one label, and a click could not tell left from right, so the
				// prompt carries no action and is not clickable.
				Put({PromptKey(bPad, EKeys::Gamepad_DPad_Left, EKeys::Left), PromptKey(bPad, EKeys::Gamepad_DPad_Right, EKeys::Right)},
					GetPromptText(PromptAdjust), AdjustId, NAME_None, false);
			}
			// For kind 5 the change is worked out from its bindings instead of the view's own
			// flag.
			const bool bChanged = View->Kind == 5 ? AreBindingsChanged(*View) : View->bChanged;
			if (bChanged && View->Kind != 3 && View->Kind != 4)
			{
				Put({PromptKey(bPad, EKeys::Gamepad_FaceButton_Left, EKeys::BackSpace)}, GetPromptText(PromptReset), ResetId,
					ResetId, true);
			}
		}
	}
	if (ShouldShowInfoPrompt())
	{
		Put({PromptKey(bPad, EKeys::Gamepad_RightThumbstick, EKeys::I)}, GetPromptText(PromptInfo), InfoId, InfoId, true);
	}
	// A bindings page offers its defaults even when no changed setting is counted.
	if (CurrentPage.CountChangedSettings() > 0 || CurrentPage.bBindings)
	{
		Put({PromptKey(bPad, EKeys::Gamepad_Special_Left, EKeys::R)}, GetPromptText(PromptDefaults), ResetPageId,
			ResetPageId, true);
	}
	if (Runtime->HasPending(GetPlayer()))
	{
		Put({PromptKey(bPad, EKeys::Gamepad_FaceButton_Top, EKeys::Tab)}, GetPromptText(PromptApply), ApplyId, ApplyId, true);
	}
	// Switching pages needs a second page, and the hint is left out when the layout has tabs.
	if (PageList.Pages.Num() > 1 && !Layout.bTabs)
	{
		Put({PromptKey(bPad, EKeys::Gamepad_LeftShoulder, EKeys::Q), PromptKey(bPad, EKeys::Gamepad_RightShoulder, EKeys::E)}, GetPromptText(PromptTabs),
			TabsId, NAME_None, false);
	}
	Put({PromptKey(bPad, EKeys::Gamepad_FaceButton_Right, EKeys::Escape)}, GetPromptText(PromptBack), BackId, BackId, true);
	// Cuts off prompts left from a longer list: if the last frame filled seven and this one five,
	// the final two go.
	OutList.SetNum(Used);
}

// Rebuilds the row from nothing. A modal kind not handled here, or kind 1 or 3 without buttons,
// leaves the list empty, and PaintPromptRow then draws nothing.
void FZQMenuCore::GetModalPrompts(TArray<FZQPrompt>& OutList) const
{
	OutList.Reset();
	const bool bPad = DeviceTracker.Method == 2;
	if (ModalKind == 2)
	{
		// The capture's own device decides as well: while device kind 1 is being captured, the
		// pad's cancel key is shown even if the last input came from elsewhere.
		const bool bPadCapture = bPad || (Runtime && Runtime->GetInputService().GetCapture(GetPlayer()).DeviceKind == 1);
		AddPrompt(OutList, {PromptKey(bPadCapture, EKeys::Gamepad_Special_Right, EKeys::Escape)}, GetPromptText(PromptCancel), NAME_None, FName(TEXT("cancel")), true);
	}
	else if ((ModalKind == 1 || ModalKind == 3) && ModalButtons.Num() > 0)
	{
		AddPrompt(OutList, {PromptKey(bPad, EKeys::Gamepad_FaceButton_Bottom, EKeys::Enter)}, GetPromptText(PromptSelect), NAME_None, FName(TEXT("select")), false);
		AddPrompt(OutList, {PromptKey(bPad, EKeys::Gamepad_FaceButton_Right, EKeys::Escape)}, GetPromptText(PromptBack), NAME_None, FName(TEXT("back")), true);
	}
}

// Gives 0 for left, 1 for centre and 2 for every other word. The answer is kept until the skin's
// look revision changes, which spares the style lookups on each frame.
uint8 FZQMenuCore::GetPromptAlignment() const
{
	FZQPromptsLook& Kept = PageDraws.Prompts;
	if (!Kept.bKept || Kept.LookRevision != Skin->GetLookRevision())
	{
		const FName Part = FZQStyleParts::Get().Prompts;
		Kept.Align = Skin->IsStyleWord(Part, "align", "left", "right") ? 0 : Skin->IsStyleWord(Part, "align", "center", "right") ? 1 : 2;
		Kept.LookRevision = Skin->GetLookRevision();
		Kept.bKept = true;
	}
	return Kept.Align;
}

float FZQMenuCore::MeasurePrompts(const TArray<FZQPrompt>& List, float& OutHeight) const
{
	const FZQPromptMeasure& Measure = MeasurePromptRow(List);
	OutHeight = Measure.Height;
	return Measure.Width;
}

// Compares the list with the last one measured and returns the kept result when keys, glyph
// family, label inputs and shown labels all agree. There is a single record, so the returned
// reference describes another list as soon as one is measured.
const FZQMenuCore::FZQPromptMeasure& FZQMenuCore::MeasurePromptRow(const TArray<FZQPrompt>& List) const
{
	const uint8 Family = GetPromptGlyphFamily();
	const FZQLabelInputs Inputs = ZQLabelDraws::MakeInputs(*Skin);
	FZQPromptMeasure& Measure = PromptMeasure;
	bool bSame = Measure.bKept && Measure.Inputs == Inputs && Measure.Family == Family && Measure.KeyCounts.Num() == List.Num();
	// Keys lie in one flat array for all prompts, and First is where the current prompt's keys
	// begin. With key counts 1, 2, 1 the third prompt starts at 3.
	for (int32 Index = 0, First = 0; bSame && Index < List.Num(); ++Index)
	{
		const FZQPrompt& Prompt = List[Index];
		// The key range is checked against the array before the inner loop reads it. A hidden
		// label is not compared, as it adds nothing to the width.
		bSame = Measure.KeyCounts[Index] == Prompt.Keys.Num() && Measure.ShowLabels[Index] == uint8(Prompt.bShowLabel) && First + Prompt.Keys.Num() <= Measure.Keys.Num() &&
			(!Prompt.bShowLabel || ZQLabelDraws::IsSameText(Measure.Labels[Index], Prompt.Label));
		for (int32 Key = 0; bSame && Key < Prompt.Keys.Num(); ++Key)
		{
			bSame = Measure.Keys[First + Key] == Prompt.Keys[Key];
		}
		First += Prompt.Keys.Num();
	}
	if (bSame)
	{
		return Measure;
	}

	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQGlyphStyle Glyphs = MakeGlyphStyle(0.0f);
	const FZQTextStyle& Text = Skin->GetTextStyle(Parts.Prompt);
	// PaintPromptRow works out the same gap with the same minimum of 16; changing one alone would
	// misplace centred and right-aligned rows.
	const float Gap = FMath::Max(Skin->GetBoxStyle(Parts.Prompts).Gap, 16.0f);
	Measure.Keys.Reset();
	Measure.KeyCounts.Reset();
	Measure.Labels.Reset();
	Measure.ShowLabels.Reset();
	Measure.KeyWidths.Reset();
	Measure.LabelWidths.Reset();
	Measure.Inputs = Inputs;
	Measure.Family = Family;
	Measure.bKept = true;
	float Width = 0.0f;
	float Height = Glyphs.Size;
	for (int32 Index = 0; Index < List.Num(); ++Index)
	{
		const FZQPrompt& Prompt = List[Index];
		// The gap stands between prompts only. Two prompts, each with one 24 wide key and a 40
		// wide label, take 77 each (24 + 5 + 40 + 8) and 170 together with a gap of 16.
		Width += Index > 0 ? Gap : 0.0f;
		for (const FKey& Key : Prompt.Keys)
		{
			const float KeyWidth = ZQGlyphs::ResolveKeyGlyph(Key, Family).MeasureWidth(Glyphs, FontResolver);
			Measure.Keys.Add(Key);
			Measure.KeyWidths.Add(KeyWidth);
			Width += KeyWidth + PromptKeyAdvance;
		}
		float LabelWidth = 0.0f;
		if (Prompt.bShowLabel)
		{
			LabelWidth = MeasureLabelWidth(Prompt.Label, Text);
			Width += LabelWidth + 2.0f * PromptLabelGap;
			// Text height is remembered by font size, apart from the row record, so a changed list
			// does not measure it again.
			if (PromptTextHeightSize != Text.Size)
			{
				PromptTextHeightSize = Text.Size;
				PromptTextHeight = MeasureStyleTextHeight(Text);
			}
			Height = FMath::Max(Height, PromptTextHeight);
		}
		Measure.KeyCounts.Add(Prompt.Keys.Num());
		Measure.Labels.Add(Prompt.bShowLabel ? Prompt.Label : FText::GetEmpty());
		Measure.ShowLabels.Add(uint8(Prompt.bShowLabel));
		Measure.LabelWidths.Add(LabelWidth);
	}
	Measure.Width = Width;
	Measure.Height = Height;
	return Measure;
}

// Narrows in stages and stops as soon as the row fits: labels go one id at a time, then adjust and
// tabs go whole, then the other prompts in turn. Back is not in the order, so it keeps its label
// and stays to the end, even if it alone is too wide.
void FZQMenuCore::FitPrompts(TArray<FZQPrompt>& List, float Width) const
{
	float Height = 0.0f;
	// Half a unit of slack absorbs rounding: a row of 300.4 still fits a width of 300. Hiding or
	// removing a prompt changes the list, so the next test measures afresh.
	const auto Fits = [&] { return MeasurePrompts(List, Height) <= Width + 0.5f; };
	for (const FName Id : PromptShrinkNames())
	{
		if (Fits())
		{
			return;
		}
		for (FZQPrompt& Prompt : List)
		{
			Prompt.bShowLabel &= Prompt.Id != Id;
		}
	}
	// The loop tests before each step, so the result of hiding the last label is only seen here.
	if (Fits())
	{
		return;
	}
	const TArray<FName>& Names = PromptShrinkNames();
	// These two only hint at keys and cannot be clicked, so they leave together, with no test in
	// between.
	List.RemoveAll([&Names](const FZQPrompt& Prompt) { return Prompt.Id == Names[0] || Prompt.Id == Names[1]; });
	for (const FName Id : Names)
	{
		if (Fits())
		{
			return;
		}
		List.RemoveAll([Id](const FZQPrompt& Prompt) { return Prompt.Id == Id; });
	}
}

void FZQMenuCore::BuildPromptBar(TArray<FZQPrompt>& OutList) const
{
	const FZQMenuRect& Bar = Layout.Prompts;
	if (Bar.W <= 0.0f || Bar.H <= 0.0f)
	{
		OutList.Reset();
		return;
	}
	GetPrompts(OutList);
	// On a left-aligned bar Back moves to the front. It is moved before fitting, and the next
	// GetPrompts call writes every slot again, so the swap does not carry over.
	if (GetPromptAlignment() == 0 && OutList.Num() > 1)
	{
		FZQPrompt Back = OutList.Pop();
		OutList.Insert(MoveTemp(Back), 0);
	}
	const FMargin Padding = Skin->GetBoxStyle(FZQStyleParts::Get().Prompts).Padding;
	FitPrompts(OutList, FMath::Max(Bar.W - float(Padding.Left + Padding.Right), 0.0f));
}

// Draws keys on Layer and labels one above, adds a pointer region for each clickable prompt, and
// returns the first layer free above both.
int32 FZQMenuCore::PaintPromptRow(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const TArray<FZQPrompt>& List, const FZQMenuRect& Rect, uint8 Align,
	float Opacity, TArray<FZQHitRegion>& OutRegions) const
{
	if (List.Num() == 0)
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQGlyphStyle Glyphs = MakeGlyphStyle(0.0f);
	const uint8 Family = GetPromptGlyphFamily();
	const float Gap = FMath::Max(Skin->GetBoxStyle(Parts.Prompts).Gap, 16.0f);
	const FZQPromptMeasure& Measure = MeasurePromptRow(List);
	const float RowWidth = Measure.Width;
	// In a rect 600 wide, a row of 200 starts 200 in when centred and 400 in when right-aligned.
	float X = Rect.X + (Align == 1 ? (Rect.W - RowWidth) * 0.5f : Align == 2 ? Rect.W - RowWidth : 0.0f);
	const float Middle = Rect.Y + Rect.H * 0.5f;
	// Only the bar passes HitRegions itself, so the address tells the bar from the modal's row.
	const bool bHoverList = &OutRegions == &HitRegions;
	// The bar is drawn every frame from what it kept; the modal's row is drawn afresh.
	const bool bKeepDraws = bHoverList;
	const uint32 LookRevision = Skin->GetLookRevision();
	const FZQLabelInputs FrameInputs = ZQLabelDraws::MakeInputs(*Skin);
	if (bKeepDraws)
	{
		// The arrays only grow, so prompts that drop out for a while do not cost the others their
		// kept draws.
		PromptKeyDraws.SetNum(FMath::Max(PromptKeyDraws.Num(), Measure.Keys.Num()));
		PromptLabelDraws.SetNum(FMath::Max(PromptLabelDraws.Num(), List.Num()));
	}
	for (int32 Index = 0, FirstKey = 0; Index < List.Num(); ++Index)
	{
		const FZQPrompt& Prompt = List[Index];
		X += Index > 0 ? Gap : 0.0f;
		const float Start = X;
		// Hover follows the action tag, not the position, so it stays on the right prompt when the
		// row shifts. It shows only with input method 0.
		const bool bHovered = bHoverList && Prompt.bClickable && DeviceTracker.Method == 0 && bHoverValid && HoverRegion.Kind == EZQHitKind::Button && HoverRegion.Tag == Prompt.Action;
		const FZQTextStyle& Text = Skin->GetTextStyle(Parts.Prompt, bHovered ? EZQStyleState::Hover : EZQStyleState::None);
		for (const FKey& Key : Prompt.Keys)
		{
			// Counts keys across the whole row, matching the flat KeyWidths; restarting it per
			// prompt would read another prompt's widths.
			const int32 Place = FirstKey++;
			const float Width = Measure.KeyWidths[Place];
			const FVector2f Centre(X + Width * 0.5f, Middle);
			const float Drawn = bKeepDraws ? ZQGlyphs::DrawKeptKeyGlyph(PromptKeyDraws[Place], LookRevision, Elements, Layer, Geometry, Key, Family, Centre, Glyphs, FontResolver, Opacity)
										   : ZQGlyphs::DrawKeyGlyph(Elements, Layer, Geometry, Key, Family, Centre, Glyphs, FontResolver, Opacity);
			X += FMath::Max(Drawn, Width) + PromptKeyAdvance;
		}
		if (Prompt.bShowLabel)
		{
			// The kept width belongs to the plain style, so a hovered label, whose style may
			// differ, is measured again.
			const float Label = bHovered ? MeasureLabelWidth(Prompt.Label, Text) : Measure.LabelWidths[Index];
			const FVector2f Position(X + PromptLabelGap, Rect.Y);
			const FVector2f Size(Label + 2.0f, Rect.H);
			if (bKeepDraws)
			{
				// The hover state goes into the inputs as a number, so the text kept for the plain
				// label is not reused for the hovered one.
				const FZQLabelInputs Inputs = FrameInputs.For(0.0f, FVector4f(bHovered ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f));
				ZQLabelDraws::DrawLabel(PromptLabelDraws[Index], Elements, Layer + 1, Geometry, Position, Size, Prompt.Label, Inputs, Opacity,
					[&](FZQPreparedText& Out) { ZQPaint::PrepareText(Out, Geometry, Prompt.Label, Text, FontResolver, 1.0f); });
			}
			else
			{
				ZQPaint::DrawText(Elements, Layer + 1, Geometry, Position, Size, Prompt.Label, Text, FontResolver, 1.0f, Opacity);
			}
			X += PromptLabelGap + Label;
		}
		if (Prompt.bClickable)
		{
			FZQHitRegion& Region = OutRegions.AddDefaulted_GetRef();
			Region.Kind = EZQHitKind::Button;
			// The region reaches 8 past the prompt on both sides: content from 100 to 180 gives 92
			// to 188. As the gap is at least 16, neighbouring regions can touch but not overlap.
			Region.X = Start - 8.0f;
			Region.Y = Rect.Y;
			Region.W = FMath::Max(X - Start + 16.0f, 0.0f);
			Region.H = FMath::Max(Rect.H, 0.0f);
			Region.Index = -1;
			Region.Tag = Prompt.Action;
		}
	}
	return Layer + 2;
}

int32 FZQMenuCore::PaintPromptsBar(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const
{
	const FZQMenuRect& Bar = Layout.Prompts;
	if (Bar.W <= 0.0f || Bar.H <= 0.0f)
	{
		return Layer;
	}
	const FZQBoxStyle& Box = Skin->GetBoxStyle(FZQStyleParts::Get().Prompts);
	// The box may report a lower layer than it was given, so the result is held at Layer or above.
	const int32 AfterBox = FMath::Max(ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Bar.X, Bar.Y), FVector2f(Bar.W, Bar.H), Box, Opacity), Layer);
	TArray<FZQPrompt>& List = PromptBuffer;
	BuildPromptBar(List);
	const float Content = Bar.W - float(Box.Padding.Left + Box.Padding.Right);
	if (Content <= 0.0f || List.Num() == 0)
	{
		return AfterBox;
	}
	const FZQMenuRect Row{Bar.X + float(Box.Padding.Left), Bar.Y, Content, Bar.H};
	// Handing over HitRegions is what turns on hover and the kept draws in PaintPromptRow.
	PaintPromptRow(Geometry, Elements, AfterBox, List, Row, GetPromptAlignment(), Opacity, HitRegions);
	return AfterBox + 2;
}
