// The saved documents: the storage back-ends, loading at start, the debounced save with its retries,
// crash-safe file saves and documents that cannot be read.
#include "DriverTestSupport.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/FileStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "Storage/ZQStorage.h"
#include "StorageTestTypes.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsProjectSettings.h"

#include <string>

// The table and the flag are static because the tests never hold the storage object: they name its
// class in the project settings and the runtime makes the instance. Whatever is left here passes
// to the next runtime, and to the next test unless SetUp clears it.
TMap<FString, FString> UTableSettingsStorage::Texts;
bool UTableSettingsStorage::bLoseWrites = false;

FString UTableSettingsStorage::LoadSettings_Implementation(FString Scope, int32 UserIndex)
{
	// Scope "user" with index 0 gives the key "user:0". The tests spell such keys out when they
	// seed or inspect Texts, so this format and the one in SaveSettings_Implementation must stay
	// the same.
	const FString* Text = Texts.Find(FString::Printf(TEXT("%s:%d"), *Scope, UserIndex));
	// A missing key gives an empty string, which the caller cannot tell from a stored empty text.
	return Text ? *Text : FString();
}

void UTableSettingsStorage::SaveSettings_Implementation(FString Scope, int32 UserIndex, FString Json)
{
	// A lost save leaves the table as it was and reports nothing, since the function returns void.
	// The caller can notice it by loading the text again and comparing.
	if (!bLoseWrites)
	{
		Texts.Add(FString::Printf(TEXT("%s:%d"), *Scope, UserIndex), Json);
	}
}

namespace
{
	// The settings are split over both documents on purpose: mode has machine scope and lands in
	// Machine.json, while volume and subtitles name no scope and land in the user document. Their
	// ids join page and setting, as in "p.volume". The tests rely on the defaults windowed, 1 and
	// false.
	const char* const StorageRecipe = R"(page p "P" {
  choice mode "Mode" {
    scope machine
    default windowed
    options {
      windowed "Windowed"
      fullscreen "Fullscreen"
    }
  }
  slider volume "Volume" {
    range 0 .. 1
    default 1
  }
  toggle subtitles "Subtitles" {
    default false
  }
}
)";

	// Makes a saved document comparable with a fixed string by replacing what stands between the
	// quotes after "saved_at". Text without that key, such as the "-" of a missing file, comes
	// back unchanged.
	std::string MaskSaveTime(std::string Text)
	{
		const std::string Key = "\"saved_at\": \"";
		const std::size_t At = Text.find(Key);
		if (At != std::string::npos)
		{
			const std::size_t End = Text.find('"', At + Key.size());
			Text.replace(At + Key.size(), End - At - Key.size(), "<time>");
		}
		return Text;
	}
}

// Fixture that gives each test a document folder under the test root, byte-exact file access, and
// a short way to change a setting and have the change saved. The storage choice and the table of
// UTableSettingsStorage are process-wide state, so SetUp and TearDown put them back.
class FTavroStorageTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		UTableSettingsStorage::Texts.Empty();
		UTableSettingsStorage::bLoseWrites = false;
	}

	void TearDown() override
	{
		// The project settings object outlives the test's world.
		UTavroSettingsProjectSettings& Settings = *GetMutableDefault<UTavroSettingsProjectSettings>();
		// Auto with no class is what tests that set no storage expect to start from. Left as a
		// test set them, these values would choose the back-end of the next test's runtimes.
		Settings.Storage = ETavroSettingsStorage::Auto;
		Settings.CustomStorageClass = nullptr;
		FTavroRuntimeTest::TearDown();
	}

	// The trailing slash matters: DocPath appends the bare file name, and the expected log lines
	// contain this path exactly as it is.
	FString DocsDir() const { return GetRootDir() + TEXT("Docs/"); }
	FString DocPath(const TCHAR* Name) const { return DocsDir() + Name; }

	// A started runtime over the test recipe whose documents are files in DocsDir.
	TSharedRef<FZQRuntime> StartFolderRuntime() const
	{
		FZQRuntimeOptions Options;
		Options.StorageFolder = DocsDir();
		TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		// The recipe has to be in place before Start, because Start reads the documents and
		// matches their values to the recipe's settings. EXPECT is used since GoogleTest's ASSERT
		// macros cannot return from a function that has a result.
		EXPECT_TRUE(UseRecipe(*Runtime, StorageRecipe));
		Runtime->Start();
		return Runtime;
	}

	// Writes the bytes untouched, so a test decides on byte-order marks and broken JSON itself. A
	// failed ASSERT here leaves this helper but not the test that called it.
	static void WriteBytes(const FString& Path, const std::string& Bytes)
	{
		TArray<uint8> Data;
		Data.Append(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Data, *Path));
	}

	// The file's bytes, or "-" when there is none.
	static std::string ReadBytes(const FString& Path)
	{
		TArray<uint8> Data;
		// Any failed load ends here, so "-" also stands for a file that exists but could not be
		// loaded.
		if (!FFileHelper::LoadFileToArray(Data, *Path))
		{
			return "-";
		}
		// The explicit length keeps zero bytes, and an empty file gives "" and not "-".
		return std::string(reinterpret_cast<const char*>(Data.GetData()), std::size_t(Data.Num()));
	}

	static std::string ValueText(FZQRuntime& Runtime, const char* Id)
	{
		// An id without a value gives the text of a default zq::Value, so a wrong id shows up as a
		// failed comparison and not as a crash.
		return Runtime.GetSettingValue(ZQText::ToFString(Id)).Get(zq::Value()).ToText();
	}

	// Changes the shared store and then calls MarkDirty, which starts the one-second wait again.
	// Tests that save directly change the store without this helper.
	static void Change(FZQRuntime& Runtime, const char* Id, const zq::Value& Value)
	{
		Runtime.GetSharedStore()->ChangeValue(Id, Value, nullptr);
		Runtime.MarkDirty();
	}
};

