// Calls of reflected functions by name: text conversions of every parameter kind, results read
// back, targets of each scope, and the calls that are refused.
#include "DriverTestSupport.h"
#include "ReflectTestTypes.h"
#include "Reflection/ZQReflection.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/ObjectStandIn.h"
#include "UObject/UObjectGlobals.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <thread>

namespace
{
	// Calls functions of the reflected test classes by name and checks what arrives, what comes
	// back and what is refused. Arguments go in as name and text pairs built by Arg, or with an
	// object attached, and the library keeps a text form of what it received in Received. A call's
	// result carries an error, whether the function ran, and the value read back, so a refusal is
	// checked by its message and often by an untouched Received too. Most calls go to an object,
	// others to a class's default object. The last test resolves the target of a binding without
	// calling anything.
	FZQReflectArg Arg(const TCHAR* Name, const TCHAR* Value)
	{
		FZQReflectArg Result;
		Result.Name = Name;
		Result.Value = Value;
		return Result;
	}

	// Unreal's reflected path leaves out the U prefix of the C++ class name.
	const TCHAR* const LibraryPath = TEXT("/Script/ReflectTestTypes.ReflectTestLibrary");
}

class FTavroReflectionCallTest : public FTavroRuntimeTest
{
protected:
	// A new object starts with an empty Received, so text left by an earlier case cannot pass for
	// this one's.
	UReflectTestLibrary* MakeLibrary() { return NewObject<UReflectTestLibrary>(); }
};

TEST_F(FTavroReflectionCallTest, TextArgumentsBecomeParameterValues)
{
	struct FCase
	{
		const TCHAR* Function;
		const TCHAR* Text;
		// What the function received, or the call's error.
		const TCHAR* Expected;
	};
	// Halves round upwards, not away from zero: 2.5 becomes 3 but -2.5 becomes -2, and 1919.5x2.4
	// becomes 1920,2. The enum has the values 0, 1 and 5, so "5" is accepted as Epic while "3"
	// falls into the gap and is refused. The call itself expands no placeholders, so a "$percent"
	// that gets this far is an error.
	const FCase Cases[] = {
		{TEXT("TakeBool"), TEXT("Yes"), TEXT("true")},
		{TEXT("TakeBool"), TEXT(" on "), TEXT("true")},
		{TEXT("TakeBool"), TEXT("2"), TEXT("true")},
		{TEXT("TakeBool"), TEXT("0.5"), TEXT("true")},
		{TEXT("TakeBool"), TEXT("off"), TEXT("false")},
		{TEXT("TakeBool"), TEXT("0"), TEXT("false")},
		{TEXT("TakeBool"), TEXT("maybe"), TEXT("TakeBool.value: 'maybe' is not true or false")},
		{TEXT("TakeInt"), TEXT("2.5"), TEXT("3")},
		{TEXT("TakeInt"), TEXT("-2.5"), TEXT("-2")},
		{TEXT("TakeInt"), TEXT("true"), TEXT("1")},
		{TEXT("TakeInt"), TEXT(" 42 "), TEXT("42")},
		{TEXT("TakeInt"), TEXT("ten"), TEXT("TakeInt.value: 'ten' is not a number")},
		{TEXT("TakeInt"), TEXT(""), TEXT("TakeInt.value: '' is not a number")},
		{TEXT("TakeFloat"), TEXT("0.25"), TEXT("0.25")},
		{TEXT("TakeMode"), TEXT("Medium"), TEXT("1")},
		{TEXT("TakeMode"), TEXT("EReflectTestMode::Epic"), TEXT("5")},
		{TEXT("TakeMode"), TEXT("5"), TEXT("5")},
		{TEXT("TakeMode"), TEXT("3"), TEXT("TakeMode.value: '3' is not a value of EReflectTestMode")},
		{TEXT("TakeMode"), TEXT("Ultra"), TEXT("TakeMode.value: 'Ultra' is not a value of EReflectTestMode")},
		{TEXT("TakePoint"), TEXT("1920x1080"), TEXT("1920,1080")},
		{TEXT("TakePoint"), TEXT("1920 X 1080"), TEXT("1920,1080")},
		{TEXT("TakePoint"), TEXT("1920,1080"), TEXT("1920,1080")},
		{TEXT("TakePoint"), TEXT("1919.5x2.4"), TEXT("1920,2")},
		{TEXT("TakePoint"), TEXT("1920"), TEXT("TakePoint.value: '1920' is not a 2D value (write 1920x1080)")},
		{TEXT("TakeVector"), TEXT("0.5x1.5"), TEXT("0.5,1.5")},
		{TEXT("TakeColor"), TEXT("1x1"), TEXT("TakeColor.value: struct parameter of type LinearColor is not supported")},
		{TEXT("TakeName"), TEXT("Lobby"), TEXT("Lobby")},
		{TEXT("TakeText"), TEXT("Hello"), TEXT("Hello")},
		{TEXT("TakeObject"), TEXT("None"), TEXT("null")},
		{TEXT("TakeObject"), TEXT(""), TEXT("null")},
		{TEXT("TakeObject"), TEXT("Library"), TEXT("TakeObject.value: object parameters take an object, not a literal")},
		{TEXT("TakeList"), TEXT("1"), TEXT("TakeList.value: parameter type TArray is not supported")},
		{TEXT("TakeInt"), TEXT("$percent"), TEXT("TakeInt.value: unresolved variable $percent")},
	};
	for (const FCase& Case : Cases)
	{
		UReflectTestLibrary* Library = MakeLibrary();
		// The parameter is declared as Value, so the lower-case name shows that matching ignores
		// case. Error messages repeat the caller's spelling, hence "TakeBool.value" above.
		const TArray<FZQReflectArg> Args = {Arg(TEXT("value"), Case.Text)};
		const FZQReflectCallResult Result = FZQReflectCall::CallOnObject(Library, Case.Function, Args, FString());
		// One expected column serves both outcomes: the error if there is one, otherwise the text
		// the function recorded.
		const FString Got = Result.Error.Len() > 0 ? Result.Error : Library->Received;
		EXPECT_EQ(U8(Got), U8(Case.Expected)) << ZQText::ToStdString(Case.Function) << " " << ZQText::ToStdString(Case.Text);
		// The function must have run exactly when there is no error, so a failed conversion may
		// not end in a call with a default value.
		EXPECT_EQ(Result.bCalled, Result.Error.IsEmpty()) << ZQText::ToStdString(Case.Function) << " " << ZQText::ToStdString(Case.Text);
	}
}

