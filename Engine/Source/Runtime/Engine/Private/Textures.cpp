// Textures' pixels and PNG files: reading and writing through libpng's simplified API, in FColor's BGRA order.

#include "Engine/Texture2D.h"
#include "Misc/FileHelper.h"
#include "StandIn/TextureStandIn.h"

#include <png.h>

struct FTexture2DAccess
{
	static TArrayView<const FColor> Pixels(const UTexture2D& Texture) { return TArrayView<const FColor>(Texture.Pixels.GetData(), Texture.Pixels.Num()); }
	static void Set(UTexture2D& Texture, int32 SizeX, int32 SizeY, TArray<FColor>&& Pixels)
	{
		Texture.SizeX = SizeX;
		Texture.SizeY = SizeY;
		Texture.Pixels = MoveTemp(Pixels);
	}
};

TArrayView<const FColor> StandIn::GetTexturePixels(const UTexture2D& Texture)
{
	return FTexture2DAccess::Pixels(Texture);
}

// Replaces size and pixels together, so that the count matches the dimensions. A mismatch returns
// false and leaves the texture untouched; 0 by 0 with an empty array is accepted.
bool StandIn::SetTexturePixels(UTexture2D& Texture, int32 SizeX, int32 SizeY, TArray<FColor> Pixels)
{
	if (SizeX < 0 || SizeY < 0 || Pixels.Num() != SizeX * SizeY)
	{
		return false;
	}
	FTexture2DAccess::Set(Texture, SizeX, SizeY, MoveTemp(Pixels));
	return true;
}

// Decodes in libpng's two steps: begin reads the header, finish reads the pixels. The output
// parameters are written only on success.
bool StandIn::ReadPng(const FString& File, int32& OutWidth, int32& OutHeight, TArray<FColor>& OutPixels)
{
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *File) || Bytes.Num() == 0)
	{
		return false;
	}
	// libpng requires a zeroed struct with the version filled in before the first call.
	png_image Image = {};
	Image.version = PNG_IMAGE_VERSION;
	// libpng reads from this memory rather than copying it, so Bytes must live until the read is
	// finished.
	if (!png_image_begin_read_from_memory(&Image, Bytes.GetData(), static_cast<size_t>(Bytes.Num())))
	{
		return false;
	}
	// The header's size is checked before anything that large is allocated.
	if (Image.width == 0 || Image.height == 0 || Image.width > MaxTextureSize || Image.height > MaxTextureSize)
	{
		png_image_free(&Image);
		return false;
	}
	// Set between the two steps, this makes libpng convert any PNG to four 8-bit channels per
	// pixel, matching FColor.
	Image.format = PNG_FORMAT_BGRA;
	TArray<FColor> Pixels;
	Pixels.SetNumUninitialized(static_cast<int32>(Image.width * Image.height));
	// A row stride of 0 means tightly packed rows: a 3 by 2 image takes 12 bytes a row, 24 in all.
	if (!png_image_finish_read(&Image, nullptr, Pixels.GetData(), 0, nullptr))
	{
		png_image_free(&Image);
		return false;
	}
	OutWidth = static_cast<int32>(Image.width);
	OutHeight = static_cast<int32>(Image.height);
	OutPixels = MoveTemp(Pixels);
	return true;
}

// Encodes the whole image in memory before touching the file, so a failed encoding writes nothing.
bool StandIn::WritePng(const FString& File, int32 Width, int32 Height, TArrayView<const FColor> Pixels)
{
	if (Width <= 0 || Height <= 0 || Width > MaxTextureSize || Height > MaxTextureSize || Pixels.Num() != Width * Height)
	{
		return false;
	}
	png_image Image = {};
	Image.version = PNG_IMAGE_VERSION;
	Image.width = static_cast<png_uint_32>(Width);
	Image.height = static_cast<png_uint_32>(Height);
	Image.format = PNG_FORMAT_BGRA;
	png_alloc_size_t Size = 0;
	// With a null buffer libpng only reports the size needed; the second call does the writing.
	if (!png_image_write_to_memory(&Image, nullptr, &Size, 0, Pixels.GetData(), 0, nullptr))
	{
		return false;
	}
	TArray<uint8> Bytes;
	Bytes.SetNumUninitialized(static_cast<int32>(Size));
	if (!png_image_write_to_memory(&Image, Bytes.GetData(), &Size, 0, Pixels.GetData(), 0, nullptr))
	{
		return false;
	}
	// Size now holds the number of bytes actually written, so that much is saved.
	return FFileHelper::SaveArrayToFile(TArrayView<const uint8>(Bytes.GetData(), static_cast<int32>(Size)), *File);
}
