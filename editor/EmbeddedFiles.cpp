#include "editor/EmbeddedFiles.h"

#include "BinaryData.h"

#include <cstring>

namespace embedded_files
{
namespace
{
// The image cache's key of an embedded picture: its data's address, as juce::ImageCache::getFromMemory
// keys it; spelled out so that a picture decoded elsewhere is found under the same key.
juce::int64 cacheKeyOf (const void* data) { return (juce::int64) (juce::pointer_sized_int) data; }
} // namespace

const void* find (const char* fileName, int& sizeInBytes)
{
    sizeInBytes = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (std::strcmp (BinaryData::originalFilenames[i], fileName) == 0)
            return BinaryData::getNamedResource (BinaryData::namedResourceList[i], sizeInBytes);
    return nullptr;
}

juce::Image findCachedImage (const void* data)
{
    return juce::ImageCache::getFromHashCode (cacheKeyOf (data));
}

void addCachedImage (const void* data, const juce::Image& image)
{
    juce::ImageCache::addImageToCache (image, cacheKeyOf (data));
}

juce::Image image (const char* fileName)
{
    int size = 0;
    const auto* data = find (fileName, size);
    if (data == nullptr)
        return {};
    auto image = findCachedImage (data);
    if (image.isNull())
    {
        image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        addCachedImage (data, image);
    }
    return image;
}
} // namespace embedded_files
