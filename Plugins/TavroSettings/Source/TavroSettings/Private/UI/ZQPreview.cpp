// What the setting previews read: the sampled settings' values, the subtitle size and background
// tables, and image resolution with the PNG header's pixel size.
#include "UI/ZQPreview.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeSources.h"
#include "Runtime/ZQRuntime.h"
#include "Templates/UniquePtr.h"
#include "UI/ZQFileChecks.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// The one cache shared by LoadGlowTextures and EmptyImageCache, made on first use and kept for
	// the life of the process. Its keys are lower-case names. A name that led to no file has an
	// entry too, with an empty path.
	TMap<FString, FZQPreviewImage>& GetPreviewImages()
	{
		static TMap<FString, FZQPreviewImage> Images;
		return Images;
	}

	bool IsAbsolutePreviewName(const FString& Name)
	{
		// A leading slash, a leading pair of backslashes (a network share) or a drive letter with
		// a colon makes a name absolute. The length is tested before the two characters are read,
		// so a one-letter name never reaches Name[1].
		return Name.StartsWith(TEXT("/")) || Name.StartsWith(TEXT("\\\\")) || (Name.Len() >= 2 && FChar::IsAlpha(Name[0]) && Name[1] == TCHAR(':'));
	}

	FString LowerPreviewWord(std::string_view Text)
	{
		FString Lower = ZQText::ToFString(Text);
		return Lower.ToLower();
	}

	// The pixel size in a PNG's header (its signature, then IHDR's big-endian width and height);
	// unset for any other file, a shorter one or a zero size. Only the 24 header bytes are read.
	bool ReadPreviewPngSize(const FString& Path, float& OutWidth, float& OutHeight)
	{
		const TUniquePtr<IFileHandle> File(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*Path));
		// A size of 23 bytes or less cannot fill the 24-byte header, so such a file is turned away
		// before the read.
		if (!File.IsValid() || File->Size() <= 23)
		{
			return false;
		}
		uint8 Header[24] = {};
		static const uint8 Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
		if (!File->Read(Header, 24))
		{
			return false;
		}
		for (int32 Index = 0; Index < 8; ++Index)
		{
			if (Header[Index] != Signature[Index])
			{
				return false;
			}
		}
		// Each byte is widened to uint32 before its shift, because a high byte of 0x80 or more
		// shifted by 24 would not fit a signed int. The bytes 00 00 07 80 give 7 * 256 + 128 =
		// 1920.
		const auto BigEndian = [&Header](int32 At) { return (uint32(Header[At]) << 24) | (uint32(Header[At + 1]) << 16) | (uint32(Header[At + 2]) << 8) | uint32(Header[At + 3]); };
		// The signature fills bytes 0 to 7 and the first chunk's length and type bytes 8 to 15, so
		// the width starts at 16 and the height at 20.
		const uint32 Width = BigEndian(16);
		const uint32 Height = BigEndian(20);
		if (Width == 0 || Height == 0)
		{
			return false;
		}
		OutWidth = float(Width);
		OutHeight = float(Height);
		return true;
	}
}

bool ZQPreview::ReadSetting(const FZQRuntime* Runtime, const FString& Id, zq::Value& OutValue, const zq::Setting*& OutSetting)
{
	// Cleared first so that a failed lookup leaves no stale pointer. It is set again as soon as
	// the setting is found, even if its value then turns out unset, so callers must go by the
	// return value; OutValue is written only on success.
	OutSetting = nullptr;
	if (!Runtime)
	{
		return false;
	}
	const std::string Key = ZQText::ToStdString(Id);
	OutSetting = Runtime->GetModel().FindSetting(Key);
	if (!OutSetting)
	{
		return false;
	}
	TOptional<zq::Value> Value = Runtime->GetSettingValue(Key);
	if (!Value.IsSet() || Value->kind == zq::ValueKind::None)
	{
		return false;
	}
	OutValue = MoveTemp(*Value);
	return true;
}

