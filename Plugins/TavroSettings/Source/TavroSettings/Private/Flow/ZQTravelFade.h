// The menu controller's fade to black around travels: the fade-out, the black held while the map
// changes, the reveal once the new world plays, and the layer over the game viewport that draws it
// and blocks the mouse while the screen goes or stays black.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtr.h"

class SWidget;
class SZQTravelFadeLayer;
class UGameInstance;
class UGameViewportClient;
class UWorld;

class FZQTravelFade
{
public:
	enum class EState : uint8
	{
		Idle,
		FadingOut,
		HeldBlack,
		Revealing,
	};

	// Over the game viewport's widgets, the FPS counter and the demo's overlay.
	static constexpr int32 LayerZOrder = 260;
	// The ramps, in seconds; both are linear and this short under reduced motion.
	static constexpr double FadeOutSeconds = 0.18;
	static constexpr double RevealSeconds = 0.24;
	static constexpr double ReducedMotionSeconds = 0.1;
	// How long the screen may stay black with no travel after the callback, or with no begin play
	// after a map load.
	static constexpr double BlackTimeoutSeconds = 10.0;

	explicit FZQTravelFade(UGameInstance& InOwner);
	~FZQTravelFade();
	FZQTravelFade(const FZQTravelFade&) = delete;
	FZQTravelFade& operator=(const FZQTravelFade&) = delete;

	// Fades out over the world; the callback runs once, on a frame after the screen first went
	// fully black. False, with the callback dropped unrun, while fading out or held black, or
	// when the owner has no game viewport client with a window.
	bool Begin(const FString& InUrl, UWorld* InWorld, TUniqueFunction<void()> InCallback);
	// Every frame, from the menu controller's ticker.
	void Tick();
	// Begins the reveal; the cause ("timeout", "failure") only goes into the log.
	void Start(const TCHAR* Cause = nullptr);
	// A travel of the owner began, whoever started it: the screen goes black at once and the
	// fade's own travel is dropped.
	void HandleTravelStarted();
	// A travel or network failure: the pending travel is dropped and the screen revealed.
	void HandleTravelFailure();
	void HandleMapLoaded(UWorld* World);
	void HandleWorldBeginPlay(UWorld* World);

	// The fade at that state and alpha, as its ramps leave it in a frame: a layer made when there is
	// none, placed and given the alpha; idle ends the fade.
	void SetFade(EState InState, float InAlpha);
	// Puts the layer over the owner's game viewport, and again after the viewport's content
	// changed; nothing without a layer, a client or its content.
	void AttachLayer();
	// Takes the layer out of its viewport and drops it.
	void DetachLayer();
	// The layer's alpha is the fade's, clamped to 0..1 (0 when not a number); it blocks the mouse
	// (and is hit-testable) while fading out or held black.
	void PushAlpha();
	// Back to idle at once, the layer removed, a pending travel dropped.
	void End();

	EState GetState() const { return State; }
	float GetAlpha() const { return Alpha; }
	// Fading out or held black: the screen is going or staying black for a travel.
	bool IsCovering() const { return State == EState::FadingOut || State == EState::HeldBlack; }
	bool IsActive() const { return State != EState::Idle; }
	const FString& GetUrl() const { return Url; }
	const TSharedPtr<SZQTravelFadeLayer>& GetLayer() const { return Layer; }

private:
	void Reset();
	// The world began play behind the black: the reveal is counted from this frame.
	void Arm(UWorld* World);

	TWeakObjectPtr<UGameInstance> Owner;
	EState State = EState::Idle;
	FString Url;
	TWeakObjectPtr<UWorld> World;
	TUniqueFunction<void()> Callback;
	bool bReduceMotion = false;
	float Alpha = 0.0f;
	float StartAlpha = 0.0f;
	double StartTime = 0.0;
	uint64 BlackFrame = 0;
	bool bBlackFrameSet = false;
	bool bCallbackFired = false;
	double CallbackTime = 0.0;
	bool bTravelBegan = false;
	double MapLoadedTime = 0.0;
	bool bMapLoaded = false;
	uint64 WorldBeganFrame = 0;
	bool bWorldBegan = false;
	TSharedPtr<SZQTravelFadeLayer> Layer;
	// Where the layer was put: the viewport's client and its content widget then.
	TWeakObjectPtr<UGameViewportClient> HostClient;
	TWeakPtr<SWidget> Host;
};
