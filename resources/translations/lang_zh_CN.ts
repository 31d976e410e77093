<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlertWindow</name>
    <message>
        <source>Don't show this again</source>
        <translation>不再显示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
</context>
<context>
    <name>ConfirmWindow</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Don't show this again</source>
        <translation>不再显示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>EULAScreen</name>
    <message>
        <source>End User Licenese Agreement</source>
        <translation>最终用户许可协议</translation>
    </message>
    <message>
        <source>I agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <source>I agree to the End User License Agreement.</source>
        <translation>我已阅读并理解&lt;a href="https://www.ruvaka.example/tk46/eula/"&gt;最终用户许可协议&lt;/a&gt;，并同意其内容。</translation>
    </message>
    <message>
        <source>I agree to the Privacy Policy.</source>
        <translation>我已阅读并理解&lt;a href="https://www.ruvaka.example/tk46/privacy/"&gt;隐私政策&lt;/a&gt;，并同意其内容。</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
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
    <name>RenameWindow</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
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
        <translation>TK46 Controller</translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-offline</source>
        <translation>设置和数值将会丢失。

如需保留设置，请从菜单将设置保存到控制台文件和音效垫文件。</translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-online</source>
        <translation>设置值将保留在TK中。</translation>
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
        <translation>开发者</translation>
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
    <name>SettingsMenuList</name>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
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
    <name>StereoPair</name>
    <message>
        <source>Do you want to turn on STEREO PAIR?</source>
        <translation>要打开STEREO PAIR吗？</translation>
    </message>
</context>
</TS>
