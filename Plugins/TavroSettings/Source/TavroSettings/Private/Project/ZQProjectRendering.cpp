// The project's rendering set-up: reading it from console variables, the scalability
// configuration and the renderer, the summary, its facts and its developer line.
#include "Project/ZQProjectRendering.h"

#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Project/ZQQuality.h"
#include "RHI.h"
#include "RenderUtils.h"
#include "Scalability.h"
#include "ZQText.h"

namespace
{
	// The console variables the summary is made of, in reading order.
	const TCHAR* const WatchedVariables[] = {
		TEXT("r.DynamicGlobalIlluminationMethod"),
		TEXT("r.ReflectionMethod"),
		TEXT("r.GenerateMeshDistanceFields"),
		TEXT("r.DistanceFields.SupportEvenIfHardwareRayTracingSupported"),
		TEXT("r.RayTracing"),
		TEXT("r.Lumen.HardwareRayTracing"),
		TEXT("r.Lumen.DiffuseIndirect.Allow"),
		TEXT("r.Lumen.Reflections.Allow"),
		TEXT("r.Shadow.Virtual.Enable"),
		TEXT("r.Nanite.ProjectEnabled"),
		TEXT("r.MegaLights.EnableForProject"),
		TEXT("r.MegaLights.Allowed"),
		TEXT("r.DefaultFeature.Bloom"),
		TEXT("r.DefaultFeature.MotionBlur"),
		TEXT("r.DefaultFeature.LensFlare"),
	};

	// Both names do double duty: ReadScalabilitySections passes them to the engine to build
	// section names, and LevelFlags puts them before "@" to find those sections again, so the two
	// sides have to share these constants.
	const TCHAR* const GIGroup = TEXT("GlobalIlluminationQuality");
	const TCHAR* const ReflectionGroup = TEXT("ReflectionQuality");

	// The variable's text, or Default when the project has none.
	FString ValueOr(const FZQProjectRenderingInput& Input, const TCHAR* Name, const TCHAR* Default)
	{
		const FString* Found = Input.Values.Find(Name);
		return Found ? *Found : FString(Default);
	}

	// The default goes through the same parse as a stored text, so callers write it as "0" or "1".
	bool TruthOf(const FZQProjectRenderingInput& Input, const TCHAR* Name, const TCHAR* Default)
	{
		return ZQProjectRendering::IsTrueText(ValueOr(Input, Name, Default));
	}

	// The default stands in only for an absent variable. A text that is present but does not parse
	// gives 0, so a garbled reflection method reads as none and not as its default of 2.
	int32 IntegerOf(const FZQProjectRenderingInput& Input, const TCHAR* Name, const TCHAR* Default)
	{
		int32 Value = 0;
		return LexTryParseString(Value, *ValueOr(Input, Name, Default).TrimStartAndEnd()) ? Value : 0;
	}

	bool AnyTrue(const TArray<bool>& Flags)
	{
		return Flags.Contains(true);
	}

	const TCHAR* OnOff(bool bOn)
	{
		return bOn ? TEXT("on") : TEXT("off");
	}

	zq::Value StringFact(const FString& Text)
	{
		return zq::Value::FromString(ZQText::ToStdString(Text));
	}

	// The claim flag and the default of a feature word; null for any other word.
	template <typename RecordType>
	auto FindFeature(RecordType& Record, const FString& Effect) -> TPair<decltype(&Record.bBloomClaimed), bool>
	{
		// RecordType is deduced with its constness, so one lookup hands IsEffectUnknown a pointer
		// to read through and ClaimFeature a pointer to write through.
		if (Effect.Equals(TEXT("bloom"), ESearchCase::IgnoreCase))
		{
			return {&Record.bBloomClaimed, Record.bBloomDefault};
		}
		if (Effect.Equals(TEXT("motion_blur"), ESearchCase::IgnoreCase))
		{
			return {&Record.bMotionBlurClaimed, Record.bMotionBlurDefault};
		}
		if (Effect.Equals(TEXT("lens_flares"), ESearchCase::IgnoreCase))
		{
			return {&Record.bLensFlareClaimed, Record.bLensFlareDefault};
		}
		// The true beside the null pointer means that a word which is no feature does not look
		// switched off either.
		return {nullptr, true};
	}
}

