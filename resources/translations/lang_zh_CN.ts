<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlertWindow</name>
    <message>
        <source>Don&apos;t show this again</source>
        <translation>不再显示</translation>
    </message>
</context>
<context>
    <name>AppMainView</name>
    <message>
        <source>device-connection-alert-desc</source>
        <translation>将以应用程序的设置覆盖。</translation>
    </message>
    <message>
        <source>device-connection-alert-title</source>
        <translation>设置与您的“TK46”不同。</translation>
    </message>
    <message>
        <source>scene-list-damaged-desc</source>
        <translation>已读取 %1 个场景。损坏的文件已保存为 %2。</translation>
    </message>
    <message>
        <source>scene-list-damaged-title</source>
        <translation>场景列表未能完整读取。</translation>
    </message>
    <message>
        <source>scene-list-damaged-unkept-desc</source>
        <translation>已读取 %1 个场景。在能够保存损坏的文件之前，列表不会被保存。</translation>
    </message>
</context>
<context>
    <name>ConfirmWindow</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Don&apos;t show this again</source>
        <translation>不再显示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ConsoleFiles</name>
    <message>
        <source>+ New Console File</source>
        <translation>+ 新建控制台文件</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Console Files</source>
        <translation>导出控制台文件</translation>
    </message>
    <message>
        <source>Failed to import the ConsoleFiles</source>
        <translation>导入控制台文件失败</translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Console Files</source>
        <translation>导入控制台文件</translation>
    </message>
    <message>
        <source>It will overwrite the configuration of your TK and the app will be switched to the Detail mode.</source>
        <translation>TK的设置将被覆盖，应用程序将切换到Detail模式。</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Load the selected file?</source>
        <translation>要加载所选文件吗？</translation>
    </message>
    <message>
        <source>New Console File</source>
        <translation>新建控制台文件</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Failed to export the ConsoleFiles</source>
        <translation>无法导出控制台文件</translation>
    </message>
    <message>
        <source>This is not a console file.</source>
        <translation>这不是控制台文件。</translation>
    </message>
</context>
<context>
    <name>DialogSupport</name>
    <message>
        <source>The file dialog cannot be opened.</source>
        <translation>无法打开文件对话框。</translation>
    </message>
    <message>
        <source>The Qt module %1 is not installed; install the package %2.</source>
        <translation>未安装 Qt 模块 %1；请安装软件包 %2。</translation>
    </message>
    <message>
        <source>The program is missing a part of Qt; the log names it.</source>
        <translation>程序缺少 Qt 的一个组件；日志中有其名称。</translation>
    </message>
</context>
<context>
    <name>DriverSettingsMacOS</name>
    <message>
        <source>Open Audio MIDI Setup</source>
        <translation>打开“音频 MIDI 设置”</translation>
    </message>
    <message>
        <source>Select [Ruvaka TK46 Streaming / CH3-4].</source>
        <translation>从“音频设备”窗口左侧的列表中选择 [Ruvaka TK46 Streaming / CH3-4]。</translation>
    </message>
    <message>
        <source>Select [Use This Device For Sound Input].</source>
        <translation>选择“将此设备用于声音输入”。</translation>
    </message>
    <message>
        <source>Select [Use This Device For Sound Output].</source>
        <translation>选择“将此设备用于声音输出”。</translation>
    </message>
    <message>
        <source>Select [Use This Device] for Input and Output.</source>
        <translation>点按屏幕左下角的 v，选择“将此设备用于声音输入”。同样，选择“将此设备用于声音输出”。</translation>
    </message>
    <message>
        <source>Set Audio Devices to TK46.</source>
        <translation>在电脑的“音频 MIDI 设置”中，将“音频设备”设为“TK46”。</translation>
    </message>
    <message>
        <source>[Ruvaka TK46 Streaming / CH3-4] will appear.</source>
        <translation>完成以上步骤后，列表中“Ruvaka TK46 Streaming / CH3-4”的右下角将显示麦克风和扬声器图标。</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/01.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/macos/en/01.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/02.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/macos/en/02.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/03.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/macos/en/03.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/04.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/macos/en/04.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/macos/en/05.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/macos/en/05.svg</translation>
    </message>
