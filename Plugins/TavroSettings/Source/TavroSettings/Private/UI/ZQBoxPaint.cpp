// The box painters of the menus: filled rectangles and whole box styles.
#include "UI/ZQBoxPaint.h"

#include "Brushes/SlateRoundedBoxBrush.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQOutlines.h"
#include "UI/ZQPaintOpacity.h"
#include "UI/ZQStyleRecords.h"

#include <cstring>
#include <type_traits>

namespace
{
	constexpr float BoxVisibleAlpha = 0.001f;
	// How close to an axis a gradient's angle lies for the engine's gradient element to draw it.
	constexpr float AxisGradientTolerance = 0.5f;

	FPaintGeometry BoxPaintGeometry(const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size)
	{
		return Geometry.ToPaintGeometry(FVector2D(Size), FSlateLayoutTransform(FVector2D(Position)));
	}

	FVector4 BoxRadii(const FVector4f& Radii)
	{
		return FVector4(Radii.X, Radii.Y, Radii.Z, Radii.W);
	}

	bool BoxHasRadius(const FVector4f& Radii)
	{
		return Radii.X > 0.0f || Radii.Y > 0.0f || Radii.Z > 0.0f || Radii.W > 0.0f;
	}

	// Everything a box's glow and shadow mesh is made from, compared bit for bit.
	struct FBoxUnderMeshKey
	{
		static constexpr int32 NumValues = 29;
		float Values[NumValues] = {};
		uint32 CornerMask = 0;

		bool operator==(const FBoxUnderMeshKey& Other) const
		{
			return CornerMask == Other.CornerMask && std::memcmp(Values, Other.Values, sizeof(Values)) == 0;
		}
	};

	FBoxUnderMeshKey MakeBoxUnderMeshKey(const FGeometry& Geometry, const FZQBoxShape& Shape, const FZQBoxStyle& Style, const FLinearColor& Glow, float Alpha)
	{
		FBoxUnderMeshKey Key;
		const FSlateRenderTransform Transform = Geometry.GetAccumulatedRenderTransform();
		using FTransformReal = std::remove_cvref_t<decltype(Transform.GetTranslation().X)>;
		FTransformReal A = 0, B = 0, C = 0, D = 0;
		Transform.GetMatrix().GetMatrix(A, B, C, D);
		const float Values[FBoxUnderMeshKey::NumValues] = {Shape.Position.X, Shape.Position.Y, Shape.Size.X, Shape.Size.Y, Shape.Radius[0], Shape.Radius[1],
			Shape.Radius[2], Shape.Radius[3], Shape.Chamfer, Style.GlowSize, Glow.R, Glow.G, Glow.B, Glow.A, Style.ShadowOffset.X, Style.ShadowOffset.Y,
			Style.ShadowBlur, Style.ShadowColor.R, Style.ShadowColor.G, Style.ShadowColor.B, Style.ShadowColor.A, Alpha, float(A), float(B), float(C), float(D),
			float(Transform.GetTranslation().X), float(Transform.GetTranslation().Y), Geometry.GetAccumulatedLayoutTransformScale()};
		std::memcpy(Key.Values, Values, sizeof(Values));
		Key.CornerMask = Shape.CornerMask;
		return Key;
	}

	// The glow and shadow meshes of the boxes painted lately. Menus paint the same few shadowed
	// boxes frame after frame, and each mesh is hundreds of vertices on seven rings, so a box whose
	// key is unchanged submits its kept mesh; a new box takes the slot used longest ago.
	class FBoxUnderMeshCache
	{
	public:
		static constexpr int32 NumSlots = 32;

		// The kept mesh of the key, or null; a hit marks the slot as used now.
		const FZQMeshBuilder* Find(const FBoxUnderMeshKey& Key)
		{
			for (FSlot& Slot : Slots)
			{
				if (Slot.Mesh.IsSet() && Slot.Key == Key)
				{
					Slot.LastUse = ++Clock;
					return &Slot.Mesh.GetValue();
				}
			}
			return nullptr;
		}

		// A fresh builder for the key in the slot used longest ago.
		FZQMeshBuilder& Make(const FBoxUnderMeshKey& Key, const FGeometry& Geometry)
		{
			FSlot* Oldest = &Slots[0];
			for (FSlot& Slot : Slots)
			{
				if (!Slot.Mesh.IsSet())
				{
					Oldest = &Slot;
					break;
				}
				if (Slot.LastUse < Oldest->LastUse)
				{
					Oldest = &Slot;
				}
			}
			Oldest->Key = Key;
			Oldest->LastUse = ++Clock;
			return Oldest->Mesh.Emplace(Geometry);
		}

	private:
		struct FSlot
		{
			FBoxUnderMeshKey Key;
			TOptional<FZQMeshBuilder> Mesh;
			uint64 LastUse = 0;
		};
		FSlot Slots[NumSlots];
		uint64 Clock = 0;
	};

