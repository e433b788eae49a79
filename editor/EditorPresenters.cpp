// Menus, plain notices and web links leave the editor through these three calls, so that a test can
// catch them where the screen would show them.
#include "editor/PluginEditor.h"

void VORTELUXAudioProcessorEditor::presentMenu (juce::PopupMenu menu, juce::PopupMenu::Options options,
                                                std::function<void (int)> onResult)
{
    if (menuPresenter)
        menuPresenter (std::move (menu), std::move (options), std::move (onResult));
    else
        menu.showMenuAsync (options, std::move (onResult));
}

void VORTELUXAudioProcessorEditor::presentNotice (juce::MessageBoxIconType icon, const juce::String& title,
                                                  const juce::String& message)
{
    if (noticePresenter)
        noticePresenter (icon, title, message);
    else
        juce::AlertWindow::showMessageBoxAsync (icon, title, message);
}

void VORTELUXAudioProcessorEditor::openLink (const juce::URL& url)
{
    if (linkOpener)
        linkOpener (url);
    else
        url.launchInDefaultBrowser();
}
