// Configuration of objects: the properties marked Config are read from and written to the section
// named by the class's path ("/Script/Module.Class") of the class's configuration file. Objects of a
// PerObjectConfig class (other than its default object) have a section of their own instead,
// "<ObjectName> <ClassName>", and start with the default object's values.

#include "ObjectState.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <memory>
#include <vector>

using namespace UE::CoreUObject::Private;

namespace
{
	// The engine's file for a class's config name: Game -> GGameIni, Engine -> GEngineIni, ...
	const FString& ConfigFileFor(FName ConfigName)
	{
		struct FKnownFile
		{
			const TCHAR* Name;
			const FString* File;
		};
		const FKnownFile KnownFiles[] = {
			{TEXT("Game"), &GGameIni},
			{TEXT("Engine"), &GEngineIni},
			{TEXT("Input"), &GInputIni},
			{TEXT("GameUserSettings"), &GGameUserSettingsIni},
			{TEXT("Scalability"), &GScalabilityIni},
			{TEXT("Hardware"), &GHardwareIni},
		};
		for (const FKnownFile& Known : KnownFiles)
		{
			if (ConfigName == FName(Known.Name))
			{
				return *Known.File;
			}
		}
		UE_LOG(LogUObject, Warning, TEXT("Unknown configuration name %s; reading the game configuration instead"), *ConfigName.ToString());
		return GGameIni;
	}

	bool IsConfigProperty(const FProperty* Property, EPropertyFlags RequiredFlags)
	{
		return Property->HasAllPropertyFlags(RequiredFlags) && !Property->HasAnyPropertyFlags(CPF_Parm);
	}

	// Properties that are read from a class's own section: global config properties only from the
	// section of the class that declares them.
	bool ReadsFromSection(const FProperty* Property, const UClass* SectionClass)
	{
		return !Property->HasAnyPropertyFlags(CPF_GlobalConfig) || Property->GetOwnerClass() == SectionClass;
	}

	bool UsesPerObjectSection(const UObject* Object, const UClass* Class)
	{
		return Class->HasAnyClassFlags(CLASS_PerObjectConfig) && !Object->HasAnyFlags(RF_ClassDefaultObject);
	}

	FString PerObjectSection(UObject* Object, const UClass* Class)
	{
		FString Section = Object->GetName() + TEXT(" ") + Class->GetName();
		Object->OverridePerObjectConfigSection(Section);
		return Section;
	}

	// Global config values belong to the class, shared by every object: a per-object section leaves them out.
	bool IsSectionProperty(const FProperty* Property, EPropertyFlags RequiredFlags, bool bPerObject)
	{
		return IsConfigProperty(Property, RequiredFlags) && !(bPerObject && Property->HasAnyPropertyFlags(CPF_GlobalConfig));
	}

	// The section an object's values are saved in: its own for a per-object config object, else its class's.
	FString SaveSection(UObject* Object, const UClass* Class)
	{
		return UsesPerObjectSection(Object, Class) ? PerObjectSection(Object, Class) : Class->GetPathName();
	}

	void LoadProperty(UObject* Object, FProperty* Property, const FString& Section, const FString& File)
	{
		const FString Key = Property->GetName();
		void* Value = Property->ContainerPtrToValuePtr<void>(Object);
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			TArray<FString> Lines;
			if (GConfig->GetArray(*Section, *Key, Lines, File) == 0)
			{
				return;
			}
			FScriptArrayHelper Helper(Array, Value);
			Helper.EmptyValues();
			for (const FString& Line : Lines)
			{
				const int32 Index = Helper.AddValue();
				if (!Array->Inner->ImportText_Direct(*Line, Helper.GetRawPtr(Index), Object, PPF_None))
				{
					UE_LOG(LogUObject, Warning, TEXT("%s: cannot read '%s' as an element of %s (section %s)"), *File, *Line, *Key, *Section);
					Helper.RemoveValues(Index);
				}
			}
			return;
		}
		FString Text;
		if (!GConfig->GetString(*Section, *Key, Text, File))
		{
			return;
		}
		// Read into a copy, so that a value that fails halfway (a struct with one bad field) leaves
		// the property as it was.
		std::vector<uint8> Scratch(static_cast<size_t>(Property->GetSize() + Property->GetMinAlignment()));
		void* Copy = Scratch.data();
		size_t Space = Scratch.size();
		std::align(static_cast<size_t>(Property->GetMinAlignment()), static_cast<size_t>(Property->GetSize()), Copy, Space);
		Property->InitializeValue(Copy);
		Property->CopyCompleteValue(Copy, Value);
		const bool bRead = Property->ImportText_Direct(*Text, Copy, Object, PPF_None) != nullptr;
		if (bRead)
		{
			Property->CopyCompleteValue(Value, Copy);
		}
		Property->DestroyValue(Copy);
		if (!bRead)
		{
			UE_LOG(LogUObject, Warning, TEXT("%s: cannot read '%s' as %s (section %s)"), *File, *Text, *Key, *Section);
		}
	}

	void WriteProperty(const UObject* Object, FProperty* Property, const FString& Section, const FString& File, FConfigCacheIni& Config)
	{
		const FString Key = Property->GetName();
		const void* Value = Property->ContainerPtrToValuePtr<void>(Object);
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper Helper(Array, Value);
			TArray<FString> Lines;
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				FString Line;
				Array->Inner->ExportTextItem_Direct(Line, Helper.GetRawPtr(Index), nullptr, const_cast<UObject*>(Object), PPF_None);
				Lines.Add(Line);
			}
			Config.SetArray(*Section, *Key, Lines, File);
			return;
		}
		FString Text;
		Property->ExportTextItem_Direct(Text, Value, nullptr, const_cast<UObject*>(Object), PPF_None);
		Config.SetString(*Section, *Key, *Text, File);
	}
}

