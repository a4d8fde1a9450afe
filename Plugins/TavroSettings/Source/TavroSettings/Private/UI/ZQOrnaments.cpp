// The ornament painter: nested rules, corner decorations and edge marks of part "ornament".
#include "Layout/Geometry.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQThemeValues.h"

int32 FZQMenuSkin::DrawOrnament(FSlateWindowElementList& OutDrawElements, int32 LayerId, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
	float Opacity) const
{
	if (!HasTheme() || !(Opacity > 0.001f))
	{
		return LayerId;
	}
	const zq::ResolvedStyle& Style = ResolveStyle(FZQStyleParts::Get().Ornament);
	// The kind is a preset: it only sets the defaults of the three properties below.
	const zq::ThemeValue* Kind = Style.Find("kind");
	const float DefaultRules = ZQThemeValues::IsWord(Kind, "double_rule", "none") ? 2.0f : 0.0f;
	const float RuleNumber = ZQThemeValues::ToNumber(Style.Find("rules"), DefaultRules);
	const int32 Rules = FMath::IsFinite(RuleNumber) ? static_cast<int32>(FMath::Clamp(RuleNumber, 0.0f, 3.0f)) : 0;
	const zq::ThemeValue* Corners = Style.Find("corners");
	const char* const CornersDefault = ZQThemeValues::IsWord(Kind, "corners", "none") ? "flourish" : "none";
	const zq::ThemeValue* Marks = Style.Find("marks");
	const char* const MarksDefault = ZQThemeValues::IsWord(Kind, "diamonds", "none") ? "diamond" : "none";
	const bool bNoCorners = ZQThemeValues::IsWord(Corners, "none", CornersDefault);
	if (Rules == 0 && bNoCorners && ZQThemeValues::IsWord(Marks, "none", MarksDefault))
	{
		return LayerId;
	}

	FLinearColor Color = GetColor("accent", FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	ZQThemeValues::ToColor(Style.Find("color"), Color);
	Color.A *= FMath::Clamp(Opacity, 0.0f, 1.0f);
	const float Thickness = FMath::Max(ZQThemeValues::ToNumber(Style.Find("size"), 1.5f), 1.0f);
	const float Inset = ZQThemeValues::ToNumber(Style.Find("inset"), 10.0f);
	const float Gap = ZQThemeValues::ToNumber(Style.Find("gap"), 5.0f);
	const float X0 = Position.X + Inset;
	const float Y0 = Position.Y + Inset;
	const float Width = Size.X - 2.0f * Inset;
	const float Height = Size.Y - 2.0f * Inset;
	if (!(Width > 0.0f) || !(Height > 0.0f))
	{
		return LayerId;
	}

	for (int32 Rule = 0; Rule < Rules; ++Rule)
	{
		const float D = static_cast<float>(Rule) * Gap;
		const FVector2f Ring[5] = {FVector2f(X0 + D, Y0 + D), FVector2f(X0 + Width - D, Y0 + D), FVector2f(X0 + Width - D, Y0 + Height - D),
			FVector2f(X0 + D, Y0 + Height - D), FVector2f(X0 + D, Y0 + D)};
		ZQPaint::DrawLines(OutDrawElements, LayerId, Geometry, TArrayView<const FVector2f>(Ring, 5),
			Rule == 0 ? Thickness : FMath::Max(0.6f * Thickness, 1.0f), Color);
	}

	if (ZQThemeValues::IsWord(Corners, "bracket", CornersDefault))
	{
		ZQPaint::DrawCornerBrackets(OutDrawElements, LayerId, Geometry, FVector2f(X0 - 6.0f, Y0 - 6.0f), FVector2f(Width + 12.0f, Height + 12.0f), 40.0f, 1.6f * Thickness, Color);
	}
	else if (!bNoCorners)
	{
		const bool bFlourish = ZQThemeValues::IsWord(Corners, "flourish", CornersDefault);
		const FVector2f CornerPoints[4] = {FVector2f(X0, Y0), FVector2f(X0 + Width, Y0), FVector2f(X0 + Width, Y0 + Height), FVector2f(X0, Y0 + Height)};
		const FVector2f Diagonals[4] = {FVector2f(1.0f, 1.0f), FVector2f(-1.0f, 1.0f), FVector2f(-1.0f, -1.0f), FVector2f(1.0f, -1.0f)};
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			const FVector2f& C = CornerPoints[Corner];
			const FVector2f& D = Diagonals[Corner];
			ZQPaint::DrawDiamond(OutDrawElements, LayerId + 1, Geometry, C, 14.0f, Color);
			if (bFlourish)
			{
				const FVector2f Flourish[3] = {
					FVector2f(C.X + 10.0f * D.X, C.Y + 22.0f * D.Y), FVector2f(C.X + 10.0f * D.X, C.Y + 10.0f * D.Y), FVector2f(C.X + 22.0f * D.X, C.Y + 10.0f * D.Y)};
				ZQPaint::DrawPolyline(OutDrawElements, LayerId + 1, Geometry, TArrayView<const FVector2f>(Flourish, 3), Thickness, Color, false);
				ZQPaint::DrawDiamond(OutDrawElements, LayerId + 1, Geometry, C + D * 18.0f, 6.0f, Color);
			}
		}
	}

	if (ZQThemeValues::IsWord(Marks, "diamond", MarksDefault))
	{
		const float CentreX = X0 + Width * 0.5f;
		ZQPaint::DrawDiamond(OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX, Y0), 12.0f, Color);
		ZQPaint::DrawDiamond(OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX, Y0 + Height), 12.0f, Color);
		ZQPaint::DrawDiamond(OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX - 18.0f, Y0), 5.0f, Color);
		ZQPaint::DrawDiamond(OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX + 18.0f, Y0), 5.0f, Color);
	}
	return LayerId + 2;
}
