// The runtime's driver registry: when drivers attach, refresh, detach and finish a batch, what a
// second registration of a key does, the live-runtime list, and drivers registered for the whole
// process through the public interface.
#include "Drivers/ZQDriverAdapter.h"
#include "DriverTestSupport.h"
#include "ITavroSettingsDriver.h"
#include "Runtime/ZQRuntimeListener.h"
#include "RuntimeTestFixtures.h"
#include "ZQModel.h"

namespace
{
	// A process-wide driver that answers from its fields and counts what it was asked.
	class FPublicDriver final : public ITavroSettingsDriver
	{
	public:
		explicit FPublicDriver(const TCHAR* InKey) : Key(InKey) {}

		FName GetKey() const override { return Key; }
		bool IsAvailable(const FTavroDriverContext& Context) const override
		{
			LastContext = Context;
			return true;
		}
		FText GetUnavailableReason(const FTavroDriverContext&) const override { return FText::FromString(TEXT("Not here.")); }
		FTavroSettingsValue Read(const FTavroDriverContext&) const override { return ReadValue; }
		bool Apply(const FTavroDriverContext&, const FTavroSettingsValue& Value) override
		{
			Applied.Add(Value);
			return true;
		}
		void GetOptions(const FTavroDriverContext&, TArray<FTavroSettingOption>& OutOptions) const override { OutOptions.Append(Options); }
		// True here and in GetAuxFlag, where the built-in display.vsync driver says false to both,
		// so a test can tell from the answers which of the two serves the key.
		bool IsPerPlayer() const override { return true; }
		bool GetAuxFlag() const override { return true; }
		void FinishApply() override { ++FinishApplyCount; }

		FName Key;
		FTavroSettingsValue ReadValue;
		TArray<FTavroSettingOption> Options;
		// Mutable because IsAvailable, which fills it, is const. It holds the context of the last
		// such call only, so a test can see what the adapter passed on.
		mutable FTavroDriverContext LastContext;
		TArray<FTavroSettingsValue> Applied;
		int32 FinishApplyCount = 0;
	};

	const char* const VsyncRecipe = "page display \"Display\" {\n"
									"  toggle vsync \"VSync\" {\n"
									"    bind driver display.vsync\n"
									"  }\n"
									"}\n";

	// Names each entry of the live list by its place in Known, counting from one: index 0 gives
	// "R1". An entry that is not in Known, or whose runtime has died and pins to null, gives "?".
	// The pointers in Known are only compared, so they may belong to runtimes already destroyed.
	TArray<FString> LiveRuntimeIds(const TArray<FZQRuntime*>& Known)
	{
		TArray<FString> Ids;
		for (const TWeakPtr<FZQRuntime>& Entry : FZQRuntime::GetLiveRuntimes())
		{
			const int32 Index = Known.IndexOfByKey(Entry.Pin().Get());
			Ids.Add(Index == INDEX_NONE ? FString(TEXT("?")) : FString::Printf(TEXT("R%d"), Index + 1));
		}
		return Ids;
	}
}

class FTavroDriverRegistryTest : public FTavroRuntimeTest
{
protected:
	// Shared by all journal drivers of a test, and in one test by a delegate handler too, so a
	// single array shows the order of events across them. The loops reset it before anything of a
	// new case runs.
	TArray<FString> Journal;

	// Makes a new object on each call. The registry tells drivers apart by object, so two calls
	// with one key give two drivers, and registering the second replaces the first.
	TSharedRef<FZQSettingDriver> Driver(const TCHAR* Key, const TCHAR* Name) { return MakeShared<FJournalDriver>(Key, Name, Journal); }
};