</context>
<context>
    <name>DriverSettingsWindows</name>
    <message>
        <source>Change the output/input settings to TK46.</source>
        <translation>将电脑的输出/输入设置更改为“TK46”。</translation>
    </message>
    <message>
        <source>Open Sound Settings</source>
        <translation>打开“声音设置”</translation>
    </message>
    <message>
        <source>Select CH3/4 for Output.</source>
        <translation>在“声音”界面的“输出”中选择“CH3/4 (Ruvaka TK46)”。</translation>
    </message>
    <message>
        <source>Select Streaming for Input.</source>
        <translation>同样，在“输入”中选择“Streaming (Ruvaka TK46)”。</translation>
    </message>
    <message>
        <source>Select [CH3/4 (Ruvaka TK46)].</source>
        <translation>选择“CH3/4 (Ruvaka TK46)”。</translation>
    </message>
    <message>
        <source>Select [Streaming (Ruvaka TK46)].</source>
        <translation>选择“Streaming (Ruvaka TK46)”。</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/01.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/windows/en/01.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/02.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/windows/en/02.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/03.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/windows/en/03.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/04.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/windows/en/04.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/05.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/windows/en/05.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/06.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/windows/en/06.svg</translation>
    </message>
    <message>
        <source>qrc:/TKController/SoundCheck/driver-settings/windows/en/07.svg</source>
        <translation>qrc:/TKController/SoundCheck/driver-settings/windows/en/07.svg</translation>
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
        <translation>我已阅读并理解&lt;a href=&quot;https://www.ruvaka.example/tk46/eula/&quot;&gt;最终用户许可协议&lt;/a&gt;，并同意其内容。</translation>
    </message>
    <message>
        <source>I agree to the Privacy Policy.</source>
        <translation>我已阅读并理解&lt;a href=&quot;https://www.ruvaka.example/tk46/privacy/&quot;&gt;隐私政策&lt;/a&gt;，并同意其内容。</translation>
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
        <translation>文件已损坏。</translation>
    </message>
    <message>
        <source>The file holds an entry whose name points outside its folder.</source>
        <translation>文件中有名称指向其文件夹之外的条目。</translation>
    </message>
    <message>
        <source>The file could not be imported: the disk is full.</source>
        <translation>无法导入文件：磁盘已满。</translation>
    </message>
    <message>
        <source>The file could not be read: permission denied.</source>
        <translation>无法读取文件：权限被拒绝。</translation>
    </message>
    <message>
        <source>The file could not be read: it does not exist.</source>
        <translation>无法读取文件：文件不存在。</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>The file could not be written: the disk is full.</source>
        <translation>无法写入文件：磁盘已满。</translation>
    </message>
    <message>
        <source>The file could not be written: permission denied.</source>
        <translation>无法写入文件：权限被拒绝。</translation>
    </message>
    <message>
        <source>The file could not be written: the folder does not exist.</source>
        <translation>无法写入文件：文件夹不存在。</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>无法写入文件。</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateWindowLauncher</name>
    <message>
        <source>A firmware update of the TK46 unit is required.</source>
        <translation>需要更新TK46主机的固件。</translation>
    </message>
    <message>
        <source>Please use a computer (Windows/Mac) and the latest TK46 Controller for Mac/TK46 Controller for Windows to update TK46.</source>
        <translation>请使用电脑（Windows/Mac）和最新版TK46 Controller for Mac/TK46 Controller for Windows更新TK46。</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>English / English</source>
        <translation>English / 英语</translation>
    </message>
    <message>
        <source>日本語 / Japanese</source>
        <translation>日本語 / 日语</translation>
    </message>
    <message>
        <source>简体中文 / Chinese, Simplified</source>
        <translation>简体中文 / 简体中文</translation>
    </message>
