// A stand-in hook: public folder, not the engine's API.
#pragma once
