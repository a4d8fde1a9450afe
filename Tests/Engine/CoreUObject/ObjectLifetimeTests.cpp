// Objects: names and paths, lookups, casts, weak pointers, the garbage collector and world resets.

#include "EngineTestHarness.h"
#include "SampleObject.h"
#include "SampleSettings.h"
#include "StandIn/ObjectStandIn.h"
#include "UObject/GCObject.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectArray.h"
#include "UObject/UObjectHash.h"

// Adds nothing to FEngineTest. The tests count on starting with fresh names and an empty log.
class FObjectLifetimeTest : public FEngineTest
{
};

TEST_F(FObjectLifetimeTest, NewObjectsGetUniqueNamesAndPaths)
{
	// Without a name, an object gets its class name and a number counted from 0.
	USampleObject* First = NewObject<USampleObject>();
	USampleObject* Second = NewObject<USampleObject>();
	// Begins a chain of three nested objects, so that paths with one and with two levels below the
	// top object can be checked.
	USampleObject* Named = NewObject<USampleObject>(GetTransientPackage(), FName(TEXT("ZQ_PauseAction")));
	USampleObject* Inner = NewObject<USampleObject>(Named, FName(TEXT("Inner")));
	USampleObject* Deeper = NewObject<USampleObject>(Inner, FName(TEXT("Deeper")));
	UPackage* Package = CreatePackage(TEXT("/Game/Maps/Menu"));
	USampleObject* Asset = NewObject<USampleObject>(Package, FName(TEXT("Menu")));
	USampleObject* Sub = NewObject<USampleObject>(Asset, FName(TEXT("Level")));

	struct FCase
	{
		UObject* Object;
		const TCHAR* Name;
		const TCHAR* Path;
	};
	const FCase Cases[] = {
		{First, TEXT("SampleObject_0"), TEXT("/Engine/Transient.SampleObject_0")},
		{Second, TEXT("SampleObject_1"), TEXT("/Engine/Transient.SampleObject_1")},
		{Named, TEXT("ZQ_PauseAction"), TEXT("/Engine/Transient.ZQ_PauseAction")},
		// Objects inside a package's top-level object are written with a colon, deeper ones with a dot.
		{Inner, TEXT("Inner"), TEXT("/Engine/Transient.ZQ_PauseAction:Inner")},
		{Deeper, TEXT("Deeper"), TEXT("/Engine/Transient.ZQ_PauseAction:Inner.Deeper")},
		{Asset, TEXT("Menu"), TEXT("/Game/Maps/Menu.Menu")},
		{Sub, TEXT("Level"), TEXT("/Game/Maps/Menu.Menu:Level")},
		{Package, TEXT("/Game/Maps/Menu"), TEXT("/Game/Maps/Menu")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
		EXPECT_EQ(Case.Object->GetName(), FString(Case.Name));
		EXPECT_EQ(Case.Object->GetPathName(), FString(Case.Path));
		// With no outer given, the full path must lead back to the same object, so path writing
		// and lookup are held to the same rules.
		EXPECT_EQ(StaticFindObject(UObject::StaticClass(), nullptr, Case.Path), Case.Object);
	}
	EXPECT_EQ(First->GetFullName(), FString(TEXT("SampleObject /Engine/Transient.SampleObject_0")));
	EXPECT_EQ(Deeper->GetOutermost(), GetTransientPackage());
	// The search begins at the direct outer and stops at the first match, so it gives Inner and
	// not Named.
	EXPECT_EQ(Deeper->GetTypedOuter<USampleObject>(), Inner);
	// Looks through the whole chain of outers; Named is two levels up.
	EXPECT_TRUE(Deeper->IsIn(Named));
	// With an outer to stop at, the path is relative to it and has no package part.
	EXPECT_EQ(Sub->GetPathName(Asset), FString(TEXT("Level")));
	EXPECT_NE(First->GetUniqueID(), Second->GetUniqueID());
	EXPECT_EQ(FindObject<USampleObject>(Named, TEXT("Inner.Deeper")), Deeper);
	// An object of that name exists but has another class, so the lookup gives null.
	EXPECT_EQ(FindObject<USampleSettings>(Named, TEXT("Inner")), nullptr);
	EXPECT_EQ(FindObjectWithOuter(Named, USampleObject::StaticClass()), Inner);
}

TEST_F(FObjectLifetimeTest, MakingAnObjectUnderATakenNameReplacesItOrFails)
{
	USampleObject* Original = NewObject<USampleObject>(GetTransientPackage(), FName(TEXT("Shared")));
	// Any value other than the default of 0.5 will do: it shows below that the properties were set
	// afresh.
	Original->Ratio = 9.0;
	TWeakObjectPtr<USampleObject> Weak(Original);
	// The same class: made again in place, so older pointers see the new object.
	USampleObject* Again = NewObject<USampleObject>(GetTransientPackage(), FName(TEXT("Shared")));
	EXPECT_EQ(Again, Original);
	EXPECT_EQ(Again->Ratio, 0.5);
	// The weak pointer was made before the replacement and still resolves, because the object kept
	// its place in the object table.
	EXPECT_EQ(Weak.Get(), Again);

	// An object of another class cannot be made in place, so the call returns null, logs one line
	// and leaves the name with its holder.
	USampleSettings* Other = NewObject<USampleSettings>(GetTransientPackage(), FName(TEXT("Shared")));
	EXPECT_EQ(Other, nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("Cannot make Shared of SampleSettings")), 1) << TCHAR_TO_UTF8(*DescribeLog());

	// A name held by garbage is given to the new object.
	Original->MarkAsGarbage();
	USampleSettings* Replacement = NewObject<USampleSettings>(GetTransientPackage(), FName(TEXT("Shared")));
	ASSERT_NE(Replacement, nullptr);
	// Both objects were made under this name, and the lookup has to pass over the garbage one.
	EXPECT_EQ(FindObject<UObject>(GetTransientPackage(), TEXT("Shared")), Replacement);
}