</context>
<context>
    <name>MainMenuList</name>
    <message>
        <source>Console Files</source>
        <translation>控制台文件</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>固件更新</translation>
    </message>
    <message>
        <source>License</source>
        <translation>许可</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>隐私</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Sound Pad Files</source>
        <translation>音效垫文件</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>用户指南</translation>
    </message>
</context>
<context>
    <name>MicrophoneArea</name>
    <message>
        <source>Condenser</source>
        <translation>电容</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>动圈</translation>
    </message>
    <message>
        <source>HeadSet</source>
        <translation>耳麦</translation>
    </message>
    <message>
        <source>Is your microphone:</source>
        <translation>您的麦克风是：</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>CH1 and FX1 settings will be changed. Is it OK?</source>
        <translation>CH1和FX1的设置将被更改。确定吗？</translation>
    </message>
</context>
<context>
    <name>NextButton</name>
    <message>
        <source>NEXT</source>
        <translation>下一步</translation>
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
        <translation>本软件仅为Ruvaka分析和改进本软件及相关产品或服务之目的，向第三方供应商发送无法识别个人身份的匿名使用数据。Ruvaka及第三方供应商可能通过Google Analytics收集并存储统计数据，包括设备类型及其操作系统版本、访问国家/地区、用户数量、每次用户请求的日期和时间，以及您使用本软件的其他相关信息。（Google Analytics由Google [Alphabet Inc] 授权。）</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>RenameWindow</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
</context>
<context>
    <name>ReplaceConfirmWindow</name>
    <message>
        <source>Replace the existing file?</source>
        <translation>要替换现有文件吗？</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>A file named “%1” is already in this folder; replacing it overwrites it.</source>
        <translation>此文件夹中已有名为“%1”的文件；替换将覆盖它。</translation>
    </message>
</context>
<context>
    <name>SettingsMenuList</name>
    <message>
        <source>CH1 PRESET LED Color</source>
        <translation>CH1 PRESET LED颜色</translation>
    </message>
    <message>
        <source>FOOT SW</source>
        <translation>脚踏开关</translation>
    </message>
    <message>
        <source>HEADSET MIC Gain</source>
        <translation>HEADSET MIC增益</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>MIX MINUS</source>
        <translation>混音减一</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>STEREO PAIR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>SoundCheckButton</name>
    <message>
        <source>Sound Check</source>
        <translation>声音检查</translation>
    </message>
</context>
<context>
    <name>SoundCheckMain</name>
    <message>
        <source>Access to the microphone is not allowed</source>
        <translation>不允许访问麦克风</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>NEXT &gt;&gt;</source>
        <translation>下一步 &gt;&gt;</translation>
    </message>
    <message>
        <source>Please allow access to the microphone from the settings screen.</source>
        <translation>请在设置界面中允许访问麦克风。</translation>
    </message>
    <message>
        <source>Record your own voice.</source>
        <translation>录下您自己的声音。</translation>
    </message>
    <message>
        <source>adjust-level-fader</source>
        <translation>调整电平推子，使下方的电平指示处于适当范围内。</translation>
    </message>
    <message>
        <source>adjust-volume</source>
        <translation>一边回放录制的声音，一边调整耳机的音量。</translation>
    </message>
    <message>
        <source>assign-usb-channel</source>
        <translation>按下LINE/USB按钮，为通道3/4分配USB通道。</translation>
    </message>
    <message>
        <source>choose-gain</source>
        <translation>一边对着麦克风说话，一边从下方选择HEADSET MIC增益，直到PEAK LED短暂亮起红色。</translation>
    </message>
    <message>
        <source>record-your-voice</source>
        <translation>录音5秒钟。请持续对着麦克风说话。</translation>
    </message>
    <message>
        <source>retry-gain-settings</source>
        <translation>HEADSET MIC的连接已更改。请重新设置麦克风增益。</translation>
    </message>
    <message>
        <source>set-fader-to-bold-line</source>
        <translation>将通道1的电平推子推到粗线所示的位置。</translation>
    </message>
    <message>
        <source>set-level-fader-to-bold-line</source>
        <translation>将通道3/4的电平推子推到粗线所示的位置。</translation>
    </message>
    <message>
        <source>sound-check-welcome</source>
        <translation>录制并回放您自己的声音，即可听到并调整您将要播出的声音的音量。</translation>
    </message>
    <message>
        <source>turn-gain-knob</source>
        <translation>一边对着麦克风说话，一边顺时针转动GAIN旋钮，直到PEAK LED短暂亮起红色。</translation>
    </message>
