/*
 * Log lines go from LogLine through GLog to the output devices added to the redirector. Categories
 * enter themselves in a shared list when constructed and leave it when destroyed, which lets them
 * be found by name or reset together. The category list and the device list have separate locks.
 * Neither list owns what it points to, so a device has to be removed before it is destroyed.
 */
#include "Logging/LogMacros.h"

#include "CoreGlobals.h"
#include "Misc/AssertionMacros.h"
#include "Misc/OutputDeviceRedirector.h"
#include "StandIn/LogCategoryRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);
DEFINE_LOG_CATEGORY(LogInit);
DEFINE_LOG_CATEGORY(LogConfig);
DEFINE_LOG_CATEGORY(LogConsoleManager);
DEFINE_LOG_CATEGORY(LogModuleManager);
DEFINE_LOG_CATEGORY(LogOutputDevice);

namespace
{
	struct FCategoryList
	{
		std::mutex Mutex;
		std::vector<FLogCategoryBase*> Categories;
	};

	FCategoryList& GetCategoryList()
	{
		// Built on first use, so categories that are globals in other source files can register
		// during static initialization. The category constructor calls this, so the list is
		// complete before the category is and outlives static ones.
		static FCategoryList List;
		return List;
	}
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	// The mask drops flag bits stored beside the level, so a level with flags still gets its plain
	// name.
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
	case ELogVerbosity::NoLogging:
		return TEXT("NoLogging");
	case ELogVerbosity::Fatal:
		return TEXT("Fatal");
	case ELogVerbosity::Error:
		return TEXT("Error");
	case ELogVerbosity::Warning:
		return TEXT("Warning");
	case ELogVerbosity::Display:
		return TEXT("Display");
	case ELogVerbosity::Log:
		return TEXT("Log");
	case ELogVerbosity::Verbose:
		return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose:
		return TEXT("VeryVerbose");
	default:
		return TEXT("Unknown");
	}
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(InDefaultVerbosity), DefaultVerbosity(InDefaultVerbosity), CompileTimeVerbosity(InCompileTimeVerbosity), CategoryFName(CategoryName)
{
	FCategoryList& List = GetCategoryList();
	std::lock_guard<std::mutex> Lock(List.Mutex);
	List.Categories.push_back(this);
}

FLogCategoryBase::~FLogCategoryBase()
{
	FCategoryList& List = GetCategoryList();
	std::lock_guard<std::mutex> Lock(List.Mutex);
	// Without this, a later reset or lookup would follow a pointer to a destroyed category.
	List.Categories.erase(std::remove(List.Categories.begin(), List.Categories.end(), this), List.Categories.end());
}

namespace UE::Logging::Private
{
	void LogLine(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message, const char* File, int Line)
	{
		GLog->Serialize(*Message, Verbosity, Category.GetCategoryName());
		if ((Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Fatal)
		{
			// The message has already reached the devices; flushing before CheckFailed gets
			// buffered output out first, in case that call ends the process.
			GLog->Flush();
			::UE::Assert::Private::CheckFailed("Fatal error", File, Line, *Message);
		}
	}

	void ResetLogCategories()
	{
		FCategoryList& List = GetCategoryList();
		std::lock_guard<std::mutex> Lock(List.Mutex);
		for (FLogCategoryBase* Category : List.Categories)
		{
			Category->ResetToDefault();
		}
	}

	FLogCategoryBase* FindLogCategory(const FName& Name)
	{
		FCategoryList& List = GetCategoryList();
		std::lock_guard<std::mutex> Lock(List.Mutex);
		for (FLogCategoryBase* Category : List.Categories)
		{
			if (Category->GetCategoryName() == Name)
			{
				// The lock ends with this return, so the pointer is good only while the category
				// itself lives.
				return Category;
			}
		}
		return nullptr;
	}
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	static FOutputDeviceRedirector Instance;
	return &Instance;
}

FOutputDeviceRedirector* GetGlobalLogSingleton()
{
	return FOutputDeviceRedirector::Get();
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// Null and repeated devices are ignored, so a device gets each line once however often it is
	// added.
	if (OutputDevice && !OutputDevices.Contains(OutputDevice))
	{
		OutputDevices.Add(OutputDevice);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// A call from another thread waits for a running Serialize or Flush to end before the device
	// is taken out.
	OutputDevices.Remove(OutputDevice);
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* OutputDevice) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return OutputDevices.Contains(OutputDevice);
}

void FOutputDeviceRedirector::Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// The mutex is recursive, so a device may log, add or remove devices from inside its own
	// Serialize. Looping over a copy keeps such changes from disturbing this pass; a device added
	// meanwhile first sees the next line.
	const TArray<FOutputDevice*> Devices = OutputDevices;
	for (FOutputDevice* Device : Devices)
	{
		Device->Serialize(Text, Verbosity, Category);
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	for (FOutputDevice* Device : OutputDevices)
	{
		Device->Flush();
	}
}
