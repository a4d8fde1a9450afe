// Text primitives: fonts from text styles, the shaped-text cache, measuring and drawing.
#include "UI/ZQTextPaint.h"

#include "Application/SlateApplicationBase.h"
#include "Fonts/FontCache.h"
#include "Fonts/FontMeasure.h"
#include "Internationalization/Internationalization.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "Styling/CoreStyle.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQPaintOpacity.h"
#include "UI/ZQStyleRecords.h"


namespace
{
	// Runs beyond this many empty the cache whole before the next is stored, which bounds it when
	// texts keep changing (counters, numbers).
	constexpr int32 MaxShapedTexts = 2048;

	// The engine's letter spacing is in thousandths of an em; tracking is in ems of the layout size,
	// and a font's size is 0.75 of it.
	constexpr float TrackingToLetterSpacing = 1333.3334f;

	// What a shaped run is found by: the font's facts and the text's hash as whole numbers.
	struct FShapedKey
	{
		// The hash of the whole font info can collide, so the facts that change a run's shape are
		// also kept as fields of their own and compared exactly.
		uint32 FontHash = 0;
		const void* CompositeFont = nullptr;
		int64 Hundredths = 0;
		int32 LetterSpacing = 0;
		int32 OutlineSize = 0;
		int64 ScaleUnits = 0;
		uint64 TextHash = 0;

		bool operator==(const FShapedKey& Other) const = default;
		friend uint32 GetTypeHash(const FShapedKey& Key)
		{
			// Only the low half of the size and scale units is hashed, and the two halves of the
			// text hash are folded together. Equality still compares the full values, so this
			// costs at most a few collisions.
			return HashCombine(HashCombine(HashCombine(Key.FontHash, PointerHash(Key.CompositeFont)), HashCombine(uint32(Key.Hundredths), uint32(Key.LetterSpacing))),
				HashCombine(HashCombine(uint32(Key.OutlineSize), uint32(Key.ScaleUnits)), uint32(Key.TextHash) ^ uint32(Key.TextHash >> 32)));
		}
	};

	// A shaped run and the text it was shaped from, which a lookup checks against its own.
	struct FShapedEntry
	{
		// A full copy, because two texts may share a 64-bit hash and the wrong words would then be
		// drawn.
		FString Text;
		FShapedGlyphSequenceRef Shaped;
	};

	TMap<FShapedKey, FShapedEntry>& GetShapedTextCache()
	{
		// Not guarded by a lock, and references into the map last only until the next insertion or
		// emptying.
		static TMap<FShapedKey, FShapedEntry> Cache;
		return Cache;
	}

	FSlateRenderer* FindTextRenderer()
	{
		// Without a running Slate application there is no renderer; measuring then gives zero and
		// shaping gives null.
		return FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().GetRenderer() : nullptr;
	}

	// A shaped run stays usable while one of its first glyphs still has its font face loaded.
	bool RefersToLoadedFace(const FShapedGlyphSequence& Sequence)
	{
		const TArray<FShapedGlyphEntry>& Glyphs = Sequence.GetGlyphsToRender();
		// Four glyphs at most are looked at, to keep this cheap enough for each lookup. A run
		// whose first glyphs have no live face counts as unloaded and is shaped again.
		for (int32 Index = 0; Index < FMath::Min(Glyphs.Num(), 4); ++Index)
		{
			if (Glyphs[Index].FontFaceData && Glyphs[Index].FontFaceData->FontFace.IsValid())
			{
				return true;
			}
		}
		return false;
	}

	FVector2f MeasureShown(const FString& Text, const FSlateFontInfo& Font)
	{
		FSlateRenderer* Renderer = FindTextRenderer();
		if (!Renderer || Text.IsEmpty())
		{
			return FVector2f(0.0f, 0.0f);
		}
		// Measured at scale 1 because the layout scale is already part of the font's size.
		return FVector2f(Renderer->GetFontMeasureService()->Measure(Text, Font, 1.0f));
	}