TEST_F(FTavroReflectionCallTest, ObjectAndOutputSizeArguments)
{
	UReflectTestLibrary* Library = MakeLibrary();
	// The explicit name gives TakeObject something predictable to record, as it stores the
	// object's name.
	UReflectTestLibrary* Other = NewObject<UReflectTestLibrary>(nullptr, FName(TEXT("OtherLibrary")));
	FZQReflectArg ObjectArg = Arg(TEXT("Value"), TEXT(""));
	// The argument's text stays empty, which on its own would pass null, so the recorded name
	// shows that the attached object takes precedence.
	ObjectArg.Object = Other;
	EXPECT_TRUE(FZQReflectCall::CallOnObject(Library, TEXT("TakeObject"), TArray<FZQReflectArg>{ObjectArg}, FString()).Error.IsEmpty());
	EXPECT_EQ(Library->Received, TEXT("OtherLibrary"));

	// An object of another class is refused.
	ObjectArg.Object = NewObject<UReflectTestTwin>(nullptr, FName(TEXT("Twin")));
	EXPECT_EQ(FZQReflectCall::CallOnObject(Library, TEXT("TakeObject"), TArray<FZQReflectArg>{ObjectArg}, FString()).Error, TEXT("TakeObject.Value: Twin is not a ReflectTestLibrary"));

	// `$output` fills a 2D parameter from the output size, whatever the text.
	zq::Parameter Output;
	Output.name = "Value";
	Output.value.kind = zq::TokenKind::Word;
	Output.value.text = "$output";
	// The context holds width, height, percent and value in this order. MakeParams already writes
	// the size as text, 2560x1440, and also sets bOutput.
	const TArray<FZQReflectArg> Args = FZQReflectCall::MakeParams({Output}, FZQValueContext{2560, 1440, 50.0, 0.5});
	ASSERT_EQ(Args.Num(), 1);
	EXPECT_TRUE(Args[0].bOutput);
	EXPECT_EQ(Args[0].Value, TEXT("2560x1440"));
	FZQReflectArg Stale = Args[0];
	// Puts the raw placeholder back as text while the copy keeps its other fields. Parsed as a 2D
	// value this text would fail, so the call has to take the size from the rest of the argument.
	Stale.Value = TEXT("$output");
	EXPECT_TRUE(FZQReflectCall::CallOnObject(Library, TEXT("TakePoint"), TArray<FZQReflectArg>{Stale}, FString()).Error.IsEmpty());
	EXPECT_EQ(Library->Received, TEXT("2560,1440"));
}

