#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the editor does only inside the standalone program. Everything is decided at run time: in a
// plug-in there is no standalone holder and every call does nothing.
namespace standalone_host
{
// True when the standalone program's plug-in holder exists.
bool isAvailable();

// Mutes the standalone program's audio input (the holder's "shouldMuteInput" value).
void muteInput();

// Opens the holder's "Audio/MIDI Settings" dialog.
void showAudioSettings();
} // namespace standalone_host
