// The ornament painter: nested rules, corner decorations and edge marks of part "ornament".
#include "Layout/Geometry.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQThemeValues.h"

#include <cstring>
#include <type_traits>

namespace
{
	// The ornament's properties as read for a look revision.
	struct FOrnamentLook
	{
		int32 Rules = 0;
		bool bBrackets = false;
		bool bDiamondCorners = false;
		bool bFlourish = false;
		bool bMarks = false;
		FLinearColor Color = FLinearColor::White;
		float Thickness = 1.5f;
		float Inset = 10.0f;
		float Gap = 5.0f;

		// The flourish needs no test of its own: it is set only together with bDiamondCorners.
		bool IsEmpty() const { return Rules == 0 && !bBrackets && !bDiamondCorners && !bMarks; }
	};

	// Reads the properties once into plain values, so DrawOrnament can repeat them each frame
	// without looking up a style. It runs again only when the look revision changes.
	FOrnamentLook ReadOrnamentLook(const FZQMenuSkin& Skin)
	{
		FOrnamentLook Look;
		const zq::ResolvedStyle& Style = Skin.ResolveStyle(FZQStyleParts::Get().Ornament);
		// The kind is a preset: it only sets the defaults of the three properties below.
		const zq::ThemeValue* Kind = Style.Find("kind");
		const float DefaultRules = ZQThemeValues::IsWord(Kind, "double_rule", "none") ? 2.0f : 0.0f;
		const float RuleNumber = ZQThemeValues::ToNumber(Style.Find("rules"), DefaultRules);
		// The finite test and the clamp come before the cast, because converting an infinite or
		// huge float to an integer is undefined. The fraction is cut off: 2.9 gives two rules, 7
		// gives three and infinity gives none.
		Look.Rules = FMath::IsFinite(RuleNumber) ? static_cast<int32>(FMath::Clamp(RuleNumber, 0.0f, 3.0f)) : 0;
		const zq::ThemeValue* Corners = Style.Find("corners");
		const char* const CornersDefault = ZQThemeValues::IsWord(Kind, "corners", "none") ? "flourish" : "none";
		const zq::ThemeValue* Marks = Style.Find("marks");
		const char* const MarksDefault = ZQThemeValues::IsWord(Kind, "diamonds", "none") ? "diamond" : "none";
		const bool bNoCorners = ZQThemeValues::IsWord(Corners, "none", CornersDefault);
		Look.bBrackets = ZQThemeValues::IsWord(Corners, "bracket", CornersDefault);
		// Whatever is neither "none" nor "bracket" counts as diamond corners, so an unfamiliar
		// word still draws the plain diamonds. The flourish is an extra on top of them.
		Look.bDiamondCorners = !bNoCorners && !Look.bBrackets;
		Look.bFlourish = Look.bDiamondCorners && ZQThemeValues::IsWord(Corners, "flourish", CornersDefault);
		Look.bMarks = ZQThemeValues::IsWord(Marks, "diamond", MarksDefault);
		// The accent goes in before the style's own colour is read into the same field; in the
		// reverse order it would overwrite that colour.
		Look.Color = Skin.GetColor("accent", FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
		ZQThemeValues::ToColor(Style.Find("color"), Look.Color);
		Look.Thickness = FMath::Max(ZQThemeValues::ToNumber(Style.Find("size"), 1.5f), 1.0f);
		Look.Inset = ZQThemeValues::ToNumber(Style.Find("inset"), 10.0f);
		Look.Gap = ZQThemeValues::ToNumber(Style.Find("gap"), 5.0f);
		return Look;
	}

	// The ornament last painted on this thread: its look for the skin's look revision, and its
	// diamonds' meshes for the rectangle, geometry and colour they were built at. A menu paints the
	// same ornament frame after frame, so a frame reads no property and builds no mesh.
	struct FOrnamentDraw
	{
		static constexpr int32 NumMeshValues = 16;

		uint32 LookRevision = 0;
		bool bLookKept = false;
		FOrnamentLook Look;
		// The key of the kept meshes, compared byte for byte. Inset and the other look values are
		// not in it, because a new look clears bMeshesKept instead.
		float MeshValues[NumMeshValues] = {};
		bool bMeshesKept = false;
		// One builder per diamond in drawing order, at most twelve: four corners, four flourish
		// diamonds and four marks.
		TArray<FZQMeshBuilder> Diamonds;
	};

	FOrnamentDraw& GetOrnamentDraw()
	{
		// One instance per thread, so painting needs no lock; the reference stays valid until the
		// thread ends.
		thread_local FOrnamentDraw Draw;
		return Draw;
	}

	// Submits the next kept diamond, building it first when the meshes are made afresh.
	void DrawKeptDiamond(FOrnamentDraw& Draw, bool bBuild, int32& Next, FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry,
		const FVector2f& Centre, float Size, const FLinearColor& Color)
	{
		// After a reset the array grows by one with each call, so the diamond just built lands at
		// index Next. Later frames must make the same calls in the same order, which holds because
		// the look alone decides which diamonds are drawn.
		if (bBuild)
		{
			ZQPaint::BuildDiamond(Draw.Diamonds.Emplace_GetRef(Geometry), Centre, Size, Color);
		}
		if (Draw.Diamonds.IsValidIndex(Next))
		{
			Draw.Diamonds[Next].Submit(Elements, Layer);
		}
		++Next;
	}
}

int32 FZQMenuSkin::DrawOrnament(FSlateWindowElementList& OutDrawElements, int32 LayerId, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
	float Opacity) const
{
	// Written as a negated comparison so that a NaN opacity also draws nothing.
	if (!HasTheme() || !(Opacity > 0.001f))
	{
		return LayerId;
	}
	FOrnamentDraw& Draw = GetOrnamentDraw();
	if (!Draw.bLookKept || Draw.LookRevision != GetLookRevision())
	{
		Draw.Look = ReadOrnamentLook(*this);
		Draw.LookRevision = GetLookRevision();
		Draw.bLookKept = true;
		// The look decides the number, places and order of the diamonds, so meshes made for the
		// old one cannot be reused even if the rectangle is unchanged.
		Draw.bMeshesKept = false;
	}
	const FOrnamentLook& Look = Draw.Look;
	if (Look.IsEmpty())
	{
		return LayerId;
	}

	FLinearColor Color = Look.Color;
	// Opacity is applied to a copy, leaving the kept look as it was read. It becomes part of the
	// mesh key through the alpha, so during a fade the diamonds are rebuilt whenever the opacity
	// changes.
	Color.A *= FMath::Clamp(Opacity, 0.0f, 1.0f);
	const float Thickness = Look.Thickness;
	const float Inset = Look.Inset;
	const float Gap = Look.Gap;
	const float X0 = Position.X + Inset;
	const float Y0 = Position.Y + Inset;
	const float Width = Size.X - 2.0f * Inset;
	const float Height = Size.Y - 2.0f * Inset;
	// An inset that uses up the rectangle leaves nothing to draw. This returns before the mesh key
	// is touched, so meshes kept from an earlier call remain usable.
	if (!(Width > 0.0f) || !(Height > 0.0f))
	{
		return LayerId;
	}

	// The diamonds are built again when the rectangle, the geometry or the colour moves.
	const FSlateRenderTransform Transform = Geometry.GetAccumulatedRenderTransform();
	using FTransformReal = std::remove_cvref_t<decltype(Transform.GetTranslation().X)>;
	// GetMatrix fills its arguments by reference, so they need the transform's own component type,
	// be it float or double.
	FTransformReal M00 = 0, M01 = 0, M10 = 0, M11 = 0;
	Transform.GetMatrix().GetMatrix(M00, M01, M10, M11);
	// The builder takes its render transform and scale from the geometry, so both belong in the
	// key: a moved or rescaled widget needs new meshes even with the same local rectangle.
	const float MeshValues[FOrnamentDraw::NumMeshValues] = {Position.X, Position.Y, Size.X, Size.Y, Color.R, Color.G, Color.B, Color.A, float(M00), float(M01),
		float(M10), float(M11), float(Transform.GetTranslation().X), float(Transform.GetTranslation().Y), Geometry.GetAccumulatedLayoutTransformScale(), 0.0f};
	const bool bBuild = !Draw.bMeshesKept || std::memcmp(MeshValues, Draw.MeshValues, sizeof(MeshValues)) != 0;
	if (bBuild)
	{
		std::memcpy(Draw.MeshValues, MeshValues, sizeof(MeshValues));
		Draw.Diamonds.Reset();
		// Set before any diamond exists; the calls below fill the array in this same pass. A
		// return added between here and the last of them would leave a partial set marked as kept.
		Draw.bMeshesKept = true;
	}
	int32 Next = 0;

	for (int32 Rule = 0; Rule < Look.Rules; ++Rule)
	{
		// Each further rule moves inward by Gap on all sides. With a 400 by 300 rectangle at the
		// origin, inset 10 and gap 5, the rules start at (10, 10), (15, 15) and (20, 20).
		const float D = static_cast<float>(Rule) * Gap;
		// The fifth point repeats the first to close the rectangle. Inner rules are thinner but at
		// least 1 wide: a thickness of 1.5 gives max(0.9, 1) = 1.
		const FVector2f Ring[5] = {FVector2f(X0 + D, Y0 + D), FVector2f(X0 + Width - D, Y0 + D), FVector2f(X0 + Width - D, Y0 + Height - D),
			FVector2f(X0 + D, Y0 + Height - D), FVector2f(X0 + D, Y0 + D)};
		ZQPaint::DrawLines(OutDrawElements, LayerId, Geometry, TArrayView<const FVector2f>(Ring, 5),
			Rule == 0 ? Thickness : FMath::Max(0.6f * Thickness, 1.0f), Color);
	}

	if (Look.bBrackets)
	{
		// The brackets' box reaches 6 units beyond the rules on each side, hence 12 more in width
		// and height.
		ZQPaint::DrawCornerBrackets(OutDrawElements, LayerId, Geometry, FVector2f(X0 - 6.0f, Y0 - 6.0f), FVector2f(Width + 12.0f, Height + 12.0f), 40.0f, 1.6f * Thickness, Color);
	}
	else if (Look.bDiamondCorners)
	{
		const FVector2f CornerPoints[4] = {FVector2f(X0, Y0), FVector2f(X0 + Width, Y0), FVector2f(X0 + Width, Y0 + Height), FVector2f(X0, Y0 + Height)};
		// Each diagonal points from its corner into the rectangle, so one set of offsets serves
		// all four corners by mirroring.
		const FVector2f Diagonals[4] = {FVector2f(1.0f, 1.0f), FVector2f(-1.0f, 1.0f), FVector2f(-1.0f, -1.0f), FVector2f(1.0f, -1.0f)};
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			const FVector2f& At = CornerPoints[Corner];
			const FVector2f& Diagonal = Diagonals[Corner];
			DrawKeptDiamond(Draw, bBuild, Next, OutDrawElements, LayerId + 1, Geometry, At, 14.0f, Color);
			if (Look.bFlourish)
			{
				// An L with its elbow towards the corner. For the corner at (10, 10) it runs (20,
				// 32), (20, 20), (32, 20), and the small diamond below sits inside the elbow at
				// (28, 28).
				const FVector2f Flourish[3] = {FVector2f(At.X + 10.0f * Diagonal.X, At.Y + 22.0f * Diagonal.Y), FVector2f(At.X + 10.0f * Diagonal.X, At.Y + 10.0f * Diagonal.Y),
					FVector2f(At.X + 22.0f * Diagonal.X, At.Y + 10.0f * Diagonal.Y)};
				ZQPaint::DrawPolyline(OutDrawElements, LayerId + 1, Geometry, TArrayView<const FVector2f>(Flourish, 3), Thickness, Color, false);
				DrawKeptDiamond(Draw, bBuild, Next, OutDrawElements, LayerId + 1, Geometry, At + Diagonal * 18.0f, 6.0f, Color);
			}
		}
	}

	if (Look.bMarks)
	{
		const float CentreX = X0 + Width * 0.5f;
		// The top edge gets a large mark flanked by two small ones 18 units away, the bottom edge
		// only the large one.
		DrawKeptDiamond(Draw, bBuild, Next, OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX, Y0), 12.0f, Color);
		DrawKeptDiamond(Draw, bBuild, Next, OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX, Y0 + Height), 12.0f, Color);
		DrawKeptDiamond(Draw, bBuild, Next, OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX - 18.0f, Y0), 5.0f, Color);
		DrawKeptDiamond(Draw, bBuild, Next, OutDrawElements, LayerId + 1, Geometry, FVector2f(CentreX + 18.0f, Y0), 5.0f, Color);
	}
	// Lines and brackets use LayerId, diamonds and flourishes LayerId + 1, so the next free layer
	// is two up. The early returns above give LayerId back because nothing was drawn.
	return LayerId + 2;
}