TEST_F(FTavroDriverRegistryTest, StartAndShutdownAttachAndDetachEachDriverOncePerAttachment)
{
	struct FCase
	{
		const char* Steps;
		// Attach and detach both run in order of registration: a then b each time, not reversed on
		// the way out.
		TArray<FString> Journal;
		int32 StartedBroadcasts;
	};
	const FCase Cases[] = {
		{"", {}, 0},
		{"shutdown", {}, 0},
		{"start", {TEXT("Attach a"), TEXT("Attach b")}, 1},
		{"start start", {TEXT("Attach a"), TEXT("Attach b")}, 1},
		{"start shutdown shutdown", {TEXT("Attach a"), TEXT("Attach b"), TEXT("Detach a"), TEXT("Detach b")}, 1},
		{"start shutdown start", {TEXT("Attach a"), TEXT("Attach b"), TEXT("Detach a"), TEXT("Detach b"), TEXT("Attach a"), TEXT("Attach b")}, 2},
		// Registered while started: attached at once; while configured: at the next start.
		{"start late", {TEXT("Attach a"), TEXT("Attach b"), TEXT("Attach c")}, 1},
		{"late start", {TEXT("Attach a"), TEXT("Attach b"), TEXT("Attach c")}, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Steps);
		Journal.Reset();
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		Runtime->RegisterDriver(Driver(TEXT("test.a"), TEXT("a")));
		Runtime->RegisterDriver(Driver(TEXT("test.b"), TEXT("b")));
		int32 StartedBroadcasts = 0;
		Runtime->OnStarted().AddLambda([&StartedBroadcasts] { ++StartedBroadcasts; });
		TArray<FString> Steps;
		FString(Case.Steps).ParseIntoArray(Steps, TEXT(" "));
		for (const FString& Step : Steps)
		{
			if (Step == TEXT("start"))
			{
				Runtime->Start();
			}
			else if (Step == TEXT("shutdown"))
			{
				Runtime->Shutdown();
			}
			else
			{
				Runtime->RegisterDriver(Driver(TEXT("test.c"), TEXT("c")));
			}
		}
		// The built-in drivers attach and detach silently; only the journal drivers write.
		EXPECT_EQ(Journal, Case.Journal);
		EXPECT_EQ(StartedBroadcasts, Case.StartedBroadcasts);
		// The count is tested first because Last on an empty array is out of range, as in the ""
		// case. The rule holds for these cases because "late" stands only next to a "start"; a
		// case of "late" alone would need another expectation.
		EXPECT_EQ(Runtime->IsStarted(), Steps.Num() > 0 && Steps.Last() != TEXT("shutdown"));
	}
}