	// Painting runs on one thread at a time; each thread that paints keeps its own meshes.
	FBoxUnderMeshCache& GetBoxUnderMeshCache()
	{
		thread_local FBoxUnderMeshCache Cache;
		return Cache;
	}

	// The fill with every alpha (its colour's and each stop's) times the opacity, written over Out so
	// that a kept fill's stops are refilled in place.
	void FadeBoxFillInto(const FZQFill& Fill, float Opacity, FZQFill& Out)
	{
		Out.Kind = Fill.Kind;
		Out.Color = Fill.Color;
		Out.Color.A *= Opacity;
		Out.Angle = Fill.Angle;
		Out.Stops.Reset();
		for (const FLinearColor& Stop : Fill.Stops)
		{
			Out.Stops.Add(FLinearColor(Stop.R, Stop.G, Stop.B, Stop.A * Opacity));
		}
	}

	// The axis a gradient angle lies on (0, 90, 180 or 270 degrees), or -1 for any other angle.
	int32 BoxGradientAxis(float Degrees)
	{
		const float Angle = ZQPaint::NormalizeAngle(Degrees);
		if (Angle <= AxisGradientTolerance || Angle > 360.0f - AxisGradientTolerance)
		{
			return 0;
		}
		for (const int32 Axis : {90, 180, 270})
		{
			if (FMath::Abs(Angle - float(Axis)) <= AxisGradientTolerance)
			{
				return Axis;
			}
		}
		return -1;
	}

	bool IsFiniteBoxVector(const FVector2f& Vector)
	{
		return FMath::IsFinite(Vector.X) && FMath::IsFinite(Vector.Y);
	}

	// The paint of a box mesh's fill over its rectangle, written over one kept per painting thread
	// so that a gradient's stops reuse their room; as the outline, held for one call only.
	const FZQMeshPaint& PaintBoxFill(const FZQFill& Fill, const FVector2f& Position, const FVector2f& Size)
	{
		thread_local FZQMeshPaint Paint;
		Paint.SetFromFill(Fill, Position, Size);
		return Paint;
	}

	// An empty outline for a box mesh made in one call: no painter here calls another while it holds
	// the outline, so one buffer per painting thread serves them all and keeps its room.
	TArray<FVector2f>& TakeBoxOutline()
	{
		thread_local TArray<FVector2f> Outline;
		Outline.Reset();
		return Outline;
	}
}

