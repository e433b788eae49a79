// Draws every picture of the editor and writes the PNG files into the folder given as argument.
#include "editor/ArtworkFiles.h"
#include "tools/artwork/Artwork.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{
using Painter = std::function<juce::Image()>;

// Builds the table that main looks pictures up in by file name. Nothing is drawn here: each row
// holds a function, so a run limited to a few names pays only for those. The keys come from the
// same constants as the size lists main walks, and a listed entry without a row here ends as a "no
// painter" failure.
std::map<std::string, Painter> painters()
{
    using namespace artwork_files;
    using art::Icon;
    std::map<std::string, Painter> table{
        {ampBackground.fileName, [] { return art::drawAmpBackground(); }},
        {boardBackground.fileName, [] { return art::drawBoardBackground(); }},
        {cabinetPictureA.fileName, [] { return art::drawCabinetPicture (0); }},
        {cabinetPictureB.fileName, [] { return art::drawCabinetPicture (1); }},
        {cabinetPictureC.fileName, [] { return art::drawCabinetPicture (2); }},
        {cabinetPictureNone.fileName, [] { return art::drawCabinetPicture (3); }},
        {pedalStripKnob.fileName, [] { return art::drawPedalStripKnobStrip(); }},
        {captureKnob.fileName, [] { return art::drawCaptureKnobStrip(); }},
        {ampKnob.fileName, [] { return art::drawAmpKnobStrip(); }},
        {logoNormal.fileName, [] { return art::drawLogo (0); }},
        {logoOver.fileName, [] { return art::drawLogo (1); }},
        {logoDown.fileName, [] { return art::drawLogo (2); }},
        {partnerLogo.fileName, [] { return art::drawPartnerLogo(); }},
        {switchOn.fileName, [] { return art::drawSwitch (true); }},
        {switchOff.fileName, [] { return art::drawSwitch (false); }},
        {cabinetButtonOn.fileName, [] { return art::drawCabinetButton (true); }},
        {cabinetButtonOff.fileName, [] { return art::drawCabinetButton (false); }},
        {pageButtonOn.fileName, [] { return art::drawPageButton (true); }},
        {pageButtonOff.fileName, [] { return art::drawPageButton (false); }},
        {meterStrip.fileName, [] { return art::drawMeterStrip(); }},
        {captureLedStrip.fileName, [] { return art::drawCaptureLedRing(); }},
        {captionCabinetA.fileName, [] { return art::drawCaption ("CAB A", {}, 81, 17); }},
        {captionCabinetB.fileName, [] { return art::drawCaption ("CAB B", {}, 80, 17); }},
        {captionCabinetC.fileName, [] { return art::drawCaption ("CAB C", {}, 80, 17); }},
        {captionCabinetFile.fileName, [] { return art::drawCaption ("USER", "IR", 68, 43); }},
        {captionCabinetOff.fileName, [] { return art::drawCaption ("CAB", "OFF", 52, 44); }},
        {pageTextPedal.fileName, [] { return art::drawPageText ("PEDAL", 96, 22); }},
        {pageTextAmp.fileName, [] { return art::drawPageText ("AMP", 96, 22); }},
        {pageTextFx.fileName, [] { return art::drawPageText ("FX", 96, 22); }},
        {pageTextTuner.fileName, [] { return art::drawPageText ("TUNER", 96, 22); }},
        {rackTunerPanel.fileName, [] { return art::drawRackTunerPanel(); }},
        {infoBackground.fileName, [] { return art::drawInfoBackground(); }},
        {pedalPagePicture.fileName, [] { return art::drawPedalPagePicture(); }},
        {fxPagePicture.fileName, [] { return art::drawFxPagePicture(); }},
        {moxPedalsPicture.fileName, [] { return art::drawMoxPedalsPicture(); }},
        {swolePedalPicture.fileName, [] { return art::drawPedalPicture (6); }},
        {boardKnob.fileName, [] { return art::drawBoardKnobStrip(); }},
        {boardKnob128.fileName, [] { return art::drawMoxKnobStrip(); }},
        {footswitchOff.fileName, [] { return art::drawFootswitch (false); }},
        {footswitchOn.fileName, [] { return art::drawFootswitch (true); }},
        {ledOff.fileName, [] { return art::drawLed (-1); }},
    };
    // The index serves twice, as position in ledOn and as argument to drawLed, so both must keep
    // the same colour order. It is captured by value because the painter runs long after this loop
    // has ended.
    for (int colour = 0; colour < ledColourCount; ++colour)
        table[ledOn[colour].fileName] = [colour] { return art::drawLed (colour); };

    // Each set points at the first of three entries, one per state. The loop below reads indices 0
    // to 2 without a bounds check, so an array listed here needs at least three elements.
    const std::pair<const Entry*, Icon> iconSets[] = {
        {presetOpen, Icon::open}, {presetPrevious, Icon::previous}, {presetNext, Icon::next},
        {presetSave, Icon::save}, {presetRemove, Icon::remove},     {settings, Icon::settings}};
    for (const auto& [entries, icon] : iconSets)
        for (int state = 0; state < 3; ++state)
        {
            // Both are plain copies because the lambda outlives this pass of the loop. C++17 also
            // does not let a lambda capture a structured binding such as icon directly.
            const auto entry = entries[state];
            const auto kind = icon;
            table[entry.fileName] = [entry, kind, state]
            { return art::drawIcon (kind, state, entry.width, entry.height); };
        }
    return table;
}

