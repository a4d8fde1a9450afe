// Mirrors the engine's Misc/ScopeExit.h.
#pragma once

#include "Templates/UnrealTemplate.h"

namespace UE::Core::Private
{
	template <typename FuncType>
	class TScopeGuard
	{
	public:
		explicit TScopeGuard(FuncType&& InFunc) : Func(MoveTemp(InFunc)) {}
		// Runs on every way out of the scope, early returns included. Destructors are noexcept by
		// default, so an exception escaping Func ends the program.
		~TScopeGuard() { Func(); }
		// A copy would run Func a second time.
		TScopeGuard(const TScopeGuard&) = delete;
		TScopeGuard& operator=(const TScopeGuard&) = delete;

	private:
		FuncType Func;
	};

	struct FScopeGuardSyntaxSupport
	{
		// Lets the macro end in an open lambda, so the block written after it becomes the body.
		template <typename FuncType>
		TScopeGuard<FuncType> operator+(FuncType&& InFunc)
		{
			return TScopeGuard<FuncType>(Forward<FuncType>(InFunc));
		}
	};
}

#define UE_PRIVATE_SCOPE_EXIT_JOIN(A, B) UE_PRIVATE_SCOPE_EXIT_JOIN_INNER(A, B)
#define UE_PRIVATE_SCOPE_EXIT_JOIN_INNER(A, B) A##B
// Runs the following block when the scope ends: ON_SCOPE_EXIT { ... };
#define ON_SCOPE_EXIT const auto UE_PRIVATE_SCOPE_EXIT_JOIN(ScopeGuard_, __LINE__) = ::UE::Core::Private::FScopeGuardSyntaxSupport() + [&]()