TEST_F(FObjectLifetimeTest, AbstractClassesHaveNoInstances)
{
	UClass* Abstract = FindObject<UClass>(nullptr, TEXT("/Script/ReflectionSample.SampleAbstract"));
	ASSERT_NE(Abstract, nullptr);
	// The static type is only UObject; the class to make is passed at run time, so the refusal
	// must happen there too, with null and a log line.
	EXPECT_EQ(NewObject<UObject>(GetTransientPackage(), Abstract), nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("the class is abstract")), 1) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FObjectLifetimeTest, CastsFollowTheClassHierarchy)
{
	// Held as a plain UObject so that the casts below have to look at the real class.
	UObject* Settings = NewObject<USampleDerivedSettings>();
	EXPECT_EQ(Cast<USampleSettings>(Settings), Settings);
	EXPECT_EQ(Cast<USampleDerivedSettings>(Settings), Settings);
	EXPECT_EQ(Cast<USampleObject>(Settings), nullptr);
	EXPECT_EQ(Cast<USampleObject>(static_cast<UObject*>(nullptr)), nullptr);
	// An exact cast takes only the named class itself, so an object of a derived class gives null.
	EXPECT_EQ(ExactCast<USampleSettings>(Settings), nullptr);
	EXPECT_TRUE(Settings->IsA<USampleSettings>());
	EXPECT_FALSE(Settings->IsA(USampleObject::StaticClass()));
	const UObject* ConstSettings = Settings;
	const USampleSettings* Typed = Cast<USampleSettings>(ConstSettings);
	EXPECT_EQ(Typed, Settings);
	// Casting from an object pointer wrapper must give the same answer as casting from a raw
	// pointer.
	TObjectPtr<UObject> Pointer(Settings);
	EXPECT_EQ(Cast<USampleSettings>(Pointer), Settings);
}

