<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AppMainView</name>
    <message>
        <source>device-connection-alert-desc</source>
        <translation>Application must overwrite the configuration.</translation>
    </message>
    <message>
        <source>device-connection-alert-title</source>
        <translation>The configuration is different from your "TK46".</translation>
    </message>
</context>
<context>
    <name>DriverSettingsMacOS</name>
    <message>
        <source>Open Audio MIDI Setup</source>
        <translation>Open [Audio MIDI Setup]</translation>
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
        <source>Select [Ruvaka TK46 Streaming / CH3-4].</source>
        <translation>Select [Ruvaka TK46 Streaming / CH3-4] from the list at the left side of the Audio Devices screen.</translation>
    </message>
    <message>
        <source>Set Audio Devices to TK46.</source>
        <translation>From “Audio MIDI Setup” on the computer, set “Audio Devices” to “TK46”.</translation>
    </message>
    <message>
        <source>[Ruvaka TK46 Streaming / CH3-4] will appear.</source>
        <translation>Once you’ve finished above steps, the mic and speaker icons at the bottom right of “Ruvaka TK46 Streaming / CH3-4” in the list will appear.</translation>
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
</context>
<context>
    <name>EULAScreen</name>
    <message>
        <source>I agree to the End User License Agreement.</source>
        <translation>I agree to &lt;a href="https://www.ruvaka.example/tk46/eula/"&gt;the End User License Agreement&lt;/a&gt;, which I have read and understand.</translation>
    </message>
    <message>
        <source>I agree to the Privacy Policy.</source>
        <translation>I agree to &lt;a href="https://www.ruvaka.example/tk46/privacy/"&gt;the Privacy Policy&lt;/a&gt;, which I have read and understand.</translation>
    </message>
</context>
<context>
    <name>Privacy</name>
    <message>
        <source>privacy-policy</source>
        <translation>The Software sends non-personally identifying anonymous usage data to third party vendors solely for Ruvaka to analyze and improve the Software and relevant product or service. Ruvaka and the third party vendors may collect and store statistic data, including type of device and its OS version, access countries, number of users, date and time of each user request, and other information about how you interact with the Software using Google Analytics. (Google Analytics is authorized by Google [Alphabet Inc].)</translation>
    </message>
</context>
<context>
    <name>SoundCheckMain</name>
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
        <translation>HEADSET MIC connection has changed. Please retry the microphone's gain setting.</translation>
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
    <name>SoundEditWindow</name>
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
        <source>It will overwrite the configuration of your TK.</source>
        <translation> </translation>
    </message>
</context>
<context>
    <name>main</name>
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
</TS>
