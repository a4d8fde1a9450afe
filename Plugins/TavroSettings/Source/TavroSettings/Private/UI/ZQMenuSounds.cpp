// Menu sounds: the sound set of a widget, its signature, throttled plays and the 2D playback.
#include "UI/ZQMenuSounds.h"

#include "ActiveSound.h"
#include "AudioDevice.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeSources.h"
#include "Runtime/ZQRuntime.h"
#include "Sound/SoundBase.h"
#include "Sound/SoundClass.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQFileChecks.h"
#include "UI/ZQGlyphManifest.h"
#include "UI/ZQMenuSoundWave.h"
#include "UObject/Package.h"
#include "ZQResolvedTheme.h"
#include "ZQText.h"

namespace
{
	// Requests closer than this to the last accepted one of their event are dropped.
	constexpr double MenuSoundMinGap = 0.045;
	// Navigation sounds closer than this to the last one play softer.
	constexpr double MenuSoundRampSpan = 0.25;

	// The events as themes and signatures spell them (an FName may show another letter case).
	const TCHAR* const MenuSoundEventNames[] = {TEXT("hover"), TEXT("move"), TEXT("confirm"), TEXT("back"), TEXT("toggle_on"), TEXT("toggle_off"), TEXT("tick"),
		TEXT("tab"), TEXT("error"), TEXT("open"), TEXT("close"), TEXT("capture"), TEXT("captured"), TEXT("apply"), TEXT("reset"), TEXT("toast")};

	bool IsRampedEvent(FName Event)
	{
		static const FName Hover(TEXT("hover"));
		static const FName Move(TEXT("move"));
		static const FName Tick(TEXT("tick"));
		return Event == Hover || Event == Move || Event == Tick;
	}

	// The folders a theme's sound files may lie in: the runtime's, or the plugin's without one.
	FZQReadRoots MenuSoundRoots(const FZQRuntime* Runtime)
	{
		if (Runtime)
		{
			return Runtime->GetReadRoots();
		}
		const FString Resources = ZQGlyphs::GetResourcesDir();
		// Taking the path twice strips the last two parts: a/b/c becomes a.
		return FZQReadRoots(Resources.IsEmpty() ? FString() : FPaths::GetPath(FPaths::GetPath(Resources)), FString());
	}

	FString ThemeBaseFolder(const zq::ResolvedTheme& Theme)
	{
		return Theme.Theme ? ZQText::ToFString(Theme.Theme->Directory) : FString();
	}

	void MakeSoundFileStatus(const FString& Path, int64& OutSize, int64& OutTicks)
	{
		// These values stand for a missing file, so a file that appears later changes the
		// signature in Rebuild.
		OutSize = -1;
		OutTicks = 0;
		if (!Path.IsEmpty() && IFileManager::Get().FileExists(*Path))
		{
			OutSize = IFileManager::Get().FileSize(*Path);
			OutTicks = IFileManager::Get().GetTimeStamp(*Path).GetTicks();
		}
	}

	// Reads the entry's WAV file once; a file that cannot be used stays silent until the next rebuild.
	void ReadMenuSoundFile(FZQMenuSound& Sound)
	{
		// Set before the read, so a bad file is tried and logged once and not on each play.
		Sound.bLoadTried = true;
		TArray<uint8> Bytes;
		const TCHAR* Problem = TEXT("cannot be read");
		if (FFileHelper::LoadFileToArray(Bytes, *Sound.File))
		{
			Problem = ZQWav::Read(TConstArrayView<uint8>(Bytes), Sound.Pcm, Sound.SampleRate, Sound.Channels);
		}
		if (Problem)
		{
			Sound.Pcm.Empty();
			UE_LOG(LogTavroSettings, Warning, TEXT("Menu sound '%s' is not played: %s %s."), *Sound.Event.ToString(), *Sound.File, Problem);
		}
	}