TEST_F(FTavroDriverRegistryTest, AHostFolderRuntimeAttachesOnlyWhenPrimary)
{
	struct FCase
	{
		const char* Name;
		bool bCommandlet;
		const TCHAR* StorageFolder;
		bool bPrimary;
		TArray<FString> Journal;
	};
	const FCase Cases[] = {
		{"game", false, TEXT(""), false, {TEXT("Attach a"), TEXT("Detach a")}},
		{"host folder, primary", false, TEXT("Host"), true, {TEXT("Attach a"), TEXT("Detach a")}},
		{"host folder", false, TEXT("Host"), false, {}},
		{"commandlet", true, TEXT(""), false, {TEXT("Attach a"), TEXT("Detach a")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Journal.Reset();
		FZQRuntimeOptions Options;
		Options.bCommandlet = Case.bCommandlet;
		Options.StorageFolder = Case.StorageFolder;
		Options.bPrimary = Case.bPrimary;
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		Runtime->RegisterDriver(Driver(TEXT("test.a"), TEXT("a")));
		// A commandlet runtime is never started by the engine; started by hand it attaches as a
		// game does but may not serve the engine.
		Runtime->Start();
		Runtime->Shutdown();
		EXPECT_EQ(Journal, Case.Journal);
		// Attaching and serving the engine are separate answers. The game and the primary host
		// folder do both and the plain host folder does neither, but the commandlet writes its
		// attach and detach and still gives false here.
		EXPECT_EQ(Runtime->CanApplyEngineValues(), !Case.bCommandlet && (FString(Case.StorageFolder).IsEmpty() || Case.bPrimary));
	}
}

TEST_F(FTavroDriverRegistryTest, DriversOfOneKeyAttachReplaceAndFinishTheirBatchesOnce)
{
	// Steps: "start", "shutdown", "+<name>" registers that journal driver under test.k (the same
	// object each time), "touch <name>" adds it to the batch, "commit" ends the batch, "apply"
	// applies the two settings bound to test.k as one change set. "values" is OnValuesChanged.
	struct FCase
	{
		const char* Steps;
		// "values" shows where the broadcasts fall. Registering before the start makes none, so
		// "+first start" gives Attach first, values. Registering on a started runtime makes one
		// after the attach, so "start +first" gives values, Attach first, values.
		TArray<FString> Journal;
		const TCHAR* Serving;
		const TCHAR* Replaced;
	};
	const FCase Cases[] = {
		{"+first start shutdown", {TEXT("Attach first"), TEXT("values"), TEXT("Detach first")}, TEXT("first"), TEXT("")},
		{"start +first", {TEXT("values"), TEXT("Attach first"), TEXT("values")}, TEXT("first"), TEXT("")},
		// Replaced once: the first driver stays behind the one that serves the key, attached when it
		// was; the start attaches only the drivers that serve their keys.
		{"+first +second start shutdown", {TEXT("Attach second"), TEXT("values"), TEXT("Detach second")}, TEXT("second"), TEXT("first")},
		{"start +first +second", {TEXT("values"), TEXT("Attach first"), TEXT("values"), TEXT("Attach second"), TEXT("values")}, TEXT("second"), TEXT("first")},
		// Replaced twice: the second driver leaves for good, the first stays.
		{"start +first +second +third shutdown",
			{TEXT("values"), TEXT("Attach first"), TEXT("values"), TEXT("Attach second"), TEXT("values"), TEXT("Detach second"), TEXT("Attach third"), TEXT("values"),
				TEXT("Detach third"), TEXT("Detach first")},
			TEXT("third"), TEXT("first")},
		{"+first +second +third start", {TEXT("Attach third"), TEXT("values")}, TEXT("third"), TEXT("first")},
		// The same object again changes nothing: no attach, no replacement, no re-apply.
		{"start +first +first", {TEXT("values"), TEXT("Attach first"), TEXT("values")}, TEXT("first"), TEXT("")},
		{"+first +first start", {TEXT("Attach first"), TEXT("values")}, TEXT("first"), TEXT("")},
		// A batch finishes each touched driver once, in the order first touched.
		{"start +first +second touch second touch first touch second commit commit",
			{TEXT("values"), TEXT("Attach first"), TEXT("values"), TEXT("Attach second"), TEXT("values"), TEXT("FinishApply second"), TEXT("FinishApply first")},
			TEXT("second"), TEXT("first")},
		{"start +first apply", {TEXT("values"), TEXT("Attach first"), TEXT("values"), TEXT("FinishApply first"), TEXT("values")}, TEXT("first"), TEXT("")},
		// A driver detached by its replacement leaves the batch it was touched in.
		{"start +first +second touch second +third commit",
			{TEXT("values"), TEXT("Attach first"), TEXT("values"), TEXT("Attach second"), TEXT("values"), TEXT("Detach second"), TEXT("Attach third"), TEXT("values")},
			TEXT("third"), TEXT("first")},
	};
	const FName Key(TEXT("test.k"));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Steps);
		Journal.Reset();
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		// Two settings share test.k, so applying both goes through one driver. The "apply" case
		// then shows a single FinishApply for the batch, not one per setting.
		ASSERT_TRUE(UseRecipe(*Runtime, "page p {\n  toggle a \"A\" {\n    bind driver test.k\n  }\n  toggle b \"B\" {\n    bind driver test.k\n  }\n}\n"));
		Runtime->OnValuesChanged().AddLambda([this] { Journal.Add(TEXT("values")); });
		// Holds one object per name. "+first +first" must hand over the same object twice, since a
		// second object under the same key would count as a replacement.
		TMap<FString, TSharedRef<FZQSettingDriver>> Made;
		TArray<FString> Steps;
		FString(Case.Steps).ParseIntoArray(Steps, TEXT(" "));
		// An index loop, because "touch" takes the word after it as its argument and moves Index
		// past it.
		for (int32 Index = 0; Index < Steps.Num(); ++Index)
		{
			const FString& Step = Steps[Index];
			if (Step == TEXT("start"))
			{
				Runtime->Start();
			}
			else if (Step == TEXT("shutdown"))
			{
				Runtime->Shutdown();
			}
			else if (Step == TEXT("commit"))
			{
				Runtime->CommitTouchedDrivers();
			}
			else if (Step == TEXT("apply"))
			{
				// Applies the shared values as they stand. The journal has FinishApply before the
				// values broadcast, so listeners hear of the change once the driver has finished
				// its batch.
				Runtime->ApplyChangeSet(Runtime->GetSharedValues(), std::vector<std::string>{"p.a", "p.b"}, EZQChangeOrigin::Change);
			}
			else if (Step == TEXT("touch"))
			{
				Runtime->GetDriverRegistry().Touch(Made.FindChecked(Steps[++Index]));
			}
			else
			{
				// Drops the leading "+", so "+first" becomes "first". Any word not matched above
				// lands here, so a misspelt step would register a driver under what remains of it.
				const FString Name = Step.RightChop(1);
				if (!Made.Contains(Name))
				{
					Made.Add(Name, MakeShared<FJournalDriver>(TEXT("test.k"), *Name, Journal));
				}
				Runtime->RegisterDriver(Made.FindChecked(Name));
			}
		}
		EXPECT_EQ(Journal, Case.Journal);
		const FZQDriverRegistry& Registry = Runtime->GetDriverRegistry();
		const TSharedRef<FZQSettingDriver>* Serving = Registry.GetDrivers().Find(Key);
		const TSharedRef<FZQSettingDriver>* Replaced = Registry.GetReplacedDrivers().Find(Key);
		// Finds the name by comparing addresses, because all the drivers share one key. A null
		// from Find, when the map has no entry, gives the empty name that the table uses for none.
		const auto NameOf = [&Made](const TSharedRef<FZQSettingDriver>* Driver) {
			for (const TPair<FString, TSharedRef<FZQSettingDriver>>& Entry : Made)
			{
				if (Driver && &Entry.Value.Get() == &Driver->Get())
				{
					return Entry.Key;
				}
			}
			return FString();
		};
		EXPECT_EQ(U8(NameOf(Serving)), U8(Case.Serving));
		EXPECT_EQ(U8(NameOf(Replaced)), U8(Case.Replaced));
		// Holds at the end of every case: the batch is emptied by the commit or the apply, and a
		// touched driver that gets detached leaves it earlier.
		EXPECT_EQ(Registry.GetTouchedDrivers().Num(), 0);
	}
}

