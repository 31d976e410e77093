<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AlertWindow</name>
    <message>
        <source>Don&apos;t show this again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppMainView</name>
    <message>
        <source>device-connection-alert-desc</source>
        <translation>Application must overwrite the configuration.</translation>
    </message>
    <message>
        <source>device-connection-alert-title</source>
        <translation>The configuration is different from your &quot;TK46&quot;.</translation>
    </message>
    <message>
        <source>scene-list-damaged-desc</source>
        <translation>%1 scene(s) could be read back. The damaged file is kept as %2.</translation>
    </message>
    <message>
        <source>scene-list-damaged-title</source>
        <translation>The scene list could not be read whole.</translation>
    </message>
    <message>
        <source>scene-list-damaged-unkept-desc</source>
        <translation>%1 scene(s) could be read back. The list is not saved until the damaged file can be kept.</translation>
    </message>
</context>
<context>
    <name>ConfirmWindow</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show this again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConsoleFiles</name>
    <message>
        <source>+ New Console File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Console Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to import the ConsoleFiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Console Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It will overwrite the configuration of your TK and the app will be switched to the Detail mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load the selected file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Console File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to export the ConsoleFiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a console file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogSupport</name>
    <message>
        <source>The file dialog cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Qt module %1 is not installed; install the package %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program is missing a part of Qt; the log names it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DriverSettingsMacOS</name>
    <message>
        <source>Open Audio MIDI Setup</source>
        <translation>Open [Audio MIDI Setup]</translation>
    </message>
    <message>
        <source>Select [Ruvaka TK46 Streaming / CH3-4].</source>
        <translation>Select [Ruvaka TK46 Streaming / CH3-4] from the list at the left side of the Audio Devices screen.</translation>
    </message>
    <message>
        <source>Select [Use This Device For Sound Input].</source>
        <translation>Select “Use This Device For Sound Input”.</translation>
    </message>
    <message>
        <source>Select [Use This Device For Sound Output].</source>
        <translation>Select “Use This Device For Sound Output”.</translation>
    </message>
    <message>
        <source>Select [Use This Device] for Input and Output.</source>
        <translation>Click v at the bottom left of the screen and select “Use This Device For Sound Input”. Similarly, select “Use This Device For Sound Output”.</translation>
    </message>
    <message>
        <source>Set Audio Devices to TK46.</source>
        <translation>From “Audio MIDI Setup” on the computer, set “Audio Devices” to “TK46”.</translation>
    </message>
    <message>
        <source>[Ruvaka TK46 Streaming / CH3-4] will appear.</source>
        <translation>Once you’ve finished above steps, the mic and speaker icons at the bottom right of “Ruvaka TK46 Streaming / CH3-4” in the list will appear.</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/01.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/02.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/03.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/04.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/05.svg</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DriverSettingsWindows</name>
    <message>
        <source>Change the output/input settings to TK46.</source>
        <translation>Change the output/input setting on your computer to “TK46”.</translation>
    </message>
    <message>
        <source>Open Sound Settings</source>
        <translation>Open “Sound Settings”</translation>
    </message>
    <message>
        <source>Select CH3/4 for Output.</source>
        <translation>Select “CH3/4 (Ruvaka TK46)” for “Output” on the “Sound” screen.</translation>
    </message>
    <message>
        <source>Select Streaming for Input.</source>
        <translation>Similarly, select “Streaming (Ruvaka TK46)” for “Input”.</translation>
    </message>
    <message>
        <source>Select [CH3/4 (Ruvaka TK46)].</source>
        <translation>Select “CH3/4 (Ruvaka TK46)”.</translation>
    </message>
    <message>
        <source>Select [Streaming (Ruvaka TK46)].</source>
        <translation>Select “Streaming (Ruvaka TK46)”.</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/01.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/02.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/03.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/04.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/05.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/06.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/07.svg</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EULAScreen</name>
    <message>
        <source>End User Licenese Agreement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I agree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I agree to the End User License Agreement.</source>
        <translation>I agree to &lt;a href=&quot;https://www.ruvaka.example/tk46/eula/&quot;&gt;the End User License Agreement&lt;/a&gt;, which I have read and understand.</translation>
    </message>
    <message>
        <source>I agree to the Privacy Policy.</source>
        <translation>I agree to &lt;a href=&quot;https://www.ruvaka.example/tk46/privacy/&quot;&gt;the Privacy Policy&lt;/a&gt;, which I have read and understand.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileFailureText</name>
    <message>
        <source>The file is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds an entry whose name points outside its folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be imported: the disk is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read: permission denied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read: it does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written: the disk is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written: permission denied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written: the folder does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateWindowLauncher</name>
    <message>
        <source>A firmware update of the TK46 unit is required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please use a computer (Windows/Mac) and the latest TK46 Controller for Mac/TK46 Controller for Windows to update TK46.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>English / English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日本語 / Japanese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>简体中文 / Chinese, Simplified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuList</name>
    <message>
        <source>Console Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Developer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>License</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound Pad Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MicrophoneArea</name>
    <message>
        <source>Condenser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HeadSet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is your microphone:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>CH1 and FX1 settings will be changed. Is it OK?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NextButton</name>
    <message>
        <source>NEXT</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Privacy</name>
    <message>
        <source>Allow Data To Be Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>The Software sends non-personally identifying anonymous usage data to third party vendors solely for Ruvaka to analyze and improve the Software and relevant product or service. Ruvaka and the third party vendors may collect and store statistic data, including type of device and its OS version, access countries, number of users, date and time of each user request, and other information about how you interact with the Software using Google Analytics. (Google Analytics is authorized by Google [Alphabet Inc].)</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenameWindow</name>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplaceConfirmWindow</name>
    <message>
        <source>Replace the existing file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file named “%1” is already in this folder; replacing it overwrites it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsMenuList</name>
    <message>
        <source>CH1 PRESET LED Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FOOT SW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEADSET MIC Gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIX MINUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STEREO PAIR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoundCheckButton</name>
    <message>
        <source>Sound Check</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoundCheckMain</name>
    <message>
        <source>Access to the microphone is not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEXT &gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please allow access to the microphone from the settings screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record your own voice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adjust-level-fader</source>
        <translation>Adjust the level fader so that the level indicator below is in the proper range.</translation>
    </message>
    <message>
        <source>adjust-volume</source>
        <translation>Adjust the volume of your headphones while playing back the recorded sound.</translation>
    </message>
    <message>
        <source>assign-usb-channel</source>
        <translation>Push the LINE/USB button to assign a USB channel on channel 3/4.</translation>
    </message>
    <message>
        <source>choose-gain</source>
        <translation>While speaking into the microphone, choose the HEADSET MIC Gain from the below until the PEAK LED lights up in red momentarily.</translation>
    </message>
    <message>
        <source>record-your-voice</source>
        <translation>Record for 5 seconds. Keep talking into the microphone.</translation>
    </message>
    <message>
        <source>retry-gain-settings</source>
        <translation>HEADSET MIC connection has changed. Please retry the microphone&apos;s gain setting.</translation>
    </message>
    <message>
        <source>set-fader-to-bold-line</source>
        <translation>Set a channel 1 level fader to the position indicated by the bold line.</translation>
    </message>
    <message>
        <source>set-level-fader-to-bold-line</source>
        <translation>Set channel 3/4 level fader to the position indicated by the bold line.</translation>
    </message>
    <message>
        <source>sound-check-welcome</source>
        <translation>By recording and playing back your own voice, you can hear and adjust the volume of your own voice that you would be broadcasting.</translation>
    </message>
    <message>
        <source>turn-gain-knob</source>
        <translation>While speaking into the microphone, turn the GAIN knob clockwise until the PEAK LED lights up in red momentarily.</translation>
    </message>
