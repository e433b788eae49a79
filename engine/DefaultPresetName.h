#pragma once

// The built-in preset's name: the state's current preset name after it is applied, and the first
// entry of the editor's preset menu.
inline constexpr const char* defaultPresetName = "Default";
