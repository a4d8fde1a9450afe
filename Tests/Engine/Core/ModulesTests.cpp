/*
 * Checks that the module manager starts and stops modules in a fixed order and that modular
 * features are listed in the order of their registration. The test modules report to the shared
 * ModuleEvents array, because the manager creates them and the test holds no object of its own to
 * ask. A world reset is what shuts the modules down.
 */
#include "EngineTestHarness.h"
#include "Features/IModularFeatures.h"
#include "Modules/ModuleManager.h"

namespace
{
	TArray<FString> ModuleEvents;

	class FFirstTestModule : public IModuleInterface
	{
	public:
		void StartupModule() override
		{
			ModuleEvents.Add(TEXT("first up"));
			// Loading from inside a startup makes the second module start before this one has
			// finished, yet after its "first up" entry.
			FModuleManager::Get().LoadModule(TEXT("SecondTestModule"));
		}
		void ShutdownModule() override { ModuleEvents.Add(TEXT("first down")); }
	};

	class FSecondTestModule : public IModuleInterface
	{
	public:
		void StartupModule() override { ModuleEvents.Add(TEXT("second up")); }
		void ShutdownModule() override { ModuleEvents.Add(TEXT("second down")); }
	};

	// The name is there only to tell the providers apart in the recorded lists.
	struct FProvider : IModularFeature
	{
		explicit FProvider(const TCHAR* InName) : Name(InName) {}
		FString Name;
	};

	class FModulesTest : public FEngineTest
	{
	};
}

IMPLEMENT_MODULE(FFirstTestModule, FirstTestModule)
IMPLEMENT_MODULE(FSecondTestModule, SecondTestModule)

TEST_F(FModulesTest, ModulesStartOnceAndShutDownInReverseOrder)
{
	// The array outlives a single test run, so older entries have to go before the order is
	// compared.
	ModuleEvents.Reset();
	IModuleInterface* First = FModuleManager::Get().LoadModule(TEXT("FirstTestModule"));
	ASSERT_NE(First, nullptr);
	// Names match in any case, and a repeated load returns the running module. A second startup
	// would add another "first up" to the events.
	EXPECT_EQ(FModuleManager::Get().LoadModule(TEXT("firsttestmodule")), First);
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("SecondTestModule")));
	EXPECT_EQ(FModuleManager::Get().LoadModule(TEXT("NoSuchModule")), nullptr);

	StandIn::ResetWorld();
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("FirstTestModule")));
	EXPECT_EQ(ModuleEvents, TArray<FString>({TEXT("first up"), TEXT("second up"), TEXT("second down"), TEXT("first down")}));
}

TEST_F(FModulesTest, ModularFeaturesKeepRegistrationOrder)
{
	const FName Type(TEXT("DXGISwapchainProvider"));
	FProvider A(TEXT("A"));
	FProvider B(TEXT("B"));
	FProvider C(TEXT("C"));
	TArray<FString> Registered;
	// The cast is unchecked. It holds because this test registers nothing but FProvider objects.
	IModularFeatures::Get().OnModularFeatureRegistered().AddLambda([&Registered](const FName&, IModularFeature* Feature) {
		Registered.Add(static_cast<FProvider*>(Feature)->Name);
	});
	IModularFeatures::Get().RegisterModularFeature(Type, &A);
	IModularFeatures::Get().RegisterModularFeature(Type, &B);
	IModularFeatures::Get().RegisterModularFeature(TEXT("Other"), &C);
	IModularFeatures::Get().RegisterModularFeature(Type, &C);
	IModularFeatures::Get().UnregisterModularFeature(Type, &B);

	TArray<FString> Names;
	{
		// Keeps the feature list from changing while it is walked; the inner block releases the
		// lock before the checks.
		IModularFeatures::FScopedLockModularFeatureList Lock;
		for (FProvider* Provider : IModularFeatures::Get().GetModularFeatureImplementations<FProvider>(Type))
		{
			Names.Add(Provider->Name);
		}
	}
	EXPECT_EQ(Names, TArray<FString>({TEXT("A"), TEXT("C")}));
	// C is announced once for each type it is registered under, and B stays in this list because
	// unregistering takes no announcement back.
	EXPECT_EQ(Registered, TArray<FString>({TEXT("A"), TEXT("B"), TEXT("C"), TEXT("C")}));
	EXPECT_TRUE(IModularFeatures::Get().IsModularFeatureAvailable(TEXT("Other")));
	EXPECT_FALSE(IModularFeatures::Get().IsModularFeatureAvailable(TEXT("Missing")));
}