TEST_F(FObjectLifetimeTest, WeakPointersTellTheirStates)
{
	struct FCase
	{
		const char* Description;
		// A function and not a finished pointer, so that each object is made and changed when its
		// row runs, not while the table is being built.
		TFunction<TWeakObjectPtr<USampleObject>()> Make;
		bool bValid;
		bool bStale;
		bool bExplicitlyNull;
	};
	const FCase Cases[] = {
		{"never set", [] { return TWeakObjectPtr<USampleObject>(); }, false, false, true},
		{"set to null", [] { return TWeakObjectPtr<USampleObject>(nullptr); }, false, false, true},
		{"live object", [] { return TWeakObjectPtr<USampleObject>(NewObject<USampleObject>()); }, true, false, false},
		{"destroyed object",
			[] {
				USampleObject* Object = NewObject<USampleObject>();
				// Taken while the object is alive; after the destruction there would be nothing
				// valid to point it at.
				TWeakObjectPtr<USampleObject> Weak(Object);
				StandIn::DestroyObject(Object);
				return Weak;
			},
			false, true, false},
		{"object marked as garbage",
			[] {
				USampleObject* Object = NewObject<USampleObject>();
				Object->MarkAsGarbage();
				// Here the pointer is made after the marking. It still remembers an object, so it
				// is stale and not explicitly null.
				return TWeakObjectPtr<USampleObject>(Object);
			},
			false, true, false},
		{"object being destroyed",
			[] {
				USampleObject* Object = NewObject<USampleObject>();
				// Starting the destruction is enough: the pointer stops resolving although the
				// object was not passed to DestroyObject.
				Object->ConditionalBeginDestroy();
				return TWeakObjectPtr<USampleObject>(Object);
			},
			false, true, false},
		// A slot used again by a new object does not revive an old pointer.
		{"slot reused",
			[] {
				USampleObject* Object = NewObject<USampleObject>();
				TWeakObjectPtr<USampleObject> Weak(Object);
				StandIn::DestroyObject(Object);
				// The result is dropped on purpose; the object is made only to take the place just
				// freed.
				NewObject<USampleObject>();
				return Weak;
			},
			false, true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Description);
		TWeakObjectPtr<USampleObject> Weak = Case.Make();
		EXPECT_EQ(Weak.IsValid(), Case.bValid);
		// Get must agree with IsValid, so a caller may test either one.
		EXPECT_EQ(Weak.Get() != nullptr, Case.bValid);
		// Stale and explicitly null exclude each other: the first means there once was an object,
		// the second that there was none. A live pointer is neither.
		EXPECT_EQ(Weak.IsStale(), Case.bStale);
		EXPECT_EQ(Weak.IsExplicitlyNull(), Case.bExplicitlyNull);
	}
}

TEST_F(FObjectLifetimeTest, InternalFlagsAreReadFromTheObjectsSlotOfTheObjectTable)
{
	struct FCase
	{
		const char* Description;
		TFunction<void(USampleObject&)> Change;
		EInternalObjectFlags Flags;
		bool bGarbage;
	};
	const FCase Cases[] = {
		{"new object", [](USampleObject&) {}, EInternalObjectFlags::None, false},
		{"rooted", [](USampleObject& Object) { Object.AddToRoot(); }, EInternalObjectFlags::RootSet, false},
		{"marked as garbage", [](USampleObject& Object) { Object.MarkAsGarbage(); }, EInternalObjectFlags::Garbage, true},
		{"garbage cleared",
			[](USampleObject& Object) {
				Object.MarkAsGarbage();
				Object.ClearGarbage();
			},
			EInternalObjectFlags::None, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Description);
		// A new object for each row, so flags set by one change do not show in the next.
		USampleObject* Object = NewObject<USampleObject>();
		Case.Change(*Object);
		// The unique ID doubles as the object's index in the object table.
		const FUObjectItem* Item = GUObjectArray.IndexToObject(int32(Object->GetUniqueID()));
		ASSERT_NE(Item, nullptr);
		EXPECT_EQ(Item->Object, Object);
		EXPECT_EQ(Object->GetInternalFlags(), Case.Flags);
		// The object and its table slot must report the same flags; code that reads only the table
		// would otherwise disagree with the object.
		EXPECT_EQ(Item->GetFlags(), Case.Flags);
		EXPECT_EQ(Object->IsGarbage(), Case.bGarbage);
		// True when at least one of the given flags is set. No row makes its object unreachable,
		// so the answer follows the garbage flag alone.
		EXPECT_EQ(Object->HasAnyInternalFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable), Case.bGarbage);
		EXPECT_FALSE(Object->IsUnreachable());
		// Undoes the row that roots its object, which would otherwise keep it through later
		// collections.
		Object->RemoveFromRoot();
	}
	EXPECT_EQ(GUObjectArray.IndexToObject(-1), nullptr);
	// Valid indices end one below the count, so the count itself is already out of range and gives
	// null, as a negative index does.
	EXPECT_EQ(GUObjectArray.IndexToObject(GUObjectArray.GetObjectArrayNum()), nullptr);
}