	FLinearColor TintWithOpacity(FLinearColor Color, float Opacity)
	{
		Color.A *= Opacity;
		return Color;
	}
}

FText ZQPaint::ApplyCase(const FText& Text, const FZQTextStyle& Style)
{
	if (!Style.bUpper)
	{
		return Text;
	}
	// A screen paints the same few texts upper-cased every frame: each is changed once per culture
	// and kept, the oldest giving way when more are painted.
	struct FUpperText
	{
		FText Source;
		FText Upper;
	};
	constexpr int32 MaxKept = 64;
	// Each thread keeps its own list, so no lock is needed, and an upper-cased text may be held
	// once per thread.
	thread_local TArray<FUpperText> Kept;
	thread_local int32 NextReplaced = 0;
	thread_local FCulturePtr KeptCulture;
	const FCultureRef Culture = FInternationalization::Get().GetCurrentCulture();
	// Upper-casing follows the culture's rules, so a change of language drops every kept text. On
	// a thread's first call KeptCulture is null, which takes this path as well.
	if (KeptCulture.Get() != &Culture.Get())
	{
		Kept.Reset();
		NextReplaced = 0;
		KeptCulture = Culture;
	}
	for (const FUpperText& Entry : Kept)
	{
		// Tests for the same shared text, not the same letters. A text made anew from a string on
		// each paint misses here and uses up a slot each time, so callers gain by keeping their
		// FText.
		if (Entry.Source.IdenticalTo(Text))
		{
			return Entry.Upper;
		}
	}
	const FText Upper = Text.ToUpper();
	if (Kept.Num() < MaxKept)
	{
		Kept.Add(FUpperText{Text, Upper});
	}
	else
	{
		// Slots are reused in a ring: with 64 kept, the 65th text replaces slot 0 and the 66th
		// slot 1, which is the oldest each time.
		Kept[NextReplaced] = FUpperText{Text, Upper};
		NextReplaced = (NextReplaced + 1) % MaxKept;
	}
	return Upper;
}

FSlateFontInfo ZQPaint::MakeFont(const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale)
{
	// Without a resolver the engine's default font is used: a layout size of 20 at scale 1 becomes
	// a font size of 15. The floor of 1 keeps a tiny scale from asking for a font of no size.
	FSlateFontInfo Font = Resolver ? Resolver(Style, Scale) : FCoreStyle::GetDefaultFontStyle(FName(TEXT("Regular")), FMath::Max(0.75f * Style.Size * Scale, 1.0f));
	// What the resolver set wins over the style.
	if (Font.LetterSpacing == 0 && FMath::Abs(Style.Tracking) > 1e-8f)
	{
		// A tracking of 0.05 gives 66.67, rounded to 67. A non-zero result also moves measuring
		// and drawing onto the shaped-run path.
		Font.LetterSpacing = FMath::RoundToInt(Style.Tracking * TrackingToLetterSpacing);
	}
	if (Font.OutlineSettings.OutlineSize == 0 && Style.OutlineSize > 0.0f && Style.OutlineColor.A > 0.001f)
	{
		// An outline thinner than half a unit would round to 0 and vanish, so any visible outline
		// is at least 1.
		Font.OutlineSettings.OutlineSize = FMath::Max(1, FMath::RoundToInt(Scale * Style.OutlineSize));
		Font.OutlineSettings.OutlineColor = Style.OutlineColor;
	}
	return Font;
}