TEST_F(FTavroDriverRegistryTest, RefreshReachesAttachedDriversAndABatchFinishesEachTouchedDriverOnce)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const TSharedRef<FZQSettingDriver> A = Driver(TEXT("test.a"), TEXT("a"));
	const TSharedRef<FZQSettingDriver> B = Driver(TEXT("test.b"), TEXT("b"));
	Runtime->RegisterDriver(A);
	Runtime->RegisterDriver(B);

	// Nothing is attached before the start, so a refresh reaches no driver.
	Runtime->RefreshDrivers();
	EXPECT_EQ(Journal, TArray<FString>());

	Runtime->Start();
	Journal.Reset();
	Runtime->RefreshDrivers();
	EXPECT_EQ(Journal, TArray<FString>({TEXT("Refresh a"), TEXT("Refresh b")}));

	Journal.Reset();
	// Touched in the reverse of registration order, so the result b, a can only come from the
	// order of touching. The second commit below finds an empty batch and must write nothing more.
	Runtime->GetDriverRegistry().Touch(B);
	Runtime->GetDriverRegistry().Touch(A);
	Runtime->CommitTouchedDrivers();
	Runtime->CommitTouchedDrivers();
	EXPECT_EQ(Journal, TArray<FString>({TEXT("FinishApply b"), TEXT("FinishApply a")}));
	EXPECT_EQ(Runtime->GetDriverRegistry().GetTouchedDrivers().Num(), 0);
}