namespace ZQProjectRendering
{
	// The variables are read first because the branch without ray tracing looks up its answer in
	// Input.Values.
	FZQProjectRenderingInput ReadSettings()
	{
		FZQProjectRenderingInput Input;
		IConsoleManager& Console = IConsoleManager::Get();
		for (const TCHAR* Name : WatchedVariables)
		{
			// A variable the engine does not know gets no entry, which is what lets Detect apply
			// its own default for it.
			if (IConsoleVariable* Variable = Console.FindConsoleVariable(Name))
			{
				Input.Values.Add(Name, Variable->GetString());
				// The masked bits hold the priority of the last setter, and they are ordered.
				// Scalability ranks below the game setting, so a value that came from a
				// scalability level is not taken for the project's own.
				if ((uint32(Variable->GetFlags()) & ECVF_SetByMask) >= uint32(ECVF_SetByGameSetting))
				{
					Input.ProjectSet.Add(Name);
				}
			}
		}
		ReadScalabilitySections(Input);
		Input.bLumenGIPlatform = DoesPlatformSupportLumenGI(GMaxRHIShaderPlatform);
		Input.bNanitePlatform = DoesPlatformSupportNanite(GMaxRHIShaderPlatform);
		// With no ray tracing in the RHI the renderer is not asked: ray tracing is off, and
		// distance fields follow the generate variable alone, off when it is absent.
		if (GRHISupportsRayTracing)
		{
			Input.bRayTracing = IsRayTracingEnabled();
			Input.bDistanceFields = DoesProjectSupportDistanceFields();
		}
		else
		{
			Input.bRayTracing = false;
			Input.bDistanceFields = TruthOf(Input, TEXT("r.GenerateMeshDistanceFields"), TEXT("0"));
		}
		return Input;
	}

	void ReadScalabilitySections(FZQProjectRenderingInput& Input)
	{
		// Without the configuration system the level count stays at its default and no sections
		// are stored, so LevelFlags reads each level as allowed unless the project set the
		// variable itself.
		if (!GConfig)
		{
			return;
		}
		const Scalability::FQualityLevels Counts = Scalability::GetQualityLevelCounts();
		// The smaller count keeps every level index valid in both groups: counts of 5 and 4 give
		// levels 0 to 3 for each. The floor of 1 keeps the level loops from running empty.
		Input.LevelCount = FMath::Max(1, FMath::Min(Counts.GlobalIlluminationQuality, Counts.ReflectionQuality));
		for (const TCHAR* Group : {GIGroup, ReflectionGroup})
		{
			for (int32 Level = 0; Level < Input.LevelCount; ++Level)
			{
				const FString SectionName = Scalability::GetScalabilitySectionString(Group, Level, Input.LevelCount);
				TArray<FString> Lines;
				// A section that is not there adds no entry, and LevelFlags takes the missing
				// entry as allowed.
				if (!GConfig->GetSection(*SectionName, Lines, GScalabilityIni))
				{
					continue;
				}
				TMap<FString, FString>& Section = Input.ScalabilitySections.FindOrAdd(SectionName);
				for (const FString& Line : Lines)
				{
					int32 Equals = INDEX_NONE;
					// "r.Lumen.Reflections.Allow = 0" is stored as the name and "0", both trimmed.
					// A line without "=" is skipped, and a later line for the same variable
					// replaces the earlier one.
					if (Line.FindChar(TEXT('='), Equals))
					{
						Section.Add(Line.Left(Equals).TrimStartAndEnd(), Line.Mid(Equals + 1).TrimStartAndEnd());
					}
				}
			}
		}
	}

