/*
 * Hands out capture and cabinet files that are compiled into the program as JUCE binary data. A
 * request must first match a fixed list of names; it is then looked up by original file name, and
 * the bytes found are wrapped in a memory stream.
 */
#include "engine/models/EmbeddedResources.h"

#include "BinaryData.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr const char* servedFileNames[] = {
    "amp01.nam",  "amp02.nam",  "amp03.nam",  "amp04.nam",  "amp05.nam",  "amp06.nam",  "amp07.nam",
    "amp08.nam",  "amp09.nam",  "bamp01.nam", "bamp02.nam", "bamp03.nam", "bamp04.nam", "bamp05.nam",
    "bamp06.nam", "bamp07.nam", "bamp08.nam", "bamp09.nam", "CAB1.wav",   "CAB2.wav",   "CAB3.wav",
};

// The match is exact and case-sensitive: "CAB1.wav" is served, "cab1.wav" is not.
bool isServed (const juce::String& fileName)
{
    return std::any_of (std::begin (servedFileNames), std::end (servedFileNames),
                        [&] (const char* served) { return fileName == served; });
}
} // namespace

std::unique_ptr<juce::InputStream> openEmbeddedResource (const juce::String& fileName)
{
    if (!isServed (fileName))
        return nullptr;

    // Resources are found by their original file name: the generated variable names are mangled.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (fileName != BinaryData::originalFilenames[i])
            continue;

        int size = 0;
        // The two BinaryData tables run in parallel, so the index found by file name also gives
        // the resource name to fetch.
        if (const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size))
            return std::make_unique<juce::MemoryInputStream> (data, (size_t)size, false);
    }
    return nullptr;
}
