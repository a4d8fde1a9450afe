// Icons and image brushes: SVG files as cached vector brushes, and painting them.
#include "UI/ZQIcons.h"

#include "Brushes/SlateVectorImageBrush.h"
#include "Containers/Ticker.h"
#include "HAL/FileManager.h"
#include "Layout/Geometry.h"
#include "Misc/Paths.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQGlyphManifest.h"
#include "UI/ZQPaintOpacity.h"

namespace
{
	// Serves SVG brushes from a process-wide cache and paints them as square boxes. A request
	// rounds its size to whole pixels, looks for a kept brush and asks the disk only on a miss;
	// absent files are remembered too. Icons and images share Brushes under text keys, while
	// IconBrushes holds plain pointers to brushes that Brushes owns, so the two must be emptied
	// together. Flushed brushes wait in a retired list until a core ticker callback frees them.
	FString BrushKey(const FString& NameOrPath, int32 Pixels)
	{
		return FString::Printf(TEXT("%s@%d"), *NameOrPath, Pixels);
	}

	TSharedPtr<FSlateVectorImageBrush> MakeVectorBrush(const FString& Path, int32 Pixels)
	{
		return MakeShared<FSlateVectorImageBrush>(Path, FVector2D(Pixels, Pixels), FLinearColor::White);
	}

	void PaintBrush(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FSlateBrush* Brush, FVector2f TopLeft, float Size, FLinearColor Tint)
	{
		// The box keeps the exact size asked for, while the brush has whole pixels: a size of 30.4
		// draws a 30 pixel brush in a 30.4 unit box.
		FSlateDrawElement::MakeBox(Elements, uint32(Layer), Geometry.ToPaintGeometry(FVector2D(TopLeft), FVector2D(Size, Size)), Brush, ESlateDrawEffect::None, ZQPaint::WithInheritedOpacity(Tint));
	}
}

FZQIconCache& FZQIconCache::Get()
{
	static FZQIconCache Cache;
	return Cache;
}

void FZQIconCache::Empty()
{
	Brushes.Empty();
	IconBrushes.Empty();
	Retired.Empty();
	bReleaseScheduled = false;
	MissingIcons.Empty();
	MissingImages.Empty();
	IconsFolder.Empty();
	bIconsFolderSet = false;
}

void FZQIconCache::FlushBrushes()
{
	for (TPair<FString, TSharedPtr<FSlateVectorImageBrush>>& Pair : Brushes)
	{
		// Moving the pointer into Retired keeps the brush alive when the map is emptied below.
		Retired.Add(MoveTemp(Pair.Value));
	}
	Brushes.Empty();
	IconBrushes.Empty();
	// One pending callback serves every flush made before it runs.
	if (!Retired.IsEmpty() && !bReleaseScheduled)
	{
		bReleaseScheduled = true;
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([](float) {
			FZQIconCache& Cache = FZQIconCache::Get();
			Cache.Retired.Empty();
			Cache.bReleaseScheduled = false;
			// Returning false removes the ticker, so it runs once per schedule.
			return false;
		}));
	}
}

int32 ZQIcons::GetPixelSize(float Size)
{
	// NaN differs from itself and gives 1. The inner clamp keeps huge values within int32 before
	// rounding: 30.5 gives 31, 0 gives 1 and 5000 gives 1024.
	return Size == Size ? FMath::Clamp(FMath::RoundToInt(FMath::Clamp(Size, -1.0e6f, 1.0e6f)), 1, 1024) : 1;
}

const FSlateBrush* ZQIcons::GetIconBrush(FName Name, float Size)
{
	if (Name.IsNone())
	{
		return nullptr;
	}
	FZQIconCache& Cache = FZQIconCache::Get();
	if (!Cache.bIconsFolderSet)
	{
		const FString Resources = ZQGlyphs::GetResourcesDir();
		Cache.IconsFolder = Resources.IsEmpty() ? FString() : FPaths::Combine(Resources, TEXT("icons"));
		// Set even when no resources folder was found, so icons stay null until Empty clears the
		// flag.
		Cache.bIconsFolderSet = true;
	}
	if (Cache.IconsFolder.IsEmpty() || Cache.MissingIcons.Contains(Name))
	{
		return nullptr;
	}
	const int32 Pixels = GetPixelSize(Size);
	const TPair<FName, int32> IconKey(Name, Pixels);
	if (FSlateVectorImageBrush* const* Kept = Cache.IconBrushes.Find(IconKey))
	{
		return *Kept;
	}
	const FString NameText = Name.ToString();
	const FString Key = BrushKey(NameText, Pixels);
	FSlateVectorImageBrush* Brush = nullptr;
	// Adding over an existing key would release the brush it holds, so one already there is
	// reused.
	if (const TSharedPtr<FSlateVectorImageBrush>* Found = Cache.Brushes.Find(Key))
	{
		Brush = Found->Get();
	}
	else
	{
		const FString Path = FPaths::Combine(Cache.IconsFolder, NameText + TEXT(".svg"));
		if (!IFileManager::Get().FileExists(*Path))
		{
			// Recorded by name alone: a missing file is missing at every size.
			Cache.MissingIcons.Add(Name);
			return nullptr;
		}
		Brush = Cache.Brushes.Add(Key, MakeVectorBrush(Path, Pixels)).Get();
	}
	Cache.IconBrushes.Add(IconKey, Brush);
	return Brush;
}

const FSlateBrush* ZQIcons::GetImageBrush(const FString& Path, float Size)
{
	if (Path.IsEmpty())
	{
		return nullptr;
	}
	FZQIconCache& Cache = FZQIconCache::Get();
	const int32 Pixels = GetPixelSize(Size);
	const FString Key = BrushKey(Path, Pixels);
	if (const TSharedPtr<FSlateVectorImageBrush>* Found = Cache.Brushes.Find(Key))
	{
		return Found->Get();
	}
	// FlushBrushes leaves this set as it is, so a file that appears later is seen only after
	// Empty.
	if (Cache.MissingImages.Contains(Path))
	{
		return nullptr;
	}
	if (!IFileManager::Get().FileExists(*Path))
	{
		Cache.MissingImages.Add(Path);
		return nullptr;
	}
	// Icons count toward the limit as well. Flushing before the add keeps the new brush out of the
	// retired list.
	if (Cache.Brushes.Num() >= FZQIconCache::MaxBrushes)
	{
		Cache.FlushBrushes();
	}
	return Cache.Brushes.Add(Key, MakeVectorBrush(Path, Pixels)).Get();
}

void ZQPaint::DrawIcon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, FName Name, FVector2f Position, float Size, FLinearColor Tint)
{
	// The negated comparison turns away NaN as well as zero and negative sizes.
	if (!(Size > 0.0f) || Tint.A <= 0.001f)
	{
		return;
	}
	if (const FSlateBrush* Brush = ZQIcons::GetIconBrush(Name, Size))
	{
		PaintBrush(Elements, Layer, Geometry, Brush, Position, Size, Tint);
	}
}

void ZQPaint::DrawImage(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FString& Path, FVector2f TopLeft, float Size, FLinearColor Tint)
{
	// An invisible image returns before its brush is asked for, so it loads nothing.
	if (Tint.A <= 0.001f)
	{
		return;
	}
	if (const FSlateBrush* Brush = ZQIcons::GetImageBrush(Path, Size))
	{
		PaintBrush(Elements, Layer, Geometry, Brush, TopLeft, Size, Tint);
	}
}
