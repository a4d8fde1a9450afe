// Classes found by path and name, functions found by name, and calls with parameter blocks.

#include "EngineTestHarness.h"
#include "ReflectionTestSupport.h"
#include "SampleObject.h"
#include "UObject/Package.h"

// Adds nothing to FEngineTest; it only gives the tests below a suite name of their own.
class FReflectionCallTest : public FEngineTest
{
};

TEST_F(FReflectionCallTest, ClassesAreFoundByPathOrShortName)
{
	struct FCase
	{
		const TCHAR* Text;
		// True looks the text up as a full path with FindObject, false as a bare class name with
		// FindFirstObject.
		bool bPath;
		const TCHAR* ExpectedPath; // null: nothing found
	};
	// The same bare name behaves differently by lookup: "SampleObject" finds nothing as a path,
	// while "SampleAbstract" is found by the short-name search. The lower-case path must still
	// report the class's declared spelling.
	const FCase Cases[] = {
		{TEXT("/Script/ReflectionSample.SampleObject"), true, TEXT("/Script/ReflectionSample.SampleObject")},
		// Named nowhere in the tests' code: registered all the same.
		{TEXT("/Script/ReflectionSample.SampleAbstract"), true, TEXT("/Script/ReflectionSample.SampleAbstract")},
		{TEXT("/script/reflectionsample.sampleobject"), true, TEXT("/Script/ReflectionSample.SampleObject")},
		{TEXT("/Script/ReflectionSample.SampleObjectX"), true, nullptr},
		{TEXT("/Script/Missing.SampleObject"), true, nullptr},
		{TEXT("SampleObject"), true, nullptr},
		{TEXT("SampleAbstract"), false, TEXT("/Script/ReflectionSample.SampleAbstract")},
		{TEXT("Class"), false, TEXT("/Script/CoreUObject.Class")},
		{TEXT("NeverSeenClassName"), false, nullptr},
		// The short-name search finds classes only; a struct of that name is no class.
		{TEXT("SampleEntry"), false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
		UClass* Found = Case.bPath ? FindObject<UClass>(nullptr, Case.Text) : FindFirstObject<UClass>(Case.Text);
		if (Case.ExpectedPath)
		{
			// An assertion rather than an expectation, because the next line dereferences Found.
			ASSERT_NE(Found, nullptr);
			EXPECT_EQ(Found->GetPathName(), FString(Case.ExpectedPath));
		}
		else
		{
			EXPECT_EQ(Found, nullptr);
		}
	}
}

TEST_F(FReflectionCallTest, ClassesCarryTheirBaseFlagsAndDefaults)
{
	UClass* Abstract = FindObject<UClass>(nullptr, TEXT("/Script/ReflectionSample.SampleAbstract"));
	ASSERT_NE(Abstract, nullptr);
	EXPECT_TRUE(Abstract->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_TRUE(Abstract->HasAnyClassFlags(CLASS_Native));
	EXPECT_TRUE(Abstract->IsChildOf(UObject::StaticClass()));
	EXPECT_FALSE(Abstract->IsChildOf(USampleObject::StaticClass()));
	EXPECT_EQ(Abstract->GetSuperClass(), UObject::StaticClass());

	// An abstract class still has its default object, made on demand.
	EXPECT_EQ(Abstract->GetDefaultObject(false), nullptr);
	// This call creates the default object, so the null check with false has to come before it.
	// The same query afterwards must return this very object.
	UObject* Defaults = Abstract->GetDefaultObject();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Defaults->GetPathName(), FString(TEXT("/Script/ReflectionSample.Default__SampleAbstract")));
	EXPECT_EQ(Abstract->GetDefaultObject(false), Defaults);

	EXPECT_FALSE(USampleObject::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_EQ(USampleObject::StaticClass()->GetOuter(), FindPackage(nullptr, TEXT("/Script/ReflectionSample")));
}

TEST_F(FReflectionCallTest, FunctionsAreFoundByNameIgnoringCase)
{
	UClass* Class = USampleObject::StaticClass();
	// Equality alone would also hold if both lookups returned null; the assertion that follows
	// rules that out.
	EXPECT_EQ(Class->FindFunctionByName(FName(TEXT("addnumbers"))), Class->FindFunctionByName(FName(TEXT("AddNumbers"))));
	ASSERT_NE(Class->FindFunctionByName(FName(TEXT("AddNumbers"))), nullptr);
	// A name the engine has never seen makes no name, so nothing is found.
	EXPECT_TRUE(FName(TEXT("NoSuchFunctionAnywhere"), FNAME_Find).IsNone());
	EXPECT_EQ(Class->FindFunctionByName(FName(TEXT("NoSuchFunctionAnywhere"), FNAME_Find)), nullptr);
	EXPECT_EQ(Class->FindFunctionByName(NAME_None), nullptr);
	// Private handlers are reflected too, for delegates that bind by name.
	EXPECT_NE(Class->FindFunctionByName(FName(TEXT("HandleSelection"))), nullptr);
	// Functions of a base are found through a subclass unless the search excludes bases.
	EXPECT_EQ(UObject::StaticClass()->FindFunctionByName(FName(TEXT("AddNumbers"))), nullptr);
}

TEST_F(FReflectionCallTest, ParametersAreListedInDeclarationOrderWithTheirKinds)
{
	struct FCase
	{
		const TCHAR* Function;
		const TCHAR* Signature;
		// Flags that must all be present. Others may be set as well, since the check is
		// HasAllFunctionFlags, so a row can list just the flags it is about, as SplitSize does
		// with FUNC_HasOutParms.
		EFunctionFlags Flags;
	};
	const FCase Cases[] = {
		{TEXT("AddNumbers"), TEXT("AddNumbers(A: int32, B: int32) -> int32"), FUNC_Native | FUNC_BlueprintCallable | FUNC_Const | FUNC_Final | FUNC_Public},
		{TEXT("Describe"), TEXT("Describe(Quality: ESampleQuality, Entry: FSampleEntry (const)) -> FString"),
			FUNC_Native | FUNC_Static | FUNC_BlueprintCallable | FUNC_BlueprintPure},
		{TEXT("SplitSize"), TEXT("SplitSize(Size: FIntPoint (const), OutWidth: int32 (out), OutHeight: int32 (out)) -> bool"), FUNC_HasOutParms},
		{TEXT("GetTags"), TEXT("GetTags() -> TArray<FName>"), FUNC_BlueprintPure},
		{TEXT("SetTarget"), TEXT("SetTarget(InTarget: UObject*, Weight: float (ref)) -> void"), FUNC_Native},
		{TEXT("PresentScreen"), TEXT("PresentScreen(Request: FSampleEntry (const)) -> bool"), FUNC_Native | FUNC_Event | FUNC_BlueprintEvent},
		{TEXT("OnRefresh"), TEXT("OnRefresh(Title: FText (const), Count: int32) -> void"), FUNC_Event | FUNC_BlueprintEvent},
		{TEXT("HandleSelection"), TEXT("HandleSelection(Item: FString, Selection: TEnumAsByte<ESampleLegacy::Type>) -> void"), FUNC_Private},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Function));
		UFunction* Function = USampleObject::StaticClass()->FindFunctionByName(FName(Case.Function));
		ASSERT_NE(Function, nullptr);
		// The signature text covers names, order, types and the const, out and ref marks in one
		// comparison, so reordering or retyping a parameter in SampleObject.h means changing the
		// row here.
		EXPECT_EQ(DescribeSignature(Function), FString(Case.Signature));
		EXPECT_TRUE(Function->HasAllFunctionFlags(Case.Flags)) << Function->FunctionFlags;
	}
	// An implementable event has no native body; everything else does.
	EXPECT_EQ(USampleObject::StaticClass()->FindFunctionByName(FName(TEXT("OnRefresh")))->GetNativeFunc(), nullptr);
	// PresentScreen, which has a native default, carries FUNC_Native beside its event flags in the
	// table above; OnRefresh must not.
	EXPECT_FALSE(USampleObject::StaticClass()->FindFunctionByName(FName(TEXT("OnRefresh")))->HasAnyFunctionFlags(FUNC_Native));
}