TEST_F(FTavroStorageTest, TheFileBackEndReadsTheDocumentOrItsTmpFileUpToTheSizeLimit)
{
	// Together with Limit + "x" below, this pins the boundary: a document of exactly
	// MaxDocumentBytes is read, one more byte is refused.
	const std::string Limit(std::size_t(FZQStorageBackend::MaxDocumentBytes), 'x');
	struct FCase
	{
		const char* Name;
		// Null means that the row puts no file in the folder.
		const TCHAR* File;
		std::string Bytes;
		zq::SettingScope Scope;
		int32 UserIndex;
		EZQStorageRead Result;
		std::string Text;
	};
	// The machine rows pass user indexes 3 and 0 and reach the same file name, so the index has no
	// effect on that scope. For users, -2 ends at User0. A byte-order mark is dropped, so a file
	// of just its three bytes is found with an empty text, which differs from Absent. The size
	// limit holds for the .tmp as well.
	const FCase Cases[] = {
		{"no file", nullptr, "", zq::SettingScope::Machine, 0, EZQStorageRead::Absent, ""},
		{"the document", TEXT("Machine.json"), "{}", zq::SettingScope::Machine, 3, EZQStorageRead::Found, "{}"},
		{"only its .tmp", TEXT("Machine.json.tmp"), "{\"t\":1}", zq::SettingScope::Machine, 0, EZQStorageRead::Found, "{\"t\":1}"},
		{"a byte-order mark", TEXT("User1.json"), "\xEF\xBB\xBF{\"b\":\"\xC3\xA9\"}", zq::SettingScope::User, 1, EZQStorageRead::Found, "{\"b\":\"\xC3\xA9\"}"},
		{"only the mark", TEXT("User1.json"), "\xEF\xBB\xBF", zq::SettingScope::User, 1, EZQStorageRead::Found, ""},
		{"a negative index reads User0", TEXT("User0.json"), "{\"u\":0}", zq::SettingScope::User, -2, EZQStorageRead::Found, "{\"u\":0}"},
		{"exactly the limit", TEXT("User0.json"), Limit, zq::SettingScope::User, 0, EZQStorageRead::Found, Limit},
		{"one byte over", TEXT("User0.json"), Limit + "x", zq::SettingScope::User, 0, EZQStorageRead::TooLarge, ""},
		{"a .tmp over the limit", TEXT("User0.json.tmp"), Limit + "x", zq::SettingScope::User, 0, EZQStorageRead::TooLarge, ""},
	};
	// One runtime serves all rows. It starts on an empty folder, and the back-end looks at the
	// files anew on each Read, so a row can swap them underneath it.
	const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
	ASSERT_TRUE(Runtime->GetStorage() != nullptr);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Without a fresh folder an earlier row's file would answer for a later one: the last row
		// wants just a .tmp, but the row before it leaves a User0.json.
		IFileManager::Get().DeleteDirectory(*DocsDir(), false, true);
		if (Case.File)
		{
			WriteBytes(DocPath(Case.File), Case.Bytes);
		}
		FString Text;
		EXPECT_EQ(Runtime->GetStorage()->Read(Case.Scope, Case.UserIndex, Text), Case.Result);
		EXPECT_EQ(U8(Text), Case.Text);
	}

	// A load that fails is told apart from a missing document.
	WriteBytes(DocPath(TEXT("Machine.json")), "{}");
	// The failure is armed after the file is written and hits the next read of Machine.json.
	StandIn::FailFileStep({StandIn::EFileStep::Read, TEXT("Machine.json")});
	FString Text;
	// The file is there, so Absent would be wrong: the runtime would take it for a first start and
	// not set the document aside.
	EXPECT_EQ(Runtime->GetStorage()->Read(zq::SettingScope::Machine, 0, Text), EZQStorageRead::LoadFailed);
}

TEST_F(FTavroStorageTest, ValuesAreSavedOneSecondAfterTheLastChangeAndReadAtTheNextStart)
{
	{
		// The inner blocks end each runtime before the next one starts, so the second block sees
		// what the first left on disk.
		const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
		// A burst of changes gives one save, one second after the last of them.
		Change(*Runtime, "p.volume", zq::Value::FromNumber(0.5));
		AdvanceTime(0.5);
		Change(*Runtime, "p.mode", zq::Value::FromString("fullscreen"));
		// Now 1.4 seconds after the first change but 0.9 after the second. If the second change
		// did not restart the wait, the save would have come at 1.0 and Machine.json would exist.
		AdvanceTime(0.9);
		EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json"))), "-");
		EXPECT_TRUE(Runtime->GetSavedDocuments().IsDirty());
		// Brings the time to 1.1 seconds after the last change, just past the due time.
		AdvanceTime(0.2);
		EXPECT_FALSE(Runtime->GetSavedDocuments().IsDirty());
		// One save writes both documents, each with the values of its own scope. The untouched
		// p.subtitles is at its default and appears in neither.
		EXPECT_EQ(MaskSaveTime(ReadBytes(DocPath(TEXT("Machine.json")))),
			"{\n  \"engine\": \"unreal 5.8.0\",\n  \"format\": \"tavro-settings/1\",\n  \"saved_at\": \"<time>\",\n  \"schema\": 1,\n"
			"  \"scope\": \"machine\",\n  \"values\": {\n    \"p.mode\": \"fullscreen\"\n  }\n}\n");
		EXPECT_EQ(MaskSaveTime(ReadBytes(DocPath(TEXT("User0.json")))),
			"{\n  \"bindings\": {},\n  \"engine\": \"unreal 5.8.0\",\n  \"format\": \"tavro-settings/1\",\n  \"saved_at\": \"<time>\",\n"
			"  \"schema\": 1,\n  \"scope\": \"user\",\n  \"values\": {\n    \"p.volume\": 0.5\n  }\n}\n");
		// No .tmp is left after a good save, as it has been moved over the document.
		EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json.tmp"))), "-");
		EXPECT_EQ(CountLogLines(TEXT("Storage: files: ") + DocsDir()), 1);
	}
	{
		const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
		EXPECT_EQ(ValueText(*Runtime, "p.volume"), "0.5");
		EXPECT_EQ(ValueText(*Runtime, "p.mode"), "fullscreen");
		// One value comes from each document, p.volume from User0.json and p.mode from
		// Machine.json, and they are counted together in one line.
		EXPECT_EQ(CountLogLines(TEXT("2 saved settings loaded (files: ") + DocsDir() + TEXT(").")), 1);
		// A change the runtime's end comes before is saved by the shutdown.
		Change(*Runtime, "p.subtitles", zq::Value::FromBool(true));
	}
	// The temporary runtime lives until the end of this statement, and ValueText returns its own
	// string, so nothing refers to the runtime afterwards.
	EXPECT_EQ(ValueText(*StartFolderRuntime(), "p.subtitles"), "true");
}

