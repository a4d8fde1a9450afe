// The paint records read from a theme's resolved styles: box and text styles with their readers and
// their blends between two looks, and the backdrop effects of a theme.
#include "UI/ZQStyleRecords.h"

#include "UI/ZQColor.h"
#include "UI/ZQThemeValues.h"
#include "ZQResolvedTheme.h"
#include "ZQTheme.h"

#include <cmath>
#include <initializer_list>

namespace
{
	// Alphas and opacities at or below this count as invisible; the tests use a strict
	// greater-than.
	constexpr float VisibleAlpha = 0.001f;

	float LerpFloat(float A, float B, float T)
	{
		return A + (B - A) * T;
	}

	FVector2f LerpVector(const FVector2f& A, const FVector2f& B, float T)
	{
		return FVector2f(LerpFloat(A.X, B.X, T), LerpFloat(A.Y, B.Y, T));
	}

	// A size that blends only while both ends are set; otherwise it switches at one half.
	float LerpOptionalSize(float A, float B, float T)
	{
		// Unset sizes are -1, so a plain blend from unset to 200 at 0.25 would give 49.25, a size
		// that neither look asked for.
		if (A >= 0.0f && B >= 0.0f)
		{
			return LerpFloat(A, B, T);
		}
		return T >= 0.5f ? B : A;
	}

	bool IsNoneWord(const zq::ThemeValue& Value)
	{
		// Accepts the word bare or quoted, in lower case only. Callers use it to keep the
		// transparent defaults when a style switches off an inherited shadow, glow or outline.
		return (Value.Kind == zq::ThemeValueKind::Word || Value.Kind == zq::ThemeValueKind::String) && Value.Word == "none";
	}

	bool IsNumberList(const zq::ThemeValue& Value)
	{
		// Values that mix numbers with a colour are of another kind and fail this test, so a
		// radius or padding written that way leaves its field untouched.
		return (Value.Kind == zq::ThemeValueKind::Number || Value.Kind == zq::ThemeValueKind::Numbers) && !Value.Numbers.empty();
	}

	// The written number at Index; 0 when the value has none there.
	float NumberAt(const zq::ThemeValue& Value, int32 Index)
	{
		// A number that is infinite or not a number also reads as 0, which keeps it out of the
		// layout. Index must not be negative, as only the upper bound is tested.
		return Index < int32(Value.Numbers.size()) && std::isfinite(Value.Numbers[size_t(Index)]) ? Value.Numbers[size_t(Index)] : 0.0f;
	}

	void ReadRadius(const zq::ThemeValue& Value, float (&OutRadius)[4])
	{
		if (!IsNumberList(Value))
		{
			return;
		}
		const int32 Count = int32(Value.Numbers.size());
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			// Four or more numbers go to the corners one by one. Two alternate: 8 4 gives 8, 4, 8,
			// 4, so opposite corners match. One or three numbers put the first on every corner.
			const int32 Source = Count >= 4 ? Corner : (Count == 2 ? Corner % 2 : 0);
			OutRadius[Corner] = NumberAt(Value, Source);
		}
	}

	void ReadChamfer(const zq::ThemeValue& Value, float& OutChamfer, uint8& OutMask)
	{
		// The kind is not tested here, so a value without numbers ends with a chamfer of 0 and the
		// full mask.
		OutChamfer = NumberAt(Value, 0);
		OutMask = 0x0F;
		// Corner flags count only when all four follow the size; a shorter list cuts every corner.
		if (Value.Numbers.size() < 5)
		{
			return;
		}
		uint8 Mask = 0;
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			// Flags follow the order of the mask's bits. The value 12 1 0 1 0 sets bits 0 and 2,
			// mask 0x05, which cuts the top-left and bottom-right corners by 12.
			Mask |= NumberAt(Value, Corner + 1) > 0.5f ? uint8(1 << Corner) : uint8(0);
		}
		// Four zero flags mean all corners rather than none; a chamfer is turned off by its size.
		OutMask = Mask != 0 ? Mask : uint8(0x0F);
	}

	// The theme's shorthand: all; vertical horizontal; top horizontal bottom; top right bottom left.
	void ReadPadding(const zq::ThemeValue& Value, FMargin& OutPadding)
	{
		if (!IsNumberList(Value))
		{
			return;
		}
		const float N0 = NumberAt(Value, 0);
		const float N1 = NumberAt(Value, 1);
		const float N2 = NumberAt(Value, 2);
		switch (Value.Numbers.size())
		{
		case 1:
			OutPadding = FMargin(N0);
			break;
		case 2:
			// FMargin takes left, top, right, bottom, while the theme writes the vertical number
			// first: 8 16 gives 16 at the sides and 8 above and below.
			OutPadding = FMargin(N1, N0, N1, N0);
			break;
		case 3:
			OutPadding = FMargin(N1, N0, N1, N2);
			break;
		default:
			// Four or more numbers land here, since an empty list was turned away above. The theme
			// starts at the top and FMargin at the left: 1 2 3 4 becomes left 4, top 1, right 2,
			// bottom 3. Numbers past the fourth are ignored.
			OutPadding = FMargin(NumberAt(Value, 3), N0, N1, N2);
			break;
		}
	}

	const zq::ThemeValue* StyleProperty(const zq::ResolvedStyle& Style, const char* Name)
	{
		return Style.Find(Name);
	}
}

