// The travel fade: its clock and ramps, the black held across the map change, and its layer over
// the game viewport.
#include "Flow/ZQTravelFade.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Flow/ZQLoadingExportFacts.h"
#include "GameMapsSettings.h"
#include "HAL/PlatformTime.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsSubsystem.h"
#include "UI/SZQTravelFadeLayer.h"
#include "UI/ZQViewportContent.h"
#include "UObject/Package.h"
#include "ZQEasing.h"

namespace
{
	// The player's accessibility choice, read once when a fade begins.
	bool ReadReduceMotion(UGameInstance& Owner)
	{
		const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
		FZQRuntime* Runtime = Settings ? Settings->GetRuntime().Get() : nullptr;
		if (!Runtime)
		{
			// Without a runtime, or without the fact in the list below, the fade uses its full
			// ramps.
			return false;
		}
		// One layer covers the whole viewport, so the first local player's choice counts for
		// everybody in split screen.
		ULocalPlayer* Player = Owner.GetLocalPlayers().Num() > 0 ? Owner.GetLocalPlayers()[0] : nullptr;
		for (const ZQBridge::FLoadingFact& Fact : ZQBridge::CollectLoadingFacts(*Runtime, Player))
		{
			if (Fact.Name == "access.reduce_motion")
			{
				return Fact.Value.IsTruthy();
			}
		}
		return false;
	}

	// The seamless travel's stop on its transition map, which is no place to reveal the screen.
	bool IsTransitionWorld(UGameInstance& Owner, const UWorld& World)
	{
		const FWorldContext* Context = Owner.GetWorldContext();
		if (!Context || !Context->SeamlessTravelHandler.IsInTransition())
		{
			// Outside a seamless transition the transition map is an ordinary level, and the fade
			// may reveal it.
			return false;
		}
		const FString Transition = GetDefault<UGameMapsSettings>()->TransitionMap.GetLongPackageName();
		// An unset transition map never matches. The play-in-editor prefix is cut off first, since
		// the project setting is stored without it.
		return !Transition.IsEmpty() && UWorld::RemovePIEPrefix(World.GetOutermost()->GetName()).Equals(Transition, ESearchCase::IgnoreCase);
	}
}

FZQTravelFade::FZQTravelFade(UGameInstance& InOwner) : Owner(&InOwner)
{
}

FZQTravelFade::~FZQTravelFade()
{
	// Takes the layer out of the viewport and drops a waiting callback without running it.
	End();
}

// Starts the cycle that Tick carries on: FadingOut to full black, the callback, HeldBlack until
// the new world plays, then Revealing and back to Idle. The Handle methods report the travel's
// progress in between.
bool FZQTravelFade::Begin(const FString& InUrl, UWorld* InWorld, TUniqueFunction<void()> InCallback)
{
	UGameInstance* GameInstance = Owner.Get();
	UGameViewportClient* Client = GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
	// Tested before anything is changed, so a refused call leaves a running fade as it was.
	if (IsCovering() || !Client || !Client->GetWindow().IsValid())
	{
		return false;
	}
	// A fade-out that interrupts a reveal continues from the reveal's opacity.
	const float From = State == EState::Revealing ? Alpha : 0.0f;
	// Reset sets Alpha to zero and removes the old layer, so the starting opacity must be read
	// before it. A reveal interrupted at 0.4 darkens again from 0.4 without a jump.
	Reset();
	Url = InUrl;
	World = InWorld;
	Callback = MoveTemp(InCallback);
	bReduceMotion = ReadReduceMotion(*GameInstance);
	State = EState::FadingOut;
	Alpha = From;
	StartAlpha = From;
	StartTime = FPlatformTime::Seconds();
	Layer = SNew(SZQTravelFadeLayer);
	Layer->SetVisibility(EVisibility::Visible);
	AttachLayer();
	PushAlpha();
	return true;
}

