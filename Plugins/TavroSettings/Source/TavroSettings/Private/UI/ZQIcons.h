// Icons and image brushes: SVG files as cached vector brushes, and painting them.
#pragma once

#include "CoreMinimal.h"

class FSlateWindowElementList;
struct FGeometry;
struct FSlateBrush;
struct FSlateVectorImageBrush;

// The process-wide vector brushes by name or path and pixel size, and the files found missing.
// Game thread only.
class FZQIconCache
{
public:
	static FZQIconCache& Get();

	// Forgets brushes (at once), missing files and the icons folder; for tests, whose plugin
	// folder moves with each test world.
	void Empty();
	// Empties the brushes, keeping them alive until the next core-ticker tick, so that a brush a
	// frame's elements or a widget still point at is not freed under them.
	void FlushBrushes();

	// "<icon name or image path>@<pixels>", ignoring case.
	TMap<FString, TSharedPtr<FSlateVectorImageBrush>> Brushes;
	// The icons among Brushes by name and pixels, so that finding a kept icon builds no key text.
	TMap<TPair<FName, int32>, FSlateVectorImageBrush*> IconBrushes;
	TSet<FName> MissingIcons;
	TSet<FString> MissingImages;
	FString IconsFolder;
	bool bIconsFolderSet = false;

	static constexpr int32 MaxBrushes = 4096;

private:
	TArray<TSharedPtr<FSlateVectorImageBrush>> Retired;
	bool bReleaseScheduled = false;
};

namespace ZQIcons
{
	// The pixel size a brush is made at: rounded, halves up, then 1..1024.
	int32 GetPixelSize(float Size);
	// The brush of "<resources>/icons/<name>.svg" at a size; null when there is none. A brush
	// stays valid while the cache keeps it: use it at once.
	const FSlateBrush* GetIconBrush(FName Name, float Size);
	// The brush of an SVG file at a size; null when the path is empty or the file is missing.
	const FSlateBrush* GetImageBrush(const FString& Path, float Size);
}

namespace ZQPaint
{
	// A named icon as a Size x Size box at a local position, tinted.
	void DrawIcon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, FName Name, FVector2f Position, float Size, FLinearColor Tint);
	// An SVG file as a Size x Size box at a local position, tinted.
	void DrawImage(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FString& Path, FVector2f TopLeft, float Size, FLinearColor Tint);
}