TEST_F(FTavroStorageTest, AFailedSaveIsRetriedAfter2To32SecondsThenEvery64AndAChangeStillSavesASecondLater)
{
	const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
	const FString Failure = TEXT("The user settings could not be saved (files: ") + DocsDir() + TEXT(").");
	// The last number, -1, makes the move fail again and again until ClearFileFailures. The
	// shorter form used elsewhere fails once.
	StandIn::FailFileStep({StandIn::EFileStep::Move, TEXT("User0.json"), 0, -1});
	Change(*Runtime, "p.volume", zq::Value::FromNumber(0.5));

	// Frames of half a second fall on every due time; each row waits for the next attempt.
	struct FAttempt
	{
		// Seconds from the previous attempt to this one; in the first row, from the change.
		double Delay;
		bool bChangeFirst;
	};
	// The change after the fourth failure is tried after one second and fails for the fifth time.
	const FAttempt Attempts[] = {{1, false}, {2, false}, {4, false}, {8, false}, {1, true}, {32, false}, {64, false}, {64, false}};
	// Counted from the change at 0, the attempts fall at 1, 3, 7, 15, 16, 48, 112 and 176 seconds.
	// The fourth failure would have waited 16 seconds, but the change made at 15 brings the next
	// attempt to 16. The fifth failure then waits 32 seconds, which shows that the change did not
	// reset the count.
	int32 Failures = 0;
	for (const FAttempt& Attempt : Attempts)
	{
		SCOPED_TRACE(Attempt.Delay);
		if (Attempt.bChangeFirst)
		{
			// A change in between saves a second later and keeps the count of failures.
			Change(*Runtime, "p.volume", zq::Value::FromNumber(0.25));
		}
		// Stops one frame short of the due time to prove that nothing is tried early; the single
		// frame after it must bring exactly one more failure. Half seconds are exact in binary, so
		// the sums meet the due times without rounding.
		AdvanceTime(Attempt.Delay - 0.5, 0.5f);
		EXPECT_EQ(CountLogLines(Failure), Failures);
		AdvanceTime(0.5, 0.5f);
		// EXPECT_EQ evaluates its arguments once, so the increment inside it is sound.
		EXPECT_EQ(CountLogLines(Failure), ++Failures);
	}
	// Eight attempts failed but the count stops at 6, which goes with the longest wait: 2 to the
	// power of 6 is 64 seconds.
	EXPECT_EQ(Runtime->GetSavedDocuments().GetRetryCount(), 6);

	// The next attempt writes, and a later failure waits two seconds again.
	StandIn::ClearFileFailures();
	// The last failure left a wait of 64 seconds, so the attempt that can now succeed is due at
	// the end of this step.
	AdvanceTime(64, 0.5f);
	EXPECT_EQ(Runtime->GetSavedDocuments().GetRetryCount(), 0);
	EXPECT_FALSE(Runtime->GetSavedDocuments().IsDirty());
	// The retry writes the current value 0.25, not the 0.5 that the first failed attempt tried to
	// save.
	EXPECT_NE(ReadBytes(DocPath(TEXT("User0.json"))).find("\"p.volume\": 0.25"), std::string::npos);
	StandIn::FailFileStep({StandIn::EFileStep::Move, TEXT("User0.json")});
	Change(*Runtime, "p.volume", zq::Value::FromNumber(0.75));
	AdvanceTime(1, 0.5f);
	EXPECT_EQ(CountLogLines(Failure), Failures + 1);
	// This failure was armed for one move, so the first retry, two seconds later, succeeds. Had
	// the count not gone back to 0, the wait would still be 64 seconds.
	AdvanceTime(2, 0.5f);
	EXPECT_NE(ReadBytes(DocPath(TEXT("User0.json"))).find("\"p.volume\": 0.75"), std::string::npos);
	EXPECT_EQ(CountLogLines(Failure), Failures + 1);
}

