// The test-pause marker of a pause menu opened as an editor test: a dark pill with an amber border,
// the setup mark, TEST and "Editor only", in fixed colours and the skin's fonts.
#include "UI/SZQMenuScreen.h"

#include "Runtime/ZQRuntime.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"

namespace
{
	const FLinearColor TestMarkAmber(0.91309863f, 0.47932017f, 0.046665087f, 1.0f);

	// The marker's texts; the English stands without a runtime.
	FText GetTestMarkText(const FZQRuntime* Runtime, bool bNote)
	{
		if (!Runtime)
		{
			return FText::FromString(bNote ? TEXT("Editor only") : TEXT("TEST"));
		}
		return bNote ? Runtime->GetText(TEXT("TestPauseMarkNote"), TEXT("Editor only")) : Runtime->GetText(TEXT("TestPauseMark"), TEXT("TEST"));
	}

	// The corner radius is half the height, so both ends come out as half circles: a pill 50 high
	// gets a radius of 25 on each corner.
	FZQBoxStyle MakeTestMarkPill(float Height)
	{
		FZQBoxStyle Pill;
		Pill.Background = FZQFill::MakeSolid(FLinearColor(0.0037f, 0.003f, 0.0018f, 0.72f));
		Pill.Border.Width = 1.5f;
		Pill.Border.Fill = FZQFill::MakeSolid(FLinearColor(0.913f, 0.479f, 0.046f, 0.42f));
		for (float& Radius : Pill.Radius)
		{
			Radius = Height * 0.5f;
		}
		return Pill;
	}
}

void SZQMenuScreen::GetTestMarkTextStyles(FZQTextStyle& OutMark, FZQTextStyle& OutNote)
{
	OutMark = FZQTextStyle();
	OutMark.Font = FName(TEXT("display"));
	OutMark.Size = 26.0f;
	OutMark.Color = TestMarkAmber;
	OutMark.bUpper = true;
	OutMark.Tracking = 0.22f;
	OutNote = FZQTextStyle();
	OutNote.Font = FName(TEXT("body"));
	OutNote.Size = 22.0f;
	OutNote.Color = FLinearColor(0.48514995f, 0.4452012f, 0.38132602f, 1.0f);
}

FZQFontResolver SZQMenuScreen::MakeTestMarkFontResolver() const
{
	// Looked for once per process: the marker's face is the same in every theme.
	static FString MarkFontFile;
	static bool bLookedUp = false;
	// The flag is set only once a theme exists, so calls made before that leave the search open
	// for a later one. A search that finds nothing still counts and is not repeated.
	if (!bLookedUp && Skin->HasTheme())
	{
		bLookedUp = true;
		MarkFontFile = Skin->FindFontFile(TEXT("fonts/BarlowCondensed_SemiBold.ttf"), Skin->GetPluginFolder());
	}
	// The base resolver and the file path are captured by value, so the returned resolver does not
	// depend on this widget's members afterwards.
	return [Base = FontResolver, File = MarkFontFile](const FZQTextStyle& Style, float Scale) {
		const FSlateFontInfo Font = Base ? Base(Style, Scale) : FSlateFontInfo();
		// The base resolver still decides the size. Only the face is replaced, and without a file
		// or a usable size its font is returned as it is.
		if (!File.IsEmpty() && Font.Size > 0.0f)
		{
			// The factor 4/3 is the ratio of Slate's 96 units per inch to 72 points per inch, so a
			// size of 18 becomes 24.
			return ZQFonts::GetFont(File, Font.Size * 4.0f / 3.0f, Style.Tracking, 0.0f, FLinearColor::Transparent);
		}
		return Font;
	};
}

FVector2D SZQMenuScreen::GetTestMarkSize() const
{
	if (!bTestPause || !Skin->HasTheme() || !FontResolver)
	{
		return FVector2D(0.0, 0.0);
	}
	FZQTextStyle Mark;
	FZQTextStyle Note;
	GetTestMarkTextStyles(Mark, Note);
	const FVector2f M = ZQPaint::MeasureText(GetTestMarkText(Runtime.Get(), false), Mark, MakeTestMarkFontResolver(), 1.0f);
	const FVector2f N = ZQPaint::MeasureText(GetTestMarkText(Runtime.Get(), true), Note, FontResolver, 1.0f);
	// These sums must match the positions in PaintTestMark: text starts at 62, then a gap of 15,
	// the note and 21 at the end. With texts 80 and 100 wide the pill is 278 wide and the note
	// runs from 157 to 257. The height is the tallest of both texts and the 30 unit icon, plus 20.
	return FVector2D(M.X + 62.0f + 15.0f + N.X + 21.0f, FMath::Max(FMath::Max(M.Y, 30.0f), N.Y) + 20.0f);
}

int32 SZQMenuScreen::PaintTestMark(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const
{
	if (!bTestPause || TestMarkOpacity <= 0.001f || !Skin->HasTheme() || !FontResolver)
	{
		return LayerId;
	}
	const float Opacity = TestMarkOpacity;
	const FVector2f Size(Geometry.GetLocalSize());
	FZQTextStyle Mark;
	FZQTextStyle Note;
	GetTestMarkTextStyles(Mark, Note);
	const FZQFontResolver MarkFonts = MakeTestMarkFontResolver();
	const FText MarkText = GetTestMarkText(Runtime.Get(), false);
	const FText NoteText = GetTestMarkText(Runtime.Get(), true);
	const FVector2f M = ZQPaint::MeasureText(MarkText, Mark, MarkFonts, 1.0f);
	const FVector2f N = ZQPaint::MeasureText(NoteText, Note, FontResolver, 1.0f);
	const int32 AfterPill = ZQPaint::DrawBox(Elements, LayerId, Geometry, FVector2f(0.0f, 0.0f), Size, MakeTestMarkPill(Size.Y), Opacity);
	// The contents start at least three layers above the pill, and higher if drawing the pill used
	// more.
	const int32 Layer = FMath::Max(AfterPill, LayerId + 3);
	// The icon covers 17 to 47 across, which leaves 15 before the text at 62. It is centred in
	// height, so in a pill 50 high it starts at 10.
	ZQPaint::DrawIcon(Elements, Layer, Geometry, FName(TEXT("setup_mark")), FVector2f(17.0f, (Size.Y - 30.0f) * 0.5f), 30.0f,
		FLinearColor(TestMarkAmber.R, TestMarkAmber.G, TestMarkAmber.B, Opacity));
	ZQPaint::DrawText(Elements, Layer, Geometry, FVector2f(62.0f, 0.0f), FVector2f(M.X, Size.Y), MarkText, Mark, MarkFonts, 1.0f, Opacity);
	ZQPaint::DrawText(Elements, Layer, Geometry, FVector2f(M.X + 77.0f, 0.0f), FVector2f(N.X, Size.Y), NoteText, Note, FontResolver, 1.0f, Opacity);
	return Layer + 1;
}