namespace UE::CoreUObject::Private
{
	void InitializeConfig(UObject* Object)
	{
		UClass* Class = Object->GetClass();
		if (!Class || !Class->HasAnyClassFlags(CLASS_Config))
		{
			return;
		}
		if (Object->HasAnyFlags(RF_ClassDefaultObject))
		{
			Object->LoadConfig();
			return;
		}
		// New objects start with the configured values of the class default object.
		UObject* Defaults = Class->GetDefaultObject();
		if (!Defaults || Defaults == Object)
		{
			return;
		}
		for (FProperty* Property = Class->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			if (Property->HasAnyPropertyFlags(CPF_Config))
			{
				Property->CopyCompleteValue_InContainer(Object, Defaults);
			}
		}
		if (UsesPerObjectSection(Object, Class))
		{
			Object->LoadConfig();
		}
	}
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename, uint32, FProperty* PropertyToLoad)
{
	if (!ConfigClass)
	{
		ConfigClass = GetClass();
	}
	if (!ConfigClass || !ConfigClass->HasAnyClassFlags(CLASS_Config) || !GConfig)
	{
		return;
	}
	const FString File = Filename ? FString(Filename) : ConfigFileFor(ConfigClass->ClassConfigName);
	if (UsesPerObjectSection(this, ConfigClass))
	{
		const FString Section = PerObjectSection(this, ConfigClass);
		for (FProperty* Property = ConfigClass->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			if (IsSectionProperty(Property, CPF_Config, true) && (!PropertyToLoad || PropertyToLoad == Property))
			{
				LoadProperty(this, Property, Section, File);
			}
		}
		return;
	}
	// The sections of the config classes from the first one down: a subclass's section overrides its base's.
	TArray<UClass*> Sections;
	for (UClass* Class = ConfigClass; Class && Class->HasAnyClassFlags(CLASS_Config); Class = Class->GetSuperClass())
	{
		Sections.Insert(Class, 0);
	}
	for (UClass* SectionClass : Sections)
	{
		const FString Section = SectionClass->GetPathName();
		for (FProperty* Property = ConfigClass->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			if (IsConfigProperty(Property, CPF_Config) && (!PropertyToLoad || PropertyToLoad == Property) && ReadsFromSection(Property, SectionClass))
			{
				LoadProperty(this, Property, Section, File);
			}
		}
	}
}

void UObject::ReloadConfig(UClass* ConfigClass, const TCHAR* Filename, uint32 PropagationFlags, FProperty* PropertyToLoad)
{
	LoadConfig(ConfigClass, Filename, PropagationFlags, PropertyToLoad);
	PostReloadConfig(PropertyToLoad);
}

void UObject::SaveConfig(EPropertyFlags RequiredPropertyFlags, const TCHAR* Filename, FConfigCacheIni* Config, bool bAllowCopyToDefaultObject)
{
	UClass* Class = GetClass();
	Config = Config ? Config : GConfig;
	if (!Class || !Class->HasAnyClassFlags(CLASS_Config) || !Config)
	{
		return;
	}
	const FString File = Filename ? FString(Filename) : ConfigFileFor(Class->ClassConfigName);
	const bool bPerObject = UsesPerObjectSection(this, Class);
	const FString Section = SaveSection(this, Class);
	// One object's own values must not become what every later object of the class starts with.
	UObject* Defaults = HasAnyFlags(RF_ClassDefaultObject) || bPerObject ? nullptr : Class->GetDefaultObject();
	for (FProperty* Property = Class->PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (!IsSectionProperty(Property, RequiredPropertyFlags, bPerObject))
		{
			continue;
		}
		WriteProperty(this, Property, Section, File, *Config);
		if (bAllowCopyToDefaultObject && Defaults)
		{
			Property->CopyCompleteValue_InContainer(Defaults, this);
		}
	}
	Config->Flush(false, File);
}

FString UObject::GetDefaultConfigFilename() const
{
	const UClass* Class = GetClass();
	const FString ConfigName = Class ? Class->ClassConfigName.ToString() : FString(TEXT("Engine"));
	return FPaths::ProjectConfigDir() + TEXT("Default") + ConfigName + TEXT(".ini");
}

bool UObject::TryUpdateDefaultConfigFile(const FString& SpecificFileLocation, bool bWarnIfFail)
{
	UClass* Class = GetClass();
	if (!Class || !Class->HasAnyClassFlags(CLASS_Config) || !GConfig)
	{
		UE_CLOG(bWarnIfFail, LogUObject, Warning, TEXT("%s has no configuration to write"), *GetFullName());
		return false;
	}
	const FString DefaultFile = SpecificFileLocation.IsEmpty() ? GetDefaultConfigFilename() : SpecificFileLocation;
	const bool bPerObject = UsesPerObjectSection(this, Class);
	const FString Section = SaveSection(this, Class);
	const FString& EngineFile = ConfigFileFor(Class->ClassConfigName);
	for (FProperty* Property = Class->PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (IsSectionProperty(Property, CPF_Config, bPerObject))
		{
			WriteProperty(this, Property, Section, DefaultFile, *GConfig);
			// The values in force follow the project defaults at once.
			WriteProperty(this, Property, Section, EngineFile, *GConfig);
		}
	}
	GConfig->Flush(false, DefaultFile);
	return true;
}

void UObject::UpdateDefaultConfigFile(const FString& SpecificFileLocation)
{
	TryUpdateDefaultConfigFile(SpecificFileLocation, true);
}