TEST_F(FTavroStorageTest, ADocumentIsWrittenOnlyWhenItsTextWithoutTheSaveTimeChanged)
{
	// Each row saves twice; "-" means the file is missing after the step, "values" names what the
	// document holds after it.
	struct FCase
	{
		const char* Name;
		const char* StoredBefore;
		TFunction<void(FZQRuntime&)> FirstChange;
		TFunction<void(FZQRuntime&)> SecondChange;
		const char* AfterFirst;
		const char* AfterSecond;
	};
	// Returns a change that carries its own copy of Number, so it stays valid in the table after
	// this call has ended.
	const auto Volume = [](double Number) { return [Number](FZQRuntime& Runtime) { Change(Runtime, "p.volume", zq::Value::FromNumber(Number)); }; };
	// Asks for a save while every value stays the same, so whether a file appears depends on the
	// comparison of texts alone.
	const auto Nothing = [](FZQRuntime& Runtime) { Runtime.MarkDirty(); };
	const auto ResetAll = [](FZQRuntime& Runtime) {
		Runtime.GetSharedStore()->ResetAll(nullptr);
		Runtime.MarkDirty();
	};
	const char* const StoredVolume = "{\"format\": \"tavro-settings/1\", \"scope\": \"user\", \"values\": {\"p.volume\": 0.5}}";
	// The expected strings are what the Saved function below returns. A first row with "-" shows
	// that no document is made when there is nothing to keep, while the last row shows that an
	// existing document is rewritten with empty values when all go back to default.
	const TArray<FCase> Cases = {
		{"nothing saved and no document", nullptr, Nothing, Nothing, "-", "-"},
		{"a second save without change", nullptr, Volume(0.5), Nothing, "0.5", "-"},
		{"a change and its undoing", nullptr, Volume(0.5), [](FZQRuntime& Runtime) {
			 // Both changes fall within one wait, so the save sees 0.5 again, the same text as in
			 // the first save, and writes nothing.
			 Change(Runtime, "p.volume", zq::Value::FromNumber(0.7));
			 Change(Runtime, "p.volume", zq::Value::FromNumber(0.5));
		 },
			"0.5", "-"},
		{"a stored document is written once a run", StoredVolume, Nothing, Nothing, "0.5", "-"},
		{"every value back at its default", StoredVolume, ResetAll, Volume(0.25), "{}", "0.25"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IFileManager::Get().DeleteDirectory(*DocsDir(), false, true);
		if (Case.StoredBefore)
		{
			WriteBytes(DocPath(TEXT("User0.json")), Case.StoredBefore);
		}
		const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
		// Reads the document and then deletes it. A file found after the second step must
		// therefore have been written by the second save and cannot be left from the first.
		const auto Saved = [this]() {
			const std::string Text = ReadBytes(DocPath(TEXT("User0.json")));
			IFileManager::Get().Delete(*DocPath(TEXT("User0.json")));
			const std::size_t At = Text.find("\"values\": {");
			if (At == std::string::npos)
			{
				return Text;
			}
			const std::size_t Volume = Text.find("\"p.volume\": ", At);
			// The key with its quotes, colon and space is 12 characters long, and the value runs
			// to the end of its line. StoredVolume has no line break, so if the stored file had
			// not been rewritten this would give "0.5}}" and fail the row that expects "0.5".
			return Volume == std::string::npos ? std::string("{}") : Text.substr(Volume + 12, Text.find('\n', Volume) - Volume - 12);
		};
		Case.FirstChange(*Runtime);
		// Half a second more than the save delay, so one save has run by now.
		AdvanceTime(1.5);
		EXPECT_EQ(Saved(), Case.AfterFirst);
		Case.SecondChange(*Runtime);
		AdvanceTime(1.5);
		EXPECT_EQ(Saved(), Case.AfterSecond);
		// p.mode stays at its default throughout, so no machine document may appear.
		EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json"))), "-");
	}
}

TEST_F(FTavroStorageTest, WhicheverStepOfAFileSaveFailsTheDocumentReadsBackWholeAndTheRetryWritesIt)
{
	struct FCase
	{
		const char* Name;
		StandIn::FFileFailure Failure;
		// The volume a fresh start reads while the failed save waits for its retry.
		const char* ReadAfterFailure;
	};
	// The first three failures come before the document is touched, so the old 0.25 is read. When
	// the move fails, the new text is already complete in the .tmp, and a fresh start reads 0.75
	// from it. The 40 in the third row is the number of bytes written before the failure, which
	// leaves a cut-off .tmp.
	const FCase Cases[] = {
		{"making the folder", {StandIn::EFileStep::MakeDirectory, TEXT("Docs/")}, "0.25"},
		{"writing the .tmp", {StandIn::EFileStep::Write, TEXT("User0.json.tmp")}, "0.25"},
		{"writing the .tmp, after 40 bytes", {StandIn::EFileStep::Write, TEXT("User0.json.tmp"), 40}, "0.25"},
		{"the move over the document", {StandIn::EFileStep::Move, TEXT("User0.json")}, "0.75"},
	};
	const FString Failure = TEXT("The user settings could not be saved (files: ") + DocsDir() + TEXT(").");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IFileManager::Get().DeleteDirectory(*DocsDir(), false, true);
		ClearLog();
		const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
		Change(*Runtime, "p.volume", zq::Value::FromNumber(0.25));
		// The first save must be on disk before the failure is armed; otherwise there would be no
		// old document to fall back on and the failure would hit the wrong save.
		AdvanceTime(1.5);

		StandIn::FailFileStep(Case.Failure);
		Change(*Runtime, "p.volume", zq::Value::FromNumber(0.75));
		// The attempt fails one second after the change. Its retry is due two seconds later, at
		// 3.0, so the checks at 1.5 run while the save is still waiting.
		AdvanceTime(1.5);
		EXPECT_EQ(CountLogLines(Failure), 1);
		EXPECT_EQ(ValueText(*StartFolderRuntime(), "p.volume"), Case.ReadAfterFailure);
		// A half-written .tmp must not be reported as an unreadable document either.
		EXPECT_EQ(CountLogLinesContaining(TEXT("cannot be read")), 0);

		// Reaches 3.5 seconds after the change, past the retry at 3.0.
		AdvanceTime(2);
		EXPECT_EQ(ReadBytes(DocPath(TEXT("User0.json.tmp"))), "-");
		EXPECT_EQ(ValueText(*StartFolderRuntime(), "p.volume"), "0.75");
		EXPECT_EQ(CountLogLines(Failure), 1);
	}
}

