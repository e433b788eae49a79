/*
 * Supplies a picture component behind the plain juce::Component type, with the caller owning the
 * result.
 */
#include "editor/components/PassiveImage.h"

namespace vortelux
{
namespace
{
class ImgComp : public juce::Component
{
public:
    explicit ImgComp (const juce::Image& imageToShow) : image (imageToShow) {}

    void paint (juce::Graphics& g) override
    {
        if (image.isValid())
            g.drawImage (image, getLocalBounds().toFloat());
    }

private:
    // Copying a juce::Image shares its pixel data, so holding one here is cheap.
    juce::Image image;
};
} // namespace

std::unique_ptr<juce::Component> createPassiveImage (const juce::Image& image)
{
    auto component = std::make_unique<ImgComp> (image);
    // The second false covers child components too, so clicks reach whatever lies behind.
    component->setInterceptsMouseClicks (false, false);
    return component;
}
} // namespace vortelux