</context>
<context>
    <name>SoundCheckRecordingSession</name>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Re-Rec</source>
        <translation>重新录音</translation>
    </message>
    <message>
        <source>Start Rec</source>
        <translation>开始录音</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>SoundCheckWindowLauncher</name>
    <message>
        <source>Cannot be used offline</source>
        <translation>离线时无法使用</translation>
    </message>
    <message>
        <source>Please connect to TK.</source>
        <translation>请连接TK。</translation>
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
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>audio-length-too-long-desc</source>
        <translation>仅支持时长短于30分钟的音频。</translation>
    </message>
    <message>
        <source>audio-length-too-long-title</source>
        <translation>无法加载该音频文件。</translation>
    </message>
    <message>
        <source>invalid-format-desc</source>
        <translation>支持的音频格式为Wav/MP3/FLAC。</translation>
    </message>
    <message>
        <source>invalid-format-title</source>
        <translation>无法加载此格式的音频文件。</translation>
    </message>
    <message>
        <source>player-not-available</source>
        <translation>未安装音频输出设备。</translation>
    </message>
    <message>
        <source>sound-edit-window-close-confirm</source>
        <translation>如果不发送到TK就退出，您的更改将会丢失。确定吗？</translation>
    </message>
</context>
<context>
    <name>SoundPadFiles</name>
    <message>
        <source>+ New Sound Pad File</source>
        <translation>+ 新建音效垫文件</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Sound Pad Files</source>
        <translation>导出音效垫文件</translation>
    </message>
    <message>
        <source>Failed to import the Sound Pad Files</source>
        <translation>导入音效垫文件失败</translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Sound Pad Files</source>
        <translation>导入音效垫文件</translation>
    </message>
    <message>
        <source>It will overwrite the configuration of your TK.</source>
        <translation>TK的设置将被覆盖。</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Load the selected file?</source>
        <translation>要加载所选文件吗？</translation>
    </message>
    <message>
        <source>New Sound Pad File</source>
        <translation>新建音效垫文件</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Failed to export the Sound Pad Files</source>
        <translation>无法导出音效垫文件</translation>
    </message>
    <message>
        <source>This is not a sound pad file.</source>
        <translation>这不是音效垫文件。</translation>
    </message>
</context>
<context>
    <name>SoundTestInputMeter</name>
    <message>
        <source>Good</source>
        <translation>良好</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>过低</translation>
    </message>
    <message>
        <source>Too Loud</source>
        <translation>过大</translation>
    </message>
</context>
<context>
    <name>StereoPair</name>
    <message>
        <source>Do you want to turn on STEREO PAIR?</source>
        <translation>要打开STEREO PAIR吗？</translation>
    </message>
    <message>
        <source>・VOICE CHANGER and AMP SIM will be turned off.

・The operation of CH2 will be disabled.

・The COMP/EQ and FX2 settings of CH2 will be discarded and overwritten by the COMP/EQ and FX1 settings of CH1.

・The Default presets are set to FX1 and FX2.</source>
        <translation>・VOICE CHANGER和AMP SIM将被关闭。