TEST_F(FTavroDriverRegistryTest, TheLiveListHoldsEachRuntimeOnceAndDropsTheDeadAtTheNextRegistration)
{
	TArray<FZQRuntime*> Known;
	TSharedPtr<FZQRuntime> R1 = MakeRuntime();
	const TSharedRef<FZQRuntime> R2 = MakeRuntime();
	Known = {R1.Get(), &R2.Get()};
	// R3 below is listed without such a call, so MakeRuntime already makes a runtime live. These
	// calls register R1 and R2 a second time, and the list must still hold each once.
	R1->RegisterLiveRuntime();
	R2->RegisterLiveRuntime();
	EXPECT_EQ(LiveRuntimeIds(Known), TArray<FString>({TEXT("R1"), TEXT("R2")}));

	R1.Reset();
	// Registering R3 is what clears the dead entry, so the list is read only after it. R1's old
	// pointer stays in Known to keep the numbering, which is why the others are still R2 and R3.
	const TSharedRef<FZQRuntime> R3 = MakeRuntime();
	Known.Add(&R3.Get());
	EXPECT_EQ(LiveRuntimeIds(Known), TArray<FString>({TEXT("R2"), TEXT("R3")}));
}

TEST_F(FTavroDriverRegistryTest, AProcessWideDriverTakesTheBuiltInKeyInRuntimesThatBecomeLiveAfterwards)
{
	const TSharedRef<FZQRuntime> Before = MakeRuntime();
	// Kept to compare by address later: registering a driver for the whole process must not swap
	// the one in a runtime that already exists.
	FZQSettingDriver* const BuiltIn = Before->FindDriverByName(FName(TEXT("display.vsync")));
	const TSharedRef<FPublicDriver> Public = MakeShared<FPublicDriver>(TEXT("display.vsync"));
	ITavroSettingsDriver::RegisterProcessWide(Public);

	const TSharedRef<FZQRuntime> After = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*After, VsyncRecipe));
	FZQSettingDriver* const Adapter = After->FindDriverByName(FName(TEXT("display.vsync")));
	ASSERT_NE(Adapter, nullptr);
	EXPECT_TRUE(Adapter->IsPerPlayer());
	EXPECT_TRUE(Adapter->GetAuxFlag());
	ASSERT_TRUE(After->GetDriverRegistry().GetReplacedDrivers().Contains(FName(TEXT("display.vsync"))));
	// The built-in driver was registered first and stays behind the adapter; its false flag,
	// against the adapter's true, tells which one this is.
	EXPECT_FALSE(After->GetDriverRegistry().GetReplacedDrivers().FindChecked(FName(TEXT("display.vsync")))->GetAuxFlag());

	// The runtime that was live before keeps its built-in driver.
	EXPECT_EQ(Before->FindDriverByName(FName(TEXT("display.vsync"))), BuiltIn);

	// The adapter hands the setting's id and the binding's parameters on, and keeps the wrapped
	// driver out of the engine-facing hooks.
	const FZQDriverContext Context{&After.Get(), After->GetModel().FindSetting("display.vsync"), nullptr};
	EXPECT_TRUE(Adapter->IsAvailable(Context));
	EXPECT_FSTREQ(Public->LastContext.SettingId, FString(TEXT("display.vsync")));
	EXPECT_FALSE(Adapter->IsEngineSaved());
	EXPECT_FALSE(Adapter->NeedsReapply(Context, zq::Value::FromBool(true)));
	EXPECT_FALSE(Adapter->RequiresRestart(Context, zq::Value::FromBool(true)));
	// Touch takes the shared reference held by the registry, not the raw Adapter pointer. After
	// was never started, so finishing a batch does not depend on a start.
	After->GetDriverRegistry().Touch(After->GetDriverRegistry().GetDrivers().FindChecked(FName(TEXT("display.vsync"))));
	After->CommitTouchedDrivers();
	EXPECT_EQ(Public->FinishApplyCount, 1);
}