	// The result has one flag per level, lowest first, and at least one flag even when the input's
	// level count is zero or negative.
	TArray<bool> LevelFlags(const FZQProjectRenderingInput& Input, const TCHAR* Group, const TCHAR* Variable)
	{
		const int32 Count = FMath::Max(Input.LevelCount, 1);
		TArray<bool> Flags;
		Flags.Reserve(Count);
		// A value set at project priority outranks what a scalability level would set, so the
		// sections are not consulted and the one value is repeated for each level.
		if (Input.ProjectSet.Contains(Variable))
		{
			const bool bAllowed = TruthOf(Input, Variable, TEXT("1"));
			for (int32 Level = 0; Level < Count; ++Level)
			{
				Flags.Add(bAllowed);
			}
			return Flags;
		}
		for (int32 Level = 0; Level < Count; ++Level)
		{
			// The top level's section ends in "@Cine" and not in its number: with five levels the
			// names run from "@0" to "@3" and then "@Cine". They must match the keys
			// ReadScalabilitySections stored.
			const FString SectionName = Level == Count - 1 ? FString::Printf(TEXT("%s@Cine"), Group) : FString::Printf(TEXT("%s@%d"), Group, Level);
			const TMap<FString, FString>* Section = Input.ScalabilitySections.Find(SectionName);
			const FString* Value = Section ? Section->Find(Variable) : nullptr;
			// Silence means allowed: only a section that names the variable with a text that is
			// not true turns the level off.
			Flags.Add(Value == nullptr || IsTrueText(*Value));
		}
		return Flags;
	}

	// Works from the input alone and asks the engine nothing, so the same input gives the same
	// record. The order of the assignments matters, since bLumenHWRT builds on bHardwareRT and
	// bLumen on several fields before it.
	FZQProjectRendering Detect(const FZQProjectRenderingInput& Input)
	{
		FZQProjectRendering Record;
		Record.bValid = true;
		const int32 GI = IntegerOf(Input, TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("0"));
		// The range is checked on the full integer before it is narrowed. Cast first, 257 would
		// become 1 and pass for Lumen; here it gives 0, as do -1 and 4.
		Record.GIMethod = GI >= 1 && GI <= 3 ? uint8(GI) : 0;
		const int32 Reflections = IntegerOf(Input, TEXT("r.ReflectionMethod"), TEXT("2"));
		Record.ReflectionMethod = Reflections >= 1 && Reflections <= 2 ? uint8(Reflections) : 0;
		Record.bDistanceFields = Input.bDistanceFields;
		// The renderer's answer and the project's variable must both agree, and the next line adds
		// Lumen's own switch. That switch counts as on when absent, so it matters only once
		// hardware ray tracing is on.
		Record.bHardwareRT = Input.bRayTracing && TruthOf(Input, TEXT("r.RayTracing"), TEXT("0"));
		Record.bLumenHWRT = Record.bHardwareRT && TruthOf(Input, TEXT("r.Lumen.HardwareRayTracing"), TEXT("1"));
		Record.LumenGILevels = LevelFlags(Input, GIGroup, TEXT("r.Lumen.DiffuseIndirect.Allow"));
		Record.LumenReflectionLevels = LevelFlags(Input, ReflectionGroup, TEXT("r.Lumen.Reflections.Allow"));
		// Choosing Lumen as the method is not enough. The platform must support it, at least one
		// level must allow it, and there must be something to trace: distance fields or hardware
		// ray tracing. With method 1, distance fields off and r.RayTracing at 0, this is false.
		// The reflection levels play no part.
		Record.bLumen = Record.GIMethod == 1 && Input.bLumenGIPlatform && AnyTrue(Record.LumenGILevels) && (Record.bDistanceFields || Record.bLumenHWRT);
		Record.bVSM = TruthOf(Input, TEXT("r.Shadow.Virtual.Enable"), TEXT("0"));
		Record.bNanite = Input.bNanitePlatform && TruthOf(Input, TEXT("r.Nanite.ProjectEnabled"), TEXT("1"));
		// The two defaults differ: the project has to enable MegaLights, while the second variable
		// only takes it away, so with both absent the result is off.
		Record.bMegaLights = TruthOf(Input, TEXT("r.MegaLights.EnableForProject"), TEXT("0")) && TruthOf(Input, TEXT("r.MegaLights.Allowed"), TEXT("1"));
		Record.bBloomDefault = TruthOf(Input, TEXT("r.DefaultFeature.Bloom"), TEXT("1"));
		Record.bMotionBlurDefault = TruthOf(Input, TEXT("r.DefaultFeature.MotionBlur"), TEXT("1"));
		Record.bLensFlareDefault = TruthOf(Input, TEXT("r.DefaultFeature.LensFlare"), TEXT("0"));
		return Record;
	}