void ZQPaint::FillRect(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& InPosition, const FVector2f& InSize, const FZQFill& Fill,
	const FVector4f& InRadii, float Opacity)
{
	if (!(InSize.X > 0.0f) || !(InSize.Y > 0.0f) || !(Opacity > BoxVisibleAlpha) || !Fill.IsVisible() || !IsFiniteBoxVector(InPosition) || !IsFiniteBoxVector(InSize))
	{
		return;
	}
	FVector2f Position = InPosition;
	FVector2f Size = InSize;
	FVector4f Radii = InRadii;

	// A hairline is widened to one physical pixel about its centre, and drawn square.
	double M00, M01, M10, M11;
	Geometry.GetAccumulatedRenderTransform().GetMatrix().GetMatrix(M00, M01, M10, M11);
	const float AxisX = float(FMath::Sqrt(M00 * M00 + M01 * M01));
	const float AxisY = float(FMath::Sqrt(M10 * M10 + M11 * M11));
	bool bWidened = false;
	if (AxisX > 0.0001f && Size.X * AxisX < 1.0f)
	{
		const float Width = 1.0f / AxisX;
		Position.X -= (Width - Size.X) * 0.5f;
		Size.X = Width;
		bWidened = true;
	}
	if (AxisY > 0.0001f && Size.Y * AxisY < 1.0f)
	{
		const float Height = 1.0f / AxisY;
		Position.Y -= (Height - Size.Y) * 0.5f;
		Size.Y = Height;
		bWidened = true;
	}
	const float MaxRadius = FMath::Max(FMath::Min(Size.X, Size.Y) * 0.5f, 0.0f);
	for (int32 Corner = 0; Corner < 4; ++Corner)
	{
		Radii[Corner] = bWidened || FMath::IsNaN(Radii[Corner]) ? 0.0f : FMath::Clamp(Radii[Corner], 0.0f, MaxRadius);
	}
	// Nothing below fills another rect, so one faded fill per painting thread serves every call.
	thread_local FZQFill FadedFill;
	FadeBoxFillInto(Fill, Opacity, FadedFill);
	const FZQFill& Faded = FadedFill;

	if (Faded.Kind == FZQFill::KindGradient && Faded.Stops.Num() >= 2)
	{
		const int32 Axis = BoxGradientAxis(Faded.Angle);
		if (Axis >= 0)
		{
			// Stops evenly spaced along the axis, the last first when the gradient runs back.
			const bool bAlongX = Axis == 0 || Axis == 180;
			const bool bReversed = Axis == 180 || Axis == 270;
			const int32 Count = Faded.Stops.Num();
			TArray<FSlateGradientStop> Stops;
			Stops.Reserve(Count);
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const double At = double(Index) / double(Count - 1);
				const FVector2D StopPosition = bAlongX ? FVector2D(At * Size.X, 0.0) : FVector2D(0.0, At * Size.Y);
				Stops.Add(FSlateGradientStop(StopPosition, ZQPaint::WithInheritedOpacity(Faded.Stops[bReversed ? Count - 1 - Index : Index])));
			}
			// A vertical gradient's stops are vertical lines: its colour changes along x.
			FSlateDrawElement::MakeGradient(Elements, uint32(Layer), BoxPaintGeometry(Geometry, Position, Size), MoveTemp(Stops), bAlongX ? Orient_Vertical : Orient_Horizontal,
				ESlateDrawEffect::None, Radii);
			return;
		}
		FZQBoxShape Shape;
		Shape.Position = Position;
		Shape.Size = Size;
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			Shape.Radius[Corner] = Radii[Corner];
		}
		FZQTransientMesh Mesh(Geometry);
		TArray<FVector2f>& Outline = TakeBoxOutline();
		BuildRectPath(Shape, 0.0f, GetCornerSegments(Shape.GetMaxRadius(), Mesh.GetScale()), Outline);
		BuildShapeMesh(Mesh, Outline, PaintBoxFill(Faded, Position, Size), 1.0f, true);
		Mesh.Submit(Elements, Layer);
		return;
	}

	const FLinearColor Color = ZQPaint::WithInheritedOpacity(Faded.Kind == FZQFill::KindGradient && Faded.Stops.Num() == 1 ? Faded.Stops[0] : Faded.Color);
	if (!BoxHasRadius(Radii))
	{
		FSlateDrawElement::MakeBox(Elements, uint32(Layer), BoxPaintGeometry(Geometry, Position, Size), GetWhiteBrushResource(), ESlateDrawEffect::None, Color);
		return;
	}
	// One rounded brush per painting thread, its radii set for each box: the element copies it.
	thread_local FSlateRoundedBoxBrush Rounded(FLinearColor::White, FVector4(0.0, 0.0, 0.0, 0.0));
	Rounded.OutlineSettings.CornerRadii = BoxRadii(Radii);
	FSlateDrawElement::MakeBox(Elements, uint32(Layer), BoxPaintGeometry(Geometry, Position, Size), &Rounded, ESlateDrawEffect::None, Color);
}