	// A transient wave of the samples, kept from garbage collection until it has played.
	void PlayMenuSoundSamples(const FZQMenuSound& Sound, const FSoftObjectPath& SoundClass, float Volume, float Pitch)
	{
		UZQMenuSoundWave* Wave = NewObject<UZQMenuSoundWave>(GetTransientPackage());
		Wave->SetSamples(Sound.Pcm, Sound.SampleRate, Sound.Channels);
		if (SoundClass.IsValid())
		{
			if (USoundClass* Class = Cast<USoundClass>(SoundClass.TryLoad()))
			{
				Wave->SoundClassObject = Class;
			}
		}
		// Nothing else here holds a lasting reference to the wave, so the root set has to keep it
		// alive while it sounds.
		Wave->AddToRoot();
		const TWeakObjectPtr<UZQMenuSoundWave> WeakWave(Wave);
		// Runs once, as returning false removes the ticker. The delay follows the pitch: 0.4
		// seconds at pitch 0.5 sound for 0.8, and the wave is released after 1.8. Play clamps the
		// pitch to 0.25 or more, so the division is never by zero.
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([WeakWave](float) {
			if (UZQMenuSoundWave* Played = WeakWave.Get())
			{
				Played->RemoveFromRoot();
			}
			return false;
		}),
			Wave->Duration / Pitch + 1.0f);
		ZQMenuSounds::PlayWave2D(Wave, Volume, Pitch);
	}
}

TConstArrayView<FName> FZQMenuSounds::GetEvents()
{
	// Filled in the order of MenuSoundEventNames, because Rebuild uses one index for both lists.
	static const TArray<FName> Events = [] {
		TArray<FName> Names;
		for (const TCHAR* Name : MenuSoundEventNames)
		{
			Names.Add(FName(Name));
		}
		return Names;
	}();
	return Events;
}

FString FZQMenuSounds::ResolveSoundFile(FZQRuntime* Runtime, const zq::ResolvedTheme& Theme, const zq::ThemeSound& Entry)
{
	const FString Text = ZQText::ToFString(Entry.File);
	if (Text.IsEmpty())
	{
		return FString();
	}
	const FZQReadRoots Roots = MenuSoundRoots(Runtime);
	const FString Base = ThemeBaseFolder(Theme);
	// A theme's own folder holds its sounds wherever the theme came from.
	const FZQReadRoots BaseRoots(Base, FString());
	// A path must both lie in a permitted folder and exist. The theme's folder counts as an extra
	// root only when there is one, so an empty base never becomes a root.
	const auto Exists = [&Roots, &Base, &BaseRoots](const FString& Path) {
		return ZQFileChecks::IsReadable(Roots, Path, Base.IsEmpty() ? nullptr : &BaseRoots) && IFileManager::Get().FileExists(*Path);
	};
	// An absolute path that fails this test is not given up: it goes on to the candidates below
	// like a relative one.
	if (!FPaths::IsRelative(Text) && Exists(Text))
	{
		return Text;
	}
	const FString Resources = Runtime ? Runtime->GetPluginFolder() : FString();
	TArray<FString, TInlineAllocator<4>> Candidates;
	if (!Base.IsEmpty())
	{
		Candidates.Add(FPaths::Combine(Base, Text));
		if (!Resources.IsEmpty())
		{
			// Covers a theme folder that is itself given relative to the runtime's plugin folder.
			Candidates.Add(FPaths::Combine(Resources, Base, Text));
		}
	}
	if (!Resources.IsEmpty())
	{
		Candidates.Add(FPaths::Combine(Resources, Text));
	}
	const FString PluginResources = ZQGlyphs::GetResourcesDir();
	if (!PluginResources.IsEmpty())
	{
		Candidates.Add(FPaths::Combine(PluginResources, Text));
	}
	// The order of the list is the precedence: a file beside the theme wins over one of the same
	// name in the shared folders.
	for (const FString& Candidate : Candidates)
	{
		if (Exists(Candidate))
		{
			return Candidate;
		}
	}
	return FString();
}