void FZQTravelFade::Tick()
{
	if (State == EState::Idle)
	{
		return;
	}
	// Repeated each frame because a map change can replace the viewport's content and leave the
	// layer without a parent.
	AttachLayer();
	const double Now = FPlatformTime::Seconds();
	switch (State)
	{
	case EState::FadingOut:
	{
		UGameInstance* GameInstance = Owner.Get();
		UWorld* StartWorld = World.Get();
		// The callback belongs to the world the fade began over. If that world is gone, being torn
		// down or no longer the game's, the fade ends and the callback is dropped.
		if (!GameInstance || !StartWorld || StartWorld->bIsTearingDown || GameInstance->GetWorld() != StartWorld)
		{
			// Logged before Reset, which empties Url.
			UE_LOG(LogTavroSettings, Log, TEXT("Travel fade to %s revealed the screen early: end."), *Url);
			Reset();
			return;
		}
		const double Rate = bReduceMotion ? 1.0 / ReducedMotionSeconds : 1.0 / FadeOutSeconds;
		const float Progress = float(FMath::Clamp((Now - StartTime) * Rate, 0.0, 1.0));
		const float Eased = zq::Ease(bReduceMotion ? zq::Easing::Linear : zq::Easing::InCubic, Progress);
		// Covers what is left between the starting opacity and black. Under reduced motion, 0.05
		// of 0.1 seconds is progress 0.5, so a start at 0.4 gives 0.4 + 0.6 * 0.5 = 0.7.
		Alpha = StartAlpha + (1.0f - StartAlpha) * Eased;
		if (Alpha >= 1.0f)
		{
			Alpha = 1.0f;
			// The travel starts only once a whole frame has shown full black.
			if (!bBlackFrameSet)
			{
				// If black is first reached in frame 100, the callback runs in frame 101 at the
				// earliest. The separate flag is needed because zero is also a valid frame number.
				BlackFrame = GFrameCounter;
				bBlackFrameSet = true;
			}
			else if (GFrameCounter > BlackFrame)
			{
				// Set before the callback runs. HandleTravelStarted may be called from inside it,
				// and while still FadingOut it would treat the fade's own travel as someone
				// else's.
				State = EState::HeldBlack;
				if (!bCallbackFired)
				{
					bCallbackFired = true;
					CallbackTime = Now;
					// Moved to a local first, because the travel may end up in Reset, which clears
					// the member while the function is still running.
					TUniqueFunction<void()> Run = MoveTemp(Callback);
					Callback = nullptr;
					if (Run)
					{
						Run();
					}
				}
			}
		}
		break;
	}
	case EState::HeldBlack:
		Alpha = 1.0f;
		// Waits two frames after begin play: a world that began in frame 500 is revealed from
		// frame 502.
		if (bWorldBegan && GFrameCounter >= WorldBeganFrame + 2)
		{
			Start();
		}
		else if ((bCallbackFired && !bTravelBegan && Now - CallbackTime >= BlackTimeoutSeconds)
			|| (bMapLoaded && !bWorldBegan && Now - MapLoadedTime >= BlackTimeoutSeconds))
		{
			// Reached when the callback led to no travel, or a loaded map never began play, for
			// ten seconds. Between a travel's start and the map load neither clock runs, so a slow
			// load stays black.
			Start(TEXT("timeout"));
		}
		break;
	case EState::Revealing:
	{
		const double Duration = bReduceMotion ? ReducedMotionSeconds : RevealSeconds;
		const double Elapsed = Now - StartTime;
		if (Elapsed >= Duration)
		{
			// Returns instead of breaking, since the layer is gone and there is no alpha left to
			// push.
			Reset();
			return;
		}
		const float Progress = float(FMath::Clamp(Elapsed / Duration, 0.0, 1.0));
		const float Eased = zq::Ease(bReduceMotion ? zq::Easing::Linear : zq::Easing::OutCubic, Progress);
		// Scales from where the reveal began, which may be below 1. With reduced motion and a
		// start at 0.6, half the time gives 0.3.
		Alpha = (1.0f - Eased) * StartAlpha;
		break;
	}
	case EState::Idle:
		break;
	}
	PushAlpha();
}

void FZQTravelFade::Start(const TCHAR* Cause)
{
	// Taken from the current opacity, so a failure halfway through the fade-out brightens from
	// there and never flashes black.
	StartAlpha = Alpha;
	State = EState::Revealing;
	StartTime = FPlatformTime::Seconds();
	// The state is no longer a covering one, so this push also lets the mouse through from the
	// start of the reveal.
	PushAlpha();
	if (Cause)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("Travel fade to %s revealed the screen early: %s."), *Url, Cause);
	}
}

void FZQTravelFade::HandleTravelStarted()
{
	if (!IsCovering())
	{
		return;
	}
	// Stops the timeout that waits for a travel, and Arm accepts no world until it is set.
	bTravelBegan = true;
	if (State == EState::FadingOut)
	{
		// Someone else travels: the screen goes black at once and the fade's own travel never runs.
		Callback = nullptr;
		bCallbackFired = true;
		CallbackTime = FPlatformTime::Seconds();
		State = EState::HeldBlack;
		Alpha = 1.0f;
		PushAlpha();
	}
}

void FZQTravelFade::HandleTravelFailure()
{
	if (!IsCovering())
	{
		return;
	}
	// Dropped before the reveal, so a failure during the fade-out cannot be followed by the fade's
	// own travel.
	Callback = nullptr;
	Start(TEXT("failure"));
}

