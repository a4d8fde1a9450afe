/*
 * Computes a player's camera view and runs modifiers over it. UpdateCamera fills a view from the
 * manager's defaults, passes it along the modifier list in priority order and stores the result in
 * both the view target and the cache. InitializeFor comes first: it sets the controller that
 * serves as the fallback view target and adds the modifier that holds the running camera shakes.
 */
#include "Camera/CameraModifier.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraShakeBase.h"
#include "Camera/PlayerCameraManager.h"
#include "EngineLog.h"
#include "GameFramework/PlayerController.h"
#include "UObject/GCObject.h"

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	SetViewTarget(PC);
	// A repeated call keeps the existing shake modifier. If modifiers were refused the pointer
	// stays null, and the next call tries again.
	if (!CachedCameraShakeMod)
	{
		CachedCameraShakeMod = Cast<UCameraModifier_CameraShake>(AddNewCameraModifier(UCameraModifier_CameraShake::StaticClass()));
	}
	// An update of zero length fills the cached view, so it can be read before the first real
	// update.
	UpdateCamera(0.0f);
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
	FMinimalViewInfo POV;
	// A locked field of view counts only above 0: with LockedFOV 0 and DefaultFOV 90 the view gets
	// 90.
	POV.FOV = LockedFOV > 0.0f ? LockedFOV : DefaultFOV;
	POV.DesiredFOV = POV.FOV;
	POV.AspectRatio = DefaultAspectRatio;
	POV.bConstrainAspectRatio = bDefaultConstrainAspectRatio;
	POV.ProjectionMode = bIsOrthographic ? ECameraProjectionMode::Orthographic : ECameraProjectionMode::Perspective;
	POV.OrthoWidth = DefaultOrthoWidth;
	ApplyCameraModifiers(DeltaTime, POV);
	ViewTarget.POV = POV;
	CameraCachePOV = POV;
}

void APlayerCameraManager::ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	// A modifier may add or remove modifiers while it runs, so the update runs over a copy.
	ModifiersBeingApplied = ModifierList;
	for (UCameraModifier* Modifier : ModifiersBeingApplied)
	{
		// The first modifier that returns true ends the pass, so one with a low Priority number
		// can keep later ones from running.
		if (IsValid(Modifier) && !Modifier->IsDisabled() && Modifier->ModifyCamera(DeltaTime, InOutPOV))
		{
			break;
		}
	}
	ModifiersBeingApplied.Reset();
}

float APlayerCameraManager::GetFOVAngle() const
{
	// Without a lock this is the angle from the last update, including what modifiers did to it.
	return LockedFOV > 0.0f ? LockedFOV : CameraCachePOV.FOV;
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget.Target = NewViewTarget ? NewViewTarget : PCOwner.Get();
}

UCameraModifier* APlayerCameraManager::AddNewCameraModifier(TSubclassOf<UCameraModifier> ModifierClass)
{
	UClass* Class = ModifierClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || bRefuseNewModifiers)
	{
		return nullptr;
	}
	UCameraModifier* NewModifier = NewObject<UCameraModifier>(this, Class);
	return AddCameraModifierToList(NewModifier) ? NewModifier : nullptr;
}

bool APlayerCameraManager::AddCameraModifierToList(UCameraModifier* NewModifier)
{
	if (!NewModifier || bRefuseNewModifiers || ModifierList.Contains(NewModifier))
	{
		return false;
	}
	// Before the first modifier that runs later; among equal priorities the newest runs last.
	int32 InsertIndex = ModifierList.Num();
	for (int32 Index = 0; Index < ModifierList.Num(); ++Index)
	{
		// The strict comparison places a newcomer after its equals: adding priority 5 to 1, 5, 9
		// inserts at index 2.
		if (ModifierList[Index] && ModifierList[Index]->Priority > NewModifier->Priority)
		{
			InsertIndex = Index;
			break;
		}
	}
	ModifierList.Insert(NewModifier, InsertIndex);
	NewModifier->AddedToCamera(this);
	return true;
}

