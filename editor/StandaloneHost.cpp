#include "editor/StandaloneHost.h"

#include <juce_audio_utils/juce_audio_utils.h>

// The framework's standalone window header needs the audio modules above it.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace standalone_host
{
namespace
{
// The holder of the standalone program's main window, found the way the framework's own lookup
// does it, but without depending on how this library was compiled.
juce::StandalonePluginHolder* findHolder()
{
    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone)
        return nullptr;

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::StandaloneFilterWindow*> (desktop.getComponent (i)))
            return window->getPluginHolder();
    return nullptr;
}
} // namespace

bool isAvailable()
{
    return findHolder() != nullptr;
}

void muteInput()
{
    if (auto* holder = findHolder())
        holder->getMuteInputValue().setValue (true);
}

void showAudioSettings()
{
    if (auto* holder = findHolder())
        holder->showAudioSettingsDialog();
}
} // namespace standalone_host
