// What the setting previews read: values of the settings they sample, the subtitle sample's size
// and background, and the images of image previews with their pixel sizes, cached by name.
#pragma once

#include "CoreMinimal.h"

class FZQRuntime;

namespace zq
{
	struct Setting;
	struct Value;
}

// An image preview's file as resolved once: an empty path means nothing was found.
struct FZQPreviewImage
{
	FString Path;
	float Width = 16.0f;
	float Height = 9.0f;
	bool bSvg = false;
};

namespace ZQPreview
{
	// The setting's record in the runtime's model and its value in effect; true when both exist
	// and the value is not none.
	bool ReadSetting(const FZQRuntime* Runtime, const FString& Id, zq::Value& OutValue, const zq::Setting*& OutSetting);
	// Index / (count - 1) of the option whose id is the value's text exactly; 0.5 when none is or
	// the setting has fewer than two options.
	float GetOptionPosition(const zq::Setting& Setting, const zq::Value& Value);
	// The font size of the subtitle sample from "access.subtitle_size"; 40 when it cannot be read.
	float GetSubtitleScale(const FZQRuntime* Runtime);
	// The opacity 0..1 behind the subtitle sample from "access.subtitle_background"; 0 when it
	// cannot be read.
	float GetSubtitleBackgroundOpacity(const FZQRuntime* Runtime);
	// The power the brightness picture raises its grey levels to, from "display.brightness":
	// 1 at the middle of its range, 0.5 at the top, 2 at the bottom, 1 when it cannot be read.
	float GetBrightnessGamma(const FZQRuntime* Runtime);

	// The image of an image preview: the name as an absolute path, else under the runtime's
	// plugin folder, else under the plugin's resources, the first that exists and that the read
	// roots hold. Null for an empty name or nothing found; the entry stays valid until the next
	// call. The file system is asked once per name (ignoring case); a candidate the roots refuse
	// is never asked about.
	const FZQPreviewImage* LoadGlowTextures(const FZQRuntime* Runtime, const FString& Name);
	// Forgets the resolved images; for tests, whose folders move with each test world.
	void EmptyImageCache();
}
