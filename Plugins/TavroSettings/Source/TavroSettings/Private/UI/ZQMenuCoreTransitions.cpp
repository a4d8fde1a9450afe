// The settings menu's transitions: each frame the open, close, detail and modal progress become the
// render transforms, opacities and visibilities of the body, the detail area, the content row and
// the inline modal; and the modal's own open amount, shake and button focus weights.
#include "UI/ZQMenuCore.h"

#include "UI/ZQMenuSkin.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "ZQEasing.h"

namespace
{
	constexpr uint8 TransitionInCubic = uint8(zq::Easing::InCubic);
	constexpr uint8 TransitionOutCubic = uint8(zq::Easing::OutCubic);

	void SetTransitionOpacity(SWidget& Widget, float Opacity)
	{
		// An unchanged opacity is not set again, which spares the widget needless work on frames
		// at rest.
		if (Widget.GetRenderOpacity() != Opacity)
		{
			Widget.SetRenderOpacity(Opacity);
		}
	}

	void SetTransitionTransform(SWidget& Widget, float Scale, const FVector2D& Offset)
	{
		// A render transform moves only what is painted; the layout around the widget stays as it
		// was.
		Widget.SetRenderTransform(TOptional<FSlateRenderTransform>(FSlateRenderTransform(FScale2D(Scale), Offset)));
	}
}

// Turns progress into looks and advances none of it. OpenAmount must come first, because the body
// and the modal below both fade by it.
void FZQMenuCore::ApplyTransitions()
{
	const float Opened = EaseMotion("open", OpenT, TransitionOutCubic);
	const float Closed = bClosing ? EaseMotion("close", CloseT, TransitionInCubic) : 0.0f;
	OpenAmount = bClosing ? 1.0f - Closed : Opened;

	// Reduced motion takes away the movement and the scaling and leaves the fades.
	const float Distance = bReduceMotion ? 0.0f : Skin->GetParam("open_distance", 14.0f);
	const float StartScale = bReduceMotion ? 1.0f : Skin->GetParam("open_scale", 0.985f);
	if (BodyOverlay)
	{
		// Opening rises and grows into place; closing sinks by half the distance and shrinks.
		const float Scale = bClosing ? 1.0f + (StartScale - 1.0f) * Closed : StartScale + (1.0f - StartScale) * Opened;
		// Positive is downward. With a distance of 14 the body opens from 14 below its place and
		// closes to 7 below it.
		const float Offset = bClosing ? Distance * 0.5f * Closed : (1.0f - Opened) * Distance;
		SetTransitionTransform(*BodyOverlay, Scale, FVector2D(0.0, Offset));
		SetTransitionOpacity(*BodyOverlay, OpenAmount);
	}
	if (DetailArea)
	{
		// Only a drawer slides and fades; a detail area that is always there stays at full
		// strength.
		const float Shown = Layout.bDetailDrawer ? EaseMotion("page", DetailOpenT, TransitionOutCubic) : 1.0f;
		SetTransitionTransform(*DetailArea, 1.0f, FVector2D(0.0, bReduceMotion ? 0.0f : (1.0f - Shown) * 12.0f));
		SetTransitionOpacity(*DetailArea, Shown);
	}
	if (ContentRow)
	{
		const float Faded = EaseMotion("hover", DetailFadeT, TransitionOutCubic);
		SetTransitionTransform(*ContentRow, 1.0f, FVector2D(0.0, bReduceMotion ? 0.0f : (1.0f - Faded) * 6.0f));
		// The row never fades below a quarter, so a change of content dips without blinking out.
		SetTransitionOpacity(*ContentRow, 0.25f + 0.75f * Faded);
	}
	if (ModalLayer)
	{
		// The layer stays until the open amount has run down to zero, else a closing modal would
		// vanish at once. It takes no pointer hits itself.
		const EVisibility Wanted = ModalKind == 0 && ModalOpenAmount <= 0.0f ? EVisibility::Collapsed : EVisibility::HitTestInvisible;
		if (ModalLayer->GetVisibility() != Wanted)
		{
			ModalLayer->SetVisibility(Wanted);
		}
	}
	if (ModalBox)
	{
		const float Shown = EaseMotion("modal", ModalOpenAmount, TransitionOutCubic);
		float Shake = 0.0f;
		float Scale = 1.0f;
		float Offset = 0.0f;
		if (!bReduceMotion)
		{
			// Swings up to 6 units to each side. The clamp keeps the full swing while 0.3 seconds
			// or more remain, then lets it die away: at 0.15 seconds left the limit is 3.
			Shake = FMath::Sin(60.0f * ModalShakeSeconds) * 6.0f * FMath::Clamp(3.3333333f * ModalShakeSeconds, 0.0f, 1.0f);
			Scale = 0.96f + 0.04f * Shown;
			Offset = (1.0f - Shown) * 8.0f;
		}
		SetTransitionTransform(*ModalBox, Scale, FVector2D(Shake, Offset));
		// The product makes an open modal fade along with a closing menu.
		SetTransitionOpacity(*ModalBox, Shown * OpenAmount);
	}
}

void FZQMenuCore::TickModalAnimations(float Step)
{
	// The floor of 0.05 seconds keeps the divisions below from blowing up on a zero duration.
	float Seconds = FMath::Max(Skin->GetMotionSeconds("modal", 0.2f), 0.05f);
	Seconds = bReduceMotion ? FMath::Min(Seconds, 0.1f) : Seconds;
	// Closing takes three quarters of the opening time.
	ModalOpenAmount = ModalKind != 0 ? FMath::Min(1.0f, ModalOpenAmount + Step / Seconds) : FMath::Max(0.0f, ModalOpenAmount - 1.3333334f * Step / Seconds);
	ModalShakeSeconds = FMath::Max(0.0f, ModalShakeSeconds - Step);
	const float Rate = Step / FMath::Max(Skin->GetMotionSeconds("hover", 0.12f), 0.05f);
	for (int32 Index = 0; Index < ModalButtonFocus.Num(); ++Index)
	{
		const float Target = Index == ModalFocusedButton ? 1.0f : 0.0f;
		float& Weight = ModalButtonFocus[Index];
		// Min and Max stop the weight exactly at its target. At 0.12 seconds a step of 0.06 moves
		// it by 0.5, so two steps carry the focus over.
		Weight = Weight < Target ? FMath::Min(Target, Weight + Rate) : FMath::Max(Target, Weight - Rate);
	}
}
