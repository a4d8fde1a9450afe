// Menu sounds: a widget's sound set from the project settings and the theme, played with throttling,
// a ramp for rapid navigation sounds, and volume and pitch variation.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundBase.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/StrongObjectPtr.h"

class FZQRuntime;

namespace zq
{
	struct ResolvedTheme;
	struct ThemeSound;
}

// One event's sound: a theme's WAV file, read on its first play, or a project's sound asset.
struct FZQMenuSound
{
	FName Event;
	// Full path of the WAV file; empty for an override.
	FString File;
	bool bLoadTried = false;
	// 16-bit little-endian samples, interleaved.
	TArray<uint8> Pcm;
	int32 SampleRate = 48000;
	int32 Channels = 1;
	float Volume = 1.0f;
	float Pitch = 1.0f;
	float Vary = 0.0f;
	TSoftObjectPtr<USoundBase> Override;
	TStrongObjectPtr<USoundBase> OverrideSound;
};

// The sound player a sound-playing widget owns. Game thread only.
class FZQMenuSounds
{
public:
	// The events in the order the sound set is described.
	static TConstArrayView<FName> GetEvents();

	// Builds the sound set from the project settings (when asked) and the theme; an unchanged set
	// keeps its decoded files, loaded assets and play times.
	void Rebuild(FZQRuntime* Runtime, const zq::ResolvedTheme& Theme, bool bUseProjectSettings);
	// Plays an event's sound at a request volume, unless muted, throttled or silent.
	void Play(FName Event, float Volume = 1.0f);
	// The existing file a theme's sound entry names: an absolute path, else relative to the theme's
	// base folder, the runtime's resources folder or the plugin's; empty when none.
	static FString ResolveSoundFile(FZQRuntime* Runtime, const zq::ResolvedTheme& Theme, const zq::ThemeSound& Entry);

	TMap<FName, FZQMenuSound> Sounds;
	// Engine high-resolution seconds of each event's last accepted request.
	TMap<FName, double> LastPlayed;
	FString Signature;
	float MasterVolume = 1.0f;
	FSoftObjectPath SoundClass;
	bool bMuted = false;
};

namespace ZQMenuSounds
{
	// The override's sound asset, loaded synchronously when needed; null when it does not load or
	// is no sound.
	USoundBase* GetLoadedWave(const TSoftObjectPtr<USoundBase>& Override);
	// Plays a sound as a 2D UI sound in the first game or PIE world that allows audio, else on the
	// engine's main audio device without a world.
	void PlayWave2D(USoundBase* Sound, float Volume, float Pitch);
}
