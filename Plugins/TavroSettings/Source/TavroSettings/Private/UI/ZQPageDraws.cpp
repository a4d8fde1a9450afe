// The page painter's kept draws: when a kept label can be drawn again as it was last made.
#include "UI/ZQPageDraws.h"

#include "Internationalization/TextLocalizationManager.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQMenuSkin.h"

FZQLabelInputs ZQLabelDraws::MakeInputs(const FZQMenuSkin& Skin)
{
	FZQLabelInputs Inputs;
	Inputs.LookRevision = Skin.GetLookRevision();
	Inputs.FontGeneration = FZQFontCache::Get().Generation;
	// Display strings change in place when the culture does.
	Inputs.TextRevision = FTextLocalizationManager::Get().GetTextRevision();
	return Inputs;
}

bool ZQLabelDraws::IsSameText(const FText& A, const FText& B)
{
	return A.IdenticalTo(B) || A.ToString().Equals(B.ToString(), ESearchCase::CaseSensitive);
}

bool FZQLabelDraw::IsFor(const FText& InLabel, const FZQLabelInputs& InInputs, const FGeometry& Geometry)
{
	if (!bKept || !(Inputs == InInputs) || !ZQPaint::IsPreparedTextCurrent(Prepared, Geometry))
	{
		return false;
	}
	if (Label.IdenticalTo(InLabel))
	{
		return true;
	}
	// A text made afresh each frame with the same characters keeps the label; the new text data
	// is kept so that the next frame finds it at once.
	if (Label.ToString().Equals(InLabel.ToString(), ESearchCase::CaseSensitive))
	{
		Label = InLabel;
		return true;
	}
	return false;
}

void FZQLabelDraw::Keep(const FText& InLabel, const FZQLabelInputs& InInputs)
{
	Label = InLabel;
	Inputs = InInputs;
	bKept = true;
}

void ZQLabelDraws::DrawLabel(FZQLabelDraw& Draw, FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
	const FText& Label, const FZQLabelInputs& Inputs, float Opacity, TFunctionRef<void(FZQPreparedText&)> Prepare)
{
	if (!Draw.IsFor(Label, Inputs, Geometry))
	{
		Prepare(Draw.Prepared);
		Draw.Keep(Label, Inputs);
	}
	ZQPaint::DrawPreparedText(Elements, Layer, Geometry, Position, Size, Draw.Prepared, Opacity);
}

void ZQLabelDraws::PrepareShown(FZQPreparedText& Out, const FGeometry& Geometry, const FText& Shown, const FZQTextStyle& Style, const FZQFontResolver& Resolver)
{
	FZQTextStyle AsShown = Style;
	AsShown.bUpper = false;
	ZQPaint::PrepareText(Out, Geometry, Shown, AsShown, Resolver, 1.0f);
}