</context>
<context>
    <name>SoundCheckRecordingSession</name>
    <message>
        <source>Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-Rec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Rec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoundCheckWindowLauncher</name>
    <message>
        <source>Cannot be used offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please connect to TK.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoundEditWindow</name>
    <message>
        <source>Audio files (*.wav *.flac *.mp3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>audio-length-too-long-desc</source>
        <translation>The supported audio tracks are shorter than 30 minutes in duration.</translation>
    </message>
    <message>
        <source>audio-length-too-long-title</source>
        <translation>The audio file cannot be loaded.</translation>
    </message>
    <message>
        <source>invalid-format-desc</source>
        <translation>The supported audio formats are Wav/MP3/FLAC.</translation>
    </message>
    <message>
        <source>invalid-format-title</source>
        <translation>This audio file format cannot be loaded.</translation>
    </message>
    <message>
        <source>player-not-available</source>
        <translation>No audio output device is installed.</translation>
    </message>
    <message>
        <source>sound-edit-window-close-confirm</source>
        <translation>Your changes will be lost if you exit without sending to TK. Is it OK?</translation>
    </message>
</context>
<context>
    <name>SoundPadFiles</name>
    <message>
        <source>+ New Sound Pad File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Sound Pad Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to import the Sound Pad Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Sound Pad Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It will overwrite the configuration of your TK.</source>
        <translation> </translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load the selected file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Sound Pad File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to export the Sound Pad Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a sound pad file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoundTestInputMeter</name>
    <message>
        <source>Good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too Loud</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StereoPair</name>
    <message>
        <source>Do you want to turn on STEREO PAIR?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>・VOICE CHANGER and AMP SIM will be turned off.

・The operation of CH2 will be disabled.

・The COMP/EQ and FX2 settings of CH2 will be discarded and overwritten by the COMP/EQ and FX1 settings of CH1.

・The Default presets are set to FX1 and FX2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TK1KnobButton</name>
    <message>
        <source>MAXIMIZER settings will be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set to 1-knob Mode?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TKReverbButton</name>
    <message>
        <source>Reverb</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TKSoundTestButton</name>
    <message>
        <source>Sound Check</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextEditWindow</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UseCaseSettingsArea</name>
    <message>
        <source>Do you plan to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Talk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VocalPitchArea</name>
    <message>
        <source>Alto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bass/Tenor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soprano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What is your voice range?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TK46 Controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-offline</source>
        <translation>The settings and values will be lost.

If you need to keep the settings, please save the settings to a console file and SoundPad file from the menu.</translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-online</source>
        <translation>The setting value will remain in the TK.</translation>
    </message>
</context>
<context>
    <name>TK46::AudioSampleSynchronizerAPI</name>
    <message>
        <source>The TK46 was disconnected. Your change is kept and will be sent when it is connected again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pad %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not sent to the TK46: its sound is not 48 kHz mono 16-bit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not sent to the TK46: its sound is longer than the 5 seconds a pad holds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not copied from the TK46: its sound of %2 bytes is longer than the 480,000 bytes a pad holds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be copied from the TK46 (%2). It will be tried again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be sent to the TK46 (%2). Your sound is kept and will be sent again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed on the TK46 as well: the TK46's sound is now on the pad. Your sound is kept in %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
