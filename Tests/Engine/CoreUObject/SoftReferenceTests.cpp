// Soft references: paths that resolve when the object is in memory and load it on demand.

#include "EngineTestHarness.h"
#include "SampleObject.h"
#include "SampleSettings.h"
#include "StandIn/ObjectStandIn.h"
#include "UObject/SoftObjectPtr.h"

// Tests soft object paths and the typed pointers built on them, from parsing text through lookup
// in memory to loading. The first test works on strings alone. The others create an object,
// register a factory for an asset or use native classes, and then compare what Get finds in memory
// with what a load produces. The fixture adds no state to the shared harness, so each test sets up
// the packages and assets it needs.
class FSoftReferenceTest : public FEngineTest
{
};

TEST_F(FSoftReferenceTest, PathsSplitIntoPackageAssetAndSubobject)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Path;
		const TCHAR* Package;
		const TCHAR* Asset;
		const TCHAR* SubPath;
	};
	// Each row holds raw text, the path it becomes and that path's parts. The second row loses its
	// outer spaces and splits at the dot and the colon into /Game/Input/Contexts, Contexts and
	// Pause. The third drops the class prefix and quotes. Without a dot the whole text is the
	// package and the asset is empty.
	const FCase Cases[] = {
		{TEXT("/Game/Maps/Menu.Menu"), TEXT("/Game/Maps/Menu.Menu"), TEXT("/Game/Maps/Menu"), TEXT("Menu"), TEXT("")},
		{TEXT("  /Game/Input/Contexts.Contexts:Pause "), TEXT("/Game/Input/Contexts.Contexts:Pause"), TEXT("/Game/Input/Contexts"), TEXT("Contexts"), TEXT("Pause")},
		{TEXT("World'/Game/Maps/Play.Play'"), TEXT("/Game/Maps/Play.Play"), TEXT("/Game/Maps/Play"), TEXT("Play"), TEXT("")},
		{TEXT("/Game/Maps/Bare"), TEXT("/Game/Maps/Bare"), TEXT("/Game/Maps/Bare"), TEXT(""), TEXT("")},
		{TEXT("None"), TEXT(""), TEXT(""), TEXT(""), TEXT("")},
		{TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
		const FSoftObjectPath Path(Case.Text);
		EXPECT_EQ(Path.ToString(), FString(Case.Path));
		EXPECT_EQ(Path.GetLongPackageName(), FString(Case.Package));
		EXPECT_EQ(Path.GetAssetName(), FString(Case.Asset));
		EXPECT_EQ(Path.GetSubPathString(), FString(Case.SubPath));
		// The expected path also decides the null state: "None" and the empty text give an empty
		// path, so those two rows must be null.
		EXPECT_EQ(Path.IsNull(), FString(Case.Path).IsEmpty());
	}
	// Letter case plays no part in equality, so two spellings of one path are the same reference.
	EXPECT_EQ(FSoftObjectPath(TEXT("/Game/A.A")), FSoftObjectPath(TEXT("/game/a.a")));
}

TEST_F(FSoftReferenceTest, ReferencesToObjectsInMemoryResolveWithoutLoading)
{
	UPackage* Package = CreatePackage(TEXT("/Game/UI/Title"));
	USampleObject* Title = NewObject<USampleObject>(Package, FName(TEXT("Title")), RF_Public);
	TSoftObjectPtr<USampleObject> FromObject(Title);
	EXPECT_EQ(FromObject.ToString(), FString(TEXT("/Game/UI/Title.Title")));
	EXPECT_EQ(FromObject.Get(), Title);
	EXPECT_EQ(FromObject.GetLongPackageName(), FString(TEXT("/Game/UI/Title")));

	TSoftObjectPtr<USampleObject> FromPath(FSoftObjectPath(TEXT("/Game/UI/Title.Title")));
	EXPECT_EQ(FromPath.Get(), Title);
	EXPECT_FALSE(FromPath.IsPending());
	// The wrong class resolves to nothing.
	TSoftObjectPtr<USampleSettings> WrongClass(FSoftObjectPath(TEXT("/Game/UI/Title.Title")));
	EXPECT_EQ(WrongClass.Get(), nullptr);

	// The pointer keeps its path when the object goes. Get then finds nothing, which makes the
	// reference pending rather than null; only a pointer without a path, like the default one
	// below, is null.
	StandIn::DestroyObject(Title);
	EXPECT_EQ(FromObject.Get(), nullptr);
	EXPECT_TRUE(FromObject.IsPending());
	EXPECT_FALSE(FromObject.IsNull());
	EXPECT_TRUE(TSoftObjectPtr<USampleObject>().IsNull());
}

