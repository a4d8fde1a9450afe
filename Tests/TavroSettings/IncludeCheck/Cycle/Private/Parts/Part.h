// A part of the owner.
#pragma once
