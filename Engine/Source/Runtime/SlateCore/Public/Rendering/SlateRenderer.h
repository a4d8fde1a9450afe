// Mirrors the engine's Rendering/SlateRenderer.h: FSlateRenderer, which draws Slate and measures text.
#pragma once

#include "CoreMinimal.h"
#include "Rendering/RenderingCommon.h"
#include "Rendering/SlateResourceHandle.h"
#include "Templates/UniquePtr.h"
#include "Textures/SlateShaderResource.h"
#include "UObject/WeakObjectPtr.h"

class FSlateFontCache;
class FSlateFontMeasure;
class UObject;
struct FSlateBrush;

// The renderer that draws Slate; the stand-in keeps its colour-vision correction settings
// (StandIn/SlateCoreStandIn.h reads them back).
class FSlateRenderer
{
public:
	FSlateRenderer();
	virtual ~FSlateRenderer() = default;

	// A brush's rendering resource, the same handle for every brush of one resource: its texture
	// object, its dynamic image, its image file when the file exists, or the white texture for a
	// brush with neither (a colour, a box, a rounded box). Empty for a brush that draws nothing,
	// a file that does not exist, or a dynamic image released.
	virtual FSlateResourceHandle GetResourceHandle(const FSlateBrush& Brush);

	// Keeps a copy of raw 8-bit BGRA pixels as the resource of that name; false when the bytes are
	// not Width x Height x 4 or the name already has a resource.
	virtual bool GenerateDynamicImageResource(const FName InTextureName, uint32 Width, uint32 Height, const TArray<uint8>& Bytes);
	// Forgets the brush's dynamic image: its handles become empty.
	virtual void ReleaseDynamicResource(const FSlateBrush& Brush);

	// How text is measured for layout.
	const TSharedRef<FSlateFontMeasure>& GetFontMeasureService() const { return FontMeasure; }
	// How text is shaped into glyphs of loaded faces.
	TSharedRef<FSlateFontCache> GetFontCache() const { return FontCache; }
	// Lets every loaded font face go; the reason is for the log.
	void FlushFontCache(const FString& FlushReason);

	// Severity runs from 0 to 10. The stand-in keeps what it was given, out of range or not, so
	// that tests see exactly what the caller passed.
	virtual void SetColorVisionDeficiencyType(EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bShowCorrectionWithDeficiency);

private:
	friend struct FSlateRendererAccess;

	// One resource and the data its handles share; the proxy goes when the resource is released.
	struct FResource
	{
		TSharedPtr<FSlateSharedHandleData> HandleData;
		TUniquePtr<FSlateShaderResourceProxy> Proxy;
		TArray<uint8> Bytes;
		// For a resource object's entry: the object it was made for, so a new object at the same address gets its own.
		FWeakObjectPtr Object;
	};
	FResource& MakeResource(FResource& Resource, const FIntPoint& ActualSize);

	TSharedRef<FSlateFontMeasure> FontMeasure;
	TSharedRef<FSlateFontCache> FontCache;
	TMap<FName, FResource> DynamicImages;
	TMap<FName, FResource> ImageFiles;
	TMap<const UObject*, FResource> ResourceObjects;
	FResource WhiteTexture;
	EColorVisionDeficiency DeficiencyType = EColorVisionDeficiency::NormalVision;
	int32 DeficiencySeverity = 0;
	bool bCorrect = false;
	bool bShowCorrectionWithDeficiency = false;
	int32 NumColorVisionCalls = 0;
};