TEST_F(FSoftReferenceTest, RegisteredAssetsAreMadeOnTheirFirstLoad)
{
	int32 Loads = 0;
	// The factory must create the object in the package and under the name it is handed, or the
	// path check below would fail. Loads is captured by reference and counts the factory's runs.
	StandIn::RegisterAsset(TEXT("/Game/Input/IMC_Default.IMC_Default"), [&Loads](UPackage* Package, FName Name) -> UObject* {
		++Loads;
		USampleObject* Object = NewObject<USampleObject>(Package, Name, RF_Public);
		Object->Tag = TEXT("Loaded");
		return Object;
	});
	TSoftObjectPtr<USampleObject> Reference(FSoftObjectPath(TEXT("/Game/Input/IMC_Default.IMC_Default")));
	// Get only searches memory, so it must not run the factory; the final count of 1 would expose
	// it if it did.
	EXPECT_EQ(Reference.Get(), nullptr);
	EXPECT_TRUE(Reference.IsPending());
	USampleObject* Loaded = Reference.LoadSynchronous();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Tag, FName(TEXT("Loaded")));
	EXPECT_EQ(Loaded->GetPathName(), FString(TEXT("/Game/Input/IMC_Default.IMC_Default")));
	EXPECT_EQ(Reference.Get(), Loaded);
	// A package path alone names the object of the same name inside it.
	EXPECT_EQ(LoadObject<USampleObject>(nullptr, TEXT("/Game/Input/IMC_Default")), Loaded);
	// The object is in memory by now, so this third load call returns it and Loads stays at 1.
	EXPECT_EQ(Reference.LoadSynchronous(), Loaded);
	EXPECT_EQ(Loads, 1);

	EXPECT_EQ(LoadObject<USampleObject>(nullptr, TEXT("/Game/Input/Missing.Missing")), nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("Failed to load '/Game/Input/Missing.Missing'")), 1) << TCHAR_TO_UTF8(*DescribeLog());
	// LOAD_NoWarn silences the same failure, so the log still holds just the one line from the
	// call before.
	EXPECT_EQ(LoadObject<USampleObject>(nullptr, TEXT("/Game/Input/Missing.Missing"), nullptr, LOAD_NoWarn), nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("Failed to load")), 1);
}

TEST_F(FSoftReferenceTest, SoftClassReferencesResolveToClassesOfTheirBase)
{
	// Native classes live under /Script/ and are named without their U prefix, so USampleObject is
	// SampleObject here.
	TSoftClassPtr<UObject> AnyClass(FSoftObjectPath(TEXT("/Script/ReflectionSample.SampleObject")));
	EXPECT_EQ(AnyClass.Get(), USampleObject::StaticClass());
	EXPECT_EQ(AnyClass.LoadSynchronous(), USampleObject::StaticClass());
	TSoftClassPtr<USampleObject> Typed(USampleObject::StaticClass());
	EXPECT_EQ(Typed.ToString(), FString(TEXT("/Script/ReflectionSample.SampleObject")));
	EXPECT_EQ(Typed.Get(), USampleObject::StaticClass());
	// A class that is not the base's (or one of its subclasses) reads as none.
	TSoftClassPtr<USampleSettings> Unrelated(FSoftObjectPath(TEXT("/Script/ReflectionSample.SampleObject")));
	EXPECT_EQ(Unrelated.Get(), nullptr);
	TSoftClassPtr<USampleSettings> Subclass(FSoftObjectPath(TEXT("/Script/ReflectionSample.SampleDerivedSettings")));
	EXPECT_EQ(Subclass.Get(), USampleDerivedSettings::StaticClass());
	EXPECT_EQ(FSoftClassPath(TEXT("/Script/ReflectionSample.SampleSettings")).TryLoadClass<USampleSettings>(), USampleSettings::StaticClass());
}