TEST_F(FTavroStorageTest, AnUnreadableDocumentIsSetAsideAndDefaultsAreUsedOrItIsKeptWhenNoCopyCanBeMade)
{
	// The two objects are levels 1 and 2, so the 63rd bracket opens level 65, the first one over
	// the limit of 64. The text before the brackets is 52 characters long, which puts that bracket
	// at column 52 + 63 = 115, the position in the expected message.
	const std::string Deep = "{\"format\": \"tavro-settings/1\", \"values\": {\"p.mode\": " + std::string(70, '[') + std::string(70, ']') + "}}";
	// The filler alone has the permitted size, so the JSON around it takes the document over the
	// limit. It is well formed, so size is the sole reason to refuse it.
	const std::string Large = "{\"format\": \"tavro-settings/1\", \"values\": {\"p.mode\": \"" + std::string(std::size_t(FZQStorageBackend::MaxDocumentBytes), 'x') + "\"}}";
	struct FCase
	{
		const char* Name;
		std::string Stored;
		// A failure of the file layer while the document is read or copied aside.
		TOptional<StandIn::FFileFailure> Failure;
		const TCHAR* Reason;
		// True when the copy to Machine.json.bad fails. The original is then the last copy of the
		// player's data, so no later save may replace it.
		bool bKept;
	};
	const FCase Cases[] = {
		{"not JSON", "{\"format\": ", {},
			TEXT("<input>:1:12: error ZQ701: saved settings are not valid JSON: unexpected end of document: expected a value (the file is kept as it is; settings start from their defaults)"), false},
		{"another format", "{\"format\": \"tavro-settings/2\", \"values\": {}}", {}, TEXT("<input>: error ZQ704: unsupported format \"tavro-settings/2\" (this version reads \"tavro-settings/1\")"), false},
		{"nested too deep", Deep, {},
			TEXT("<input>:1:115: error ZQ701: saved settings are not valid JSON: nesting deeper than 64 levels (the file is kept as it is; settings start from their defaults)"), false},
		{"too large", Large, {}, TEXT("the document is larger than 4194304 bytes"), false},
		{"a load that fails", "{\"format\": \"tavro-settings/1\"}", StandIn::FFileFailure{StandIn::EFileStep::Read, TEXT("Machine.json")}, TEXT("the document could not be loaded"), false},
		{"no copy can be made", "{", StandIn::FFileFailure{StandIn::EFileStep::Copy, TEXT("Machine.json.bad")},
			TEXT("<input>:1:2: error ZQ701: saved settings are not valid JSON: unexpected end of document: expected a string key (the file is kept as it is; settings start from their defaults)"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IFileManager::Get().DeleteDirectory(*DocsDir(), false, true);
		ClearLog();
		WriteBytes(DocPath(TEXT("Machine.json")), Case.Stored);
		if (Case.Failure)
		{
			// Armed after the document is written and before the runtime starts, so that it hits
			// the start's own read or copy.
			StandIn::FailFileStep(*Case.Failure);
		}
		const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
		EXPECT_EQ(ValueText(*Runtime, "p.mode"), "windowed");
		EXPECT_EQ(CountLogLines(FString::Printf(TEXT("The saved machine settings cannot be read (%s); defaults are used%s."), Case.Reason,
					  Case.bKept ? TEXT(" and the document is not overwritten") : TEXT(""))),
			1)
			<< U8(DescribeLog());
		// The copy must match the stored bytes exactly. In the kept row no copy exists, so
		// ReadBytes gives "-" and the comparison is false, as !bKept asks.
		EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json.bad"))) == Case.Stored, !Case.bKept);

		// Later changes replace the document unless it is kept; the user document is saved either way.
		Change(*Runtime, "p.mode", zq::Value::FromString("fullscreen"));
		Change(*Runtime, "p.volume", zq::Value::FromNumber(0.5));
		AdvanceTime(1.5);
		// Still equal to the stored text means not overwritten, which is expected in the kept row
		// alone.
		EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json"))) == Case.Stored, Case.bKept);
		EXPECT_EQ(ValueText(*StartFolderRuntime(), "p.volume"), "0.5");
	}

	// Only the .tmp of a save that stopped: it is what is read and set aside, over an older copy,
	// and it stays where it is.
	IFileManager::Get().DeleteDirectory(*DocsDir(), false, true);
	WriteBytes(DocPath(TEXT("Machine.json.tmp")), "{");
	WriteBytes(DocPath(TEXT("Machine.json.bad")), "older");
	// The returned runtime is dropped at once, so it has started and ended before the files are
	// checked.
	StartFolderRuntime();
	EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json.bad"))), "{");
	EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json.tmp"))), "{");
}

TEST_F(FTavroStorageTest, ValuesOfRemovedSettingsAndOptionsWaitAsideAndAreWrittenBack)
{
	// Three kinds of misfit: an option the recipe does not offer, an id it does not have, and a
	// text where p.volume takes a number. The member "theme" is not part of the format and must
	// survive too.
	WriteBytes(DocPath(TEXT("Machine.json")), "{\"format\": \"tavro-settings/1\", \"scope\": \"machine\", \"values\": "
											  "{\"p.mode\": \"borderless\", \"p.gone\": 3, \"p.volume\": \"loud\"}, \"theme\": \"dark\"}");
	FZQRuntimeOptions Options;
	Options.StorageFolder = DocsDir();
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
	ASSERT_TRUE(UseRecipe(*Runtime, StorageRecipe));
	// The runtime is built by hand here, not with StartFolderRuntime, so the log can be cleared
	// between the recipe and Start. The list below must then match the start's messages exactly,
	// in order.
	ClearLog();
	Runtime->Start();
	EXPECT_EQ(ValueText(*Runtime, "p.mode"), "windowed");
	EXPECT_EQ(ValueText(*Runtime, "p.volume"), "1");
	// The start's screen line is not this test's.
	TArray<FString> Messages = GetLogMessages();
	Messages.RemoveAll([](const FString& Message) { return Message.StartsWith(TEXT("Screen: ")); });
	EXPECT_EQ(Messages, TArray<FString>({
									TEXT("Storage: files: ") + DocsDir(),
									TEXT("<input>: info ZQ711: saved value of unknown setting \"p.gone\" kept aside"),
									TEXT("<input>: info ZQ711: saved value of \"p.mode\" does not fit its setting: kept aside"),
									TEXT("<input>: info ZQ711: saved value of \"p.volume\" does not fit its setting: kept aside"),
								}));

	// The change is to a user setting, yet the same save rewrites the machine document: the three
	// values that did not fit move from "values" to "unknown", with their contents unchanged.
	Change(*Runtime, "p.subtitles", zq::Value::FromBool(true));
	AdvanceTime(1.5);
	// The next save keeps what the model could not take, and the members it does not know.
	EXPECT_EQ(MaskSaveTime(ReadBytes(DocPath(TEXT("Machine.json")))),
		"{\n  \"engine\": \"unreal 5.8.0\",\n  \"format\": \"tavro-settings/1\",\n  \"saved_at\": \"<time>\",\n  \"schema\": 1,\n"
		"  \"scope\": \"machine\",\n  \"theme\": \"dark\",\n  \"unknown\": {\n    \"p.gone\": 3,\n    \"p.mode\": \"borderless\",\n"
		"    \"p.volume\": \"loud\"\n  },\n  \"values\": {}\n}\n");
}

TEST_F(FTavroStorageTest, TheProjectSettingsChooseTheBackEndOnceForTheRuntimesLife)
{
	struct FCase
	{
		const char* Name;
		ETavroSettingsStorage Storage;
		UClass* CustomClass;
		bool bCommandlet;
		FString Description;
		// Expected answer of UsesPlatformUserIndex, true for save slots alone among these
		// back-ends.
		bool bPlatformUsers;
	};
	const FString Files = TEXT("files: ") + FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("TavroSettings"));
	const FString None = TEXT("none (the game saves ExportSettingsToJson)");
	// Auto ends at the same folder as Files here. A custom choice falls back to no storage when
	// the class is missing or abstract, since no object can be made of it. The commandlet row asks
	// for save slots and still gets none, so that option outranks the project setting.
	const FCase Cases[] = {
		{"auto", ETavroSettingsStorage::Auto, nullptr, false, Files, false},
		{"files", ETavroSettingsStorage::Files, nullptr, false, Files, false},
		{"save slots", ETavroSettingsStorage::SaveSlots, nullptr, false, TEXT("save slots TavroSettings_Machine, TavroSettings_User"), true},
		{"custom", ETavroSettingsStorage::Custom, UTableSettingsStorage::StaticClass(), false, TEXT("custom: ") + UTableSettingsStorage::StaticClass()->GetPathName(), false},
		{"custom, abstract class", ETavroSettingsStorage::Custom, UAbstractSettingsStorage::StaticClass(), false, None, false},
		{"custom, no class", ETavroSettingsStorage::Custom, nullptr, false, None, false},
		{"none", ETavroSettingsStorage::None, nullptr, false, None, false},
		{"commandlet", ETavroSettingsStorage::SaveSlots, nullptr, true, None, false},
	};
	UTavroSettingsProjectSettings& Settings = *GetMutableDefault<UTavroSettingsProjectSettings>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Settings.Storage = Case.Storage;
		Settings.CustomStorageClass = Case.CustomClass;
		FZQRuntimeOptions Options;
		Options.bCommandlet = Case.bCommandlet;
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		// Chooses the back-end without Start, so this test needs no recipe and reads no documents.
		Runtime->EnsureStorage();
		EXPECT_FSTREQ(Runtime->GetStorage()->Describe(), Case.Description);
		EXPECT_EQ(Runtime->GetStorage()->UsesPlatformUserIndex(), Case.bPlatformUsers);
		EXPECT_EQ(CountLogLines(TEXT("Storage: ") + Case.Description), 1);
		// A later change of the setting is for the next runtime.
		Settings.Storage = ETavroSettingsStorage::SaveSlots;
		Runtime->EnsureStorage();
		EXPECT_FSTREQ(Runtime->GetStorage()->Describe(), Case.Description);
		// The log line is counted per row. Auto and Files describe themselves alike, so without
		// this the second row would count two.
		ClearLog();
	}
}

TEST_F(FTavroStorageTest, SaveSlotsAndTheGamesStorageObjectKeepTheDocumentsAndTheirUnreadableTextsWhileNoStorageKeepsNothing)
{
	const auto SlotBytes = [](const TCHAR* Slot, int32 UserIndex) { return ReadBytes(StandIn::GetSaveGamePath(Slot, UserIndex)); };
	UTavroSettingsProjectSettings& Settings = *GetMutableDefault<UTavroSettingsProjectSettings>();
	// Sets no StorageFolder, so the back-end comes from the project settings as they stand at the
	// call. Settings.Storage must be assigned first.
	const auto StartRuntime = [] {
		TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		EXPECT_TRUE(UseRecipe(*Runtime, StorageRecipe));
		Runtime->Start();
		return Runtime;
	};

	// Save slots: the machine slot always under user index 0; an unreadable slot is copied to
	// "<slot>_Bad" and then replaced.
	Settings.Storage = ETavroSettingsStorage::SaveSlots;
	{
		const TSharedRef<FZQRuntime> Runtime = StartRuntime();
		FString Text;
		// Index 4 finds nothing now and finds the slot after the save below, although that slot is
		// stored under index 0: the machine scope ignores the index.
		EXPECT_EQ(Runtime->GetStorage()->Read(zq::SettingScope::Machine, 4, Text), EZQStorageRead::Absent);
		// An empty text is refused, and no slot is made for it.
		EXPECT_FALSE(Runtime->GetStorage()->Write(zq::SettingScope::User, 2, FString()));
		EXPECT_EQ(SlotBytes(TEXT("TavroSettings_User"), 2), "-");
		Change(*Runtime, "p.mode", zq::Value::FromString("fullscreen"));
		AdvanceTime(1.5);
		EXPECT_NE(SlotBytes(TEXT("TavroSettings_Machine"), 0).find("\"p.mode\": \"fullscreen\""), std::string::npos);
		EXPECT_EQ(Runtime->GetStorage()->Read(zq::SettingScope::Machine, 4, Text), EZQStorageRead::Found);
	}
	// A lone "{" is broken JSON. It is put in the slot between two runtimes, so the next start is
	// the one that meets it.
	ASSERT_TRUE(UGameplayStatics::SaveDataToSlot({'{'}, TEXT("TavroSettings_User"), 0));
	{
		const TSharedRef<FZQRuntime> Runtime = StartRuntime();
		// An unreadable user document does not keep the machine document from loading.
		EXPECT_EQ(ValueText(*Runtime, "p.mode"), "fullscreen");
		EXPECT_EQ(SlotBytes(TEXT("TavroSettings_User_Bad"), 0), "{");
		Change(*Runtime, "p.volume", zq::Value::FromNumber(0.5));
		AdvanceTime(1.5);
		EXPECT_NE(SlotBytes(TEXT("TavroSettings_User"), 0).find("\"p.volume\": 0.5"), std::string::npos);
		// The save that replaced the slot left the copy with the old text alone.
		EXPECT_EQ(SlotBytes(TEXT("TavroSettings_User_Bad"), 0), "{");
	}

	// The game's object: a save counts only when the text reads back the same, and an unreadable
	// text stays where the game keeps it.
	Settings.Storage = ETavroSettingsStorage::Custom;
	Settings.CustomStorageClass = UTableSettingsStorage::StaticClass();
	// Seeded before the runtime starts, so its start finds a text that is not JSON under the key
	// of user 0.
	UTableSettingsStorage::Texts.Add(TEXT("user:0"), TEXT("not json"));
	ClearLog();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	// The message is checked in two halves because the reason between them, in parentheses, is not
	// this test's concern.
	EXPECT_EQ(CountLogLinesContaining(TEXT("The saved user settings cannot be read (")), 1);
	EXPECT_EQ(CountLogLinesContaining(TEXT("; defaults are used and the document is not overwritten.")), 1);
	UTableSettingsStorage::bLoseWrites = true;
	Change(*Runtime, "p.mode", zq::Value::FromString("fullscreen"));
	Change(*Runtime, "p.volume", zq::Value::FromNumber(0.5));
	// Just the machine save fails here. The user text could not be read and is protected, so no
	// write of it is tried, and its stored text is checked at the end.
	AdvanceTime(1.5);
	const FString Failure = TEXT("The machine settings could not be saved (custom: ") + UTableSettingsStorage::StaticClass()->GetPathName() + TEXT(").");
	EXPECT_EQ(CountLogLines(Failure), 1);
	EXPECT_EQ(UTableSettingsStorage::Texts.Find(TEXT("machine:0")), nullptr);
	UTableSettingsStorage::bLoseWrites = false;
	// The save failed one second after the changes and its retry is due at 3.0; this step reaches
	// 4.0, with writes working again.
	AdvanceTime(2.5);
	EXPECT_EQ(CountLogLines(Failure), 1);
	// Has to stop the test on failure, because the next line indexes the map, and TMap's
	// operator[] asserts on a missing key.
	ASSERT_NE(UTableSettingsStorage::Texts.Find(TEXT("machine:0")), nullptr);
	EXPECT_NE(U8(UTableSettingsStorage::Texts[TEXT("machine:0")]).find("\"p.mode\": \"fullscreen\""), std::string::npos);
	EXPECT_FSTREQ(UTableSettingsStorage::Texts[TEXT("user:0")], TEXT("not json"));

	// Nowhere: every save succeeds and nothing is kept.
	Settings.Storage = ETavroSettingsStorage::None;
	ClearLog();
	const TSharedRef<FZQRuntime> Nowhere = StartRuntime();
	Change(*Nowhere, "p.volume", zq::Value::FromNumber(0.5));
	AdvanceTime(1.5);
	// Storage that keeps nothing still counts a save as done. Reporting failure would leave the
	// runtime retrying and logging for as long as it runs.
	EXPECT_FALSE(Nowhere->GetSavedDocuments().IsDirty());
	EXPECT_EQ(Nowhere->GetSavedDocuments().GetRetryCount(), 0);
	EXPECT_EQ(CountLogLinesContaining(TEXT("could not be saved")), 0);
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(FPaths::ProjectSavedDir() / TEXT("TavroSettings"))));
}