int32 ZQPaint::DrawBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FZQBoxStyle& Style,
	float Opacity)
{
	const float Alpha = Opacity * Style.Opacity;
	if (!(Alpha > BoxVisibleAlpha) || !(Size.X > 0.0f) || !(Size.Y > 0.0f))
	{
		return Layer;
	}
	// Scaled about the box's centre, then moved by the style's offset.
	const float Scale = FMath::IsNaN(Style.Scale) ? 0.0f : FMath::Max(Style.Scale, 0.0f);
	const FVector2f DrawnSize = Size * Scale;
	const FVector2f DrawnPosition = Position + Style.Offset + (Size - DrawnSize) * 0.5f;
	if (!IsFiniteBoxVector(DrawnPosition) || !IsFiniteBoxVector(DrawnSize))
	{
		return Layer;
	}

	FZQBoxShape Shape;
	Shape.Position = DrawnPosition;
	Shape.Size = DrawnSize;
	const bool bChamfered = Style.Chamfer > 0.0f && Style.CornerMask != 0;
	if (bChamfered)
	{
		Shape.Chamfer = Style.Chamfer;
		Shape.CornerMask = Style.CornerMask;
	}
	else
	{
		const float MaxRadius = FMath::Max(FMath::Min(DrawnSize.X, DrawnSize.Y) * 0.5f, 0.0f);
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			Shape.Radius[Corner] = FMath::IsNaN(Style.Radius[Corner]) ? 0.0f : FMath::Clamp(Style.Radius[Corner], 0.0f, MaxRadius);
		}
	}
	const FVector4f Radii(Shape.Radius[0], Shape.Radius[1], Shape.Radius[2], Shape.Radius[3]);

	// Glow and shadow lie under the box, in one mesh.
	const bool bGlow = Style.GlowSize > 0.0f && Style.GlowColor.A > BoxVisibleAlpha;
	const bool bShadow = Style.ShadowColor.A > BoxVisibleAlpha;
	if (bGlow || bShadow)
	{
		FLinearColor Glow = bGlow ? Style.GlowColor : FLinearColor::Transparent;
		Glow.A *= Alpha;
		const FBoxUnderMeshKey Key = MakeBoxUnderMeshKey(Geometry, Shape, Style, Glow, bShadow ? Alpha : 0.0f);
		FBoxUnderMeshCache& Cache = GetBoxUnderMeshCache();
		const FZQMeshBuilder* Under = Cache.Find(Key);
		if (!Under)
		{
			FZQMeshBuilder& Made = Cache.Make(Key, Geometry);
			if (bGlow)
			{
				Made.AddGlow(Shape, Style.GlowSize, Glow);
			}
			if (bShadow)
			{
				Made.AddShadow(Shape, Style.ShadowOffset, Style.ShadowBlur, Style.ShadowColor, Alpha);
			}
			Under = &Made;
		}
		Under->Submit(Elements, Layer);
	}

	if (Style.Background.IsVisible())
	{
		if (bChamfered)
		{
			FZQTransientMesh Mesh(Geometry);
			TArray<FVector2f>& Outline = TakeBoxOutline();
			BuildRectPath(Shape, 0.0f, 1, Outline);
			BuildShapeMesh(Mesh, Outline, PaintBoxFill(Style.Background, DrawnPosition, DrawnSize), Alpha, true);
			Mesh.Submit(Elements, Layer + 1);
		}
		else
		{
			FillRect(Elements, Layer + 1, Geometry, DrawnPosition, DrawnSize, Style.Background, Radii, Alpha);
		}
	}

	const int32 BorderLayer = Layer + 2;
	if (Style.Border.Width > 0.0f && Style.Border.Fill.IsVisible())
	{
		const float Width = FMath::Min(Style.Border.Width, FMath::Min(DrawnSize.X, DrawnSize.Y) * 0.5f);
		if (Style.Border.Fill.Kind != FZQFill::KindSolid || bChamfered)
		{
			FZQTransientMesh Mesh(Geometry);
			Mesh.AddBorderRing(Shape, Width, PaintBoxFill(Style.Border.Fill, DrawnPosition, DrawnSize), Alpha);
			Mesh.Submit(Elements, BorderLayer);
		}
		else
		{
			// The engine's outline alone: a clear fill, the box tinted clear.
			FLinearColor Outline = Style.Border.Fill.Color;
			Outline.A *= Alpha * ZQPaint::GetInheritedOpacity();
			thread_local FSlateRoundedBoxBrush Frame(FLinearColor::Transparent, FVector4(0.0, 0.0, 0.0, 0.0), FLinearColor::Transparent, 0.0f);
			Frame.OutlineSettings.CornerRadii = BoxRadii(Radii);
			Frame.OutlineSettings.Color = Outline;
			Frame.OutlineSettings.Width = Width;
			FSlateDrawElement::MakeBox(Elements, uint32(BorderLayer), BoxPaintGeometry(Geometry, DrawnPosition, DrawnSize), &Frame, ESlateDrawEffect::None, FLinearColor::Transparent);
		}
	}
	if (Style.BorderLeft.IsVisible())
	{
		const float Width = FMath::Min(Style.BorderLeft.Width, DrawnSize.X);
		FillRect(Elements, BorderLayer, Geometry, DrawnPosition, FVector2f(Width, DrawnSize.Y), Style.BorderLeft.Fill, FVector4f(Radii.X, 0.0f, 0.0f, Radii.W), Alpha);
	}
	if (Style.BorderRight.IsVisible())
	{
		const float Width = FMath::Min(Style.BorderRight.Width, DrawnSize.X);
		FillRect(Elements, BorderLayer, Geometry, FVector2f(DrawnPosition.X + DrawnSize.X - Width, DrawnPosition.Y), FVector2f(Width, DrawnSize.Y), Style.BorderRight.Fill,
			FVector4f(0.0f, Radii.Y, Radii.Z, 0.0f), Alpha);
	}
	if (Style.BorderTop.IsVisible())
	{
		const float Height = FMath::Min(Style.BorderTop.Width, DrawnSize.Y);
		FillRect(Elements, BorderLayer, Geometry, DrawnPosition, FVector2f(DrawnSize.X, Height), Style.BorderTop.Fill, FVector4f(Radii.X, Radii.Y, 0.0f, 0.0f), Alpha);
	}
	if (Style.BorderBottom.IsVisible())
	{
		const float Height = FMath::Min(Style.BorderBottom.Width, DrawnSize.Y);
		FillRect(Elements, BorderLayer, Geometry, FVector2f(DrawnPosition.X, DrawnPosition.Y + DrawnSize.Y - Height), FVector2f(DrawnSize.X, Height), Style.BorderBottom.Fill,
			FVector4f(0.0f, 0.0f, Radii.Z, Radii.W), Alpha);
	}
	return Layer + 3;
}
