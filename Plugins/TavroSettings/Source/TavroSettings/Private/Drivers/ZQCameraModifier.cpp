// The camera modifier's steps: camera shakes scaled once per shake, and the field of view set
// relative to the game's own or as an absolute angle.
#include "Drivers/ZQCameraModifier.h"

#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraShakeBase.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "UObject/UnrealType.h"

#include <cmath>

namespace
{
	constexpr double HalfDegreesToRadians = UE_DOUBLE_PI / 360.0;

	// Cinematic cameras keep their own lens; they are known by class name, their module being optional.
	bool IsCinematicCamera(const AActor* Actor)
	{
		static const FName CineCameraName(TEXT("CineCameraActor"));
		for (const UClass* Class = Actor ? Actor->GetClass() : nullptr; Class; Class = Class->GetSuperClass())
		{
			if (Class->GetFName() == CineCameraName)
			{
				return true;
			}
		}
		return false;
	}
}

bool UZQCameraModifier::ModifyCamera(float, FMinimalViewInfo& InOutPOV)
{
	ScaleShakes();
	ApplyFov(InOutPOV);
	return false;
}

UCameraModifier_CameraShake* UZQCameraModifier::FindShakeModifier()
{
	if (UCameraModifier_CameraShake* Cached = CachedShakeModifier.Get())
	{
		return Cached;
	}
	APlayerCameraManager* Manager = GetCameraOwner();
	if (!Manager)
	{
		return nullptr;
	}
	// The manager keeps its shake modifier in a property the engine does not expose otherwise.
	static const FObjectPropertyBase* const CachedShakeProperty =
		CastField<FObjectPropertyBase>(APlayerCameraManager::StaticClass()->FindPropertyByName(TEXT("CachedCameraShakeMod")));
	UCameraModifier_CameraShake* ShakeModifier = nullptr;
	if (CachedShakeProperty)
	{
		ShakeModifier = Cast<UCameraModifier_CameraShake>(CachedShakeProperty->GetObjectPropertyValue_InContainer(Manager));
	}
	if (!ShakeModifier)
	{
		ShakeModifier = Cast<UCameraModifier_CameraShake>(Manager->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass()));
	}
	CachedShakeModifier = ShakeModifier;
	return ShakeModifier;
}

void UZQCameraModifier::ScaleShakes()
{
	if (ShakeScale == 1.0f && ShakeBaseScales.IsEmpty())
	{
		return;
	}
	UCameraModifier_CameraShake* ShakeModifier = FindShakeModifier();
	if (!ShakeModifier)
	{
		return;
	}
	TArray<FActiveCameraShakeInfo> Shakes;
	ShakeModifier->GetActiveCameraShakes(Shakes);
	// Finished shakes drop out with the old map.
	TMap<TWeakObjectPtr<UCameraShakeBase>, FZQShakeScales> Scales;
	for (const FActiveCameraShakeInfo& Info : Shakes)
	{
		UCameraShakeBase* Shake = Info.ShakeInstance;
		if (!Shake)
		{
			continue;
		}
		// A shake the game re-scaled since the last update is based on its new scale.
		const FZQShakeScales* Known = ShakeBaseScales.Find(Shake);
		const float Base = Known && Known->Applied == Shake->ShakeScale ? Known->Base : Shake->ShakeScale;
		Shake->ShakeScale = FMath::Clamp(Base * ShakeScale, 0.0f, 1.0f);
		Scales.Add(Shake, FZQShakeScales{Base, Shake->ShakeScale});
	}
	ShakeBaseScales = MoveTemp(Scales);
}

void UZQCameraModifier::ApplyFov(FMinimalViewInfo& InOutPOV) const
{
	if (FovMode == ETavroSettingsFovMode::Off || !(DesiredFov > 0.0f) || InOutPOV.ProjectionMode == ECameraProjectionMode::Orthographic)
	{
		return;
	}
	if (IsCinematicCamera(GetViewTarget()))
	{
		return;
	}
	const double Fov = FMath::Clamp(double(DesiredFov), 5.0, 170.0);
	const double HalfFov = Fov * HalfDegreesToRadians;
	double Result;
	if (FovMode == ETavroSettingsFovMode::Absolute)
	{
		EAspectRatioAxisConstraint Constraint = AspectRatio_MaintainXFOV;
		if (InOutPOV.AspectRatioAxisConstraint.IsSet())
		{
			Constraint = InOutPOV.AspectRatioAxisConstraint.GetValue();
		}
		else if (const APlayerCameraManager* Manager = GetCameraOwner())
		{
			const APlayerController* Controller = Manager->GetOwningPlayerController();
			if (const ULocalPlayer* Player = Controller ? Controller->GetLocalPlayer() : nullptr)
			{
				Constraint = Player->AspectRatioAxisConstraint;
			}
		}
		if ((!InOutPOV.bConstrainAspectRatio && Constraint != AspectRatio_MaintainYFOV) || !(InOutPOV.AspectRatio > 0.0f))
		{
			Result = Fov;
		}
		else
		{
			// The setting is the horizontal angle at 16:9; the vertical angle it implies holds for
			// the view's own aspect ratio.
			Result = 2.0 * std::atan(std::tan(HalfFov) * 0.5625 * InOutPOV.AspectRatio) / (2.0 * HalfDegreesToRadians);
		}
	}
	else
	{
		const double Reference = FMath::Clamp(double(ReferenceFov), 5.0, 170.0);
		if (std::fabs(Fov - Reference) <= 1e-8)
		{
			return;
		}
		// Scales the game's own angle, so that its zooms keep their proportion.
		const double Current = FMath::Clamp(double(InOutPOV.FOV), 1.0, 170.0);
		Result = 2.0 * std::atan(std::tan(Current * HalfDegreesToRadians) * std::tan(HalfFov) / std::tan(Reference * HalfDegreesToRadians)) / (2.0 * HalfDegreesToRadians);
	}
	InOutPOV.FOV = static_cast<float>(FMath::Clamp(Result, 1.0, 170.0));
}