TEST_F(FObjectLifetimeTest, GarbageCollectionKeepsWhatIsReachable)
{
	// Remembered before the collection, so that the same default object can be recognised
	// afterwards.
	UObject* Defaults = USampleObject::StaticClass()->GetDefaultObject();
	USampleObject* Root = NewObject<USampleObject>();
	Root->AddToRoot();
	USampleObject* HeldByProperty = NewObject<USampleObject>();
	USampleObject* HeldInArray = NewObject<USampleObject>();
	USampleObject* HeldTransitively = NewObject<USampleObject>();
	USampleObject* HeldStrongly = NewObject<USampleObject>();
	// The outer object gets no variable of its own: Inner is the only thing that can keep it
	// alive.
	USampleObject* Inner = NewObject<USampleObject>(NewObject<USampleObject>(), FName(TEXT("Inner")));
	USampleObject* OnlyWeak = NewObject<USampleObject>();
	USampleObject* Unreferenced = NewObject<USampleObject>();
	USampleObject* Garbage = NewObject<USampleObject>();
	Root->Target = HeldByProperty;
	// Garbage is put in a rooted object's array on purpose, to show that its mark outweighs a
	// reference that would keep any other object.
	Root->Children = {HeldInArray, Garbage};
	HeldInArray->Target = HeldTransitively;
	// A weak reference from a rooted object, which must not keep its target.
	Root->WeakTarget = OnlyWeak;
	Inner->AddToRoot();
	Garbage->MarkAsGarbage();
	// Keeps its object from outside the object graph: nothing reachable from Root refers to it.
	TStrongObjectPtr<USampleObject> Strong(HeldStrongly);

	struct FCase
	{
		const char* Description;
		// Weak, so that the table keeps nothing alive and can still be asked about objects that
		// have been collected.
		TWeakObjectPtr<USampleObject> Object;
		bool bSurvives;
	};
	const FCase Cases[] = {
		{"rooted", Root, true},
		{"in an object property", HeldByProperty, true},
		{"in an array of objects", HeldInArray, true},
		{"through another kept object", HeldTransitively, true},
		{"by a strong pointer", HeldStrongly, true},
		{"outer of a kept object", Cast<USampleObject>(Inner->GetOuter()), true},
		{"only by a weak pointer", OnlyWeak, false},
		{"by nothing", Unreferenced, false},
		{"marked as garbage", Garbage, false},
	};
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Description);
		EXPECT_EQ(Case.Object.IsValid(), Case.bSurvives);
	}
	// References to collected garbage are cleared; the class default object stays.
	ASSERT_EQ(Root->Children.Num(), 2);
	// The entry is set to null and not removed, so the array keeps its length of 2 and the other
	// index stays valid.
	EXPECT_EQ(Root->Children[1], nullptr);
	EXPECT_FALSE(Root->WeakTarget.IsValid());
	// False asks for the default object only if it exists, so a lost one would show as null and
	// not be made again unnoticed.
	EXPECT_EQ(USampleObject::StaticClass()->GetDefaultObject(false), Defaults);
	EXPECT_FALSE(IsGarbageCollecting());

	// Takes away the two supports, the root flag and the strong pointer, to show that they alone
	// kept their objects.
	Root->RemoveFromRoot();
	Strong.Reset();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	// Indices 0 and 4 are the rows "rooted" and "by a strong pointer", so reordering the table
	// would break these two checks.
	EXPECT_FALSE(Cases[0].Object.IsValid());
	EXPECT_FALSE(Cases[4].Object.IsValid());
}

