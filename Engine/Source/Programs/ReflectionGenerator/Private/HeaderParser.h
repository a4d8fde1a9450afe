#pragma once

#include "HeaderLexer.h"
#include "ReflectionModel.h"

namespace ReflectionGenerator
{
	// Reads the reflected declarations of one header: UENUM, USTRUCT, UCLASS with their UPROPERTY and
	// UFUNCTION members, and dynamic delegate declarations. Everything else is skipped. Returns false
	// with a diagnostic at the first declaration it does not understand.
	bool ParseHeader(const std::string& Path, const std::string& Source, FHeaderDecl& OutHeader, FDiagnostic& OutError);

	// Checks that a type can be reflected; the message says why not.
	bool ValidatePropertyType(const FTypeRef& Type, bool bFunctionParameter, std::string& OutMessage);

	// Names of the object classes a type refers to, in the order the registration code consumes them.
	void CollectClassNames(const FTypeRef& Type, std::vector<std::string>& OutNames);

	// The type as text. bValueForm drops the reference and a top-level const (the type of a copy).
	std::string TypeToString(const FTypeRef& Type, bool bValueForm);
}
