// Player camera managers: modifiers over the view of every frame, finding and adding them, the
// shake modifier with its running shakes, the locked field of view and the view target.

#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraShakeBase.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineGameTest.h"
#include "FrameworkFixtures.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "UObject/UnrealType.h"

// Tests the player camera manager in a running one-player game. Recording modifiers are put into
// its list, Tick runs a frame, and the shared list of seen views shows which modifiers ran, in
// what order and with what field of view. Other tests look at the shake modifier, the reflected
// properties and the view target. SetUp must run first, because it empties the shared list and
// fetches the camera that the helpers use.
class FCameraTest : public FEngineGameTest
{
protected:
	void SetUp() override
	{
		// The list is static and outlives a test, so entries of an earlier test would otherwise
		// show up in this one's comparisons.
		URecordingCameraModifier::Seen().Reset();
		StartGame(1);
		Camera = GetPlayerController()->PlayerCameraManager;
		ASSERT_NE(Camera, nullptr);
	}

	// Label, priority and field of view can only be set once the manager has made the modifier, so
	// it enters the list twice. A class the manager will not make trips the check.
	URecordingCameraModifier* AddRecorder(UClass* Class, const TCHAR* Label, uint8 Priority, float NewFOV)
	{
		URecordingCameraModifier* Modifier = Cast<URecordingCameraModifier>(Camera->AddNewCameraModifier(Class));
		check(Modifier);
		Modifier->Label = Label;
		Modifier->Priority = Priority;
		Modifier->NewFOV = NewFOV;
		// The list was ordered when the modifier came in; re-add it under its real priority.
		Camera->RemoveCameraModifier(Modifier);
		Camera->AddCameraModifierToList(Modifier);
		return Modifier;
	}

	// The modifier list as the plugin reads it: the manager's reflected ModifierList.
	int32 CountModifiers() const
	{
		const FProperty* List = APlayerCameraManager::StaticClass()->FindPropertyByName(TEXT("ModifierList"));
		check(List);
		// The cast does not verify the element type, so the type written here must match the
		// declaration of ModifierList exactly.
		return List->ContainerPtrToValuePtr<TArray<TObjectPtr<UCameraModifier>>>(Camera)->Num();
	}

	// Copies the entries and empties the list, so each comparison covers only the frames since the
	// last call.
	static TArray<FString> TakeSeen()
	{
		TArray<FString> Seen = URecordingCameraModifier::Seen();
		URecordingCameraModifier::Seen().Reset();
		return Seen;
	}

	APlayerCameraManager* Camera = nullptr;
};

TEST_F(FCameraTest, ModifiersChangeTheViewOfEveryFrameInPriorityOrder)
{
	// The modifiers are added in the reverse of their running order, so the order seen below comes
	// from the priorities, where 10 runs before 200, and not from insertion.
	URecordingCameraModifier* Late = AddRecorder(URecordingCameraModifier::StaticClass(), TEXT("late"), 200, 100.0f);
	URecordingCameraModifier* Early = AddRecorder(UOtherCameraModifier::StaticClass(), TEXT("early"), 10, 80.0f);
	EXPECT_EQ(Late->GetCameraOwner(), Camera);

	Tick();
	// Entries are written before the override. Early sees the default 90 and sets 80, late sees
	// that 80 and sets 100, and 100 is what the camera ends up with.
	EXPECT_EQ(TakeSeen(), TArray<FString>({TEXT("early 90"), TEXT("late 80")}));
	EXPECT_EQ(Camera->GetFOVAngle(), 100.0f);
	EXPECT_EQ(Camera->GetCameraCacheView().FOV, 100.0f);

	// A modifier that answers true keeps the later ones from the view.
	Early->bStop = true;
	Tick();
	EXPECT_EQ(TakeSeen(), TArray<FString>({TEXT("early 90")}));
	EXPECT_EQ(Camera->GetFOVAngle(), 80.0f);

	// Early still has bStop set, but a disabled modifier is not called, so it can neither stop
	// late nor change the starting 90.
	Early->DisableModifier();
	Tick();
	EXPECT_EQ(TakeSeen(), TArray<FString>({TEXT("late 90")}));

	// A locked field of view is where every frame starts.
	Camera->SetFOV(70.0f);
	// With NewFOV at 0 the recorder leaves the view alone, so the 70 read from the camera comes
	// from the lock.
	Late->NewFOV = 0.0f;
	Tick();
	EXPECT_EQ(TakeSeen(), TArray<FString>({TEXT("late 70")}));
	EXPECT_EQ(Camera->GetFOVAngle(), 70.0f);
	Camera->UnlockFOV();
	Tick();
	EXPECT_EQ(TakeSeen(), TArray<FString>({TEXT("late 90")}));

	// Frames stop reaching the camera once the game is gone.
	StopGame();
	Tick();
	EXPECT_EQ(TakeSeen(), TArray<FString>());
}