	// Digits are examined one by one and never converted, so a number of any length cannot
	// overflow. "-1" and " 2 " are true; "000", "12a" and an empty text are false.
	bool IsTrueText(const FString& Text)
	{
		const FString Trimmed = Text.TrimStartAndEnd();
		if (Trimmed.Equals(TEXT("true"), ESearchCase::IgnoreCase))
		{
			return true;
		}
		// Only a whole integer counts: "0.5" is no integer, so it reads false.
		int32 Sign = 0;
		// Sign is the number of leading characters to skip, not the sign's value.
		if (Trimmed.StartsWith(TEXT("-")) || Trimmed.StartsWith(TEXT("+")))
		{
			Sign = 1;
		}
		// Catches the empty text and a lone "+" or "-", which have no digit to judge.
		if (Trimmed.Len() <= Sign)
		{
			return false;
		}
		bool bNonZero = false;
		for (int32 Index = Sign; Index < Trimmed.Len(); ++Index)
		{
			const TCHAR Char = Trimmed[Index];
			if (Char < TEXT('0') || Char > TEXT('9'))
			{
				return false;
			}
			bNonZero |= Char != TEXT('0');
		}
		return bNonZero;
	}

	// One table serves both methods; Detect limits the reflection method to 2, so "plugin" comes
	// up only for global illumination.
	FString MethodWord(uint8 Method)
	{
		switch (Method)
		{
		case 1:
			return TEXT("lumen");
		case 2:
			return TEXT("screen_space");
		case 3:
			return TEXT("plugin");
		default:
			return TEXT("none");
		}
	}

	// Flags of off, off, on, on, on give index 2 of 5, which is "high"; on, off, on gives "mixed",
	// because a single starting level would hide the gap.
	FString StartingLevel(const TArray<bool>& Levels)
	{
		const int32 First = Levels.Find(true);
		if (First == INDEX_NONE)
		{
			return TEXT("none");
		}
		for (int32 Level = First + 1; Level < Levels.Num(); ++Level)
		{
			if (!Levels[Level])
			{
				return TEXT("mixed");
			}
		}
		return ZQQuality::LevelName(First, Levels.Num());
	}

	// The arguments are matched to the placeholders by position, so a new entry has to go into the
	// format and the list at the same place.
	FString Describe(const FZQProjectRendering& Record)
	{
		return FString::Printf(TEXT("Project rendering: global illumination %s, reflections %s, Lumen %s (global illumination from %s, reflections from %s), ")
								   TEXT("distance fields %s, hardware ray tracing %s (Lumen %s), virtual shadow maps %s, Nanite %s, MegaLights %s; ")
								   TEXT("defaults: bloom %s, motion blur %s, lens flares %s."),
			*MethodWord(Record.GIMethod), *MethodWord(Record.ReflectionMethod), OnOff(Record.bLumen), *StartingLevel(Record.LumenGILevels),
			*StartingLevel(Record.LumenReflectionLevels), OnOff(Record.bDistanceFields), OnOff(Record.bHardwareRT), OnOff(Record.bLumenHWRT),
			OnOff(Record.bVSM), OnOff(Record.bNanite), OnOff(Record.bMegaLights), OnOff(Record.bBloomDefault), OnOff(Record.bMotionBlurDefault),
			OnOff(Record.bLensFlareDefault));
	}

