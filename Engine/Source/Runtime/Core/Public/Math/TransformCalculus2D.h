// Mirrors the engine's Math/TransformCalculus2D.h: 2D scales, 2x2 matrices and affine transforms.
#pragma once

#include "Math/Vector2D.h"

namespace UE::Math
{
	// A scale along x and y.
	template <typename T>
	class TScale2
	{
	public:
		constexpr TScale2() = default;
		explicit constexpr TScale2(T InScale) : Scale(InScale, InScale) {}
		constexpr TScale2(T InScaleX, T InScaleY) : Scale(InScaleX, InScaleY) {}
		explicit constexpr TScale2(const TVector2<T>& InScale) : Scale(InScale) {}

		constexpr TVector2<T> TransformPoint(const TVector2<T>& Point) const { return Scale * Point; }
		constexpr const TVector2<T>& GetVector() const { return Scale; }

	private:
		// The default is 1 on each axis, so a default scale leaves points unchanged.
		TVector2<T> Scale = TVector2<T>(T(1), T(1));
	};

	// A row-vector 2x2 matrix: a point (x, y) maps to (x*m00 + y*m10, x*m01 + y*m11).
	template <typename T>
	class TMatrix2x2
	{
	public:
		constexpr TMatrix2x2() = default;
		constexpr TMatrix2x2(T InM00, T InM01, T InM10, T InM11) : M00(InM00), M01(InM01), M10(InM10), M11(InM11) {}
		// M01 and M10 aren't listed because their member defaults are already 0, which makes the
		// matrix diagonal.
		explicit constexpr TMatrix2x2(const TScale2<T>& Scale) : M00(Scale.GetVector().X), M11(Scale.GetVector().Y) {}

		constexpr TVector2<T> TransformPoint(const TVector2<T>& Point) const { return TVector2<T>(Point.X * M00 + Point.Y * M10, Point.X * M01 + Point.Y * M11); }
		// This matrix applied first, then Other.
		constexpr TMatrix2x2 Concatenate(const TMatrix2x2& Other) const
		{
			// With row vectors the first matrix stands on the left, so swapping the operands
			// changes the result. Scale (2, 3) followed by the matrix (1, 1, 0, 1) gives (2, 2, 0,
			// 3); the point (1, 1) goes to (2, 3) and then to (2, 5), and the combined matrix
			// takes it there in one step.
			return TMatrix2x2(M00 * Other.M00 + M01 * Other.M10, M00 * Other.M01 + M01 * Other.M11, M10 * Other.M00 + M11 * Other.M10, M10 * Other.M01 + M11 * Other.M11);
		}
		// The signed factor by which the matrix scales areas: 6 for a scale of (2, 3), negative
		// for a mirroring, 0 when the plane collapses to a line or point.
		constexpr T Determinant() const { return M00 * M11 - M01 * M10; }
		TMatrix2x2 Inverse() const
		{
			const T Det = Determinant();
			// A singular matrix, such as a scale with a 0 axis, has no inverse, and the identity
			// is returned instead. Callers that must tell the cases apart should test Determinant
			// first. The comparison is exact, so a tiny determinant still goes on to the division.
			if (Det == T(0))
			{
				return TMatrix2x2();
			}
			const T InvDet = T(1) / Det;
			// Swaps the diagonal, negates the other two entries and divides by the determinant.
			// For scale (2, 4) the determinant is 8, giving 4/8 = 0.5 and 2/8 = 0.25.
			return TMatrix2x2(M11 * InvDet, -M01 * InvDet, -M10 * InvDet, M00 * InvDet);
		}
		// Hands the entries out row by row: M00, M01, M10, M11.
		void GetMatrix(T& OutA, T& OutB, T& OutC, T& OutD) const
		{
			OutA = M00;
			OutB = M01;
			OutC = M10;
			OutD = M11;
		}
		// Compares exactly, so a matrix multiplied by its inverse may fail this test through
		// rounding.
		bool IsIdentity() const { return M00 == T(1) && M01 == T(0) && M10 == T(0) && M11 == T(1); }
		constexpr bool operator==(const TMatrix2x2& Other) const = default;

	private:
		T M00 = T(1);
		T M01 = T(0);
		T M10 = T(0);
		T M11 = T(1);
	};

	// A 2x2 matrix followed by a translation: x' = x*m00 + y*m10 + tx.
	template <typename T>
	class TTransform2
	{
	public:
		constexpr TTransform2() = default;
		// The matrix keeps its identity default, so the transform only moves points.
		explicit constexpr TTransform2(const TVector2<T>& InTranslation) : Trans(InTranslation) {}
		explicit constexpr TTransform2(T UniformScale, const TVector2<T>& InTranslation = TVector2<T>()) : M(TScale2<T>(UniformScale)), Trans(InTranslation) {}
		explicit constexpr TTransform2(const TScale2<T>& Scale, const TVector2<T>& InTranslation = TVector2<T>()) : M(Scale), Trans(InTranslation) {}
		explicit constexpr TTransform2(const TMatrix2x2<T>& InM, const TVector2<T>& InTranslation = TVector2<T>()) : M(InM), Trans(InTranslation) {}

		// The translation is added after the matrix and so isn't scaled: with scale 2 and
		// translation (10, 0), the point (3, 4) goes to (16, 8).
		constexpr TVector2<T> TransformPoint(const TVector2<T>& Point) const { return M.TransformPoint(Point) + Trans; }
		// Leaves the translation out, as suits directions and sizes: the same transform takes the
		// vector (3, 4) to (6, 8).
		constexpr TVector2<T> TransformVector(const TVector2<T>& Vector) const { return M.TransformPoint(Vector); }
		// This transform applied first, then Other.
		constexpr TTransform2 Concatenate(const TTransform2& Other) const { return TTransform2(M.Concatenate(Other.M), Other.TransformPoint(Trans)); }
		TTransform2 Inverse() const
		{
			// For a singular matrix this is the identity, so the result then only subtracts the
			// translation.
			const TMatrix2x2<T> InverseM = M.Inverse();
			// Undoing p * M + t means subtracting t before applying the inverse matrix, so the new
			// translation is -t passed through that matrix. Scale 2 with translation (10, 0)
			// inverts to scale 0.5 with (-5, 0), which takes (16, 8) back to (3, 4).
			return TTransform2(InverseM, InverseM.TransformPoint(-Trans));
		}
		constexpr const TMatrix2x2<T>& GetMatrix() const { return M; }
		constexpr const TVector2<T>& GetTranslation() const { return Trans; }
		void SetTranslation(const TVector2<T>& InTranslation) { Trans = InTranslation; }
		bool IsIdentity() const { return M.IsIdentity() && Trans == TVector2<T>(); }
		constexpr bool operator==(const TTransform2& Other) const = default;

	private:
		TMatrix2x2<T> M;
		TVector2<T> Trans;
	};
}

using FScale2D = UE::Math::TScale2<double>;
using FScale2f = UE::Math::TScale2<float>;
using FMatrix2x2 = UE::Math::TMatrix2x2<double>;
using FMatrix2x2f = UE::Math::TMatrix2x2<float>;
using FTransform2D = UE::Math::TTransform2<double>;
using FTransform2f = UE::Math::TTransform2<float>;

// A then B.
template <typename T>
constexpr UE::Math::TTransform2<T> Concatenate(const UE::Math::TTransform2<T>& A, const UE::Math::TTransform2<T>& B)
{
	// The order matters: scaling by 2 and then moving by (10, 0) keeps the translation at (10, 0),
	// while moving first makes it (20, 0).
	return A.Concatenate(B);
}