TEST_F(FTavroReflectionCallTest, PlaceholdersOfParameterValues)
{
	struct FCase
	{
		const char* Source;
		const TCHAR* Expected;
	};
	// Placeholder names and the words true and false match in any case, and the two words become 1
	// and 0. Text that is not recognised comes back unchanged, so "$other" survives here and is
	// left for the call to refuse.
	const FCase Cases[] = {
		{"$output", TEXT("1280x720")}, {"$OUTPUT", TEXT("1280x720")}, {"$percent", TEXT("75")}, {"$value", TEXT("0.75")},
		{"true", TEXT("1")}, {"False", TEXT("0")}, {"Epic", TEXT("Epic")}, {"$other", TEXT("$other")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ZQDrivers::ExpandValuePlaceholders(ZQText::ToFString(Case.Source), FZQValueContext{1280, 720, 75.0, 0.75}), Case.Expected) << Case.Source;
	}
}

TEST_F(FTavroReflectionCallTest, ResultsReadBackAsValues)
{
	struct FCase
	{
		const TCHAR* Function;
		const TCHAR* OutputParam;
		const char* Value;
		const TCHAR* EnumName;
		const TCHAR* Error;
	};
	// With an empty OutputParam the return value is read, otherwise the named output parameter,
	// whose name matches in any case: "height" finds Height and gives 600. An array is joined with
	// commas, an object gives its path, and an enum fills EnumName besides its value.
	const FCase Cases[] = {
		{TEXT("GetMode"), TEXT(""), "Epic", TEXT("Epic"), TEXT("")},
		{TEXT("GetNames"), TEXT(""), "Low,Mid,High", TEXT(""), TEXT("")},
		{TEXT("GetPoint"), TEXT(""), "1920x1080", TEXT(""), TEXT("")},
		{TEXT("GetSelf"), TEXT(""), "/Engine/Transient.Reader", TEXT(""), TEXT("")},
		{TEXT("GetSize"), TEXT("height"), "600", TEXT(""), TEXT("")},
		{TEXT("GetSize"), TEXT("Depth"), "", TEXT(""), TEXT("GetSize has no parameter named Depth")},
		{TEXT("GetColor"), TEXT(""), "", TEXT(""), TEXT("GetColor.ReturnValue: struct value of type LinearColor is not supported")},
		// A function without a result reads nothing.
		{TEXT("TakePair"), TEXT(""), "", TEXT(""), TEXT("")},
	};
	// The name and the null outer produce the path expected from GetSelf, because an object
	// without an outer goes into the transient package.
	UReflectTestLibrary* Library = NewObject<UReflectTestLibrary>(nullptr, FName(TEXT("Reader")));
	Library->Names = {FName(TEXT("Low")), FName(TEXT("Mid")), FName(TEXT("High"))};
	for (const FCase& Case : Cases)
	{
		const FZQReflectCallResult Result = FZQReflectCall::CallOnObject(Library, Case.Function, {}, Case.OutputParam);
		EXPECT_EQ(U8(Result.Error), U8(Case.Error)) << ZQText::ToStdString(Case.Function);
		EXPECT_EQ(Result.Value.ToText(), Case.Value) << ZQText::ToStdString(Case.Function);
		EXPECT_EQ(U8(Result.EnumName), U8(Case.EnumName)) << ZQText::ToStdString(Case.Function);
	}
}

