<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AlertWindow</name>
    <message>
        <source>Don't show this again</source>
        <translation>今後表示しない</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AppMainView</name>
    <message>
        <source>device-connection-alert-desc</source>
        <translation>アプリケーションの設定で上書きします。</translation>
    </message>
    <message>
        <source>device-connection-alert-title</source>
        <translation>お使いの「TK46」と設定が異なります。</translation>
    </message>
</context>
<context>
    <name>ConfirmWindow</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Don't show this again</source>
        <translation>今後表示しない</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>EULAScreen</name>
    <message>
        <source>End User Licenese Agreement</source>
        <translation>使用許諾契約</translation>
    </message>
    <message>
        <source>I agree</source>
        <translation>同意する</translation>
    </message>
    <message>
        <source>I agree to the End User License Agreement.</source>
        <translation>&lt;a href="https://www.ruvaka.example/tk46/eula/"&gt;使用許諾契約&lt;/a&gt;を読み、内容を理解した上で同意します。</translation>
    </message>
    <message>
        <source>I agree to the Privacy Policy.</source>
        <translation>&lt;a href="https://www.ruvaka.example/tk46/privacy/"&gt;プライバシーポリシー&lt;/a&gt;を読み、内容を理解した上で同意します。</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>CH1 and FX1 settings will be changed. Is it OK?</source>
        <translation>CH1とFX1の設定が変更されます。よろしいですか？</translation>
    </message>
</context>
<context>
    <name>RenameWindow</name>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
</context>
<context>
    <name>TK1KnobButton</name>
    <message>
        <source>MAXIMIZER settings will be changed.</source>
        <translation>MAXIMIZERの設定が変更されます。</translation>
    </message>
    <message>
        <source>Set to 1-knob Mode?</source>
        <translation>1ノブモードに設定しますか？</translation>
    </message>
</context>
<context>
    <name>TextEditWindow</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>名前を入力</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>終了してもよろしいですか？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>TK46 Controller</source>
        <translation>TK46 Controller</translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-offline</source>
        <translation>設定と値は失われます。

設定を残す場合は、メニューからコンソールファイルとサウンドパッドファイルに保存してください。</translation>
    </message>
    <message>
        <source>app-exit-desc-on-device-online</source>
        <translation>設定値はTKに残ります。</translation>
    </message>
</context>
<context>
    <name>MainMenuList</name>
    <message>
        <source>Console Files</source>
        <translation>コンソールファイル</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>開発者</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>ファームウェアアップデート</translation>
    </message>
    <message>
        <source>License</source>
        <translation>ライセンス</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>プライバシー</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Sound Pad Files</source>
        <translation>サウンドパッドファイル</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>ユーザーガイド</translation>
    </message>
</context>
<context>
    <name>SettingsMenuList</name>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>SoundCheckButton</name>
    <message>
        <source>Sound Check</source>
        <translation>サウンドチェック</translation>
    </message>
</context>
<context>
    <name>StereoPair</name>
    <message>
        <source>Do you want to turn on STEREO PAIR?</source>
        <translation>STEREO PAIRをオンにしますか？</translation>
    </message>
</context>
</TS>