void FZQTravelFade::HandleMapLoaded(UWorld* LoadedWorld)
{
	UGameInstance* GameInstance = Owner.Get();
	if (!IsCovering() || !LoadedWorld || !GameInstance || LoadedWorld->GetGameInstance() != GameInstance)
	{
		return;
	}
	AttachLayer();
	MapLoadedTime = FPlatformTime::Seconds();
	bMapLoaded = true;
	// A world that already began play before this call is armed here instead of waiting for
	// HandleWorldBeginPlay.
	if (LoadedWorld->HasBegunPlay() && LoadedWorld->PersistentLevel && LoadedWorld->PersistentLevel->Actors.Num() > 0)
	{
		Arm(LoadedWorld);
	}
}

void FZQTravelFade::HandleWorldBeginPlay(UWorld* BegunWorld)
{
	Arm(BegunWorld);
}

void FZQTravelFade::Arm(UWorld* BegunWorld)
{
	UGameInstance* GameInstance = Owner.Get();
	// Only the first fitting world behind the black counts. A seamless travel's stop on the
	// transition map is passed over, so the destination's begin play is the one that arms the
	// reveal.
	if (State != EState::HeldBlack || !bTravelBegan || bWorldBegan || !GameInstance || !BegunWorld || BegunWorld->GetGameInstance() != GameInstance
		|| IsTransitionWorld(*GameInstance, *BegunWorld))
	{
		return;
	}
	WorldBeganFrame = GFrameCounter;
	bWorldBegan = true;
}

void FZQTravelFade::SetFade(EState InState, float InAlpha)
{
	if (InState == EState::Idle)
	{
		End();
		return;
	}
	// The ramps go on from here, over the owner's world.
	State = InState;
	Alpha = InAlpha;
	StartAlpha = InAlpha;
	StartTime = FPlatformTime::Seconds();
	UGameInstance* GameInstance = Owner.Get();
	// Tick ends a fade-out whose world is not the owner's current one, so the world has to be set
	// along with the state.
	World = GameInstance ? GameInstance->GetWorld() : nullptr;
	if (!Layer.IsValid())
	{
		Layer = SNew(SZQTravelFadeLayer);
		Layer->SetVisibility(EVisibility::Visible);
	}
	AttachLayer();
	PushAlpha();
}

void FZQTravelFade::AttachLayer()
{
	UGameInstance* GameInstance = Owner.Get();
	UGameViewportClient* Client = GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
	if (!Layer.IsValid() || !Client)
	{
		return;
	}
	const TSharedPtr<SWidget> Content = ZQViewportContent::GetCurrent(*Client);
	if (!Content.IsValid())
	{
		return;
	}
	// Nothing to do while the layer still sits in the current content; this keeps the call from
	// Tick cheap.
	if (Host.Pin() == Content && Layer->IsParentValid())
	{
		return;
	}
	// Removed from its former place first, because a Slate widget should have only one parent at a
	// time.
	ZQViewportContent::Remove(HostClient.Get(), Host.Pin(), Layer.ToSharedRef());
	Client->AddViewportWidgetContent(Layer.ToSharedRef(), LayerZOrder);
	HostClient = Client;
	Host = Content;
}

void FZQTravelFade::DetachLayer()
{
	if (Layer.IsValid())
	{
		ZQViewportContent::Remove(HostClient.Get(), Host.Pin(), Layer.ToSharedRef());
	}
	Layer.Reset();
	HostClient.Reset();
	Host.Reset();
}

void FZQTravelFade::PushAlpha()
{
	if (!Layer.IsValid())
	{
		return;
	}
	const bool bActive = IsCovering();
	Layer->Alpha = FMath::IsFinite(Alpha) ? FMath::Clamp(Alpha, 0.0f, 1.0f) : 0.0f;
	Layer->bBlockInput = bActive;
	Layer->SetVisibility(bActive ? EVisibility::Visible : EVisibility::HitTestInvisible);
}

void FZQTravelFade::End()
{
	if (State != EState::Idle)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("Travel fade to %s revealed the screen early: end."), *Url);
	}
	Reset();
}

// The common way back to Idle; it neither logs nor runs the callback. Begin relies on it for a
// clean start and sets only some of the fields afterwards, so a new field that belongs to one fade
// must be cleared here too.
void FZQTravelFade::Reset()
{
	DetachLayer();
	State = EState::Idle;
	Url.Reset();
	World.Reset();
	Callback = nullptr;
	bReduceMotion = false;
	Alpha = 0.0f;
	StartAlpha = 0.0f;
	StartTime = 0.0;
	BlackFrame = 0;
	bBlackFrameSet = false;
	bCallbackFired = false;
	CallbackTime = 0.0;
	bTravelBegan = false;
	MapLoadedTime = 0.0;
	bMapLoaded = false;
	WorldBeganFrame = 0;
	bWorldBegan = false;
}