TEST_F(FTavroDriverRegistryTest, TheAdapterConvertsValuesAndOptionsBetweenTheTwoForms)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const TSharedRef<FPublicDriver> Public = MakeShared<FPublicDriver>(TEXT("game.own"));
	FZQDriverAdapter Adapter(Public);
	const FZQDriverContext Context{&Runtime.Get(), nullptr, nullptr};

	struct FReadCase
	{
		ETavroSettingsValueType Type;
		const TCHAR* Text;
		FString Expected;
	};
	const FReadCase ReadCases[] = {
		{ETavroSettingsValueType::Bool, TEXT(""), TEXT("bool true")},
		{ETavroSettingsValueType::Number, TEXT(""), TEXT("number 2.5")},
		{ETavroSettingsValueType::String, TEXT("héllo"), TEXT("string héllo")},
		{ETavroSettingsValueType::None, TEXT("ignored"), TEXT("none ")},
	};
	for (const FReadCase& Case : ReadCases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Expected));
		// All fields are filled, and Type alone decides which one comes through: the Bool row also
		// carries 2.5 but must read as "bool true", and the None row drops its text.
		Public->ReadValue = FTavroSettingsValue();
		Public->ReadValue.Type = Case.Type;
		Public->ReadValue.Bool = true;
		Public->ReadValue.Number = 2.5;
		Public->ReadValue.String = Case.Text;
		const zq::Value Value = Adapter.Read(Context);
		// Indexed by the numeric value of the kind, so the order here must match the enum.
		static const char* const Kinds[] = {"none", "bool", "number", "string"};
		// The text is taken as UTF-8, so "héllo" comes back unchanged only if both conversions
		// keep the accent. For None the text is empty, which leaves the trailing blank in "none ".
		EXPECT_FSTREQ(FString(Kinds[uint8(Value.kind)]) + TEXT(" ") + UTF8_TO_TCHAR(Value.ToText().c_str()), Case.Expected);
	}

	struct FApplyCase
	{
		zq::Value Value;
		ETavroSettingsValueType Type;
		bool bBool;
		double Number;
		const TCHAR* String;
	};
	// On the way out all three fields are set from the value, whatever its type, so a driver may
	// read the form it wants: 0.25 arrives as true, 0.25 and "0.25", and the string "12" also as
	// the number 12.
	const FApplyCase ApplyCases[] = {
		{zq::Value::FromBool(true), ETavroSettingsValueType::Bool, true, 1.0, TEXT("true")},
		{zq::Value::FromBool(false), ETavroSettingsValueType::Bool, false, 0.0, TEXT("false")},
		{zq::Value::FromNumber(0.25), ETavroSettingsValueType::Number, true, 0.25, TEXT("0.25")},
		{zq::Value::FromNumber(0.0), ETavroSettingsValueType::Number, false, 0.0, TEXT("0")},
		{zq::Value::FromString("12"), ETavroSettingsValueType::String, true, 12.0, TEXT("12")},
		{zq::Value(), ETavroSettingsValueType::None, false, 0.0, TEXT("")},
	};
	for (const FApplyCase& Case : ApplyCases)
	{
		SCOPED_TRACE(Case.Value.ToText());
		Public->Applied.Reset();
		EXPECT_TRUE(Adapter.Apply(Context, Case.Value));
		ASSERT_EQ(Public->Applied.Num(), 1);
		EXPECT_EQ(Public->Applied[0].Type, Case.Type);
		EXPECT_EQ(Public->Applied[0].Bool, Case.bBool);
		EXPECT_EQ(Public->Applied[0].Number, Case.Number);
		EXPECT_FSTREQ(Public->Applied[0].String, FString(Case.String));
	}

	FTavroSettingOption& Option = Public->Options.AddDefaulted_GetRef();
	Option.Id = TEXT("fast");
	Option.Label = FText::FromString(TEXT("Fast"));
	Option.bEnabled = false;
	Option.DisabledReason = FText::FromString(TEXT("Not on this machine."));
	TArray<FZQDriverOption> Rows;
	Adapter.GetOptions(Context, Rows);
	ASSERT_EQ(Rows.Num(), 1);
	EXPECT_FSTREQ(Rows[0].Id, FString(TEXT("fast")));
	EXPECT_FSTREQ(Rows[0].Label.ToString(), FString(TEXT("Fast")));
	EXPECT_FALSE(Rows[0].bAvailable);
	EXPECT_FSTREQ(Rows[0].Reason.ToString(), FString(TEXT("Not on this machine.")));
	EXPECT_FALSE(Rows[0].bFallback);
}

