// Catalogue texts that no QML document marks: the driver-setup guides of the sound check
// on desktop systems. Listing them here keeps lupdate from retiring their translations.
#include <QtGlobal>

namespace RQFrameworkLanguages {

// QT_TRANSLATE_NOOP only marks a text for lupdate and leaves the plain source string in the array;
// nothing is translated here. A lookup finds the translation only with the same context,
// "DriverSettingsMacOS", and exactly the same source text, so changing even one character here
// makes a new catalogue entry. The picture paths are marked like the sentences, which lets a
// catalogue name another picture for its language; without a translation, Qt returns the source
// text, here the path under en.
[[maybe_unused]] const char* const kMacDriverSettingsTexts[] = {
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "Open Audio MIDI Setup"),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "Select [Ruvaka TK46 Streaming / CH3-4]."),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "Select [Use This Device For Sound Input]."),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "Select [Use This Device For Sound Output]."),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "Select [Use This Device] for Input and Output."),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "Set Audio Devices to TK46."),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "[Ruvaka TK46 Streaming / CH3-4] will appear."),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "qrc:/TKController/SoundCheck/driver-settings/macos/en/01.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "qrc:/TKController/SoundCheck/driver-settings/macos/en/02.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "qrc:/TKController/SoundCheck/driver-settings/macos/en/03.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "qrc:/TKController/SoundCheck/driver-settings/macos/en/04.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsMacOS", "qrc:/TKController/SoundCheck/driver-settings/macos/en/05.svg"),
};

// These entries have their own context, so a text that also occurred in the macOS list could be
// translated differently here. The picture paths must stay in step with the resources, since an
// untranslated path is handed back as it stands. The attribute keeps the compiler from warning
// about a constant that is local to this unit and not read in it.
[[maybe_unused]] const char* const kWindowsDriverSettingsTexts[] = {
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "Change the output/input settings to TK46."),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "Open Sound Settings"),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "Select CH3/4 for Output."),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "Select Streaming for Input."),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "Select [CH3/4 (Ruvaka TK46)]."),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "Select [Streaming (Ruvaka TK46)]."),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "qrc:/TKController/SoundCheck/driver-settings/windows/en/01.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "qrc:/TKController/SoundCheck/driver-settings/windows/en/02.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "qrc:/TKController/SoundCheck/driver-settings/windows/en/03.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "qrc:/TKController/SoundCheck/driver-settings/windows/en/04.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "qrc:/TKController/SoundCheck/driver-settings/windows/en/05.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "qrc:/TKController/SoundCheck/driver-settings/windows/en/06.svg"),
    QT_TRANSLATE_NOOP("DriverSettingsWindows", "qrc:/TKController/SoundCheck/driver-settings/windows/en/07.svg"),
};

}  // namespace RQFrameworkLanguages