TEST_F(FTavroStorageTest, ARuntimeThatHasNotReadTheSharedDocumentsDoesNotWriteOverThem)
{
	const std::string Stored = "{\"format\": \"tavro-settings/1\", \"scope\": \"user\", \"values\": {\"p.volume\": 0.5, \"p.subtitles\": true}}";
	WriteBytes(DocPath(TEXT("User0.json")), Stored);
	FZQRuntimeOptions Options;
	Options.StorageFolder = DocsDir();
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
	ASSERT_TRUE(UseRecipe(*Runtime, StorageRecipe));
	// The runtime has its recipe but has not started, so it knows nothing of the stored
	// p.subtitles. A save now would write a document without it, and the player's value would be
	// lost.
	Change(*Runtime, "p.volume", zq::Value::FromNumber(0.25));
	AdvanceTime(1.5);
	// The save delay has passed, and the file must still match byte for byte.
	EXPECT_EQ(ReadBytes(DocPath(TEXT("User0.json"))), Stored);
	Runtime->Start();
	EXPECT_EQ(ValueText(*Runtime, "p.subtitles"), "true");
}

TEST_F(FTavroStorageTest, ACommandletRuntimeWithoutAFolderNeitherSchedulesNorWritesSaves)
{
	FZQRuntimeOptions Options;
	Options.bCommandlet = true;
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
	ASSERT_TRUE(UseRecipe(*Runtime, StorageRecipe));
	Runtime->Start();
	Change(*Runtime, "p.volume", zq::Value::FromNumber(0.5));
	// Change called MarkDirty, but a commandlet runtime without a folder does not take the mark,
	// so no save is waiting.
	EXPECT_FALSE(Runtime->GetSavedDocuments().IsDirty());
	// A direct save bypasses the schedule and must write nothing either, as the missing folder
	// shows at the end.
	Runtime->SaveDocuments();
	FString Text;
	EXPECT_EQ(Runtime->GetStorage()->Read(zq::SettingScope::User, 0, Text), EZQStorageRead::Absent);
	// Write reports success although the text goes nowhere, so a caller sees no failure to retry.
	EXPECT_TRUE(Runtime->GetStorage()->Write(zq::SettingScope::User, 0, TEXT("{}")));
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(FPaths::ProjectSavedDir() / TEXT("TavroSettings"))));
}