// Works in two passes. The first plans the sounds and writes all they depend on into a signature
// without touching the current set; only when the signature differs does the second replace the
// set.
void FZQMenuSounds::Rebuild(FZQRuntime* Runtime, const zq::ResolvedTheme& Theme, bool bUseProjectSettings)
{
	const UTavroSettingsProjectSettings* Settings = bUseProjectSettings ? UTavroSettingsProjectSettings::Get() : nullptr;
	const float Master = Settings ? FMath::Max(Settings->MenuSoundVolume, 0.0f) : 1.0f;
	const FSoftObjectPath Class = Settings ? Settings->MenuSoundClass : FSoftObjectPath();

	struct FPlannedSound
	{
		const TCHAR* Name = nullptr;
		FName Event;
		// This pointer and Entry point into the settings and the theme, so a plan must not outlive
		// this call.
		const TSoftObjectPtr<USoundBase>* Override = nullptr;
		const zq::ThemeSound* Entry = nullptr;
		FString Path;
	};
	TArray<FPlannedSound> Planned;
	FString NewSignature = FString::Printf(TEXT("%.4f|%s|"), double(Master), *Class.ToString());
	const TConstArrayView<FName> Events = GetEvents();
	for (int32 Index = 0; Index < Events.Num(); ++Index)
	{
		const TCHAR* Name = MenuSoundEventNames[Index];
		const FName Event = Events[Index];
		const TSoftObjectPtr<USoundBase>* Override = Settings ? Settings->MenuSoundOverrides.Find(Event) : nullptr;
		// A project override wins over the theme's entry, whose volume, pitch and variation are
		// then not used: the sound keeps the defaults 1, 1 and 0.
		if (Override && !Override->IsNull())
		{
			NewSignature += FString::Printf(TEXT("%s=%s;"), Name, *Override->ToString());
			Planned.Add({Name, Event, Override, nullptr, FString()});
			continue;
		}
		const zq::ThemeSound* Entry = zq::FindThemeSound(Theme, ZQText::ToStdString(Name));
		if (!Entry)
		{
			continue;
		}
		const FString Path = ResolveSoundFile(Runtime, Theme, *Entry);
		int64 Size = -1;
		int64 Ticks = 0;
		MakeSoundFileStatus(Path, Size, Ticks);
		// File size and time are included so that a WAV file edited under the same name is read
		// again. The entry's own text is there too, so a different missing name is reported anew.
		NewSignature += FString::Printf(TEXT("%s=%s|%lld|%lld|%s|%.4f|%.4f|%.4f;"), Name, *Path, (long long)Size, (long long)Ticks,
			*ZQText::ToFString(Entry->File), double(Entry->Volume), double(Entry->Pitch), double(Entry->Vary));
		Planned.Add({Name, Event, nullptr, Entry, Path});
	}
	if (NewSignature.Equals(Signature, ESearchCase::CaseSensitive))
	{
		return;
	}

	Signature = MoveTemp(NewSignature);
	Sounds.Empty();
	// Forgetting the play times lets the first request after a change through without throttling
	// or ramp.
	LastPlayed.Empty();
	MasterVolume = Master;
	SoundClass = Class;
	for (const FPlannedSound& Plan : Planned)
	{
		FZQMenuSound Sound;
		Sound.Event = Plan.Event;
		if (Plan.Override)
		{
			Sound.Override = *Plan.Override;
			// Loaded now so that the first play need not wait. If it fails, the entry is still
			// added and Play tries again.
			if (USoundBase* Loaded = ZQMenuSounds::GetLoadedWave(Sound.Override))
			{
				Sound.OverrideSound.Reset(Loaded);
			}
			Sounds.Add(Plan.Event, MoveTemp(Sound));
			continue;
		}
		if (Plan.Path.IsEmpty() || !IFileManager::Get().FileExists(*Plan.Path))
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("Menu sound '%s' not found: %s"), Plan.Name, *ZQText::ToFString(Plan.Entry->File));
			// Without an entry in the map, Play stays silent for this event.
			continue;
		}
		Sound.File = Plan.Path;
		Sound.Volume = FMath::Max(Plan.Entry->Volume, 0.0f);
		Sound.Pitch = FMath::Clamp(Plan.Entry->Pitch, 0.25f, 4.0f);
		Sound.Vary = FMath::Clamp(Plan.Entry->Vary, 0.0f, 0.5f);
		Sounds.Add(Plan.Event, MoveTemp(Sound));
	}
}