// Starts from a default box and lets each property that is present overwrite its own field, so the
// order of the reads does not matter except that radius and chamfer are both kept; the chamfer's
// precedence is left to the painter.
FZQBoxStyle FZQBoxStyle::Read(const zq::ResolvedStyle& Style)
{
	FZQBoxStyle Box;
	ZQThemeValues::ToFill(StyleProperty(Style, "bg"), Box.Background);
	ZQThemeValues::ToBorder(StyleProperty(Style, "border"), Box.Border);
	ZQThemeValues::ToBorder(StyleProperty(Style, "border_left"), Box.BorderLeft);
	ZQThemeValues::ToBorder(StyleProperty(Style, "border_right"), Box.BorderRight);
	ZQThemeValues::ToBorder(StyleProperty(Style, "border_top"), Box.BorderTop);
	ZQThemeValues::ToBorder(StyleProperty(Style, "border_bottom"), Box.BorderBottom);
	if (const zq::ThemeValue* Radius = StyleProperty(Style, "radius"))
	{
		ReadRadius(*Radius, Box.Radius);
	}
	if (const zq::ThemeValue* Chamfer = StyleProperty(Style, "chamfer"))
	{
		ReadChamfer(*Chamfer, Box.Chamfer, Box.CornerMask);
	}
	// The numbers are offset x, offset y and blur, with the colour held in the same value. With
	// "none" the colour stays transparent, which is what makes the shadow invisible.
	if (const zq::ThemeValue* Shadow = StyleProperty(Style, "shadow"); Shadow && !IsNoneWord(*Shadow))
	{
		Box.ShadowOffset = FVector2f(NumberAt(*Shadow, 0), NumberAt(*Shadow, 1));
		Box.ShadowBlur = NumberAt(*Shadow, 2);
		ZQThemeValues::ToColor(Shadow, Box.ShadowColor);
	}
	if (const zq::ThemeValue* Glow = StyleProperty(Style, "glow"); Glow && !IsNoneWord(*Glow))
	{
		Box.GlowSize = NumberAt(*Glow, 0);
		ZQThemeValues::ToColor(Glow, Box.GlowColor);
	}
	if (const zq::ThemeValue* Pad = StyleProperty(Style, "pad"))
	{
		ReadPadding(*Pad, Box.Padding);
	}
	// The field's own default is passed as the fallback, so an absent size stays negative and
	// still reads as unset in the layout and in Lerp.
	Box.Height = ZQThemeValues::ToNumber(StyleProperty(Style, "height"), Box.Height);
	Box.Width = ZQThemeValues::ToNumber(StyleProperty(Style, "width"), Box.Width);
	Box.MinWidth = ZQThemeValues::ToNumber(StyleProperty(Style, "min_width"), Box.MinWidth);
	Box.MaxWidth = ZQThemeValues::ToNumber(StyleProperty(Style, "max_width"), Box.MaxWidth);
	Box.Gap = ZQThemeValues::ToNumber(StyleProperty(Style, "gap"), Box.Gap);
	Box.Opacity = ZQThemeValues::ToNumber(StyleProperty(Style, "opacity"), Box.Opacity);
	Box.Scale = ZQThemeValues::ToNumber(StyleProperty(Style, "scale"), Box.Scale);
	Box.Offset.X = ZQThemeValues::ToNumber(StyleProperty(Style, "offset_x"), 0.0f);
	Box.Offset.Y = ZQThemeValues::ToNumber(StyleProperty(Style, "offset_y"), 0.0f);
	return Box;
}

