// The stand-in's renderer: its brushes' resources, its font measure and its colour-vision settings.
#include "Rendering/SlateRenderer.h"

#include "Brushes/SlateDynamicImageBrush.h"
#include "Fonts/FontCache.h"
#include "Fonts/FontMeasure.h"
#include "HAL/FileManager.h"
#include "Application/SlateApplicationBase.h"

#include "StandIn/SlateCoreStandIn.h"

// Hands out shared resource handles for brushes and keeps the records behind them in separate
// stores: by object, by image file name, by dynamic image name, and one for brushes with neither
// object nor name. Records are filled on first request, except dynamic images, which must be
// registered with their pixels before a brush naming them can find them. A dynamic image brush
// made by its factory registers its pixels first and releases them when it is destroyed.
// Colour-vision settings are just stored and counted, and the access struct reads them and the
// image bytes for the StandIn functions.
struct FSlateRendererAccess
{
	static StandIn::FColorVisionState Read(const FSlateRenderer& Renderer)
	{
		StandIn::FColorVisionState State;
		State.Type = Renderer.DeficiencyType;
		State.Severity = Renderer.DeficiencySeverity;
		State.bCorrectDeficiency = Renderer.bCorrect;
		State.bShowCorrectionWithDeficiency = Renderer.bShowCorrectionWithDeficiency;
		State.NumCalls = Renderer.NumColorVisionCalls;
		return State;
	}

	// The view points into the renderer's own byte array, so it must not be kept after that image
	// is released. An unknown name gives an empty view and a size of 0 by 0.
	static TArrayView<const uint8> DynamicImageBytes(const FSlateRenderer& Renderer, FName Name, FIntPoint& OutSize)
	{
		const FSlateRenderer::FResource* Resource = Renderer.DynamicImages.Find(Name);
		if (!Resource || !Resource->Proxy)
		{
			OutSize = FIntPoint(0, 0);
			return TArrayView<const uint8>();
		}
		OutSize = Resource->Proxy->ActualSize;
		return TArrayView<const uint8>(Resource->Bytes);
	}
};

FSlateRenderer::FSlateRenderer() : FontMeasure(FSlateFontMeasure::Create()), FontCache(MakeShared<FSlateFontCache>()) {}

void FSlateRenderer::FlushFontCache(const FString& FlushReason)
{
	(void)FlushReason;
	FontCache->FlushData();
}

FSlateRenderer::FResource& FSlateRenderer::MakeResource(FResource& Resource, const FIntPoint& ActualSize)
{
	// The proxy has to exist before the handle data, which takes its raw pointer. The record keeps
	// ownership.
	Resource.Proxy = MakeUnique<FSlateShaderResourceProxy>();
	Resource.Proxy->ActualSize = ActualSize;
	Resource.HandleData = MakeShared<FSlateSharedHandleData>(Resource.Proxy.Get());
	return Resource;
}

FSlateResourceHandle FSlateRenderer::GetResourceHandle(const FSlateBrush& Brush)
{
	if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return FSlateResourceHandle();
	}
	const FIntPoint BrushSize(FMath::RoundToInt(Brush.ImageSize.X), FMath::RoundToInt(Brush.ImageSize.Y));
	if (const UObject* Object = Brush.GetResourceObject())
	{
		FResource& Resource = ResourceObjects.FindOrAdd(Object);
		// A newly added entry has no handle data yet, and one whose stored object is no longer
		// this object is stale. Both are filled here; otherwise the size from the first request
		// stays.
		if (!Resource.HandleData.IsValid() || Resource.Object.Get() != Object)
		{
			MakeResource(Resource, BrushSize).Object = Object;
		}
		return FSlateResourceHandle(Resource.HandleData);
	}
	const FName Name = Brush.GetResourceName();
	if (Name.IsNone())
	{
		return FSlateResourceHandle(WhiteTexture.HandleData.IsValid() ? WhiteTexture.HandleData : MakeResource(WhiteTexture, FIntPoint(1, 1)).HandleData);
	}
	// Looked up before files, so a registered image wins over a file with the same name.
	if (const FResource* Dynamic = DynamicImages.Find(Name))
	{
		return FSlateResourceHandle(Dynamic->HandleData);
	}
	if (const FResource* File = ImageFiles.Find(Name))
	{
		return FSlateResourceHandle(File->HandleData);
	}
	// A missing file is not remembered, so a later request looks on disk again and finds a file
	// that has appeared since.
	if (!IFileManager::Get().FileExists(*Name.ToString()))
	{
		return FSlateResourceHandle();
	}
	return FSlateResourceHandle(MakeResource(ImageFiles.Add(Name), BrushSize).HandleData);
}

