// The saved documents: the storage back-ends, loading at start, the debounced save with its retries,
// crash-safe file saves and documents that cannot be read.
#include "DriverTestSupport.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/FileStandIn.h"
#include "ZQStorage.h"

#include <string>

namespace
{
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

class FTavroStorageTest : public FTavroRuntimeTest
{
protected:
	FString DocsDir() const { return GetRootDir() + TEXT("Docs/"); }
	FString DocPath(const TCHAR* Name) const { return DocsDir() + Name; }

	// A started runtime over the test recipe whose documents are files in DocsDir.
	TSharedRef<FZQRuntime> StartFolderRuntime() const
	{
		FZQRuntimeOptions Options;
		Options.StorageFolder = DocsDir();
		TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		EXPECT_TRUE(UseRecipe(*Runtime, StorageRecipe));
		Runtime->Start();
		return Runtime;
	}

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
		if (!FFileHelper::LoadFileToArray(Data, *Path))
		{
			return "-";
		}
		return std::string(reinterpret_cast<const char*>(Data.GetData()), std::size_t(Data.Num()));
	}

	static std::string ValueText(FZQRuntime& Runtime, const char* Id)
	{
		return Runtime.GetSettingValue(ZQText::ToFString(Id)).Get(zq::Value()).ToText();
	}

	static void Change(FZQRuntime& Runtime, const char* Id, const zq::Value& Value)
	{
		Runtime.SharedStore->ChangeValue(Id, Value, nullptr);
		Runtime.MarkDirty();
	}
};

TEST_F(FTavroStorageTest, TheFileBackEndReadsTheDocumentOrItsTmpFileUpToTheSizeLimit)
{
	const std::string Limit(std::size_t(FZQStorageBackend::MaxDocumentBytes), 'x');
	struct FCase
	{
		const char* Name;
		const TCHAR* File;
		std::string Bytes;
		uint8 Scope;
		int32 UserIndex;
		EZQStorageRead Result;
		std::string Text;
	};
	const FCase Cases[] = {
		{"no file", nullptr, "", ZQStorageScope::Machine, 0, EZQStorageRead::Absent, ""},
		{"the document", TEXT("Machine.json"), "{}", ZQStorageScope::Machine, 3, EZQStorageRead::Found, "{}"},
		{"only its .tmp", TEXT("Machine.json.tmp"), "{\"t\":1}", ZQStorageScope::Machine, 0, EZQStorageRead::Found, "{\"t\":1}"},
		{"a byte-order mark", TEXT("User1.json"), "\xEF\xBB\xBF{\"b\":\"\xC3\xA9\"}", ZQStorageScope::User, 1, EZQStorageRead::Found, "{\"b\":\"\xC3\xA9\"}"},
		{"only the mark", TEXT("User1.json"), "\xEF\xBB\xBF", ZQStorageScope::User, 1, EZQStorageRead::Found, ""},
		{"a negative index reads User0", TEXT("User0.json"), "{\"u\":0}", ZQStorageScope::User, -2, EZQStorageRead::Found, "{\"u\":0}"},
		{"exactly the limit", TEXT("User0.json"), Limit, ZQStorageScope::User, 0, EZQStorageRead::Found, Limit},
		{"one byte over", TEXT("User0.json"), Limit + "x", ZQStorageScope::User, 0, EZQStorageRead::TooLarge, ""},
		{"a .tmp over the limit", TEXT("User0.json.tmp"), Limit + "x", ZQStorageScope::User, 0, EZQStorageRead::TooLarge, ""},
	};
	const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
	ASSERT_TRUE(Runtime->Storage.IsValid());
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IFileManager::Get().DeleteDirectory(*DocsDir(), false, true);
		if (Case.File)
		{
			WriteBytes(DocPath(Case.File), Case.Bytes);
		}
		FString Text;
		EXPECT_EQ(Runtime->Storage->Read(Case.Scope, Case.UserIndex, Text), Case.Result);
		EXPECT_EQ(U8(Text), Case.Text);
	}

	// A load that fails is told apart from a missing document.
	WriteBytes(DocPath(TEXT("Machine.json")), "{}");
	StandIn::FailFileStep({StandIn::EFileStep::Read, TEXT("Machine.json")});
	FString Text;
	EXPECT_EQ(Runtime->Storage->Read(ZQStorageScope::Machine, 0, Text), EZQStorageRead::LoadFailed);
}

TEST_F(FTavroStorageTest, ValuesAreSavedOneSecondAfterTheLastChangeAndReadAtTheNextStart)
{
	{
		const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
		// A burst of changes gives one save, one second after the last of them.
		Change(*Runtime, "p.volume", zq::Value::FromNumber(0.5));
		AdvanceTime(0.5);
		Change(*Runtime, "p.mode", zq::Value::FromString("fullscreen"));
		AdvanceTime(0.9);
		EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json"))), "-");
		EXPECT_TRUE(Runtime->bDirty);
		AdvanceTime(0.2);
		EXPECT_FALSE(Runtime->bDirty);
		EXPECT_EQ(MaskSaveTime(ReadBytes(DocPath(TEXT("Machine.json")))),
			"{\n  \"engine\": \"unreal 5.5.0\",\n  \"format\": \"tavro-settings/1\",\n  \"saved_at\": \"<time>\",\n  \"schema\": 1,\n"
			"  \"scope\": \"machine\",\n  \"values\": {\n    \"p.mode\": \"fullscreen\"\n  }\n}\n");
		EXPECT_EQ(MaskSaveTime(ReadBytes(DocPath(TEXT("User0.json")))),
			"{\n  \"bindings\": {},\n  \"engine\": \"unreal 5.5.0\",\n  \"format\": \"tavro-settings/1\",\n  \"saved_at\": \"<time>\",\n"
			"  \"schema\": 1,\n  \"scope\": \"user\",\n  \"values\": {\n    \"p.volume\": 0.5\n  }\n}\n");
		EXPECT_EQ(ReadBytes(DocPath(TEXT("Machine.json.tmp"))), "-");
		EXPECT_EQ(CountLogLines(TEXT("Storage: files: ") + DocsDir()), 1);
	}
	const TSharedRef<FZQRuntime> Runtime = StartFolderRuntime();
	EXPECT_EQ(ValueText(*Runtime, "p.volume"), "0.5");
	EXPECT_EQ(ValueText(*Runtime, "p.mode"), "fullscreen");
	EXPECT_EQ(CountLogLines(TEXT("2 saved settings loaded (files: ") + DocsDir() + TEXT(").")), 1);
}
