// The detail pane's preview widget: its defaults, its desired size by kind and its construction.
#include "UI/SZQPreview.h"

void SZQPreview::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	PreviewKind = InArgs._PreviewKind;
	PreviewArg = InArgs._PreviewArg;
	FontResolver = InArgs._FontResolver;
	TextStyle = InArgs._TextStyle;
	Accent = InArgs._Accent;
	SetCanTick(false);
	ForceVolatile(true);
}

FVector2D SZQPreview::ComputeDesiredSize(float) const
{
	static const FName Brightness(TEXT("brightness"));
	static const FName Subtitles(TEXT("subtitles"));
	static const FName ColorBlind(TEXT("colorblind"));
	static const FName Image(TEXT("image"));
	const FName Kind = PreviewKind.Get(NAME_None);
	const double Height = Kind == Brightness ? 210.0 : Kind == Subtitles ? 160.0 : Kind == ColorBlind ? 96.0 : Kind == Image ? 248.0 : 160.0;
	return FVector2D(440.0, Height);
}

int32 SZQPreview::OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&, bool) const
{
	return LayerId;
}