bool FSlateRenderer::GenerateDynamicImageResource(const FName InTextureName, uint32 Width, uint32 Height, const TArray<uint8>& Bytes)
{
	// Needs exactly four bytes per pixel: 64 by 32 takes 8192. The product is formed in 64 bits
	// because 65536 by 65536 would wrap to 0 in 32. A name in use is refused, not overwritten.
	if (InTextureName.IsNone() || DynamicImages.Contains(InTextureName) || static_cast<uint64>(Bytes.Num()) != static_cast<uint64>(Width) * Height * 4)
	{
		return false;
	}
	FResource& Resource = MakeResource(DynamicImages.Add(InTextureName), FIntPoint(static_cast<int32>(Width), static_cast<int32>(Height)));
	Resource.Bytes = Bytes;
	return true;
}

void FSlateRenderer::ReleaseDynamicResource(const FSlateBrush& Brush)
{
	// The record moves out of the map into this local, so the proxy lives until the method
	// returns, after the shared pointer to it is cleared.
	FResource Released;
	if (DynamicImages.RemoveAndCopyValue(Brush.GetResourceName(), Released))
	{
		// Handles given out before share this data; they read as empty from now on.
		Released.HandleData->Proxy = nullptr;
	}
}

void FSlateRenderer::SetColorVisionDeficiencyType(EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bInShowCorrectionWithDeficiency)
{
	DeficiencyType = Type;
	DeficiencySeverity = Severity;
	bCorrect = bCorrectDeficiency;
	bShowCorrectionWithDeficiency = bInShowCorrectionWithDeficiency;
	++NumColorVisionCalls;
}

StandIn::FColorVisionState StandIn::GetColorVisionState(const FSlateRenderer& Renderer)
{
	return FSlateRendererAccess::Read(Renderer);
}

TArrayView<const uint8> StandIn::GetDynamicImageBytes(const FSlateRenderer& Renderer, FName Name, FIntPoint& OutSize)
{
	return FSlateRendererAccess::DynamicImageBytes(Renderer, Name, OutSize);
}

// --- Dynamic image brushes ---

FSlateDynamicImageBrush::FSlateDynamicImageBrush(const FName InTextureName, const FVector2D& InImageSize, const FLinearColor& InTint, ESlateBrushTileType InTiling,
	ESlateBrushImageType InImageType)
	: FSlateBrush(ESlateBrushDrawType::Image, InTextureName, FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
{
}

FSlateDynamicImageBrush::~FSlateDynamicImageBrush()
{
	ReleaseResource();
}

TSharedPtr<FSlateDynamicImageBrush> FSlateDynamicImageBrush::CreateWithImageData(const FName InTextureName, const FVector2D& InImageSize, const TArray<uint8>& InImageData,
	const FLinearColor& InTint, ESlateBrushTileType InTiling, ESlateBrushImageType InImageType)
{
	FSlateRenderer* Renderer = FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().GetRenderer() : nullptr;
	const int32 Width = FMath::RoundToInt(InImageSize.X);
	const int32 Height = FMath::RoundToInt(InImageSize.Y);
	// The signs are checked before the casts, as a negative size would turn into a huge unsigned
	// one. Registration comes last, so a null result leaves nothing registered.
	if (!Renderer || Width <= 0 || Height <= 0 || !Renderer->GenerateDynamicImageResource(InTextureName, static_cast<uint32>(Width), static_cast<uint32>(Height), InImageData))
	{
		return nullptr;
	}
	return MakeShared<FSlateDynamicImageBrush>(InTextureName, InImageSize, InTint, InTiling, InImageType);
}

void FSlateDynamicImageBrush::ReleaseResource()
{
	// Released at most once: after that the name may belong to a newer image, which a second
	// release would remove.
	if (!bReleased && FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().GetRenderer())
	{
		FSlateApplicationBase::Get().GetRenderer()->ReleaseDynamicResource(*this);
	}
	bReleased = true;
}