float ZQPreview::GetOptionPosition(const zq::Setting& Setting, const zq::Value& Value)
{
	const int32 Count = int32(Setting.options.size());
	// Besides having no meaningful position, a single option would make the divisor below zero.
	if (Count < 2)
	{
		return 0.5f;
	}
	const std::string Text = Value.ToText();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (Setting.options[size_t(Index)].id.View() == Text)
		{
			// With three options the positions are 0, 0.5 and 1.
			return float(Index) / float(Count - 1);
		}
	}
	return 0.5f;
}

float ZQPreview::GetSubtitleScale(const FZQRuntime* Runtime)
{
	zq::Value Value;
	const zq::Setting* Setting = nullptr;
	if (!ReadSetting(Runtime, TEXT("access.subtitle_size"), Value, Setting))
	{
		return 40.0f;
	}
	if (Value.kind == zq::ValueKind::Number)
	{
		const double V = Value.number;
		// The range's maximum decides how the number is read: up to 4 it is a factor on the normal
		// size of 40, otherwise a percentage or a size of its own. Without a range the value
		// stands in for the maximum, so a plain 1.25 counts as a factor and gives 50.
		const double Range = Setting->hasRange ? Setting->max : V;
		if (Range <= 4.0)
		{
			return float(FMath::Clamp(V, 0.5, 4.0) * 40.0);
		}
		if (Range <= 100.0 && LowerPreviewWord(Setting->format.View()).Contains(TEXT("percent")))
		{
			// 100 percent gives the normal 40, and the lower limit of 50 percent gives 20.
			return float(FMath::Clamp(V, 50.0, 400.0) * 0.4);
		}
		return float(FMath::Clamp(V, 12.0, 120.0));
	}
	if (Value.kind != zq::ValueKind::String)
	{
		return 40.0f;
	}
	const FString Word = LowerPreviewWord(Value.text);
	if (Word == TEXT("small"))
	{
		return 32.0f;
	}
	if (Word == TEXT("medium") || Word == TEXT("default") || Word == TEXT("normal"))
	{
		return 40.0f;
	}
	if (Word == TEXT("large"))
	{
		return 48.0f;
	}
	if (Word == TEXT("xl") || Word == TEXT("extra_large") || Word == TEXT("huge") || Word == TEXT("very_large"))
	{
		return 58.0f;
	}
	// Other words are placed by their rank among the options, from 32 (as for small) to 58 (as for
	// xl). The second of four options gives 32 + 26 / 3, about 40.7, and a text that is no
	// option's id gives 45.
	return 32.0f + 26.0f * GetOptionPosition(*Setting, Value);
}

float ZQPreview::GetSubtitleBackgroundOpacity(const FZQRuntime* Runtime)
{
	zq::Value Value;
	const zq::Setting* Setting = nullptr;
	if (!ReadSetting(Runtime, TEXT("access.subtitle_background"), Value, Setting))
	{
		return 0.0f;
	}
	switch (Value.kind)
	{
	case zq::ValueKind::Bool:
		return Value.boolean ? 0.75f : 0.0f;
	case zq::ValueKind::Number:
	{
		// A maximum above 1 marks a wider scale, such as percent, and is divided out: 40 of 100
		// gives 0.4. Otherwise the number is taken as the opacity itself.
		const double V = Setting->hasRange && Setting->max > 1.0 ? Value.number / Setting->max : Value.number;
		return float(FMath::Clamp(V, 0.0, 1.0));
	}
	case zq::ValueKind::String:
	{
		const FString Word = LowerPreviewWord(Value.text);
		if (Word == TEXT("off") || Word == TEXT("none"))
		{
			return 0.0f;
		}
		if (Word == TEXT("light") || Word == TEXT("low"))
		{
			return 0.35f;
		}
		if (Word == TEXT("medium") || Word == TEXT("on") || Word == TEXT("default"))
		{
			return 0.6f;
		}
		if (Word == TEXT("dark") || Word == TEXT("high") || Word == TEXT("solid") || Word == TEXT("opaque"))
		{
			return 0.88f;
		}
		// The first option gives 0, the last 0.9, and a text that matches no option 0.45.
		return 0.9f * GetOptionPosition(*Setting, Value);
	}
	default:
		return 0.0f;
	}
}