TEST_F(FTavroReflectionCallTest, RefusedCallsCallNothing)
{
	// Creates a second class with the short name ReflectTestTwin. Without it, the last case would
	// find a single class and the name would not be ambiguous.
	StandIn::FBlueprintClassBuilder(UReflectTestLibrary::StaticClass(), TEXT("ReflectTestTwin"), TEXT("/Game/Blueprints")).Build();
	struct FCase
	{
		const TCHAR* ClassPath;
		const TCHAR* Function;
		const TCHAR* Argument;
		const TCHAR* Error;
	};
	// An Exec function is refused like a native one, as only being callable from Blueprints
	// counts. ReturnValue is a property of the reflected function, yet it is not accepted as an
	// argument, so a caller cannot pass a result in.
	const FCase Cases[] = {
		{LibraryPath, TEXT("NativeOnly"), TEXT(""), TEXT("NativeOnly is not callable from Blueprints")},
		{LibraryPath, TEXT("ConsoleOnly"), TEXT(""), TEXT("ConsoleOnly is not callable from Blueprints")},
		{LibraryPath, TEXT("NoSuchFunction"), TEXT(""), TEXT("/Script/ReflectTestTypes.ReflectTestLibrary has no function NoSuchFunction")},
		{LibraryPath, TEXT("TakeInt"), TEXT("Amount"), TEXT("TakeInt has no parameter named Amount")},
		{LibraryPath, TEXT("GetMode"), TEXT("ReturnValue"), TEXT("GetMode has no parameter named ReturnValue")},
		{TEXT("/Script/Missing.Nothing"), TEXT("TakeInt"), TEXT(""), TEXT("class /Script/Missing.Nothing is not loaded")},
		{TEXT("ReflectTestTwin"), TEXT("TakeInt"), TEXT(""), TEXT("class name ReflectTestTwin is ambiguous; write its full path")},
	};
	// Calls by class path run on the class default object, so that is where a call made by mistake
	// would leave its trace.
	UReflectTestLibrary* Default = GetMutableDefault<UReflectTestLibrary>();
	for (const FCase& Case : Cases)
	{
		// The default object is shared by all cases, so the marker is set again before each call.
		Default->Received = TEXT("untouched");
		TArray<FZQReflectArg> Args;
		// Tests the first character: an empty name means a call without arguments.
		if (*Case.Argument)
		{
			Args.Add(Arg(Case.Argument, TEXT("1")));
		}
		const FZQReflectCallResult Result = FZQReflectCall::CallOnClassDefault(Case.ClassPath, Case.Function, Args, FString());
		EXPECT_EQ(U8(Result.Error), U8(Case.Error)) << ZQText::ToStdString(Case.Function);
		EXPECT_FALSE(Result.bCalled) << ZQText::ToStdString(Case.Function);
		EXPECT_EQ(Default->Received, TEXT("untouched")) << ZQText::ToStdString(Case.Function);
	}

	// An editor-only function is refused like one that Blueprints cannot see.
	UFunction* Function = UReflectTestLibrary::StaticClass()->FindFunctionByName(FName(TEXT("TakeBool")));
	// This changes the one function object that every caller of TakeBool shares, so the flag has
	// to be cleared again below, or later calls would be refused as well.
	Function->FunctionFlags |= FUNC_EditorOnly;
	EXPECT_EQ(FZQReflectCall::CallOnClassDefault(LibraryPath, TEXT("TakeBool"), {}, FString()).Error, TEXT("TakeBool is not callable from Blueprints"));
	Function->FunctionFlags &= ~FUNC_EditorOnly;
	// The same function runs once the flag is gone, which ties the refusal to the flag. A short
	// class name is enough here because only one class has it.
	EXPECT_EQ(FZQReflectCall::CallOnClassDefault(TEXT("ReflectTestLibrary"), TEXT("TakeBool"), TArray<FZQReflectArg>{Arg(TEXT("Value"), TEXT("yes"))}, FString()).Error, TEXT(""));
	EXPECT_EQ(Default->Received, TEXT("true"));
}