	// The facts are a snapshot: after ClaimFeature the "_off" facts change only when the record is
	// published again. Those three come from IsEffectUnknown, so they are false for a record that
	// was never read.
	void PublishFacts(const FZQProjectRendering& Record, FZQFactMap& Facts)
	{
		Facts.Add(TEXT("project.gi_method"), StringFact(MethodWord(Record.GIMethod)));
		Facts.Add(TEXT("project.reflection_method"), StringFact(MethodWord(Record.ReflectionMethod)));
		const TPair<const TCHAR*, bool> Flags[] = {
			{TEXT("project.distance_fields"), Record.bDistanceFields},
			{TEXT("project.hardware_rt"), Record.bHardwareRT},
			{TEXT("project.lumen_hwrt"), Record.bLumenHWRT},
			{TEXT("project.lumen"), Record.bLumen},
			{TEXT("project.vsm"), Record.bVSM},
			{TEXT("project.nanite"), Record.bNanite},
			{TEXT("project.megalights"), Record.bMegaLights},
			{TEXT("project.bloom_off"), Record.IsEffectUnknown(TEXT("bloom"))},
			{TEXT("project.motion_blur_off"), Record.IsEffectUnknown(TEXT("motion_blur"))},
			{TEXT("project.lens_flares_off"), Record.IsEffectUnknown(TEXT("lens_flares"))},
		};
		for (const TPair<const TCHAR*, bool>& Flag : Flags)
		{
			Facts.Add(Flag.Key, zq::Value::FromBool(Flag.Value));
		}
		Facts.Add(TEXT("project.lumen_gi_from"), StringFact(StartingLevel(Record.LumenGILevels)));
		Facts.Add(TEXT("project.lumen_reflections_from"), StringFact(StartingLevel(Record.LumenReflectionLevels)));
		// A record without level flags still publishes five levels, "low" to "cinematic", all
		// false, so the per-level facts exist before the set-up is read. The global illumination
		// flags set the count for both families.
		const int32 Count = Record.LumenGILevels.Num() > 0 ? Record.LumenGILevels.Num() : 5;
		for (int32 Level = 0; Level < Count; ++Level)
		{
			const FString Name = ZQQuality::LevelName(Level, Count);
			// The index check gives false for a level that a list does not reach, should the two
			// lists differ in length.
			Facts.Add(TEXT("project.lumen_gi.") + Name, zq::Value::FromBool(Record.LumenGILevels.IsValidIndex(Level) && Record.LumenGILevels[Level]));
			Facts.Add(TEXT("project.lumen_reflections.") + Name,
				zq::Value::FromBool(Record.LumenReflectionLevels.IsValidIndex(Level) && Record.LumenReflectionLevels[Level]));
		}
	}
}

bool FZQProjectRendering::IsEffectUnknown(const FString& Effect) const
{
	// The pointer is tested before it is read, since a word that is no feature comes back with
	// null.
	const TPair<const bool*, bool> Feature = FindFeature(*this, Effect);
	return bValid && Feature.Key != nullptr && !Feature.Value && !*Feature.Key;
}

bool FZQProjectRendering::ClaimFeature(const FString& Effect)
{
	// The answer has to be taken before the flag is set, or it would be false every time. A first
	// claim on a feature that is off returns true, a second one false.
	const bool bWasOff = IsEffectUnknown(Effect);
	const TPair<bool*, bool> Feature = FindFeature(*this, Effect);
	// The claim is kept even if the feature is on by default or the record is not valid yet; only
	// an unrecognized word changes nothing.
	if (Feature.Key != nullptr)
	{
		*Feature.Key = true;
	}
	return bWasOff;
}
