// The settings menu's key chips: a binding row's slots laid out in columns, each chip with its
// key's glyph or label, "Unbound", or an ellipsis while it waits for a key; the column titles.
#include "UI/ZQMenuCore.h"

#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQKeyGlyph.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

namespace
{
	// Lies between neighbouring chips, so a row of n slots has n - 1 of them.
	constexpr float ChipSlotGap = 12.0f;
}

FText FZQMenuCore::GetBindingSlotLabel(int32 Slot) const
{
	static const FString PrimaryKey(TEXT("slot_primary"));
	static const FString PrimaryText(TEXT("Primary"));
	static const FString SecondaryKey(TEXT("slot_secondary"));
	static const FString SecondaryText(TEXT("Secondary"));
	static const FString OtherKey(TEXT("slot_other"));
	static const FString OtherText(TEXT("Alternate"));
	// Slots from the third on share one label.
	return Slot == 0 ? GetText(PrimaryKey, PrimaryText) : Slot == 1 ? GetText(SecondaryKey, SecondaryText) : GetText(OtherKey, OtherText);
}

int32 FZQMenuCore::PaintBindingColumns(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
	const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const
{
	// The widest of the row's keys, its defaults and the page's slot count decides, and at least 1
	// keeps the division below valid. On a bindings page with 2 slots, a row with one key still
	// gets a second chip, shown as unbound.
	const int32 Slots = FMath::Max3(View.Keys.Num(), View.DefaultKeys.Num(), FMath::Max(CurrentPage.bBindings ? CurrentPage.Slots : 1, 1));
	// With a width of 412 and 2 slots, each column is 200 wide and the second begins 212 from the
	// left.
	const float Column = (ValueRect.W - float(Slots - 1) * ChipSlotGap) / float(Slots);
	// Leaves 5 units free above and below: a value area 44 high limits a keycap of 40 to 34.
	const float Chip = FMath::Max(FMath::Min(Skin->GetNumber(FZQStyleParts::Get().Keycap, "height", 40.0f), ValueRect.H - 10.0f), 0.0f);

	// The capture is asked once: whether this row waits for a key, and in which slot.
	int32 CaptureSlot = INDEX_NONE;
	if (Runtime)
	{
		FZQInputService& Input = Runtime->GetInputService();
		const ULocalPlayer* const LivePlayer = GetPlayer();
		if (Input.IsCapturing(LivePlayer))
		{
			const FZQKeyCapture Capture = Input.GetCapture(LivePlayer);
			// State 1 is the one that waits for a key; in any other state the chips show their
			// keys as usual.
			if (Capture.CaptureState == 1 && Capture.RowId.Equals(View.Id, ESearchCase::IgnoreCase))
			{
				CaptureSlot = Capture.KeySlot;
			}
		}
	}

	int32 Highest = Layer;
	for (int32 Slot = 0; Slot < Slots; ++Slot)
	{
		const FZQMenuRect Rect{ValueRect.X + float(Slot) * (Column + ChipSlotGap), ValueRect.Y + ValueRect.H / 2.0f - Chip / 2.0f, FMath::Max(Column, 0.0f), Chip};
		// Just the disabled state carries over from the row. Focus and capture belong to a single
		// slot, so they are set chip by chip.
		uint32 ChipStates = States & uint32(EZQStyleState::Disabled);
		if (Focus > 0.5f && ValueState && ValueState->SelectedSlot == Slot)
		{
			ChipStates |= EZQStyleState::Focus;
		}
		if (CaptureSlot == Slot)
		{
			ChipStates |= EZQStyleState::Capture;
		}
		// A slot without an entry gets a default FKey, which is invalid and so paints as unbound.
		const FKey Key = View.Keys.IsValidIndex(Slot) ? View.Keys[Slot] : FKey();
		Highest = FMath::Max(Highest, PaintKeyChip(Geometry, Elements, Layer, Key, View.Device, Rect, ChipStates, Opacity));
		if (bInteractive && RowIndex >= 0)
		{
			// The region uses the same rectangle as the painted chip, so clicks match what is
			// seen. A paint that is not interactive, or has no row index, adds none.
			HitRegions.Add({EZQHitKind::KeySlot, Rect.X, Rect.Y, Rect.W, Rect.H, RowIndex, Slot, NAME_None});
		}
	}
	return Highest + 1;
}

int32 FZQMenuCore::PaintKeyChip(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FKey& Key, uint8 RowDevice, const FZQMenuRect& ChipRect, uint32 States,
	float Opacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const bool bKey = Key.IsValid();
	if (!bKey)
	{
		// Set before the styles are looked up, since both the box and the text are chosen by
		// state.
		States |= EZQStyleState::Empty;
	}
	const FZQBoxStyle& Box = Look.GetBoxStyle(Parts.Keycap, States);
	float BoxOpacity = Opacity;
	if ((States & EZQStyleState::Capture) != 0 && !bReduceMotion)
	{
		const float Period = FMath::Max(Look.GetMotionSeconds("pulse", 1.2f), 0.5f);
		// The box swings between 0.7 and 1.0 of its opacity, starting each period at full, while
		// the text stays steady. The period is held at 0.5 seconds or more, which also keeps the
		// divisor above zero. Reduced motion skips the pulse.
		BoxOpacity *= 0.85f + 0.15f * FMath::Cos(2.0f * PI * float(Now) / Period);
	}
	ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(ChipRect.X, ChipRect.Y), FVector2f(ChipRect.W, ChipRect.H), Box, BoxOpacity);

	const float Left = FMath::Max(Box.Padding.Left, 6.0f);
	const float Right = FMath::Max(Box.Padding.Right, 6.0f);
	const FZQMenuRect Area{ChipRect.X + Left, ChipRect.Y, FMath::Max(ChipRect.W - Left - Right, 0.0f), FMath::Max(ChipRect.H, 0.0f)};
	FZQTextStyle Text = Look.GetTextStyle(Parts.Keycap, States);
	Text.Align = 1;
	const int32 ContentLayer = Layer + 1;
	const auto DrawLabel = [&](const FText& Label) {
		DrawShownText(Elements, ContentLayer, Geometry, FVector2f(Area.X, Area.Y), FVector2f(Area.W, Area.H), GetStyledText(Label, Text, Area.W), Text, FontResolver, 1.0f, Opacity);
	};
	if ((States & EZQStyleState::Capture) != 0)
	{
		// Capture is tested before the key, so a slot being rebound shows the ellipsis and not its
		// old key.
		static const FText Waiting = FText::FromString(FString(1, TEXT("\u2026")));
		DrawLabel(Waiting);
	}
	else if (!bKey)
	{
		static const FString UnboundKey(TEXT("unbound"));
		static const FString UnboundText(TEXT("Unbound"));
		DrawLabel(GetText(UnboundKey, UnboundText));
	}
	else
	{
		const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(Key, GetKeyGlyphFamily(Key, RowDevice));
		// A chip 40 high gives a glyph of 34; a very low chip still gets 18, and a tall one no
		// more than 44.
		const float Size = FMath::Clamp(ChipRect.H - 6.0f, 18.0f, 44.0f);
		FZQGlyphStyle Style = MakeGlyphStyle(Size);
		Style.Text = Look.GetTextStyle(Parts.Keycap, States);
		Style.Color = Style.Text.Color;
		const FVector2f Centre(ChipRect.X + ChipRect.W / 2.0f, ChipRect.Y + ChipRect.H / 2.0f);
		const bool bImage = !Glyph.Icon.IsEmpty() && ZQGlyphs::DrawGlyphIcon(Elements, ContentLayer, Geometry, Glyph, Centre, Size, Style, FontResolver, Opacity, 0);
		if (!bImage)
		{
			// Without a drawn icon the label is used, unless it is wider than the padded area and
			// there is an alternative icon. If that icon cannot be drawn either, the label is
			// drawn after all, so the chip is not left blank.
			const bool bTooWide = !Glyph.AltIcon.IsEmpty() && MeasureLabelWidth(Glyph.Label, Text) > Area.W;
			if (!bTooWide || !ZQGlyphs::DrawGlyphIcon(Elements, ContentLayer, Geometry, Glyph, Centre, Size, Style, FontResolver, Opacity, 1))
			{
				DrawLabel(Glyph.Label);
			}
		}
	}
	// The box is on Layer and the content on Layer + 1, so this is the first layer free above the
	// chip.
	return Layer + 2;
}