namespace
{
	// A referencer outside the object system.
	class FTestReferencer final : public FGCObject
	{
	public:
		// Hands over the array itself and not copies of its pointers, which lets the collector
		// clear entries in place.
		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObjects(Objects); }
		FString GetReferencerName() const override { return TEXT("FTestReferencer"); }

		TArray<TObjectPtr<USampleObject>> Objects;
	};
}

TEST_F(FObjectLifetimeTest, ReferencersKeepTheirObjectsForTheirLifetime)
{
	USampleObject* Kept = NewObject<USampleObject>();
	USampleObject* Dropped = NewObject<USampleObject>();
	TWeakObjectPtr<USampleObject> WeakKept(Kept);
	TWeakObjectPtr<USampleObject> WeakDropped(Dropped);
	{
		// The inner scope sets how long the referencer lives. Its end drops the references, and
		// the collection after it shows the difference.
		FTestReferencer Referencer;
		Referencer.Objects = {Kept, Dropped};
		// Both objects are referenced alike; only this mark separates them, so Dropped goes while
		// Kept stays.
		Dropped->MarkAsGarbage();
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
		EXPECT_TRUE(WeakKept.IsValid());
		EXPECT_FALSE(WeakDropped.IsValid());
		// A garbage object's reference is cleared in the referencer too.
		EXPECT_EQ(Referencer.Objects[1], nullptr);
	}
	// The same call as before, but now without the referencer, so Kept is collected too.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_FALSE(WeakKept.IsValid());
}

TEST_F(FObjectLifetimeTest, IsGarbageCollectingCanBeForcedForTests)
{
	EXPECT_FALSE(IsGarbageCollecting());
	// Only sets what the query reports; no collection runs here. The world reset below clears it
	// again.
	StandIn::SetGarbageCollecting(true);
	EXPECT_TRUE(IsGarbageCollecting());
	StandIn::ResetWorld();
	EXPECT_FALSE(IsGarbageCollecting());
}

TEST_F(FObjectLifetimeTest, ResetWorldDestroysObjectsAndRestartsNaming)
{
	USampleObject* Object = NewObject<USampleObject>();
	EXPECT_EQ(Object->GetName(), FString(TEXT("SampleObject_0")));
	// Rooting protects an object from the collector but not from a world reset.
	Object->AddToRoot();
	TWeakObjectPtr<USampleObject> Weak(Object);
	UPackage* Package = CreatePackage(TEXT("/Game/Temp"));
	TWeakObjectPtr<UPackage> WeakPackage(Package);
	StandIn::ResetWorld();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(WeakPackage.IsValid());
	// The number starts at 0 again, so names in one world do not depend on how many objects an
	// earlier one made.
	EXPECT_EQ(NewObject<USampleObject>()->GetName(), FString(TEXT("SampleObject_0")));
	// The registered types survive.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/ReflectionSample.SampleObject")), USampleObject::StaticClass());
}

TEST_F(FObjectLifetimeTest, DestroyingAnObjectTakesItsInnerObjectsFirst)
{
	USampleObject* Outer = NewObject<USampleObject>();
	USampleObject* Inner = NewObject<USampleObject>(Outer);
	TWeakObjectPtr<USampleObject> WeakInner(Inner);
	TArray<UObject*> Inners;
	GetObjectsWithOuter(Outer, Inners);
	// The list holds the inner object alone; the outer itself is not part of it.
	EXPECT_EQ(Inners, TArray<UObject*>({Inner}));
	StandIn::DestroyObject(Outer);
	EXPECT_FALSE(WeakInner.IsValid());
	// Classes are objects too, but they must outlast any test, so the request is refused with one
	// log line.
	StandIn::DestroyObject(USampleObject::StaticClass());
	EXPECT_EQ(CountLogLinesContaining(TEXT("belongs to the registered types")), 1) << TCHAR_TO_UTF8(*DescribeLog());
}
