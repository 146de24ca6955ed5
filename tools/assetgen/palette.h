// The one palette every sprite and background draws from.
#pragma once

#include "canvas.h"

namespace assetgen::pal {

// Shared by every silhouette and shadow.
inline constexpr Color OUTLINE = rgb(0x1b1320);
// Has the same base colour as SHADOW_CORE; only the second value differs, so change the hex part
// in both together.
inline constexpr Color SHADOW = rgb(0x120c18, 96);
inline constexpr Color SHADOW_CORE = rgb(0x120c18, 70);
inline constexpr Color EYE_DARK = rgb(0x24161c);
inline constexpr Color EYE_RED = rgb(0xff5a3a);
inline constexpr Color EYE_EMBER = rgb(0xffc060);
// A warm off-white for glints. Pure white is NEUTRAL.hi.
inline constexpr Color WHITE = rgb(0xfffbf0);

// Home world: people, wood, cloth.
inline constexpr Ramp SKIN{rgb(0xf3c9a0), rgb(0xd9a06a), rgb(0xa86a46)};
// Ramps list their tones from light to dark as hi, mid and lo. Shading code relies on that order,
// so a swapped pair would turn the light around.
inline constexpr Ramp HAIR{rgb(0x8c5a30), rgb(0x6a4024), rgb(0x472a18)};
inline constexpr Ramp TUNIC{rgb(0x84b44c), rgb(0x5b8b35), rgb(0x3c6226)};
inline constexpr Ramp LEATHER{rgb(0xa4744a), rgb(0x7d5434), rgb(0x573822)};
inline constexpr Ramp BOOT{rgb(0x6e4a30), rgb(0x4e3222), rgb(0x342018)};
inline constexpr Ramp WOOD{rgb(0xcc965a), rgb(0x9c6a3c), rgb(0x6c4528)};
// Its lightest tone lies between WOOD's mid and lo, so the two ramps overlap and stay related.
inline constexpr Ramp WOOD_DARK{rgb(0x8a5c36), rgb(0x664226), rgb(0x452a18)};
inline constexpr Ramp CANVAS{rgb(0xf0e2c0), rgb(0xd4c096), rgb(0xa48e68)};
inline constexpr Ramp THATCH{rgb(0xc86a44), rgb(0x9c4a34), rgb(0x6e3026)};
// Blue is the strongest channel in all three tones, which keeps metal cooler than the plain greys
// of NEUTRAL.
inline constexpr Ramp IRON{rgb(0xdfe3ea), rgb(0x9ea6b4), rgb(0x656c7c)};
inline constexpr Ramp GOLD{rgb(0xffe47a), rgb(0xe4b040), rgb(0xa87820)};
inline constexpr Ramp RED{rgb(0xdc5646), rgb(0xa83636), rgb(0x722228)};
inline constexpr Ramp STONE{rgb(0xbcb7aa), rgb(0x8f8a80), rgb(0x625e58)};
inline constexpr Ramp BANNER{rgb(0x6aa0e0), rgb(0x3e6eb4), rgb(0x284a80)};

// Home ground.
inline constexpr Color GRASS_DEEP = rgb(0x4f7d36);
// The four grass tones climb in brightness from GRASS_DEEP to GRASS_TIP, one more step than a Ramp
// holds.
inline constexpr Color GRASS = rgb(0x5a8a3c);
inline constexpr Color GRASS_LIGHT = rgb(0x669742);
inline constexpr Color GRASS_TIP = rgb(0x7aa84e);
// Dirt runs from dark to light, the reverse of the order inside a Ramp.
inline constexpr Color DIRT_DARK = rgb(0x8c7048);
inline constexpr Color DIRT = rgb(0xa48657);
inline constexpr Color DIRT_LIGHT = rgb(0xb49664);
inline constexpr Ramp LEAF{rgb(0x8cc050), rgb(0x5e9a3a), rgb(0x3c6e2c)};
// A step darker than LEAF.lo, for use where the ramp's three tones aren't enough.
inline constexpr Color LEAF_DEEP = rgb(0x2c5226);
inline constexpr Color FLOWER_WHITE = rgb(0xf2eee0);
inline constexpr Color FLOWER_YELLOW = rgb(0xf0d050);
inline constexpr Color FLOWER_PINK = rgb(0xe890b0);
inline constexpr Color FLOWER_BLUE = rgb(0x90a8f0);

// Other world: ash, corruption and its glow.
inline constexpr Color ASH_DEEP = rgb(0x2a2230);
// The ash tones also brighten in the order listed, from ASH_DEEP to ASH_PALE.
inline constexpr Color ASH = rgb(0x352b3a);
inline constexpr Color ASH_LIGHT = rgb(0x403444);
inline constexpr Color ASH_PALE = rgb(0x4c4250);
inline constexpr Color BLIGHT = rgb(0x47243e);
inline constexpr Color BLIGHT_GLOW = rgb(0x8a2e4e);
inline constexpr Color EMBER_GLOW = rgb(0xb8484a);
inline constexpr Ramp ASH_SKIN{rgb(0xaab69a), rgb(0x7f8c72), rgb(0x56624c)};
inline constexpr Ramp BRUTE_SKIN{rgb(0xc48c72), rgb(0x9a5e4e), rgb(0x683c3a)};
inline constexpr Ramp CLOTH_DARK{rgb(0x5e5668), rgb(0x443e4e), rgb(0x2e2a36)};
inline constexpr Ramp ROBE{rgb(0x9a64c8), rgb(0x6c4296), rgb(0x472868)};
inline constexpr Ramp BONE{rgb(0xf4f0e4), rgb(0xd2cbbb), rgb(0x9c9688)};
inline constexpr Ramp PALE_METAL{rgb(0xfdfcf6), rgb(0xd8d6d0), rgb(0xa4a2a0)};
inline constexpr Ramp RUNE_STONE{rgb(0x8e8498), rgb(0x675e72), rgb(0x463e50)};
inline constexpr Ramp ARCANE{rgb(0xf0c8ff), rgb(0xb474f0), rgb(0x6c34c0)};
// Extends ARCANE below its lo tone.
inline constexpr Color ARCANE_DEEP = rgb(0x3a1474);

// Fire, for the campfire and the fireballs.
inline constexpr Color FIRE_CORE = rgb(0xfff6c0);
// The fire colours cool in the order listed. The heat limits that choose between them are in
// heat_color in items.cpp, so a new band needs a limit there too.
inline constexpr Color FIRE_YELLOW = rgb(0xffd854);
inline constexpr Color FIRE_ORANGE = rgb(0xff9430);
inline constexpr Color FIRE_RED = rgb(0xe2482a);
// Both the coolest band of flame and, made partly transparent, the outline of the enemy fireball.
inline constexpr Color FIRE_DARK = rgb(0x922820);
inline constexpr Color SMOKE = rgb(0x5a5058);

// Drops and icons: light, near-neutral tones survive the game's tints.
inline constexpr Ramp NEUTRAL{rgb(0xffffff), rgb(0xd6d6d6), rgb(0x9c9c9c)};
// One step below NEUTRAL.lo. It marks rivets, soles and stones, and serves as the lo tone of the
// back boot.
inline constexpr Color NEUTRAL_DARK = rgb(0x6c6c6c);
inline constexpr Ramp PALE_WOOD{rgb(0xfaf2e6), rgb(0xd6c8b2), rgb(0xa49680)};
// Darker than PALE_WOOD.lo so that the ring shows on a log's shaded cut end.
inline constexpr Color PALE_WOOD_RING = rgb(0x857866);
inline constexpr Ramp HEAL{rgb(0xffa0a0), rgb(0xe83c40), rgb(0xa01e2c)};
inline constexpr Ramp EXP{rgb(0xd8ffb0), rgb(0x7ee05a), rgb(0x3c9a3a)};
// The body figure takes its fill from mid and its rim from hi and lo; the skill slot uses lo
// inside its socket.
inline constexpr Ramp SILHOUETTE{rgb(0x6c6886), rgb(0x4c4a64), rgb(0x36344a)};

}  // namespace assetgen::pal