FShapedGlyphSequencePtr ZQPaint::GetShapedText(const FString& Text, const FSlateFontInfo& Font, float Scale)
{
	FSlateRenderer* Renderer = FindTextRenderer();
	if (!Renderer || Text.IsEmpty())
	{
		return nullptr;
	}
	// Sizes to a hundredth and scales to a ten-thousandth, as whole numbers; the text by its
	// characters, case included. Game thread only, as the cache is.
	const auto Units = [](double Value) { return Value == Value ? static_cast<int64>(FMath::RoundToDouble(FMath::Clamp(Value, -1.0e15, 1.0e15))) : int64(0); };
	FShapedKey Key;
	Key.FontHash = GetTypeHash(Font);
	Key.CompositeFont = Font.GetCompositeFont();
	Key.Hundredths = Units(100.0 * Font.Size);
	Key.LetterSpacing = Font.LetterSpacing;
	Key.OutlineSize = Font.OutlineSettings.OutlineSize;
	Key.ScaleUnits = Units(10000.0 * Scale);
	uint64 TextHash = 14695981039346656037ull;
	for (const TCHAR Char : Text)
	{
		TextHash = (TextHash ^ uint64(Char)) * 1099511628211ull;
	}
	Key.TextHash = TextHash;
	TMap<FShapedKey, FShapedEntry>& Cache = GetShapedTextCache();
	if (const FShapedEntry* Cached = Cache.Find(Key))
	{
		// When the text differs or its font face was unloaded, control falls through and the fresh
		// run replaces this entry under the same key.
		if (Cached->Text.Equals(Text, ESearchCase::CaseSensitive) && RefersToLoadedFace(*Cached->Shaped))
		{
			return Cached->Shaped;
		}
	}
	// Done before shaping, so the new run is not thrown away with the rest. Runs are shared
	// references, so a prepared text that still holds one keeps it alive after the cache is
	// emptied.
	if (Cache.Num() > MaxShapedTexts)
	{
		Cache.Empty();
	}
	const FShapedGlyphSequenceRef Shaped =
		Renderer->GetFontCache()->ShapeBidirectionalText(Text, Font, Scale, TextBiDi::ComputeBaseDirection(Text), ETextShapingMethod::Auto);
	// A run without glyphs is not stored, and a stale entry under the key is removed. The null
	// result sends callers to the plain text path.
	if (Shaped->GetGlyphsToRender().Num() == 0)
	{
		Cache.Remove(Key);
		return nullptr;
	}
	Cache.Add(Key, FShapedEntry{Text, Shaped});
	return Shaped;
}

FVector2f ZQPaint::MeasureString(const FText& Text, const FSlateFontInfo& Font)
{
	return MeasureShown(Text.ToString(), Font);
}

FVector2f ZQPaint::MeasureText(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale)
{
	if (Text.IsEmpty())
	{
		return FVector2f(0.0f, 0.0f);
	}
	const FSlateFontInfo Font = MakeFont(Style, Resolver, Scale);
	const FText Shown = ApplyCase(Text, Style);
	// The font measure service is used only without letter spacing; a spaced text is measured from
	// a shaped run, as DrawText does it. Shaping at scale 1 gives the size in layout units
	// directly.
	if (Font.LetterSpacing != 0)
	{
		if (const FShapedGlyphSequencePtr Shaped = GetShapedText(Shown.ToString(), Font, 1.0f))
		{
			return FVector2f(static_cast<float>(Shaped->GetMeasuredWidth()), static_cast<float>(Shaped->GetMaxTextHeight()));
		}
	}
	return MeasureString(Shown, Font);
}

