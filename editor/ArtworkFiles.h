/*
 * Holds a compile-time catalogue that ties each embedded picture's file name to its pixel size and
 * frame count. Film strips stack their frames vertically, so one frame is the full width by height
 * / frames. Pictures with several states sit in small arrays indexed by state or colour. Two
 * hand-written arrays at the end gather the entries for code that walks over them: one for the
 * general pictures, one for the board pages. An entry belongs to exactly one of the two, and a new
 * constant joins neither by itself.
 */
#pragma once

// The editor's embedded pictures: file names, pixel sizes and film-strip frame counts. The artwork
// generator draws exactly these files.
namespace artwork_files
{
// A plain aggregate, so the initialisers below depend on the member order: name, width, height,
// frames.
struct Entry
{
    const char* fileName;
    int width;
    // Height of the whole file, not of one frame; in a strip it must be a whole multiple of
    // frames.
    int height;
    int frames; // 1 for a single picture
};

inline constexpr Entry ampBackground{"amp_background.png", 2000, 1348, 1};
inline constexpr Entry boardBackground{"board_background.png", 2000, 1348, 1};

// Heights differ by a pixel within this group (163 for A and None, 164 for B and C), so the size
// of one picture does not stand for the others.
inline constexpr Entry cabinetPictureA{"cabinet_picture_a.png", 2000, 163, 1};
inline constexpr Entry cabinetPictureB{"cabinet_picture_b.png", 2000, 164, 1};
inline constexpr Entry cabinetPictureC{"cabinet_picture_c.png", 2000, 164, 1};
inline constexpr Entry cabinetPictureNone{"cabinet_picture_none.png", 2000, 163, 1};

// The three strips below share this count and one size: 23220 / 129 gives frames of 160 by 180.
// Being odd, the count has an exact middle frame, index 64.
inline constexpr int knobFrames = 129;
inline constexpr Entry pedalStripKnob{"knob_pedal_strip_129.png", 160, 23220, knobFrames};
inline constexpr Entry captureKnob{"knob_capture_129.png", 160, 23220, knobFrames};
inline constexpr Entry ampKnob{"knob_amp_129.png", 160, 23220, knobFrames};

inline constexpr Entry logoNormal{"logo_normal.png", 129, 99, 1};
inline constexpr Entry logoOver{"logo_over.png", 129, 99, 1};
inline constexpr Entry logoDown{"logo_down.png", 129, 99, 1};
inline constexpr Entry partnerLogo{"partner_logo.png", 188, 99, 1};

inline constexpr Entry switchOn{"switch_on.png", 90, 106, 1};
inline constexpr Entry switchOff{"switch_off.png", 90, 106, 1};
inline constexpr Entry cabinetButtonOn{"cabinet_button_on.png", 148, 148, 1};
inline constexpr Entry cabinetButtonOff{"cabinet_button_off.png", 148, 148, 1};
inline constexpr Entry pageButtonOn{"page_button_on.png", 148, 148, 1};
inline constexpr Entry pageButtonOff{"page_button_off.png", 148, 148, 1};

// 5040 / 12 gives frames of 140 by 420.
inline constexpr int meterFrames = 12;
inline constexpr Entry meterStrip{"meter_strip_12.png", 140, 5040, meterFrames};
// 1377 / 9 gives frames of 165 by 153.
inline constexpr int captureLedFrames = 9;
inline constexpr Entry captureLedStrip{"capture_led_ring_9.png", 165, 1377, captureLedFrames};

// The preset and settings arrays share one index order: 0 normal, 1 over, 2 down. Here the down
// picture is 41 pixels wide against 42 for the other two.
inline constexpr Entry presetOpen[3]{{"preset_open_normal.png", 42, 25, 1},
                                     {"preset_open_over.png", 42, 25, 1},
                                     {"preset_open_down.png", 41, 25, 1}};
inline constexpr Entry presetPrevious[3]{{"preset_previous_normal.png", 20, 32, 1},
                                         {"preset_previous_over.png", 20, 32, 1},
                                         {"preset_previous_down.png", 20, 32, 1}};
inline constexpr Entry presetNext[3]{{"preset_next_normal.png", 20, 32, 1},
                                     {"preset_next_over.png", 20, 32, 1},
                                     {"preset_next_down.png", 20, 32, 1}};
inline constexpr Entry presetSave[3]{{"preset_save_normal.png", 31, 39, 1},
                                     {"preset_save_over.png", 31, 39, 1},
                                     {"preset_save_down.png", 31, 39, 1}};
inline constexpr Entry presetRemove[3]{{"preset_remove_normal.png", 30, 36, 1},
                                       {"preset_remove_over.png", 30, 36, 1},
                                       {"preset_remove_down.png", 30, 36, 1}};
inline constexpr Entry settings[3]{
    {"settings_normal.png", 43, 44, 1}, {"settings_over.png", 43, 44, 1}, {"settings_down.png", 43, 44, 1}};

inline constexpr Entry captionCabinetA{"caption_cab_a.png", 81, 17, 1};
inline constexpr Entry captionCabinetB{"caption_cab_b.png", 80, 17, 1};
inline constexpr Entry captionCabinetC{"caption_cab_c.png", 80, 17, 1};
// The file and off captions are more than twice as high as the three letter captions (43 and 44
// pixels against 17), so they need a taller area.
inline constexpr Entry captionCabinetFile{"caption_cab_file.png", 68, 43, 1};
inline constexpr Entry captionCabinetOff{"caption_cab_off.png", 52, 44, 1};

inline constexpr Entry pageTextPedal{"page_text_pedal.png", 96, 22, 1};
inline constexpr Entry pageTextAmp{"page_text_amp.png", 96, 22, 1};
inline constexpr Entry pageTextFx{"page_text_fx.png", 96, 22, 1};
inline constexpr Entry pageTextTuner{"page_text_tuner.png", 96, 22, 1};

// The rack tuner's panel (only the area 30, 230, 2112 by 234 is the panel) and the information
// overlay's background.
inline constexpr Entry rackTunerPanel{"rack_tuner_panel.png", 2172, 724, 1};
inline constexpr Entry infoBackground{"info_background.png", 1703, 386, 1};
// The pedal board and effects pages: page pictures (the pedals stand in their slots, drawn 40 units
// higher than the design space), the single pedal picture, the board knobs, footswitch and LEDs.
inline constexpr Entry pedalPagePicture{"brekkapedals.png", 2000, 1348, 1};
inline constexpr Entry fxPagePicture{"brekkafx.png", 2000, 1348, 1};
inline constexpr Entry moxPedalsPicture{"moxpedals.png", 1024, 1348, 1};
inline constexpr Entry swolePedalPicture{"swolepedal.png", 490, 779, 1};
// 12928 / 101 gives square frames of 128; the middle frame is index 50.
inline constexpr int boardKnobFrames = 101;
inline constexpr Entry boardKnob{"orangeknob101.png", 128, 12928, boardKnobFrames};
// 24576 / 128 gives square frames of 192. The count is even, so no frame lies exactly in the
// middle: indices 63 and 64 are equally near.
inline constexpr int boardKnob128Frames = 128;
inline constexpr Entry boardKnob128{"moxknob128.png", 192, 24576, boardKnob128Frames};
inline constexpr Entry footswitchOff{"Footswitch OFF 512x512.png", 512, 512, 1};
inline constexpr Entry footswitchOn{"Footswitch ON 512x512.png", 512, 512, 1};
inline constexpr Entry ledOff{"LED OFF 256x256.png", 256, 256, 1};
inline constexpr int ledColourCount = 7; // green, yellow, orange, red, blue, pink, white
// The order follows the colour list at ledColourCount, so index 3 is red. Raising the count
// without adding an entry here still compiles, but leaves an element with a null file name and
// zero sizes. A new colour also needs its own line in boardPictures, which names the elements one
// by one.
inline constexpr Entry ledOn[ledColourCount]{{"led_green.png", 256, 256, 1},  {"led_yellow.png", 256, 256, 1},
                                             {"led_orange.png", 256, 256, 1}, {"led_red.png", 256, 256, 1},
                                             {"led_blue.png", 256, 256, 1},   {"led_pink.png", 256, 256, 1},
                                             {"led_white.png", 256, 256, 1}};

// Holds copies of the entries, so an element's address differs from that of the named constant;
// compare file names or contents instead.
inline constexpr Entry all[] = {
    ampBackground,      boardBackground,   cabinetPictureA,    cabinetPictureB,   cabinetPictureC,
    cabinetPictureNone, pedalStripKnob,    captureKnob,        ampKnob,           logoNormal,
    logoOver,           logoDown,          partnerLogo,        switchOn,          switchOff,
    cabinetButtonOn,    cabinetButtonOff,  pageButtonOn,       pageButtonOff,     meterStrip,
    captureLedStrip,    presetOpen[0],     presetOpen[1],      presetOpen[2],     presetPrevious[0],
    presetPrevious[1],  presetPrevious[2], presetNext[0],      presetNext[1],     presetNext[2],
    presetSave[0],      presetSave[1],     presetSave[2],      presetRemove[0],   presetRemove[1],
    presetRemove[2],    settings[0],       settings[1],        settings[2],       captionCabinetA,
    captionCabinetB,    captionCabinetC,   captionCabinetFile, captionCabinetOff, pageTextPedal,
    pageTextAmp,        pageTextFx,        pageTextTuner,
    rackTunerPanel,     infoBackground,
};

// The board pages' pictures, listed apart from the pictures above.
inline constexpr Entry boardPictures[] = {
    pedalPagePicture, fxPagePicture, moxPedalsPicture, swolePedalPicture, boardKnob, boardKnob128,
    footswitchOff,    footswitchOn,  ledOff,           ledOn[0],          ledOn[1],  ledOn[2],
    ledOn[3],         ledOn[4],      ledOn[5],         ledOn[6],
};
} // namespace artwork_files
