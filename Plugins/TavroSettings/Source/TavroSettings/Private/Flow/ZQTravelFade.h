// The menu controller's fade to black around travels: its state and alpha, and the layer over the
// game viewport that draws them and blocks the mouse while the screen goes or stays black.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class SWidget;
class SZQTravelFadeLayer;
class UGameInstance;
class UGameViewportClient;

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

	// Over the game viewport's widgets and the FPS counter.
	static constexpr int32 LayerZOrder = 260;

	explicit FZQTravelFade(UGameInstance& InOwner);
	~FZQTravelFade();
	FZQTravelFade(const FZQTravelFade&) = delete;
	FZQTravelFade& operator=(const FZQTravelFade&) = delete;

	// The fade at that state and alpha, as its ramps leave it in a frame: a layer made when there is
	// none, placed and given the alpha; idle ends the fade.
	void SetFade(EState InState, float InAlpha);
	// Puts the layer over the owner's game viewport, and again after the viewport's content
	// changed; nothing without a layer, a client or its content.
	void AttachLayer();
	// Takes the layer out of its viewport and drops it.
	void DetachLayer();
	// The layer's alpha is the fade's, clamped to 0..1 (0 when not a number); it blocks the mouse (and is hit-testable)
	// while fading out or held black.
	void PushAlpha();
	// Back to idle at once, the layer removed.
	void End();

	EState GetState() const { return State; }
	float GetAlpha() const { return Alpha; }
	const TSharedPtr<SZQTravelFadeLayer>& GetLayer() const { return Layer; }

private:
	TWeakObjectPtr<UGameInstance> Owner;
	EState State = EState::Idle;
	float Alpha = 0.0f;
	TSharedPtr<SZQTravelFadeLayer> Layer;
	// Where the layer was put: the viewport's client and its content widget then.
	TWeakObjectPtr<UGameViewportClient> HostClient;
	TWeakPtr<SWidget> Host;
};
