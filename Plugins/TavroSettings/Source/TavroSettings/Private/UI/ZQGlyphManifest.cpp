// The glyph manifest: reading the tavro-glyphs/1 document and keeping it current.
#include "UI/ZQGlyphManifest.h"

#include "HAL/FileManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeSources.h"
#include "TavroSettingsLog.h"
#include "UI/ZQFileChecks.h"
#include "ZQJson.h"
#include "ZQText.h"

namespace
{
	const char* const ManifestFormat = "tavro-glyphs/1";

	// A missing member or one of another kind reads as empty, which the callers treat as not
	// given.
	FString ManifestString(const zq::JsonValue& Value)
	{
		return Value.kind == zq::JsonKind::String ? ZQText::ToFString(std::string(Value.String().View())) : FString();
	}

	FString ManifestMemberName(const zq::JsonMember& Member)
	{
		return ZQText::ToFString(std::string(Member.first.View()));
	}

	// The folders a manifest's files may lie in: those of the plugin around the resources folder.
	FZQReadRoots ManifestRoots(const FString& ResourcesFolder)
	{
		// GetPath cuts at the last separator, so a trailing one would use up a step:
		// "P/Resources/TavroSettings/" would give "P/Resources" instead of "P".
		FString Folder = ResourcesFolder;
		while (Folder.EndsWith(TEXT("/")) || Folder.EndsWith(TEXT("\\")))
		{
			Folder.LeftChopInline(1);
		}
		// <plugin>/Resources/TavroSettings.
		return FZQReadRoots(FPaths::GetPath(FPaths::GetPath(Folder)), FString());
	}

	// Resolves the icon texts of one read, asking the file system once per path.
	class FManifestIconResolver
	{
	public:
		explicit FManifestIconResolver(const FString& ResourcesFolder)
			: GlyphsFolder(FPaths::Combine(ResourcesFolder, TEXT("glyphs"))), Roots(ManifestRoots(ResourcesFolder))
		{
		}

		FString Resolve(const FString& Text)
		{
			if (Text.IsEmpty())
			{
				return FString();
			}
			const FString Path = FPaths::Combine(GlyphsFolder, Text);
			if (const bool* Known = Exists.Find(Path))
			{
				return *Known ? Path : FString();
			}
			// The file system is asked whether the file exists only after the path has passed the
			// check against the roots. A negative answer is remembered too.
			const bool bExists = ZQFileChecks::IsReadable(Roots, Path) && IFileManager::Get().FileExists(*Path);
			Exists.Add(Path, bExists);
			return bExists ? Path : FString();
		}

	private:
		FString GlyphsFolder;
		FZQReadRoots Roots;
		TMap<FString, bool> Exists;
	};

	// The hex digits are sRGB bytes, and the conversion makes them linear: "808080" becomes about
	// 0.216 per channel, not 0.5.
	FLinearColor ManifestColor(const FString& Text)
	{
		return FLinearColor(FColor::FromHex(Text));
	}

	// The file manager reports a missing file as the minimum date; it is returned as zero, the
	// value that Stamp and LoadFromPlugin use for a missing file.
	FDateTime ManifestStamp(const FString& Path)
	{
		const FDateTime Time = IFileManager::Get().GetTimeStamp(*Path);
		return Time == FDateTime::MinValue() ? FDateTime(0) : Time;
	}
}

FZQGlyphManifest& FZQGlyphManifest::Get()
{
	static FZQGlyphManifest Manifest;
	return Manifest;
}

FString ZQGlyphs::GetResourcesDir()
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
	return Plugin ? FPaths::Combine(Plugin->GetBaseDir(), TEXT("Resources"), TEXT("TavroSettings")) : FString();
}

FString ZQGlyphs::GetManifestPath(const FString& ResourcesFolder)
{
	return FPaths::Combine(ResourcesFolder, TEXT("glyphs"), TEXT("manifest.json"));
}

// Everything is reset before the first early return, so a failed load leaves an empty manifest and
// never a mix of old and new. Cached glyphs go as well, because they were resolved from the old
// families.
void FZQGlyphManifest::Load(const FString& InFolder)
{
	FZQGlyphManifest& Manifest = Get();
	Manifest.Families.Empty();
	Manifest.GlyphCache.Empty();
	Manifest.bLoaded = true;
	// Must be set before Read, which resolves the icon paths against it.
	Manifest.Folder = InFolder;
	Manifest.Stamp = FDateTime(0);
	if (InFolder.IsEmpty())
	{
		return;
	}
	const FString Path = ZQGlyphs::GetManifestPath(InFolder);
	// Taken before the bytes are read: if the file is written in between, the older stamp differs
	// at the next LoadFromPlugin and the file is read again.
	Manifest.Stamp = ManifestStamp(Path);
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Path))
	{
		return;
	}
	FString Error;
	// Stamp and bLoaded stay set after a failure, so LoadFromPlugin does not read and log the same
	// broken file again until it changes.
	if (!Manifest.Read(TConstArrayView<uint8>(Bytes), Error))
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("The glyph manifest %s is not used: %s."), *Path, *Error);
	}
}