TEST_F(FCameraTest, ModifiersSeeTheViewsProjectionAndAspectRatio)
{
	// NewFOV is 0 so that this modifier only observes; LastView keeps a copy of the view it
	// received.
	URecordingCameraModifier* Modifier = AddRecorder(URecordingCameraModifier::StaticClass(), TEXT("view"), 127, 0.0f);
	struct FCase
	{
		const char* Name;
		bool bOrthographic;
		float AspectRatio;
		bool bConstrain;
	};
	const FCase Cases[] = {
		{"perspective 4:3", false, 1.33333333f, false},
		{"orthographic", true, 1.33333333f, false},
		{"constrained 16:9", false, 1.77777777f, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Camera->bIsOrthographic = Case.bOrthographic;
		Camera->DefaultAspectRatio = Case.AspectRatio;
		Camera->bDefaultConstrainAspectRatio = Case.bConstrain;
		Tick();
		EXPECT_EQ(Modifier->LastView.ProjectionMode, Case.bOrthographic ? ECameraProjectionMode::Orthographic : ECameraProjectionMode::Perspective);
		// Exact float comparison is intended: the manager's default must reach the view unchanged.
		EXPECT_EQ(Modifier->LastView.AspectRatio, Case.AspectRatio);
		EXPECT_EQ(Modifier->LastView.bConstrainAspectRatio, Case.bConstrain);
		// The view carries no constraint of its own; the local player's holds.
		EXPECT_FALSE(Modifier->LastView.AspectRatioAxisConstraint.IsSet());
	}
	EXPECT_EQ(GetLocalPlayer()->AspectRatioAxisConstraint, AspectRatio_MaintainXFOV);
}

TEST_F(FCameraTest, ModifiersAreFoundByTheirExactClassAndAddingOneMayFail)
{
	// Every manager starts with its shake modifier, also held in the reflected CachedCameraShakeMod.
	UCameraModifier_CameraShake* Shake = Cast<UCameraModifier_CameraShake>(Camera->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass()));
	ASSERT_NE(Shake, nullptr);
	const FObjectProperty* Cached = CastField<FObjectProperty>(APlayerCameraManager::StaticClass()->FindPropertyByName(TEXT("CachedCameraShakeMod")));
	ASSERT_NE(Cached, nullptr);
	EXPECT_EQ(Cached->GetObjectPropertyValue_InContainer(Camera), Shake);

	EXPECT_EQ(Camera->FindCameraModifierByClass(URecordingCameraModifier::StaticClass()), nullptr);
	UCameraModifier* Other = Camera->AddNewCameraModifier(UOtherCameraModifier::StaticClass());
	ASSERT_NE(Other, nullptr);
	// A subclass does not answer for its base class.
	EXPECT_EQ(Camera->FindCameraModifierByClass(URecordingCameraModifier::StaticClass()), nullptr);
	EXPECT_EQ(Camera->FindCameraModifierByClass(UOtherCameraModifier::StaticClass()), Other);

	struct FCase
	{
		const char* Name;
		UClass* Class;
		bool bRefuse;
		bool bAdded;
	};
	// The refusing row uses the same concrete class as the first row, so the refusal is the only
	// reason for its failure.
	const FCase Cases[] = {
		{"concrete class", URecordingCameraModifier::StaticClass(), false, true},
		{"abstract base", UCameraModifier::StaticClass(), false, false},
		{"no class", nullptr, false, false},
		{"manager refuses", URecordingCameraModifier::StaticClass(), true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Set for each row, also to false, so that no row inherits the setting of the one before.
		StandIn::SetRefuseNewCameraModifiers(Camera, Case.bRefuse);
		// Modifiers that were added stay in the list, so the count is taken afresh for every row
		// and compared as a difference.
		const int32 Before = CountModifiers();
		UCameraModifier* Added = Camera->AddNewCameraModifier(Case.Class);
		EXPECT_EQ(Added != nullptr, Case.bAdded);
		EXPECT_EQ(CountModifiers(), Before + (Case.bAdded ? 1 : 0));
	}

	EXPECT_TRUE(Camera->RemoveCameraModifier(Shake));
	EXPECT_FALSE(Camera->RemoveCameraModifier(Shake));
	// Removing the shake modifier must also clear the cached pointer, or the manager would go on
	// naming a modifier that has left its list.
	EXPECT_EQ(Cached->GetObjectPropertyValue_InContainer(Camera), nullptr);
}

TEST_F(FCameraTest, TheShakeModifierListsRunningShakesUntilTheyFinish)
{
	UCameraModifier_CameraShake* ShakeModifier = Cast<UCameraModifier_CameraShake>(Camera->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass()));
	ASSERT_NE(ShakeModifier, nullptr);
	FAddCameraShakeParams Half;
	Half.Scale = 0.5f;
	UCameraShakeBase* First = ShakeModifier->AddCameraShake(USteadyCameraShake::StaticClass(), Half);
	UCameraShakeBase* Second = ShakeModifier->AddCameraShake(USteadyCameraShake::StaticClass(), FAddCameraShakeParams());
	// The base class cannot be made into a running shake. The call returns null and adds no entry,
	// which is why two shakes are expected below.
	EXPECT_EQ(ShakeModifier->AddCameraShake(UCameraShakeBase::StaticClass(), Half), nullptr);

	TArray<FActiveCameraShakeInfo> Active;
	ShakeModifier->GetActiveCameraShakes(Active);
	ASSERT_EQ(Active.Num(), 2);
	EXPECT_EQ(Active[0].ShakeInstance, First);
	EXPECT_EQ(Active[0].ShakeInstance->ShakeScale, 0.5f);
	EXPECT_EQ(Active[1].ShakeInstance->ShakeScale, 1.0f);

	// The running shakes survive a collection; a stopped one leaves at the next camera update.
	const TWeakObjectPtr<UCameraShakeBase> WeakSecond = Second;
	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(WeakSecond.IsValid());
	First->StopShake();
	Tick();
	// The same array is passed each time without a reset, and the counts go 2, 1, 0, so the call
	// replaces the old contents instead of appending.
	ShakeModifier->GetActiveCameraShakes(Active);
	ASSERT_EQ(Active.Num(), 1);
	EXPECT_EQ(Active[0].ShakeInstance, Second);

	// Unlike StopShake above, this empties the list at once, with no Tick in between.
	ShakeModifier->RemoveAllCameraShakes();
	ShakeModifier->GetActiveCameraShakes(Active);
	EXPECT_EQ(Active.Num(), 0);
	EXPECT_TRUE(Second->IsFinished());
}

TEST_F(FCameraTest, TheViewTargetIsTheControllerUnlessSetOtherwise)
{
	URecordingCameraModifier* Modifier = AddRecorder(URecordingCameraModifier::StaticClass(), TEXT("target"), 127, 0.0f);
	APlayerController* Controller = GetPlayerController();
	EXPECT_EQ(Camera->GetViewTarget(), Controller);
	EXPECT_EQ(Camera->GetOwningPlayerController(), Controller);

	APawn* Pawn = GetGameWorld()->SpawnActor<APawn>();
	Camera->SetViewTarget(Pawn);
	// The target is set on the camera and read through the modifier, which shows that the modifier
	// asks its owner each time and keeps no target of its own.
	EXPECT_EQ(Modifier->GetViewTarget(), Pawn);
	EXPECT_TRUE(Modifier->GetViewTarget()->IsA(APawn::StaticClass()));
	// Null does not leave the camera without a target; it falls back to the owning controller.
	Camera->SetViewTarget(nullptr);
	EXPECT_EQ(Modifier->GetViewTarget(), Controller);
	EXPECT_EQ(Modifier->GetWorld(), GetGameWorld());
}