TEST_F(FReflectionCallTest, CallsByNameReadTheirResultsFromTheParameterBlock)
{
	struct FArgument
	{
		const TCHAR* Name;
		const TCHAR* Text;
	};
	struct FCase
	{
		const TCHAR* Function;
		// Parameters left out keep the block's initial value: AddNumbers with only A = -7 must
		// return -7, which holds only if B starts at zero.
		TArray<FArgument> Arguments;
		// The one parameter read back after the call: the return value, or an out or ref parameter
		// such as OutHeight or Weight.
		const TCHAR* Output;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{TEXT("AddNumbers"), {{TEXT("A"), TEXT("2")}, {TEXT("B"), TEXT("40")}}, TEXT("ReturnValue"), TEXT("42")},
		{TEXT("AddNumbers"), {{TEXT("A"), TEXT("-7")}}, TEXT("ReturnValue"), TEXT("-7")},
		{TEXT("NextQuality"), {{TEXT("Quality"), TEXT("High")}}, TEXT("ReturnValue"), TEXT("Epic")},
		{TEXT("NextQuality"), {{TEXT("Quality"), TEXT("Epic")}}, TEXT("ReturnValue"), TEXT("Low")},
		{TEXT("SplitSize"), {{TEXT("Size"), TEXT("(X=1920,Y=1080)")}}, TEXT("OutHeight"), TEXT("1080")},
		{TEXT("SplitSize"), {{TEXT("Size"), TEXT("(X=1920,Y=1080)")}}, TEXT("ReturnValue"), TEXT("True")},
		{TEXT("SplitSize"), {{TEXT("Size"), TEXT("(X=0,Y=5)")}}, TEXT("ReturnValue"), TEXT("False")},
		{TEXT("GetTags"), {}, TEXT("ReturnValue"), TEXT("(\"Alpha\",\"Beta\",\"Gamma\")")},
		{TEXT("Describe"), {{TEXT("Quality"), TEXT("Low")}, {TEXT("Entry"), TEXT("(Label=\"Hi\",Count=4)")}}, TEXT("ReturnValue"), TEXT("Low:4:Hi")},
		{TEXT("SetTarget"), {{TEXT("Weight"), TEXT("1.5")}}, TEXT("Weight"), TEXT("3.0")},
	};
	// One object serves the non-static cases. The checks read the parameter block and not the
	// object, so the Target that SetTarget stores does not disturb them.
	USampleObject* Object = NewObject<USampleObject>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s -> %s"), Case.Function, Case.Output)));
		UFunction* Function = Object->FindFunction(FName(Case.Function));
		ASSERT_NE(Function, nullptr);
		// A new block for each case, built for this function, so no argument or result carries
		// over from an earlier call.
		FParameterBlock Parms(Function);
		for (const FArgument& Argument : Case.Arguments)
		{
			ASSERT_TRUE(Parms.Set(Argument.Name, Argument.Text)) << TCHAR_TO_UTF8(Argument.Name);
		}
		// Static functions run on the class default object.
		UObject* Target = Function->HasAnyFunctionFlags(FUNC_Static) ? Object->GetClass()->GetDefaultObject() : Object;
		// The call works on the block in place, which is why outputs can be read from it
		// afterwards: Weight goes in as 1.5, SetTarget doubles it, and 3.0 comes out.
		Target->ProcessEvent(Function, Parms.Memory());
		EXPECT_EQ(Parms.Get(Case.Output), FString(Case.Expected));
	}
}

