// Idle frames of a game whose recipe binds a setting of every kind to every built-in driver: once
// the drivers started and their per-frame work runs, a frame allocates nothing on the heap.
#include "AllocationCounter.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "Drivers/ZQDriversOverlay.h"
#include "Drivers/ZQSettingDriver.h"
#include "HAL/IConsoleManager.h"
#include "ReflectTestTypes.h"
#include "RuntimeTestFixtures.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <set>
#include <string>

namespace
{
	// Every built-in driver, each setting kind, a console variable, a reflected setter and a value
	// the store alone keeps; the values switch on what works per frame (the frame counter, the camera
	// modifier, the input modifiers, the audio keep-alive).
	const char* const EveryDriverRecipe = R"(page video "Video" {
  choice monitor "Monitor" {
    bind driver display.monitor
    options from monitors
  }
  choice window "Window" {
    bind driver display.window_mode
    options {
      fullscreen "Fullscreen"
      borderless "Borderless"
      windowed "Windowed"
    }
    default borderless
  }
  choice resolution "Resolution" {
    bind driver display.resolution
    options from resolutions
  }
  toggle vsync "VSync" {
    bind driver display.vsync
    default true
  }
  slider frames "Frame limit" {
    bind driver display.frame_limit
    range 0 .. 240
    step 1
    default 120
  }
  toggle dynamic "Dynamic resolution" {
    bind driver display.dynamic_resolution
  }
  toggle hdr "HDR" {
    bind driver display.hdr
  }
  slider paper "Paper white" {
    bind driver display.hdr_paper_white
    range 80 .. 400
    default 200
  }
  slider brightness "Brightness" {
    bind driver display.brightness
    range 0 .. 1
    default 0.6
  }
  slider ui "Interface scale" {
    bind driver display.ui_scale
    range 0.5 .. 3
    default 1.25
  }
  slider safe "Safe zone" {
    bind driver display.safe_zone
    range 0.5 .. 1
    default 0.9
  }
  choice profile "Screen profile" {
    bind driver display.screen_profile
    options {
      auto "Auto"
      desktop "Desktop"
      tv "TV"
    }
    default auto
  }
  choice counter "Frame counter" {
    bind driver display.fps_counter
    options {
      off "Off"
      fps "FPS"
      fps_ms "FPS and frame time"
    }
    default off
  }
}
page graphics "Graphics" {
  choice rhi "Graphics API" {
    bind driver render.rhi
    options {
      dx12 "DirectX 12"
      vulkan "Vulkan"
    }
  }
  choice preset "Quality" {
    bind driver render.quality_preset
    options from quality_levels
  }
  slider shadows "Shadows" {
    bind driver render.scalability group=shadow
    range 0 .. 3
    step 1
    default 2
  }
  slider scale "Resolution scale" {
    bind driver render.resolution_scale
    range 50 .. 100
    default 90
  }
  choice upscaler "Upscaler" {
    bind driver render.upscaler
    options from upscalers
  }
  choice mode "Upscaler mode" {
    bind driver render.upscaler_mode
    options {
      quality "Quality"
      performance "Performance"
    }
  }
  slider sharpness "Sharpness" {
    bind driver render.sharpness
    range 0 .. 1
    default 0.4
  }
  choice generation "Frame generation" {
    bind driver render.frame_generation
    options {
      off "Off"
    }
  }
  choice latency "Latency" {
    bind driver render.latency
    options {
      off "Off"
    }
  }
  toggle reconstruction "Ray reconstruction" {
    bind driver render.ray_reconstruction
  }
  choice lighting "Lighting" {
    bind driver render.lighting_method
    options {
      lumen "Lumen"
      screen_space "Screen space"
      off "Off"
    }
  }
  toggle hwrt "Hardware ray tracing" {
    bind driver render.lumen_hwrt
  }
  toggle blur "Motion blur" {
    bind driver post.scale field=motion_blur
    default false
  }
  slider grain "Film grain" {
    bind driver post.scale field=film_grain
    range 0 .. 1
    default 0.5
  }
  slider gamma "Gamma" {
    bind driver post.gamma
    range 0.25 .. 4
    default 1.2
  }
}
page audio "Audio" {
  slider master "Master" {
    bind driver audio.master
    range 0 .. 1
    default 0.8
  }
  slider music "Music" {
    bind driver audio.channel name=music
    range 0 .. 1
    default 0.5
  }
  choice device "Device" {
    bind driver audio.output_device
    options from audio_devices
  }
  toggle background "Background" {
    bind driver audio.background
    default true
  }
  choice range "Range" {
    bind driver audio.dynamic_range
    options {
      full "Full"
      night "Night"
    }
    default night
  }
  slider volume "Reflected volume" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" get GetVolume set SetVolume save SaveAudio channel=Music
    range 0 .. 1
    default 0.7
  }
}
page controls "Controls" {
  slider mouse "Mouse" {
    bind driver input.mouse_sensitivity
    range 0.01 .. 100
    default 2
  }
  toggle mouse_y "Invert mouse" {
    bind driver input.mouse_invert_y
    default true
  }
  slider pad "Stick" {
    bind driver input.gamepad_sensitivity axis=x
    range 0.01 .. 100
    default 1.5
  }
  toggle pad_y "Invert stick" {
    bind driver input.gamepad_invert_y
  }
  slider deadzone "Dead zone" {
    bind driver input.gamepad_deadzone stick=left
    range 0 .. 0.9
    default 0.2
  }
  slider vibration "Vibration" {
    bind driver input.vibration
    range 0 .. 1
    default 0.5
  }
  choice glyphs "Glyphs" {
    bind driver input.glyphs
    options {
      auto "Auto"
    }
    default auto
  }
  slider fov "Field of view" {
    bind driver camera.fov
    range 5 .. 170
    default 100
  }
  slider shake "Camera shake" {
    bind driver camera.shake
    range 0 .. 1
    default 0.5
  }
}
page access "Accessibility" {
  choice vision "Colour vision" {
    bind driver access.colorblind
    options {
      off "Off"
      deuteranopia "Deuteranopia"
    }
    default deuteranopia
  }
  slider strength "Strength" {
    bind driver access.colorblind_strength
    range 0 .. 1
    default 0.5
  }
  toggle subtitles "Subtitles" {
    bind driver access.subtitles
    default true
  }
  toggle motion "Reduce motion" {
    bind driver access.reduce_motion
  }
  toggle contrast "High contrast" {
    bind driver access.high_contrast
  }
  choice language "Language" {
    bind driver locale.culture
    options from cultures
  }
}
page other "Other" {
  toggle cvar "Console variable" {
    bind cvar t.IdleFlag
    default true
  }
  choice difficulty "Difficulty" {
    options {
      easy "Easy"
      hard "Hard"
    }
    default hard
  }
  button reset "Reset" {
    action reset_page
  }
  info version "Version" {
  }
}
)";

	// Bounds the loop over players in the test and is the number of players the game starts with.
	// Player 0 makes each change of the table; player 1 repeats those whose driver is per player,
	// so work kept per player runs twice in a counted frame.
	constexpr int32 IdlePlayerCount = 2;
}