namespace
{
	// Places a measured text in the box by the style's alignment and draws its shadow, then the text.
	void DrawPlacedText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FString& Shown,
		const FSlateFontInfo& Font, const FShapedGlyphSequenceRef* Shaped, const FVector2f& Measured, const FZQTextStyle& Style, float Scale, float Opacity)
	{
		// With a box 200 wide and a text of 80, centring adds 60 and right alignment adds 120. A
		// text wider than its box gets a negative shift: it spills over both sides when centred
		// and over the left when right-aligned.
		float X = Position.X;
		if (Style.Align == 1)
		{
			X += (Size.X - Measured.X) * 0.5f;
		}
		else if (Style.Align == 2)
		{
			X += Size.X - Measured.X;
		}
		const float Y = Position.Y + (Size.Y - Measured.Y) * 0.5f;
		// At least one unit each way, so a text that measured zero still gets a paint area.
		const FVector2f Drawn(FMath::Max(Measured.X, 1.0f), FMath::Max(Measured.Y, 1.0f));
		const auto Draw = [&](const FVector2f& At, const FLinearColor& Tint, const FLinearColor& OutlineTint) {
			const FPaintGeometry PaintGeometry = ZQPaint::OffsetGeometry(Geometry, At, Drawn);
			if (Shaped)
			{
				// A shaped run takes its outline tint as an argument, while MakeText reads the
				// outline from the font. Callers must therefore have faded the font's outline
				// colour by the opacity before coming here.
				FSlateDrawElement::MakeShapedText(Elements, static_cast<uint32>(Layer), PaintGeometry, *Shaped, ESlateDrawEffect::None, ZQPaint::WithInheritedOpacity(Tint), ZQPaint::WithInheritedOpacity(OutlineTint));
			}
			else
			{
				FSlateDrawElement::MakeText(Elements, static_cast<uint32>(Layer), PaintGeometry, Shown, Font, ESlateDrawEffect::None, ZQPaint::WithInheritedOpacity(Tint));
			}
		};

		// A shadow without an offset would lie under the text itself, so it is skipped. It is
		// added before the text, on the same layer.
		if (Style.ShadowColor.A > 0.001f && (FMath::Abs(Style.ShadowOffset.X) > 1e-4f || FMath::Abs(Style.ShadowOffset.Y) > 1e-4f))
		{
			const FLinearColor Shadow = TintWithOpacity(Style.ShadowColor, Opacity);
			Draw(FVector2f(X + Scale * Style.ShadowOffset.X, Y + Scale * Style.ShadowOffset.Y), Shadow, Shadow);
		}
		Draw(FVector2f(X, Y), TintWithOpacity(Style.Color, Opacity), Font.OutlineSettings.OutlineColor);
	}

	bool IsTextShown(const FZQTextStyle& Style, float Opacity)
	{
		// The text's own colour decides for the whole: with a transparent colour the shadow and
		// outline are not drawn either.
		return Opacity > 0.001f && Opacity * Style.Color.A > 0.001f;
	}

	float GetTextPixelScale(const FGeometry& Geometry)
	{
		// The floor keeps the divisions by this scale finite when a widget is scaled down to
		// nothing.
		return FMath::Max(Geometry.GetAccumulatedLayoutTransformScale(), 0.01f);
	}
}

void ZQPaint::DrawText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FText& Text,
	const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Opacity)
{
	if (Text.IsEmpty() || !IsTextShown(Style, Opacity))
	{
		return;
	}
	FSlateFontInfo Font = MakeFont(Style, Resolver, Scale);
	if (Font.OutlineSettings.OutlineSize > 0)
	{
		// Font is a local copy, so fading its outline here does not reach the style or the
		// resolver's font.
		Font.OutlineSettings.OutlineColor.A *= Opacity;
	}
	// The text is shared, not copied, when the style keeps its case.
	const FText ShownText = ApplyCase(Text, Style);
	const FString& Shown = ShownText.ToString();

	// Letter spacing needs a shaped run, shaped at the physical pixel scale.
	FShapedGlyphSequencePtr Shaped;
	FVector2f Measured(0.0f, 0.0f);
	if (Font.LetterSpacing != 0)
	{
		const float PixelScale = GetTextPixelScale(Geometry);
		Shaped = GetShapedText(Shown, Font, PixelScale);
		if (Shaped)
		{
			// The run is measured in physical pixels and brought back to layout units: 160 pixels
			// at a pixel scale of 2 are 80 units, which is what the box is given in.
			Measured = FVector2f(static_cast<float>(Shaped->GetMeasuredWidth()) / PixelScale, static_cast<float>(Shaped->GetMaxTextHeight()) / PixelScale);
		}
	}
	// Reached without letter spacing and also when shaping gave nothing; the text is then drawn by
	// MakeText.
	if (!Shaped)
	{
		Measured = MeasureShown(Shown, Font);
	}
	TOptional<FShapedGlyphSequenceRef> Run;
	if (Shaped)
	{
		Run.Emplace(Shaped.ToSharedRef());
	}
	DrawPlacedText(Elements, Layer, Geometry, Position, Size, Shown, Font, Run.GetPtrOrNull(), Measured, Style, Scale, Opacity);
}