void FZQGlyphManifest::LoadFromPlugin(const FString& InFolder)
{
	const FString Resolved = InFolder.IsEmpty() ? ZQGlyphs::GetResourcesDir() : InFolder;
	const FZQGlyphManifest& Manifest = Get();
	if (!Manifest.bLoaded || Resolved.IsEmpty() || !Resolved.Equals(Manifest.Folder, ESearchCase::IgnoreCase))
	{
		Load(Resolved);
		return;
	}
	const FDateTime Now = ManifestStamp(ZQGlyphs::GetManifestPath(Resolved));
	// While the file is missing both stamps are zero and equal; the second test makes such a call
	// run Load all the same, which empties the families and the glyph cache.
	if (Now != Manifest.Stamp || Now == FDateTime(0))
	{
		Load(Resolved);
	}
}

bool FZQGlyphManifest::Read(TConstArrayView<uint8> Bytes, FString& OutError)
{
	// Cleared first, so that both failing returns below leave no families behind.
	Families.Empty();
	zq::JsonValue Document;
	std::string Error;
	zq::JsonLimits Limits;
	Limits.maxBytes = 4194304;
	Limits.maxDepth = 64;
	if (!zq::ParseJson(std::string_view(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num())), Document, Error, Limits))
	{
		OutError = ZQText::ToFString(Error);
		return false;
	}
	const zq::JsonValue& Format = Document.Member("format");
	if (Format.kind != zq::JsonKind::String || Format.String().View() != ManifestFormat)
	{
		OutError = TEXT("the format is not tavro-glyphs/1");
		return false;
	}

	// Lives for one read, so its remembered answers about files do not outlast it. Caps and plates
	// are gathered before the families because the keys refer to them by name.
	FManifestIconResolver Icons(Folder);
	// Cap and plate names ignore case: FString keys compare so.
	TMap<FString, float> Caps;
	for (const zq::JsonMember& Cap : Document.Member("caps").Members())
	{
		// A width that is no number counts as 1. The clamp comes before the cast because a double
		// beyond the float range cannot be converted with a defined result: 1e300 becomes MAX_flt.
		Caps.Add(ManifestMemberName(Cap), Cap.second.kind == zq::JsonKind::Number ? float(FMath::Clamp(Cap.second.number, -double(MAX_flt), double(MAX_flt))) : 1.0f);
	}
	TMap<FString, FString> Plates;
	for (const zq::JsonMember& Plate : Document.Member("plates").Members())
	{
		Plates.Add(ManifestMemberName(Plate), Icons.Resolve(ManifestString(Plate.second.Member("icon"))));
	}

	for (const zq::JsonMember& FamilyMember : Document.Member("families").Members())
	{
		// FName ignores case, so two members that differ only in case are one family and the later
		// replaces the earlier. The reference stays valid because nothing is added to Families
		// until the next round.
		FZQGlyphFamily& Family = Families.Add(FName(ManifestMemberName(FamilyMember)), FZQGlyphFamily());
		for (const zq::JsonMember& KeyMember : FamilyMember.second.Member("keys").Members())
		{
			const zq::JsonValue& Key = KeyMember.second;
			FZQGlyphKeyEntry Entry;
			Entry.Icon = Icons.Resolve(ManifestString(Key.Member("icon")));
			Entry.AltIcon = Icons.Resolve(ManifestString(Key.Member("alt_icon")));
			const FString PlateName = ManifestString(Key.Member("plate"));
			// An unknown plate name leaves the plate empty, as does a known plate whose icon file
			// is absent.
			if (const FString* Plate = PlateName.IsEmpty() ? nullptr : Plates.Find(PlateName))
			{
				Entry.Plate = *Plate;
			}
			Entry.Text = ManifestString(Key.Member("text"));
			const FString CapName = ManifestString(Key.Member("cap"));
			// A key without a cap, or with an unknown one, keeps the default width of 1.
			if (const float* Cap = CapName.IsEmpty() ? nullptr : Caps.Find(CapName))
			{
				Entry.CapWidth = *Cap;
			}
			// Only the exact lower-case "right" sets the flag; a missing side or any other
			// spelling leaves it false.
			Entry.bRight = ManifestString(Key.Member("side")).Equals(TEXT("right"), ESearchCase::CaseSensitive);
			const FString VirtualOf = ManifestString(Key.Member("virtual_of"));
			Entry.VirtualOf = VirtualOf.IsEmpty() ? NAME_None : FName(VirtualOf);
			Family.Keys.Add(FName(ManifestMemberName(KeyMember)), MoveTemp(Entry));
		}
		for (const zq::JsonMember& ColorMember : FamilyMember.second.Member("native_colors").Members())
		{
			const FString Text = ManifestString(ColorMember.second);
			if (!Text.IsEmpty())
			{
				Family.NativeColors.Add(FName(ManifestMemberName(ColorMember)), ManifestColor(Text));
			}
		}
	}
	return true;
}
