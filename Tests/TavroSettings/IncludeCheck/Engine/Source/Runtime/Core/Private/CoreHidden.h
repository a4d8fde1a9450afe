// A header private to the fixture engine's module.
#pragma once
