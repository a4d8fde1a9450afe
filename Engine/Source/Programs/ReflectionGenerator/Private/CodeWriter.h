#pragma once

#include "ReflectionModel.h"

namespace ReflectionGenerator
{
	struct FModuleSettings
	{
		std::string ModuleName;  // "TavroSettings"
		std::string PackageName; // "/Script/TavroSettings"
		std::string ApiMacro;    // "TAVROSETTINGS_API"
	};

	// The X.generated.h that the header includes: GENERATED_BODY contents, delegate classes and the
	// declarations of the static type accessors.
	std::string WriteGeneratedHeader(const FModuleSettings& Module, const FHeaderDecl& Header);

	// The X.gen.cpp with the registration of the header's types, the thunks and the event stubs.
	// Fails (with a diagnostic) on declarations that only the writer can see are wrong.
	bool WriteGeneratedSource(const FModuleSettings& Module, const FHeaderDecl& Header, std::string& OutText, FDiagnostic& OutError);

	// The module's registration list: every type of every header, registered on first lookup.
	std::string WriteModuleSource(const FModuleSettings& Module, const std::vector<FHeaderDecl>& Headers);

	// Name of the symbol that links the module's registration into every program using the module.
	std::string ModuleAnchorSymbol(const std::string& ModuleName);
}
