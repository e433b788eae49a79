#include "editor/EmbeddedFiles.h"

#include "BinaryData.h"

#include <cstring>

namespace embedded_files
{
const void* find (const char* fileName, int& sizeInBytes)
{
    sizeInBytes = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (std::strcmp (BinaryData::originalFilenames[i], fileName) == 0)
            return BinaryData::getNamedResource (BinaryData::namedResourceList[i], sizeInBytes);
    return nullptr;
}

juce::Image image (const char* fileName)
{
    int size = 0;
    if (const auto* data = find (fileName, size))
        return juce::ImageCache::getFromMemory (data, size);
    return {};
}
} // namespace embedded_files