// Does the part of DrawText that depends on neither position nor opacity and stores it, so
// DrawPreparedText only has to place and fade. Every field is set or reset first, which lets one
// record be used again for another text.
void ZQPaint::PrepareText(FZQPreparedText& Out, const FGeometry& Geometry, const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale)
{
	Out.Style = Style;
	Out.Scale = Scale;
	Out.PixelScale = GetTextPixelScale(Geometry);
	Out.FontGeneration = FZQFontCache::Get().Generation;
	Out.Shaped.Reset();
	Out.Measured = FVector2f(0.0f, 0.0f);
	Out.Shown.Reset();
	// Set even for an empty text, so that it counts as prepared and is not prepared again on each
	// paint.
	Out.bReady = true;
	if (Text.IsEmpty())
	{
		return;
	}
	Out.Font = MakeFont(Style, Resolver, Scale);
	Out.Shown = ApplyCase(Text, Style).ToString();
	if (Out.Font.LetterSpacing != 0)
	{
		if (const FShapedGlyphSequencePtr Shaped = GetShapedText(Out.Shown, Out.Font, Out.PixelScale))
		{
			Out.Shaped.Emplace(Shaped.ToSharedRef());
			Out.Measured = FVector2f(static_cast<float>(Shaped->GetMeasuredWidth()) / Out.PixelScale, static_cast<float>(Shaped->GetMaxTextHeight()) / Out.PixelScale);
		}
	}
	if (!Out.Shaped.IsSet())
	{
		Out.Measured = MeasureShown(Out.Shown, Out.Font);
	}
}

bool ZQPaint::IsPreparedTextCurrent(const FZQPreparedText& Prepared, const FGeometry& Geometry)
{
	// The pixel scale is compared exactly, since a run shaped for another scale would be drawn at
	// the wrong size. Changes of the text, style or layout scale are not seen here; the caller
	// must prepare again after those.
	return Prepared.bReady && Prepared.PixelScale == GetTextPixelScale(Geometry) && Prepared.FontGeneration == FZQFontCache::Get().Generation &&
		(!Prepared.Shaped.IsSet() || RefersToLoadedFace(*Prepared.Shaped.GetValue()));
}

void ZQPaint::DrawPreparedText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
	const FZQPreparedText& Prepared, float Opacity)
{
	if (Prepared.Shown.IsEmpty() || !IsTextShown(Prepared.Style, Opacity))
	{
		return;
	}
	// The font is copied only when an outline has to be faded. The prepared font keeps its full
	// outline alpha, so repeated draws at 0.5 do not fade it further each time.
	if (Prepared.Font.OutlineSettings.OutlineSize > 0 && Opacity != 1.0f)
	{
		FSlateFontInfo Faded = Prepared.Font;
		Faded.OutlineSettings.OutlineColor.A *= Opacity;
		DrawPlacedText(Elements, Layer, Geometry, Position, Size, Prepared.Shown, Faded, Prepared.Shaped.GetPtrOrNull(), Prepared.Measured, Prepared.Style, Prepared.Scale, Opacity);
		return;
	}
	DrawPlacedText(Elements, Layer, Geometry, Position, Size, Prepared.Shown, Prepared.Font, Prepared.Shaped.GetPtrOrNull(), Prepared.Measured, Prepared.Style, Prepared.Scale, Opacity);
}

FPaintGeometry ZQPaint::OffsetGeometry(const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size)
{
	// Position and size are in the geometry's local units; its own scale and offset are applied on
	// top.
	return Geometry.ToPaintGeometry(FVector2D(Size), FSlateLayoutTransform(FVector2D(Position)));
}