// Puts a recipe and a console variable in place before the game starts, and counts allocations
// after it has settled. The test calls StartGame itself, so what SetUp writes is there when the
// runtime comes up with the engine.
class FTavroIdleFrameTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		// The base fixture goes first, since the steps below add to the environment it prepares.
		FTavroRuntimeTest::SetUp();
		// Serves the recipe's "bind cvar t.IdleFlag". It starts at "0" while the recipe's default
		// is true, so the value held here and the setting's default differ from the beginning.
		IConsoleManager::Get().RegisterConsoleVariable(TEXT("t.IdleFlag"), TEXT("0"), TEXT("A test variable."));
		WriteProjectFile(TEXT("Config/TavroSettings/idle.zqset"), UTF8_TO_TCHAR(EveryDriverRecipe));
	}

	// The heap allocations of idle frames, once buffers took their size in the first frames and the
	// save the changes armed (a second after them) was written.
	int64_t CountIdleFrames()
	{
		// The fixture's frames last a sixtieth of a second, as the counter text the test expects
		// shows, so 150 of them make 2.5 seconds. That is past the one-second save delay with room
		// to spare; with fewer than about 60 frames the save would fall into the counted part.
		TickFrames(150);
		// Counting begins with this object, so it must be created after the warm-up and before the
		// frames of interest.
		const FAllocationCounter Counter;
		// Sixty frames are one second of game time, so an allocation that comes back every few
		// frames shows up as well as one made in each frame.
		TickFrames(60);
		return Counter.GetCount();
	}
};