TEST_F(FTavroReflectionCallTest, CallsFromAWorkerThreadAreRefused)
{
	UReflectTestLibrary* Library = MakeLibrary();
	// Looked up on the test's own thread, so on the worker only the call itself can be refused.
	UFunction* Function = Library->FindFunction(FName(TEXT("TakeBool")));
	FZQReflectCallResult OnObject;
	FZQReflectCallResult OnDefault;
	// Starts as a valid class, so the null found at the end must come from the worker's refused
	// lookup and not from the initial value.
	UClass* Found = UReflectTestLibrary::StaticClass();
	std::thread Worker([&]() {
		OnObject = ZQReflect::CallFunction(Library, Function, TArray<FZQReflectArg>{Arg(TEXT("Value"), TEXT("true"))}, FString());
		OnDefault = FZQReflectCall::CallOnClassDefault(LibraryPath, TEXT("TakeBool"), {}, FString());
		Found = ZQReflect::FindClass(LibraryPath);
	});
	// The worker writes to the locals above by reference, so they may be read only after the join.
	// A thread object destroyed while still joinable would also end the process.
	Worker.join();
	for (const FZQReflectCallResult* Result : {&OnObject, &OnDefault})
	{
		EXPECT_EQ(U8(Result->Error), "reflection calls run on the game thread only");
		EXPECT_FALSE(Result->bCalled);
	}
	EXPECT_EQ(Found, nullptr);
	EXPECT_TRUE(Library->Received.IsEmpty());
}

TEST_F(FTavroReflectionCallTest, BindingsResolveTheirScopeTarget)
{
	// The subsystems expected below belong to a running game, so it has to start before any
	// binding is resolved.
	UGameInstance* GameInstance = StartGame();
	struct FCase
	{
		const char* ClassPath;
		const char* Scope;
		const char* Expected;
	};
	// Scope names match in any case. An empty scope gives the subsystem instance for a subsystem
	// class and the class default object for a plain one. Once a scope is named there is no such
	// fallback: the library with "world" gives null.
	const FCase Cases[] = {
		{"/Script/ReflectTestTypes.ReflectTestAudioSubsystem", "", "ReflectTestAudioSubsystem"},
		{"/Script/ReflectTestTypes.ReflectTestAudioSubsystem", "gameinstance", "ReflectTestAudioSubsystem"},
		{"/Script/ReflectTestTypes.ReflectTestWorldSubsystem", "World", "ReflectTestWorldSubsystem"},
		{"/Script/ReflectTestTypes.ReflectTestLibrary", "", "Default__ReflectTestLibrary"},
		// A scope the class is no subsystem of resolves to nothing.
		{"/Script/ReflectTestTypes.ReflectTestLibrary", "world", "null"},
		{"/Script/ReflectTestTypes.ReflectTestAudioSubsystem", "localplayer", "null"},
		{"/Script/ReflectTestTypes.ReflectTestAudioSubsystem", "engine", "null"},
		{"/Script/Missing.Nothing", "", "null"},
	};
	for (const FCase& Case : Cases)
	{
		zq::BindSpec Bind;
		Bind.kind = 3;
		Bind.name = Case.ClassPath;
		Bind.reflectScope = Case.Scope;
		const UObject* Target = FZQReflectBinding{&Bind, nullptr}.ResolveTarget();
		const FString Got = Target ? Target->GetClass()->GetName() : FString(TEXT("null"));
		// A default object is compared by its own name, with the Default__ prefix, because its
		// class name would look the same as that of an ordinary instance.
		EXPECT_EQ(Target && Target->HasAnyFlags(RF_ClassDefaultObject) ? Target->GetName() : Got, Case.Expected) << Case.ClassPath << " " << Case.Scope;
	}
	// A binding without a spec resolves to null as well. The extra parentheses are needed because
	// the preprocessor would otherwise split the macro's arguments at the comma inside the braces.
	EXPECT_EQ((FZQReflectBinding{nullptr, nullptr}.ResolveTarget()), nullptr);
	(void)GameInstance;
}