TEST_F(FReflectionCallTest, ObjectParametersReachTheCalledObject)
{
	USampleObject* Caller = NewObject<USampleObject>();
	USampleObject* Passed = NewObject<USampleObject>();
	UFunction* Function = Caller->FindFunction(FName(TEXT("SetTarget")));
	FParameterBlock Parms(Function);
	// Value gives a typed reference into the block, so the pointer is stored directly instead of
	// being parsed from text.
	Parms.Value<UObject*>(TEXT("InTarget")) = Passed;
	Caller->ProcessEvent(Function, Parms.Memory());
	EXPECT_EQ(Caller->Target, Passed);
}

TEST_F(FReflectionCallTest, ProcessEventRefusesAnObjectOfAnotherClass)
{
	UObject* Other = NewObject<UObject>();
	UFunction* Function = USampleObject::StaticClass()->FindFunctionByName(FName(TEXT("AddNumbers")));
	FParameterBlock Parms(Function);
	// A marker for a call that must not happen. With both arguments unset AddNumbers would write 0
	// here, so a surviving 17 shows that the body did not run and the block was left alone.
	Parms.Value<int32>(TEXT("ReturnValue")) = 17;
	Other->ProcessEvent(Function, Parms.Memory());
	EXPECT_EQ(Parms.Value<int32>(TEXT("ReturnValue")), 17);
	// The refusal must also be reported exactly once, naming both the function and the class it
	// needs.
	EXPECT_EQ(CountLogLinesContaining(TEXT("cannot run AddNumbers: it is no SampleObject")), 1) << TCHAR_TO_UTF8(*DescribeLog());
}

namespace
{
	// A hand-written thunk, as CustomThunk functions are written: parameters stepped in order.
	DEFINE_FUNCTION(MultiplyThunk)
	{
		// Each of these macros takes the next parameter from the stack, so their order has to
		// match the declaration of AddNumbers: A first, then B.
		P_GET_PROPERTY(FIntProperty, A);
		// The REF form binds B to its storage in the caller's block. A plain get would make a
		// local copy, and the increment below would be lost to the caller.
		P_GET_PROPERTY_REF(FIntProperty, B);
		P_FINISH;
		// Done before the product, so A = 6 and B = 6 give 6 * 7 = 42.
		B += 1;
		*static_cast<int32*>(RESULT_PARAM) = A * B;
		(void)Context;
	}
}

TEST_F(FReflectionCallTest, HandWrittenThunksStepThroughTheParameters)
{
	USampleObject* Object = NewObject<USampleObject>();
	UFunction* Function = Object->FindFunction(FName(TEXT("AddNumbers")));
	FParameterBlock Parms(Function);
	ASSERT_TRUE(Parms.Set(TEXT("A"), TEXT("6")));
	ASSERT_TRUE(Parms.Set(TEXT("B"), TEXT("6")));
	// Builds by hand the frame the thunk reads from: the block serves as the locals, there is no
	// previous frame, and ChildProperties is the first property to step from.
	FFrame Stack(Object, Function, Parms.Memory(), nullptr, Function->ChildProperties);
	// The thunk is called directly, so AddNumbers itself does not run; its result would be 12, not
	// 42. The result pointer is the ReturnValue slot of the same block, which lets Parms.Get read
	// it below.
	MultiplyThunk(Object, Stack, Parms.Find(TEXT("ReturnValue"))->ContainerPtrToValuePtr<void>(Parms.Memory()));
	EXPECT_EQ(Parms.Get(TEXT("ReturnValue")), FString(TEXT("42")));
	// B was read by reference: the block holds the changed value.
	EXPECT_EQ(Parms.Get(TEXT("B")), FString(TEXT("7")));
}
