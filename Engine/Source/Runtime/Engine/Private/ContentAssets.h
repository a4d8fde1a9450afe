// The project's text assets, registered when the engine starts.
#pragma once

namespace UE::Engine::Private
{
	// Registers every "Content/<Folder>/<Name>.asset.ini" as the asset "/Game/<Folder>/<Name>.<Name>",
	// and every "Content/<Folder>/<Name>.png" as the texture of that path.
	void RegisterContentAssets();
}
