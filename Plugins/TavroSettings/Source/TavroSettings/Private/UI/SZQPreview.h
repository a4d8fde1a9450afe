// The preview of a setting in the detail pane: a brightness calibration, a subtitle sample, a
// colour-blind sample or an image. A leaf widget that repaints every frame from its attributes.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class FZQRuntime;

class SZQPreview : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SZQPreview)
		: _Accent(FLinearColor::White)
	{
	}
	SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
	// "brightness", "subtitles", "colorblind", "image" or another kind.
	SLATE_ATTRIBUTE(FName, PreviewKind)
	SLATE_ATTRIBUTE(FString, PreviewArg)
	SLATE_ARGUMENT(FZQFontResolver, FontResolver)
	// Role "body", size 20, opaque white, no case change, tracking or shadow, left-aligned.
	SLATE_ARGUMENT(FZQTextStyle, TextStyle)
	SLATE_ARGUMENT(FLinearColor, Accent)
	SLATE_END_ARGS()

	// Takes the arguments; the widget does not tick and is volatile.
	void Construct(const FArguments& InArgs);

	FName GetPreviewKind() const { return PreviewKind.Get(NAME_None); }
	FString GetPreviewArg() const { return PreviewArg.Get(FString()); }
	const FZQTextStyle& GetTextStyle() const { return TextStyle; }
	const FLinearColor& GetAccent() const { return Accent; }
	const TSharedPtr<FZQRuntime>& GetRuntime() const { return Runtime; }
	bool HasFontResolver() const { return bool(FontResolver); }

protected:
	// 440 wide; 210 high for "brightness", 160 for "subtitles", 96 for "colorblind", 248 for
	// "image" and 160 for any other kind.
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	// Its painting comes with the standalone previews; until then it draws nothing.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TSharedPtr<FZQRuntime> Runtime;
	TAttribute<FName> PreviewKind;
	TAttribute<FString> PreviewArg;
	FZQFontResolver FontResolver;
	FZQTextStyle TextStyle;
	FLinearColor Accent = FLinearColor::White;
};