TEST_F(FTavroStorageTest, SaveSettingsNowStartsTheEnginesRuntimeWhenItCanAndWritesAtOnce)
{
	// Without the engine's subsystem there is nothing to save.
	UTavroSettingsLibrary::SaveSettingsNow();

	StartGame();
	FZQRuntime* Runtime = GetEngineRuntime();
	ASSERT_NE(Runtime, nullptr);
	ASSERT_TRUE(UseRecipe(*Runtime, StorageRecipe));
	// Changes the store without MarkDirty, so no delayed save is asked for here; the time does not
	// advance before the file is checked either.
	Runtime->GetSharedStore()->ChangeValue("p.volume", zq::Value::FromNumber(0.5), nullptr);
	UTavroSettingsLibrary::SaveSettingsNow();
	// The runtime had not been started by the test, so SaveSettingsNow must have done it before
	// saving.
	EXPECT_TRUE(Runtime->IsStarted());
	EXPECT_NE(ReadBytes(FPaths::ProjectSavedDir() / TEXT("TavroSettings/User0.json")).find("\"p.volume\": 0.5"), std::string::npos);
}

TEST_F(FTavroStorageTest, APlayersOwnDocumentKeepsItsValuesAsideWhenTheyAreNotPerPlayerAndIsWrittenOnlyAfterAChange)
{
	StartGame(3);
	const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
	// The least entry the player-entry work makes: a layer that keeps p.volume per player.
	const auto AddEntry = [&Runtime](ULocalPlayer* Player, FZQRuntime::EZQPlayerMode Mode) -> FZQRuntime::FZQPlayerEntry& {
		// The entry is built in full and then handed over with MoveTemp, so the runtime owns it.
		// The returned reference is to the adopted entry and is valid only while the runtime keeps
		// it.
		TUniquePtr<FZQRuntime::FZQPlayerEntry> Entry = MakeUnique<FZQRuntime::FZQPlayerEntry>();
		Entry->Player = Player;
		Entry->Mode = Mode;
		Entry->Store = MakeUnique<zq::Store>(Runtime->GetModel());
		zq::SetParentLayer(*Entry->Store, Runtime->GetSharedStore(), [](const std::string& Id) { return Id == "p.volume"; });
		return Runtime->AdoptPlayerEntry(MoveTemp(Entry));
	};
	WriteBytes(DocPath(TEXT("User1.json")), "{\"format\": \"tavro-settings/1\", \"scope\": \"user\", \"values\": "
											"{\"p.volume\": 0.3, \"p.subtitles\": true, \"p.mode\": \"fullscreen\"}}");
	WriteBytes(DocPath(TEXT("User2.json")), "{");

	// Local player 1 gets document 1, the User1.json written above. The players' documents are put
	// in place after the runtime's start, since LoadPlayerDocument is what reads them.
	FZQRuntime::FZQPlayerEntry& Own = AddEntry(GetLocalPlayer(1), FZQRuntime::EZQPlayerMode::OwnDocument);
	Runtime->LoadPlayerDocument(Own);
	EXPECT_EQ(Own.DocumentNumber, 1);
	EXPECT_EQ(Own.Store->GetValue("p.volume").ToText(), "0.3");
	// A user setting that is not per player waits aside; a machine setting in a player's document is dropped.
	EXPECT_EQ(Own.AsideValues.size(), std::size_t(1));
	EXPECT_EQ(Own.AsideValues["p.subtitles"].ToText(), "true");
	EXPECT_EQ(ValueText(*Runtime, "p.mode"), "windowed");
	// The document holds three values but one is counted: p.volume is taken, p.subtitles waits
	// aside and p.mode is dropped.
	EXPECT_EQ(CountLogLines(TEXT("1 saved settings of local player 1 loaded (document 1).")), 1);

	// A player of another game reads its document but never sets it aside or marks it.
	FZQRuntime::FZQPlayerEntry& InMemory = AddEntry(GetLocalPlayer(2), FZQRuntime::EZQPlayerMode::InMemory);
	// The document is the broken "{". It is reported, but no .bad copy is made and bPresent stays
	// false, unlike for a player with OwnDocument.
	Runtime->LoadPlayerDocument(InMemory);
	EXPECT_EQ(InMemory.DocumentNumber, 2);
	EXPECT_FALSE(InMemory.GetDocument(zq::SettingScope::User).bPresent);
	EXPECT_EQ(ReadBytes(DocPath(TEXT("User2.json.bad"))), "-");
	EXPECT_EQ(CountLogLinesContaining(TEXT("The saved settings of local player 2 cannot be read (")), 1);

	// Unchanged, the document is not written again; after a change it holds the aside value too.
	IFileManager::Get().Delete(*DocPath(TEXT("User1.json")));
	// The file was deleted just before, so its absence afterwards proves that this save skipped
	// the unchanged document.
	Runtime->SaveDocuments();
	EXPECT_EQ(ReadBytes(DocPath(TEXT("User1.json"))), "-");
	Own.Store->ChangeValue("p.volume", zq::Value::FromNumber(0.6), nullptr);
	Runtime->SaveDocuments();
	// p.subtitles returns under "values" beside the new volume, while the dropped p.mode is gone
	// from the file.
	EXPECT_EQ(MaskSaveTime(ReadBytes(DocPath(TEXT("User1.json")))),
		"{\n  \"bindings\": {},\n  \"engine\": \"unreal 5.8.0\",\n  \"format\": \"tavro-settings/1\",\n  \"saved_at\": \"<time>\",\n"
		"  \"schema\": 1,\n  \"scope\": \"user\",\n  \"values\": {\n    \"p.subtitles\": true,\n    \"p.volume\": 0.6\n  }\n}\n");
	// Two saves have run, and the document of the in-memory player is still what the test wrote.
	EXPECT_EQ(ReadBytes(DocPath(TEXT("User2.json"))), "{");

	// A failed write of the player's document is reported and retried like the shared ones.
	StandIn::FailFileStep({StandIn::EFileStep::Move, TEXT("User1.json")});
	Own.Store->ChangeValue("p.volume", zq::Value::FromNumber(0.7), nullptr);
	Runtime->SaveDocuments();
	EXPECT_EQ(CountLogLines(TEXT("The settings of local player document 1 could not be saved (files: ") + DocsDir() + TEXT(").")), 1);
	EXPECT_EQ(Runtime->GetSavedDocuments().GetRetryCount(), 1);
	// The first retry comes two seconds after the failure, without a further change or a
	// MarkDirty.
	AdvanceTime(2.5);
	EXPECT_EQ(Runtime->GetSavedDocuments().GetRetryCount(), 0);
	EXPECT_NE(ReadBytes(DocPath(TEXT("User1.json"))).find("\"p.volume\": 0.7"), std::string::npos);
}