bool FZQBoxStyle::IsVisible() const
{
	// Written as a negated comparison so that an opacity that is not a number also counts as
	// invisible.
	if (!(Opacity > VisibleAlpha))
	{
		return false;
	}
	// A shadow needs only a visible colour, because one with no blur is still a hard-edged shape.
	// A glow of size 0 has no extent, so its size is tested too. The opacity is a separate gate
	// and is not multiplied into these alphas.
	return Background.IsVisible() || Border.IsVisible() || BorderLeft.IsVisible() || BorderRight.IsVisible() || BorderTop.IsVisible() || BorderBottom.IsVisible() ||
		ShadowColor.A > VisibleAlpha || (GlowSize > 0.0f && GlowColor.A > VisibleAlpha);
}

void FZQBoxStyle::BakeOpacity()
{
	if (Opacity >= 1.0f)
	{
		return;
	}
	const float Factor = FMath::Clamp(Opacity, 0.0f, 1.0f);
	const auto BakeFill = [Factor](FZQFill& Fill) {
		Fill.Color.A *= Factor;
		// Gradient stops carry their own alpha, so fading the fill's single colour alone would
		// leave a gradient at full strength.
		for (FLinearColor& Stop : Fill.Stops)
		{
			Stop.A *= Factor;
		}
	};
	BakeFill(Background);
	for (FZQBorderSide* Side : {&Border, &BorderLeft, &BorderRight, &BorderTop, &BorderBottom})
	{
		BakeFill(Side->Fill);
	}
	ShadowColor.A *= Factor;
	GlowColor.A *= Factor;
	// Resetting the opacity keeps it from being applied twice: at 0.5 an alpha of 0.8 becomes 0.4,
	// and a second call returns at the first test.
	Opacity = 1.0f;
}

FZQBoxStyle FZQBoxStyle::Lerp(const FZQBoxStyle& A, const FZQBoxStyle& B, float T)
{
	// At or beyond either end the look is returned whole, so a finished transition equals its
	// target exactly and an overshooting T does not extrapolate sizes or alphas.
	if (T <= 0.0f)
	{
		return A;
	}
	if (T >= 1.0f)
	{
		return B;
	}
	FZQBoxStyle Box;
	Box.Background = FZQFill::Lerp(A.Background, B.Background, T);
	Box.Border = FZQBorderSide::Lerp(A.Border, B.Border, T);
	Box.BorderLeft = FZQBorderSide::Lerp(A.BorderLeft, B.BorderLeft, T);
	Box.BorderRight = FZQBorderSide::Lerp(A.BorderRight, B.BorderRight, T);
	Box.BorderTop = FZQBorderSide::Lerp(A.BorderTop, B.BorderTop, T);
	Box.BorderBottom = FZQBorderSide::Lerp(A.BorderBottom, B.BorderBottom, T);
	for (int32 Corner = 0; Corner < 4; ++Corner)
	{
		Box.Radius[Corner] = LerpFloat(A.Radius[Corner], B.Radius[Corner], T);
	}
	Box.Chamfer = LerpFloat(A.Chamfer, B.Chamfer, T);
	// Blending bit masks as numbers would select unrelated corners, so the mask switches at one
	// half while the chamfer's size blends.
	Box.CornerMask = T >= 0.5f ? B.CornerMask : A.CornerMask;
	Box.ShadowOffset = LerpVector(A.ShadowOffset, B.ShadowOffset, T);
	Box.ShadowBlur = LerpFloat(A.ShadowBlur, B.ShadowBlur, T);
	Box.ShadowColor = ZQColor::Lerp(A.ShadowColor, B.ShadowColor, T);
	Box.GlowSize = LerpFloat(A.GlowSize, B.GlowSize, T);
	Box.GlowColor = ZQColor::Lerp(A.GlowColor, B.GlowColor, T);
	Box.Padding = FMargin(LerpFloat(A.Padding.Left, B.Padding.Left, T), LerpFloat(A.Padding.Top, B.Padding.Top, T), LerpFloat(A.Padding.Right, B.Padding.Right, T),
		LerpFloat(A.Padding.Bottom, B.Padding.Bottom, T));
	// These four sizes may be unset on one side; the gap, opacity and scale always hold a real
	// value and blend plainly.
	Box.Height = LerpOptionalSize(A.Height, B.Height, T);
	Box.Width = LerpOptionalSize(A.Width, B.Width, T);
	Box.MinWidth = LerpOptionalSize(A.MinWidth, B.MinWidth, T);
	Box.MaxWidth = LerpOptionalSize(A.MaxWidth, B.MaxWidth, T);
	Box.Gap = LerpFloat(A.Gap, B.Gap, T);
	Box.Opacity = LerpFloat(A.Opacity, B.Opacity, T);
	Box.Scale = LerpFloat(A.Scale, B.Scale, T);
	Box.Offset = LerpVector(A.Offset, B.Offset, T);
	return Box;
}

