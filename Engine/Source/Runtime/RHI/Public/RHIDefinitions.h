// Mirrors the engine's RHIDefinitions.h: FScreenResolutionRHI.
#pragma once

#include "CoreMinimal.h"

// The kind of graphics interface the running RHI drives.
enum class ERHIInterfaceType
{
	Hidden,
	Null,
	D3D11,
	D3D12,
	Vulkan,
	Metal,
	Agx,
	OpenGL,
};

// The shader platforms the stand-in knows; the running RHI picks one.
enum EShaderPlatform : uint16
{
	SP_PCD3D_SM5 = 0,
	SP_METAL_SM5 = 11,
	SP_VULKAN_SM5 = 20,
	SP_OPENGL_PCES3_1 = 22,
	SP_PCD3D_SM6 = 24,
	SP_VULKAN_SM6 = 32,
	SP_METAL_SM6 = 33,
	SP_NumPlatforms = 64,
};

// One fullscreen mode a monitor offers.
struct FScreenResolutionRHI
{
	uint32 Width = 0;
	uint32 Height = 0;
	uint32 RefreshRate = 0;

	bool operator==(const FScreenResolutionRHI& Other) const
	{
		return Width == Other.Width && Height == Other.Height && RefreshRate == Other.RefreshRate;
	}
};

typedef TArray<FScreenResolutionRHI> FScreenResolutionArray;