void FZQMenuSounds::Play(FName Event, float Volume)
{
	// The negated comparison also turns away a NaN volume. Requests dropped here leave LastPlayed
	// alone, so they do not throttle later ones.
	if (bMuted || !GEngine || !GEngine->UseSound() || !(Volume > 0.0f) || Sounds.IsEmpty())
	{
		return;
	}
	FZQMenuSound* Sound = Sounds.Find(Event);
	if (!Sound)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	double Ramp = 1.0;
	if (const double* Last = LastPlayed.Find(Event))
	{
		const double Gap = Now - *Last;
		// A dropped request does not move the last time, so a steady stream still sounds: with one
		// every 20 ms, those at 20 and 40 ms are dropped and the one at 60 ms plays.
		if (Gap < MenuSoundMinGap)
		{
			return;
		}
		if (IsRampedEvent(Event) && Gap < MenuSoundRampSpan)
		{
			// Rises linearly from 0.55 at a gap of 0.045 seconds to 1 at 0.25; a gap of 0.1475
			// lies halfway and gives 0.775.
			Ramp = 0.55 + 0.45 * (Gap - MenuSoundMinGap) / (MenuSoundRampSpan - MenuSoundMinGap);
		}
	}
	// Recorded before the volume test and the loading, so an accepted request counts even if
	// nothing is heard.
	LastPlayed.Add(Event, Now);

	const float FinalVolume = float(double(MasterVolume) * double(Sound->Volume) * double(Volume) * Ramp);
	if (FinalVolume <= 0.001f)
	{
		return;
	}
	float Pitch = Sound->Pitch;
	if (Sound->Vary > 0.0f)
	{
		Pitch *= 1.0f + FMath::FRandRange(-Sound->Vary, Sound->Vary);
	}
	// Clamped again because the variation can leave the range Rebuild set: pitch 4 with variation
	// 0.5 could reach 6.
	Pitch = FMath::Clamp(Pitch, 0.25f, 4.0f);

	if (!Sound->Override.IsNull())
	{
		if (!Sound->OverrideSound)
		{
			if (USoundBase* Loaded = ZQMenuSounds::GetLoadedWave(Sound->Override))
			{
				Sound->OverrideSound.Reset(Loaded);
			}
		}
		if (USoundBase* Asset = Sound->OverrideSound.Get())
		{
			ZQMenuSounds::PlayWave2D(Asset, FinalVolume, Pitch);
		}
		// An override that does not load stays silent; it never falls through to the WAV playback
		// below.
		return;
	}
	if (!Sound->bLoadTried)
	{
		ReadMenuSoundFile(*Sound);
	}
	// Less than one frame, which also covers a file that failed to load, since its samples are
	// empty.
	if (Sound->Pcm.Num() < Sound->Channels * 2)
	{
		return;
	}
	PlayMenuSoundSamples(*Sound, SoundClass, FinalVolume, Pitch);
}

USoundBase* ZQMenuSounds::GetLoadedWave(const TSoftObjectPtr<USoundBase>& Override)
{
	if (Override.IsNull())
	{
		return nullptr;
	}
	// An asset already in memory is found without a load; only otherwise does TryLoad block the
	// game thread.
	UObject* Object = Override.ToSoftObjectPath().ResolveObject();
	if (!Object)
	{
		Object = Override.ToSoftObjectPath().TryLoad();
	}
	return Cast<USoundBase>(Object);
}

void ZQMenuSounds::PlayWave2D(USoundBase* Sound, float Volume, float Pitch)
{
	if (!Sound || !GEngine)
	{
		return;
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		UWorld* World = Context.World();
		if ((Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE) && World && World->AllowAudioPlayback())
		{
			UGameplayStatics::PlaySound2D(World, Sound, Volume, Pitch, 0.0f, nullptr, nullptr, true);
			// Stops at the first suitable world, so several PIE worlds do not play the sound
			// several times over.
			return;
		}
	}
	// Reached when no game or PIE world can play audio, as in an editor without a running game.
	if (FAudioDevice* Device = GEngine->GetMainAudioDeviceRaw())
	{
		FActiveSound Active;
		Active.SetSound(Sound);
		Active.SetVolume(Volume);
		Active.SetPitch(Pitch);
		Active.bIsUISound = true;
		Active.bAllowSpatialization = false;
		Device->AddNewActiveSound(Active);
	}
}