bool APlayerCameraManager::RemoveCameraModifier(UCameraModifier* ModifierToRemove)
{
	if (!ModifierToRemove || ModifierList.Remove(ModifierToRemove) == 0)
	{
		return false;
	}
	// Forgetting the cached pointer lets a later InitializeFor make a new shake modifier.
	if (CachedCameraShakeMod == ModifierToRemove)
	{
		CachedCameraShakeMod = nullptr;
	}
	return true;
}

UCameraModifier* APlayerCameraManager::FindCameraModifierByClass(TSubclassOf<UCameraModifier> ModifierClass)
{
	for (UCameraModifier* Modifier : ModifierList)
	{
		// Only the exact class matches; a modifier of a derived class is not found.
		if (Modifier && Modifier->GetClass() == ModifierClass.Get())
		{
			return Modifier;
		}
	}
	return nullptr;
}

void APlayerCameraManager::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	APlayerCameraManager* This = static_cast<APlayerCameraManager*>(InThis);
	// Reported by hand so that the garbage collector knows of the reference held inside
	// ViewTarget.
	Collector.AddReferencedObject(This->ViewTarget.Target, This);
}

void UCameraModifier::AddedToCamera(APlayerCameraManager* Camera)
{
	CameraOwner = Camera;
}

bool UCameraModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	(void)DeltaTime;
	(void)InOutPOV;
	// False lets the modifiers after this one run.
	return false;
}

void UCameraModifier::DisableModifier(bool bImmediate)
{
	(void)bImmediate;
	// The modifier stays in the camera's list and keeps its place; ApplyCameraModifiers passes
	// over it until it is enabled again.
	bDisabled = true;
}

void UCameraModifier::EnableModifier()
{
	bDisabled = false;
}

AActor* UCameraModifier::GetViewTarget() const
{
	return CameraOwner ? CameraOwner->GetViewTarget() : nullptr;
}

UWorld* UCameraModifier::GetWorld() const
{
	return CameraOwner ? CameraOwner->GetWorld() : nullptr;
}

void UCameraShakeBase::StopShake(bool bImmediately)
{
	(void)bImmediately;
	// Only marks the shake; the owning modifier drops it in its next ModifyCamera.
	bFinished = true;
}

UCameraShakeBase* UCameraModifier_CameraShake::AddCameraShake(TSubclassOf<UCameraShakeBase> NewShake, const FAddCameraShakeParams& Params)
{
	UClass* Class = NewShake.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UCameraShakeBase* Shake = NewObject<UCameraShakeBase>(this, Class);
	Shake->ShakeScale = Params.Scale;
	FActiveCameraShakeInfo Info;
	Info.ShakeInstance = Shake;
	ActiveShakes.Add(Info);
	return Shake;
}

void UCameraModifier_CameraShake::GetActiveCameraShakes(TArray<FActiveCameraShakeInfo>& ActiveCameraShakes) const
{
	ActiveCameraShakes = ActiveShakes;
}

void UCameraModifier_CameraShake::RemoveAllCameraShakes(bool bImmediately)
{
	for (const FActiveCameraShakeInfo& Info : ActiveShakes)
	{
		if (Info.ShakeInstance)
		{
			// Stopped before the list is emptied, so code that still holds the shake sees it as
			// finished.
			Info.ShakeInstance->StopShake(bImmediately);
		}
	}
	ActiveShakes.Empty();
}

bool UCameraModifier_CameraShake::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	(void)DeltaTime;
	(void)InOutPOV;
	// Finished or destroyed shakes leave the list here, so until this runs GetActiveCameraShakes
	// can still return them.
	ActiveShakes.RemoveAll([](const FActiveCameraShakeInfo& Info) { return !IsValid(Info.ShakeInstance) || Info.ShakeInstance->IsFinished(); });
	return false;
}

void UCameraModifier_CameraShake::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UCameraModifier_CameraShake* This = static_cast<UCameraModifier_CameraShake*>(InThis);
	for (FActiveCameraShakeInfo& Info : This->ActiveShakes)
	{
		// Without this report the collector could destroy a shake that is still in the list.
		Collector.AddReferencedObject(Info.ShakeInstance, This);
	}
}