// Works in three stages: prove that the recipe covers the registered drivers and the setting
// kinds, change values so that per-frame work has something to do, then count. Without the first
// two stages a count of zero could come from drivers that were never bound or had nothing to do.
TEST_F(FTavroIdleFrameTest, AnIdleFrameWithEveryBuiltInDriverAtWorkAllocatesNothing)
{
	StartGame(IdlePlayerCount);
	FZQRuntime& Runtime = RequireEngineRuntime();
	// Stops the test here, because a runtime that is not running would also allocate nothing and
	// the final check would pass for the wrong reason.
	ASSERT_TRUE(Runtime.IsStarted());

	// Every built-in driver serves a setting of the recipe, and every kind is there.
	std::set<std::string> Bound;
	// A set, so repeated kinds collapse into one entry and its size can be compared with the
	// number of kinds the model knows.
	std::set<zq::SettingKind> Kinds;
	for (const zq::Setting& Setting : Runtime.GetModel().settings)
	{
		// A setting may have no driver, so null is skipped here; its kind is still recorded below.
		// The recipe's button and info rows, for instance, have no bind line.
		if (const FZQSettingDriver* Driver = Runtime.FindDriver(Setting))
		{
			Bound.insert(ZQText::ToStdString(Driver->GetKey().ToString()));
		}
		Kinds.insert(Setting.kind);
	}
	// The check runs from the registry to the recipe, not the other way round. A newly registered
	// driver therefore fails here by name until the recipe gets a setting that binds it.
	for (const TPair<FName, TSharedRef<FZQSettingDriver>>& Driver : Runtime.GetDriverRegistry().GetDrivers())
	{
		const std::string Key = ZQText::ToStdString(Driver.Key.ToString());
		// The count is 0 or 1 because Bound is a set: graphics.blur and graphics.grain both bind
		// post.scale and still leave a single entry.
		EXPECT_EQ(Bound.count(Key), 1u) << "no setting binds " << Key;
	}
	// The recipe has toggles, choices, sliders, a button and an info row. A kind added to the
	// model makes this fail until the recipe uses it too.
	EXPECT_EQ(Kinds.size(), zq::kSettingKindCount);

	// The player changes what works per frame: the frame counter, the window, the view's post-process, the camera, the input modifiers, the audio and a
	// reflected setter with its follow-up; for both players where a driver is per player.
	struct FChange
	{
		// The page's id, a dot and the setting's id: "video.counter" is the setting counter on the
		// page video.
		const TCHAR* Id;
		zq::Value Value;
	};
	// Each value differs from the recipe's default and lies within its range or options, so each
	// one is a real change: audio.master goes from 0.8 to 0.6, controls.fov from 100 to 90,
	// other.cvar from true to false. Keep that when a default in the recipe changes.
	const FChange Changes[] = {
		{TEXT("video.counter"), zq::Value::FromString("fps_ms")},
		{TEXT("video.window"), zq::Value::FromString("windowed")},
		{TEXT("video.brightness"), zq::Value::FromNumber(0.3)},
		{TEXT("graphics.grain"), zq::Value::FromNumber(0.25)},
		{TEXT("graphics.gamma"), zq::Value::FromNumber(1.5)},
		{TEXT("audio.master"), zq::Value::FromNumber(0.6)},
		{TEXT("audio.music"), zq::Value::FromNumber(0.4)},
		{TEXT("audio.volume"), zq::Value::FromNumber(0.3)},
		{TEXT("controls.mouse"), zq::Value::FromNumber(3)},
		{TEXT("controls.pad"), zq::Value::FromNumber(2)},
		{TEXT("controls.deadzone"), zq::Value::FromNumber(0.3)},
		{TEXT("controls.fov"), zq::Value::FromNumber(90)},
		{TEXT("controls.shake"), zq::Value::FromNumber(0.25)},
		{TEXT("access.strength"), zq::Value::FromNumber(0.7)},
		{TEXT("other.cvar"), zq::Value::FromBool(false)},
		{TEXT("other.difficulty"), zq::Value::FromString("easy")},
	};
	for (int32 Player = 0; Player < IdlePlayerCount; ++Player)
	{
		for (const FChange& Change : Changes)
		{
			const zq::Setting* Setting = Runtime.GetModel().FindSetting(ZQText::ToStdString(Change.Id));
			// Must come before the dereference in the next line; a misspelt id ends the test with
			// its name.
			ASSERT_NE(Setting, nullptr) << ZQText::ToStdString(Change.Id);
			const FZQSettingDriver* Driver = Runtime.FindDriver(*Setting);
			// The second player changes only what each player has of their own.
			if (Player > 0 && !(Driver && Driver->IsPerPlayer()))
			{
				// Taken for shared drivers and also for settings without a driver, since the
				// condition asks for a driver first.
				continue;
			}
			// 1: applied.
			EXPECT_EQ(Runtime.SetSettingValue(Change.Id, Change.Value, true, GetLocalPlayer(Player)), 1) << ZQText::ToStdString(Change.Id) << ", player " << Player;
		}
	}

	// Counted before the checks below, whose string conversions allocate on their own account.
	const int64_t Allocations = CountIdleFrames();
	// The per-frame work ran through the counted frames: the frame counter has its text.
	const FZQDriversOverlay& Overlay = static_cast<TZQCategoryDriver<FZQDriversOverlay>&>(*Runtime.FindDriverByName(FName(TEXT("display.fps_counter")))).GetCategory();
	// One counter although two players are in the game. The assertion also guards the index 0 used
	// next.
	ASSERT_EQ(Overlay.Counters.Num(), 1);
	// 1000 ms / 60 is 16.67, shown as 16.7. The escape is the middle dot between the two figures.
	EXPECT_EQ(ZQText::ToStdString(Overlay.Counters[0].Counter->GetText().ToString()), "60 FPS \u00B7 16.7 ms");
	// Compared last, once the counter text has shown that the frames did their work.
	EXPECT_EQ(Allocations, 0);
}