// Encodes into memory first, so a failed encoding leaves the file on disk untouched. The result is
// false if encoding, setting the time or replacing the file fails, and main counts that as one
// failure.
bool writeIfChanged (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;
    if (!png.writeImageToStream (image, encoded))
        return false;

    // An unchanged picture keeps its bytes; its time still moves on, so the build sees it as drawn.
    juce::MemoryBlock existing;
    // If the old file cannot be read, the condition fails and the picture is written afresh, just
    // as it is for differing bytes.
    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == encoded.getMemoryBlock())
        return file.setLastModificationTime (juce::Time::getCurrentTime());
    return file.replaceWithData (encoded.getData(), encoded.getDataSize());
}
} // namespace

// Exit code 2 means missing arguments, 1 means that the folder or at least one picture failed, 0
// means success. A failing picture is reported and skipped, so the remaining ones are still drawn.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: vortelux_artwork <output folder> [file name ...]\n";
        return 2;
    }

    // getChildFile resolves a relative argument against the working directory and takes an
    // absolute path as it is, so both forms work.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // A folder that already exists counts as success, which makes repeated runs into the same
    // folder possible.
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const auto table = painters();
    int failures = 0;
    // The two lists are joined so that the name filter, the size check and the failure count apply
    // to both in one loop.
    std::vector<artwork_files::Entry> entries (std::begin (artwork_files::all),
                                               std::end (artwork_files::all));
    entries.insert (entries.end(), std::begin (artwork_files::boardPictures),
                    std::end (artwork_files::boardPictures));
    for (const auto& entry : entries)
    {
        // Names after the folder restrict the run to those pictures. The comparison is exact,
        // including case and extension. With only the folder given, the whole list is drawn.
        if (argc > 2)
        {
            bool wanted = false;
            for (int i = 2; i < argc; ++i)
                wanted = wanted || std::strcmp (argv[i], entry.fileName) == 0;
            if (!wanted)
                continue;
        }

        // The table is const, and find also avoids what operator[] would do on a missing name:
        // insert an empty function that throws when called.
        const auto painter = table.find (entry.fileName);
        if (painter == table.end())
        {
            std::cerr << "no painter for " << entry.fileName << "\n";
            ++failures;
            continue;
        }
        const auto image = painter->second();
        // The size is checked before writing, so a picture that does not fit its entry never
        // replaces the file already in the folder. When a knob strip changes its frame size or
        // count, its entry has to change too.
        if (image.getWidth() != entry.width || image.getHeight() != entry.height)
        {
            std::cerr << entry.fileName << " is " << image.getWidth() << " x " << image.getHeight()
                      << ", not " << entry.width << " x " << entry.height << "\n";
            ++failures;
            continue;
        }
        if (!writeIfChanged (image, folder.getChildFile (entry.fileName)))
        {
            std::cerr << "cannot write " << entry.fileName << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