float ZQPreview::GetBrightnessGamma(const FZQRuntime* Runtime)
{
	zq::Value Value;
	const zq::Setting* Setting = nullptr;
	if (!ReadSetting(Runtime, TEXT("display.brightness"), Value, Setting) || Value.kind != zq::ValueKind::Number)
	{
		return 1.0f;
	}
	double Level = Value.number;
	// The test keeps the division from a zero or negative span. Without a usable range the value
	// is taken as a level from 0 to 1 already.
	if (Setting->hasRange && Setting->min < Setting->max)
	{
		Level = (Level - Setting->min) / (Setting->max - Setting->min);
	}
	Level = FMath::Clamp(Level, 0.0, 1.0);
	// The exponent runs from 1 at the bottom to -1 at the top. A value of 75 in a range of 0 to
	// 100 is level 0.75 and gives 2 to the power -0.5, about 0.71.
	return float(FMath::Pow(2.0, (0.5 - Level) * 2.0));
}

const FZQPreviewImage* ZQPreview::LoadGlowTextures(const FZQRuntime* Runtime, const FString& Name)
{
	if (Name.IsEmpty())
	{
		return nullptr;
	}
	TMap<FString, FZQPreviewImage>& Images = GetPreviewImages();
	const FString Key = Name.ToLower();
	if (const FZQPreviewImage* Kept = Images.Find(Key))
	{
		// A remembered miss answers null here without searching the folders again.
		return Kept->Path.IsEmpty() ? nullptr : Kept;
	}

	// An absolute name is the only place looked at: joined to a folder it would name another file.
	TArray<FString, TInlineAllocator<3>> Candidates;
	if (IsAbsolutePreviewName(Name))
	{
		Candidates.Add(Name);
	}
	else
	{
		if (Runtime && !Runtime->GetPluginFolder().IsEmpty())
		{
			// Added before the plugin's own resources, so a file here wins over one of the same
			// name there.
			Candidates.Add(FPaths::Combine(Runtime->GetPluginFolder(), Name));
		}
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
		if (Plugin)
		{
			Candidates.Add(FPaths::Combine(Plugin->GetBaseDir(), TEXT("Resources"), TEXT("TavroSettings"), Name));
		}
	}

	FZQPreviewImage Found;
	if (!Candidates.IsEmpty())
	{
		FString PluginBase;
		if (!Runtime)
		{
			const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
			PluginBase = Plugin ? Plugin->GetBaseDir() : FString();
		}
		// Without a runtime the roots are built from the plugin's base folder, which is why
		// PluginBase is looked up only in that case.
		const FZQReadRoots Roots = Runtime ? Runtime->GetReadRoots() : FZQReadRoots(PluginBase, FString());
		IPlatformFile& Files = FPlatformFileManager::Get().GetPlatformFile();
		for (const FString& Candidate : Candidates)
		{
			if (!ZQFileChecks::IsReadable(Roots, Candidate) || !Files.FileExists(*Candidate))
			{
				continue;
			}
			Found.Path = Candidate;
			Found.bSvg = FPaths::GetExtension(Candidate).Equals(TEXT("svg"), ESearchCase::IgnoreCase);
			// An SVG has no PNG header to read, and neither has another image format, so both get
			// 16 by 9, which serves as a shape rather than a pixel size.
			if (Found.bSvg || !ReadPreviewPngSize(Candidate, Found.Width, Found.Height))
			{
				Found.Width = 16.0f;
				Found.Height = 9.0f;
			}
			break;
		}
	}
	// Stored even when nothing was found, so that a miss is remembered. Adding can move the map's
	// entries, which is why a returned pointer holds only until the next call.
	const FZQPreviewImage& Entry = Images.Add(Key, MoveTemp(Found));
	return Entry.Path.IsEmpty() ? nullptr : &Entry;
}

void ZQPreview::EmptyImageCache()
{
	// Every pointer LoadGlowTextures has handed out is invalid after this.
	GetPreviewImages().Empty();
}