FZQTextStyle FZQTextStyle::Read(const zq::ResolvedStyle& Style)
{
	FZQTextStyle Text;
	// A missing or empty role leaves the default role in place instead of an empty name, which the
	// font lookup could not use as a role.
	const FString Role = ZQThemeValues::ToText(StyleProperty(Style, "font"), FString());
	if (!Role.IsEmpty())
	{
		Text.Font = FName(*Role);
	}
	Text.Size = ZQThemeValues::ToNumber(StyleProperty(Style, "size"), 20.0f);
	ZQThemeValues::ToColor(StyleProperty(Style, "color"), Text.Color);
	Text.bUpper = ZQThemeValues::ToText(StyleProperty(Style, "case"), TEXT("none")).Equals(TEXT("upper"), ESearchCase::IgnoreCase);
	Text.Tracking = ZQThemeValues::ToNumber(StyleProperty(Style, "tracking"), 0.0f);
	// A text shadow has exactly two numbers, its offset. The three-number form with a blur, which
	// a box reads from the same property name, is ignored here.
	if (const zq::ThemeValue* Shadow = StyleProperty(Style, "shadow"); Shadow && !IsNoneWord(*Shadow) && Shadow->Numbers.size() == 2)
	{
		Text.ShadowOffset = FVector2f(NumberAt(*Shadow, 0), NumberAt(*Shadow, 1));
		ZQThemeValues::ToColor(Shadow, Text.ShadowColor);
	}
	const FString Align = ZQThemeValues::ToText(StyleProperty(Style, "align"), FString());
	const TCHAR* const AlignNames[] = {TEXT("left"), TEXT("center"), TEXT("right")};
	// The position in the list is the alignment's code, so the order of the names must stay left,
	// center, right. An unknown or missing word matches none and leaves 0.
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(AlignNames)); ++Index)
	{
		if (Align.Equals(AlignNames[Index], ESearchCase::IgnoreCase))
		{
			Text.Align = Index;
		}
	}
	if (const zq::ThemeValue* Outline = StyleProperty(Style, "outline"); Outline && !IsNoneWord(*Outline))
	{
		Text.OutlineSize = NumberAt(*Outline, 0);
		ZQThemeValues::ToColor(Outline, Text.OutlineColor);
	}
	return Text;
}

FZQTextStyle FZQTextStyle::Lerp(const FZQTextStyle& A, const FZQTextStyle& B, float T)
{
	if (T <= 0.0f)
	{
		return A;
	}
	if (T >= 1.0f)
	{
		return B;
	}
	// Copies the nearer look first, then overwrites what can blend. A field added to the struct
	// therefore switches at one half unless it also gets a line below.
	FZQTextStyle Text = T >= 0.5f ? B : A;
	Text.Size = LerpFloat(A.Size, B.Size, T);
	Text.Tracking = LerpFloat(A.Tracking, B.Tracking, T);
	Text.ShadowOffset = LerpVector(A.ShadowOffset, B.ShadowOffset, T);
	Text.OutlineSize = LerpFloat(A.OutlineSize, B.OutlineSize, T);
	Text.Color = ZQColor::Lerp(A.Color, B.Color, T);
	Text.ShadowColor = ZQColor::Lerp(A.ShadowColor, B.ShadowColor, T);
	Text.OutlineColor = ZQColor::Lerp(A.OutlineColor, B.OutlineColor, T);
	return Text;
}