・CH2的操作将被禁用。

・CH2的COMP/EQ和FX2设置将被舍弃，并由CH1的COMP/EQ和FX1设置覆盖。

・FX1和FX2将被设为Default预设。</translation>
    </message>
</context>
<context>
    <name>TK1KnobButton</name>
    <message>
        <source>MAXIMIZER settings will be changed.</source>
        <translation>MAXIMIZER的设置将被更改。</translation>
    </message>
    <message>
        <source>Set to 1-knob Mode?</source>
        <translation>设置为单旋钮模式吗？</translation>
    </message>
</context>
<context>
    <name>TKReverbButton</name>
    <message>
        <source>Reverb</source>
        <translation>混响</translation>
    </message>
</context>
<context>
    <name>TKSoundTestButton</name>
    <message>
        <source>Sound Check</source>
        <translation>声音检查</translation>
    </message>
</context>
<context>
    <name>TextEditWindow</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>输入名称</translation>
    </message>
</context>
<context>
    <name>UseCaseSettingsArea</name>
    <message>
        <source>Do you plan to:</source>
        <translation>您打算：</translation>
    </message>
    <message>
        <source>Sing</source>
        <translation>唱歌</translation>
    </message>
    <message>
        <source>Talk</source>
        <translation>说话</translation>
    </message>
</context>
<context>
    <name>VocalPitchArea</name>
    <message>
        <source>Alto</source>
        <translation>女低音</translation>
    </message>
    <message>
        <source>Bass/Tenor</source>
        <translation>男低音/男高音</translation>
    </message>
    <message>
        <source>Soprano</source>
        <translation>女高音</translation>
    </message>
    <message>
        <source>What is your voice range?</source>
        <translation>您的音域是？</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>TK46 Controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-offline</source>
        <translation>设置和数值将会丢失。

如需保留设置，请通过菜单将设置保存到控制台文件和音效垫文件。</translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-online</source>
        <translation>设置值将保留在TK中。</translation>
    </message>
</context>
<context>
    <name>TK46::AudioSampleSynchronizerAPI</name>
    <message>
        <source>The TK46 was disconnected. Your change is kept and will be sent when it is connected again.</source>
        <translation>TK46 已断开连接。您的更改已保留，将在重新连接时发送。</translation>
    </message>
    <message>
        <source>Pad %1</source>
        <translation>音效垫 %1</translation>
    </message>
    <message>
        <source>%1 was not sent to the TK46: its sound is not 48 kHz mono 16-bit.</source>
        <translation>%1 未发送到 TK46：其声音不是 48 kHz 单声道 16 位。</translation>
    </message>
    <message>
        <source>%1 was not sent to the TK46: its sound is longer than the 5 seconds a pad holds.</source>
        <translation>%1 未发送到 TK46：其声音超过了音效垫可容纳的 5 秒。</translation>
    </message>
    <message>
        <source>%1 was not copied from the TK46: its sound of %2 bytes is longer than the 480,000 bytes a pad holds.</source>
        <translation>%1 未从 TK46 复制：其 %2 字节的声音超过了音效垫可容纳的 480,000 字节。</translation>
    </message>
    <message>
        <source>%1 could not be copied from the TK46 (%2). It will be tried again later.</source>
        <translation>无法从 TK46 复制 %1（%2）。稍后将重试。</translation>
    </message>
    <message>
        <source>%1 could not be sent to the TK46 (%2). Your sound is kept and will be sent again.</source>
        <translation>无法将 %1 发送到 TK46（%2）。您的声音已保留，将再次发送。</translation>
    </message>
    <message>
        <source>%1 was changed on the TK46 as well: the TK46's sound is now on the pad. Your sound is kept in %2.</source>
        <translation>%1 在 TK46 上也已更改：音效垫上现在是 TK46 的声音。您的声音保存在 %2。</translation>
    </message>
</context>
</TS>