TEST_F(FTavroDriverRegistryTest, AListenerUnbindsItsHandlersItsTickerAndWhatItCached)
{
	struct FCase
	{
		const char* Name;
		bool bRuntimeAlive;
	};
	const FCase Cases[] = {{"runtime alive", true}, {"runtime gone", false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TSharedPtr<FZQRuntime> Runtime = MakeRuntime();
		TArray<FString> Heard;
		FZQRuntimeListener Listener;
		Listener.Runtime = Runtime;
		Listener.RecipesReloadedHandle = Runtime->OnRecipesReloaded().AddLambda([&Heard] { Heard.Add(TEXT("recipes")); });
		Listener.ValuesChangedHandle = Runtime->OnValuesChanged().AddLambda([&Heard] { Heard.Add(TEXT("values")); });
		Listener.SettingChangedHandle = Runtime->OnSettingChanged().AddLambda([&Heard](const FString& Id, ULocalPlayer*) { Heard.Add(Id); });
		// No handle is stored for this binding, so Unbind has to find it by the listener's
		// address. AddRaw keeps nothing alive: left bound, it would point at a Listener that is
		// gone after the loop body.
		Runtime->OnChanged().AddRaw(&Listener, &FZQRuntimeListener::Unbind);
		// Not the listener's: stays bound.
		Runtime->OnValuesChanged().AddLambda([&Heard] { Heard.Add(TEXT("other")); });
		// The core ticker belongs to the process, not to the runtime, so it has to be removed in
		// the "runtime gone" case too. Returning true keeps it running, so if it were left, the
		// Tick below would write "tick".
		Listener.Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("Listener"), 0.0f, [&Heard](float) {
			Heard.Add(TEXT("tick"));
			return true;
		});
		Listener.CachedText = TEXT("60 FPS");
		Listener.Counter = 3;
		if (!Case.bRuntimeAlive)
		{
			Runtime.Reset();
		}

		// In the second case the runtime has already been released, so Unbind must do without its
		// delegates and still clear the ticker, the handles and the cached fields.
		Listener.Unbind();
		Tick();
		if (Runtime.IsValid())
		{
			Runtime->OnRecipesReloaded().Broadcast();
			Runtime->OnValuesChanged().Broadcast();
			Runtime->OnSettingChanged().Broadcast(TEXT("display.vsync"), nullptr);
			EXPECT_FALSE(Runtime->OnChanged().IsBound());
		}
		// The values broadcast still reaches the handler that is not the listener's, which gives
		// one "other". With the runtime gone nothing is broadcast, so the list stays empty.
		EXPECT_EQ(Heard, Case.bRuntimeAlive ? TArray<FString>({TEXT("other")}) : TArray<FString>());
		EXPECT_FALSE(Listener.Runtime.IsValid());
		EXPECT_FALSE(Listener.ValuesChangedHandle.IsValid());
		EXPECT_TRUE(Listener.CachedText.IsEmpty());
		EXPECT_EQ(Listener.Counter, 0);
	}
}