FZQBackdropStyle FZQBackdropStyle::Read(const zq::ResolvedTheme& Theme)
{
	FZQBackdropStyle Backdrop;
	// A resolved theme may hold no compiled theme; returning here keeps the effect lookups from
	// running on it.
	if (!Theme.Theme)
	{
		return Backdrop;
	}
	using EKind = zq::ThemeValueKind;
	Backdrop.Blur = FMath::Max(ZQThemeValues::ToNumber(Theme.FindEffect("blur"), 0.0f), 0.0f);
	ZQThemeValues::EffectColor(Theme.FindEffect("fallback"), Backdrop.Fallback);
	if (const zq::ThemeValue* Dim = Theme.FindEffect("dim"))
	{
		// A plain colour becomes a solid fill, and a gradient or border value brings its own fill.
		// Other kinds leave the default dim.
		if (Dim->Kind == EKind::Color || Dim->Kind == EKind::NumbersColor)
		{
			Backdrop.Dim = FZQFill::MakeSolid(ZQThemeValues::ToLinearColor(Dim->Color));
		}
		else if (Dim->Kind == EKind::Fill || Dim->Kind == EKind::Border)
		{
			Backdrop.Dim = FZQFill::FromEffectFill(Dim->Fill);
		}
	}
	Backdrop.Vignette = FMath::Clamp(ZQThemeValues::ToNumber(Theme.FindEffect("vignette"), 0.0f), 0.0f, 1.0f);
	// Lines without a colour are not drawn at all.
	const auto ReadLines = [&Theme](const char* Name, float& OutSpacing, FLinearColor& OutColor) {
		const zq::ThemeValue* Value = Theme.FindEffect(Name);
		// The spacing is the value's number, with negative ones raised to 0, which stands for no
		// lines.
		OutSpacing = FMath::Max(ZQThemeValues::ToNumber(Value, 0.0f), 0.0f);
		if (!ZQThemeValues::EffectColor(Value, OutColor))
		{
			OutSpacing = 0.0f;
		}
	};
	ReadLines("grid", Backdrop.GridSpacing, Backdrop.GridColor);
	ReadLines("scanlines", Backdrop.ScanlineSpacing, Backdrop.ScanlineColor);
	// The four names are fixed, and a glow without a colour is skipped. Glows is therefore packed
	// in name order, and an index in it does not tell which name it came from.
	for (const char* Name : {"glow", "glow2", "glow3", "glow4"})
	{
		const zq::ThemeValue* Value = Theme.FindEffect(Name);
		FZQGlowLayer Layer;
		if (!ZQThemeValues::EffectColor(Value, Layer.Color))
		{
			continue;
		}
		// The last argument picks the number: radius, then centre x, then centre y. A value with a
		// colour alone gives a spot of radius 600 in the middle of the backdrop.
		Layer.Radius = FMath::Max(ZQThemeValues::ToNumber(Value, 600.0f, 0), 1.0f);
		Layer.X = ZQThemeValues::ToNumber(Value, 0.5f, 1);
		Layer.Y = ZQThemeValues::ToNumber(Value, 0.5f, 2);
		Backdrop.Glows.Add(Layer);
	}
	Backdrop.Noise = FMath::Clamp(ZQThemeValues::ToNumber(Theme.FindEffect("noise"), 0.0f), 0.0f, 1.0f);
	return Backdrop;
}

float FZQRuleStyle::GetSpacing() const
{
	if (Thickness <= 0.0f || !Fill.IsVisible())
	{
		return 0.0f;
	}
	// A mark is four times as thick as the rule but at least 10. A thickness of 2 gives 10 + 28 =
	// 38 with a mark and 2 + 28 = 30 without; a thickness of 3 with a mark gives 12 + 28 = 40.
	const float MarkRoom = Mark == 1 || Mark == 2 ? FMath::Max(4.0f * Thickness, 10.0f) : 0.0f;
	return FMath::Max(Thickness, MarkRoom) + 28.0f;
}