TEST_F(FTavroStorageTest, ABlueprintStorageClassIsReachedThroughItsOverrides)
{
	// A game's storage made in Blueprint: its overrides keep the texts in the test's table.
	static TMap<FString, FString> Stored;
	// A static can be used by the lambdas below without a capture, but it keeps its contents when
	// the test is repeated in the same process, so it is emptied first.
	Stored.Empty();
	Stored.Add(TEXT("user/0"), TEXT("{\"format\": \"tavro-settings/1\", \"schema\": 1, \"scope\": \"user\", \"values\": {\"p.volume\": 0.25}}"));
	// Builds a class whose overrides are found by function name, with no C++ _Implementation
	// behind them. This covers the path a C++ storage class such as UTableSettingsStorage does not
	// take.
	UClass* BlueprintStorage = StandIn::FBlueprintClassBuilder(UTavroSettingsStorage::StaticClass(), TEXT("BP_GameStorage_C"))
								   .Override(FName(TEXT("LoadSettings")),
									   [](UObject*, const StandIn::FScriptCallParms& Parms)
									   {
										   // Parameters are fetched by name, so "Scope",
										   // "UserIndex" and "Json" must match the parameter names
										   // of the functions overridden. The key has the form
										   // "user/0", as seeded above.
										   const FString Key = Parms.Get<FString>(TEXT("Scope")) + TEXT("/") + FString::FromInt(Parms.Get<int32>(TEXT("UserIndex")));
										   const FString* Text = Stored.Find(Key);
										   Parms.SetReturnValue(Text ? *Text : FString());
									   })
								   .Override(FName(TEXT("SaveSettings")),
									   [](UObject*, const StandIn::FScriptCallParms& Parms)
									   {
										   const FString Key = Parms.Get<FString>(TEXT("Scope")) + TEXT("/") + FString::FromInt(Parms.Get<int32>(TEXT("UserIndex")));
										   Stored.Add(Key, Parms.Get<FString>(TEXT("Json")));
									   })
								   .Build();
	ASSERT_NE(BlueprintStorage, nullptr);
	UTavroSettingsProjectSettings& Settings = *GetMutableDefault<UTavroSettingsProjectSettings>();
	Settings.Storage = ETavroSettingsStorage::Custom;
	Settings.CustomStorageClass = BlueprintStorage;

	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, StorageRecipe));
	Runtime->Start();
	EXPECT_EQ(ValueText(*Runtime, "p.volume"), "0.25");
	Change(*Runtime, "p.mode", zq::Value::FromString("fullscreen"));
	AdvanceTime(1.5);
	ASSERT_NE(Stored.Find(TEXT("machine/0")), nullptr);
	EXPECT_NE(U8(Stored[TEXT("machine/0")]).find("\"p.mode\": \"fullscreen\""), std::string::npos);
	// A custom save counts when the text reads back the same, so no failure in the log means that
	// both overrides worked together.
	EXPECT_EQ(CountLogLinesContaining(TEXT("could not be saved")), 0);
}
