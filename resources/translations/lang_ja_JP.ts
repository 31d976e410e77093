<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AlertWindow</name>
    <message>
        <source>Don&apos;t show this again</source>
        <translation>今後表示しない</translation>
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
    <message>
        <source>scene-list-damaged-desc</source>
        <translation>%1 件のシーンを読み込みました。破損したファイルは %2 として保存されています。</translation>
    </message>
    <message>
        <source>scene-list-damaged-title</source>
        <translation>シーンリストの一部を読み込めませんでした。</translation>
    </message>
    <message>
        <source>scene-list-damaged-unkept-desc</source>
        <translation>%1 件のシーンを読み込みました。破損したファイルを保存できるまで、リストは保存されません。</translation>
    </message>
</context>
<context>
    <name>ConfirmWindow</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Don&apos;t show this again</source>
        <translation>今後表示しない</translation>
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
        <translation>+ 新規コンソールファイル</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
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
        <translation>コンソールファイルを読み込めませんでした</translation>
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
        <translation>TKの設定が上書きされ、アプリはDetailモードに切り替わります。</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Load the selected file?</source>
        <translation>選択したファイルを読み込みますか？</translation>
    </message>
    <message>
        <source>New Console File</source>
        <translation>新規コンソールファイル</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>Failed to export the ConsoleFiles</source>
        <translation>コンソールファイルを書き出せませんでした</translation>
    </message>
    <message>
        <source>This is not a console file.</source>
        <translation>これはコンソールファイルではありません。</translation>
    </message>
</context>
<context>
    <name>DialogSupport</name>
    <message>
        <source>The file dialog cannot be opened.</source>
        <translation>ファイルダイアログを開けません。</translation>
    </message>
    <message>
        <source>The Qt module %1 is not installed; install the package %2.</source>
        <translation>Qt のモジュール %1 がインストールされていません。パッケージ %2 をインストールしてください。</translation>
    </message>
    <message>
        <source>The program is missing a part of Qt; the log names it.</source>
        <translation>Qt の一部が見つかりません。詳細はログに記録されています。</translation>
    </message>
</context>
<context>
    <name>DriverSettingsMacOS</name>
    <message>
        <source>Open Audio MIDI Setup</source>
        <translation>「Audio MIDI設定」を開く</translation>
    </message>
    <message>
        <source>Select [Ruvaka TK46 Streaming / CH3-4].</source>
        <translation>「オーディオ装置」画面の左側のリストから [Ruvaka TK46 Streaming / CH3-4] を選択します。</translation>
    </message>
    <message>
        <source>Select [Use This Device For Sound Input].</source>
        <translation>「このサウンド入力装置を使用」を選択します。</translation>
    </message>
    <message>
        <source>Select [Use This Device For Sound Output].</source>
        <translation>「このサウンド出力装置を使用」を選択します。</translation>
    </message>
    <message>
        <source>Select [Use This Device] for Input and Output.</source>
        <translation>画面左下の v をクリックして「このサウンド入力装置を使用」を選択します。同様に「このサウンド出力装置を使用」を選択します。</translation>
    </message>
    <message>
        <source>Set Audio Devices to TK46.</source>
        <translation>コンピューターの「Audio MIDI設定」で「オーディオ装置」を「TK46」に設定します。</translation>
    </message>
    <message>
        <source>[Ruvaka TK46 Streaming / CH3-4] will appear.</source>
        <translation>以上の手順が終わると、リストの「Ruvaka TK46 Streaming / CH3-4」の右下にマイクとスピーカーのアイコンが表示されます。</translation>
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
        <translation>コンピューターの出力／入力の設定を「TK46」に変更します。</translation>
    </message>
    <message>
        <source>Open Sound Settings</source>
        <translation>「サウンドの設定」を開く</translation>
    </message>
    <message>
        <source>Select CH3/4 for Output.</source>
        <translation>「サウンド」画面の「出力」で「CH3/4 (Ruvaka TK46)」を選択します。</translation>
    </message>
    <message>
        <source>Select Streaming for Input.</source>
        <translation>同様に「入力」で「Streaming (Ruvaka TK46)」を選択します。</translation>
    </message>
    <message>
        <source>Select [CH3/4 (Ruvaka TK46)].</source>
        <translation>「CH3/4 (Ruvaka TK46)」を選択します。</translation>
    </message>
    <message>
        <source>Select [Streaming (Ruvaka TK46)].</source>
        <translation>「Streaming (Ruvaka TK46)」を選択します。</translation>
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
        <translation>使用許諾契約</translation>
    </message>
    <message>
        <source>I agree</source>
        <translation>同意する</translation>
    </message>
    <message>
        <source>I agree to the End User License Agreement.</source>
        <translation>&lt;a href=&quot;https://www.ruvaka.example/tk46/eula/&quot;&gt;使用許諾契約&lt;/a&gt;を読み、内容を理解した上で同意します。</translation>
    </message>
    <message>
        <source>I agree to the Privacy Policy.</source>
        <translation>&lt;a href=&quot;https://www.ruvaka.example/tk46/privacy/&quot;&gt;プライバシーポリシー&lt;/a&gt;を読み、内容を理解した上で同意します。</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
</context>
<context>
    <name>FileFailureText</name>
    <message>
        <source>The file is damaged.</source>
        <translation>ファイルが破損しています。</translation>
    </message>
    <message>
        <source>The file holds an entry whose name points outside its folder.</source>
        <translation>ファイルにフォルダーの外を指す名前の項目が含まれています。</translation>
    </message>
    <message>
        <source>The file could not be imported: the disk is full.</source>
        <translation>ファイルを読み込めませんでした：ディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>The file could not be read: permission denied.</source>
        <translation>ファイルを読み込めませんでした：アクセスが拒否されました。</translation>
    </message>
    <message>
        <source>The file could not be read: it does not exist.</source>
        <translation>ファイルを読み込めませんでした：ファイルが存在しません。</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>ファイルを読み込めませんでした。</translation>
    </message>
    <message>
        <source>The file could not be written: the disk is full.</source>
        <translation>ファイルを書き込めませんでした：ディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>The file could not be written: permission denied.</source>
        <translation>ファイルを書き込めませんでした：アクセスが拒否されました。</translation>
    </message>
    <message>
        <source>The file could not be written: the folder does not exist.</source>
        <translation>ファイルを書き込めませんでした：フォルダーが存在しません。</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>ファイルを書き込めませんでした。</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateWindowLauncher</name>
    <message>
        <source>A firmware update of the TK46 unit is required.</source>
        <translation>TK46本体のファームウェア更新が必要です。</translation>
    </message>
    <message>
        <source>Please use a computer (Windows/Mac) and the latest TK46 Controller for Mac/TK46 Controller for Windows to update TK46.</source>
        <translation>コンピューター（Windows/Mac）と最新のTK46 Controller for Mac/TK46 Controller for WindowsでTK46をアップデートしてください。</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>English / English</source>
        <translation>English / 英語</translation>
    </message>
    <message>
        <source>日本語 / Japanese</source>
        <translation>日本語 / 日本語</translation>
    </message>
    <message>
        <source>简体中文 / Chinese, Simplified</source>
        <translation>简体中文 / 中国語（簡体字）</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>ファームウェア更新</translation>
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
    <name>MicrophoneArea</name>
    <message>
        <source>Condenser</source>
        <translation>コンデンサー</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>ダイナミック</translation>
    </message>
    <message>
        <source>HeadSet</source>
        <translation>ヘッドセット</translation>
    </message>
    <message>
        <source>Is your microphone:</source>
        <translation>お使いのマイクは：</translation>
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
    <name>NextButton</name>
    <message>
        <source>NEXT</source>
        <translation>次へ</translation>
    </message>
</context>
<context>
    <name>Privacy</name>
    <message>
        <source>Allow Data To Be Send</source>
        <translation>データの送信を許可する</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>本ソフトウェアは、Ruvakaが本ソフトウェアおよび関連する製品やサービスを分析・改善する目的に限り、個人を特定しない匿名の利用データを第三者ベンダーに送信します。RuvakaおよびGoogle Analyticsを使う第三者ベンダーは、デバイスの種類とOSのバージョン、アクセス国、ユーザー数、各リクエストの日時、その他お客様による本ソフトウェアの利用状況に関する統計データを収集・保存することがあります。（Google AnalyticsはGoogle [Alphabet Inc] の認可を受けています。）</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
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
    <name>ReplaceConfirmWindow</name>
    <message>
        <source>Replace the existing file?</source>
        <translation>既存のファイルを置き換えますか？</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>A file named “%1” is already in this folder; replacing it overwrites it.</source>
        <translation>「%1」という名前のファイルがこのフォルダーにすでにあります。置き換えると上書きされます。</translation>
    </message>
</context>
<context>
    <name>SettingsMenuList</name>
    <message>
        <source>CH1 PRESET LED Color</source>
        <translation>CH1 PRESET LEDカラー</translation>
    </message>
    <message>
        <source>FOOT SW</source>
        <translation>フットスイッチ</translation>
    </message>
    <message>
        <source>HEADSET MIC Gain</source>
        <translation>HEADSET MICゲイン</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>MIX MINUS</source>
        <translation>ミックスマイナス</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>STEREO PAIR</source>
        <translation type="unfinished"></translation>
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
    <name>SoundCheckMain</name>
    <message>
        <source>Access to the microphone is not allowed</source>
        <translation>マイクへのアクセスが許可されていません</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>NEXT &gt;&gt;</source>
        <translation>次へ &gt;&gt;</translation>
    </message>
    <message>
        <source>Please allow access to the microphone from the settings screen.</source>
        <translation>設定画面でマイクへのアクセスを許可してください。</translation>
    </message>
    <message>
        <source>Record your own voice.</source>
        <translation>自分の声を録音しましょう。</translation>
    </message>
    <message>
        <source>adjust-level-fader</source>
        <translation>下のレベルインジケーターが適正範囲に入るように、レベルフェーダーを調整してください。</translation>
    </message>
    <message>
        <source>adjust-volume</source>
        <translation>録音した音声を再生しながら、ヘッドホンの音量を調整してください。</translation>
    </message>
    <message>
        <source>assign-usb-channel</source>
        <translation>LINE/USBボタンを押して、チャンネル3/4にUSBチャンネルを割り当ててください。</translation>
    </message>
    <message>
        <source>choose-gain</source>
        <translation>マイクに向かって話しながら、PEAK LEDが一瞬赤く点灯するまで、下からHEADSET MICゲインを選んでください。</translation>
    </message>
    <message>
        <source>record-your-voice</source>
        <translation>5秒間録音します。マイクに向かって話し続けてください。</translation>
    </message>
    <message>
        <source>retry-gain-settings</source>
        <translation>HEADSET MICの接続が変わりました。マイクのゲイン設定をやり直してください。</translation>
    </message>
    <message>
        <source>set-fader-to-bold-line</source>
        <translation>チャンネル1のレベルフェーダーを太線の位置に合わせてください。</translation>
    </message>
    <message>
        <source>set-level-fader-to-bold-line</source>
        <translation>チャンネル3/4のレベルフェーダーを太線の位置に合わせてください。</translation>
    </message>
    <message>
        <source>sound-check-welcome</source>
        <translation>自分の声を録音して再生すると、配信される自分の声を聴きながら音量を調整できます。</translation>
    </message>
    <message>
        <source>turn-gain-knob</source>
        <translation>マイクに向かって話しながら、PEAK LEDが一瞬赤く点灯するまでGAINノブを右に回してください。</translation>
    </message>
</context>
<context>
    <name>SoundCheckRecordingSession</name>
    <message>
        <source>Playback</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Re-Rec</source>
        <translation>再録音</translation>
    </message>
    <message>
        <source>Start Rec</source>
        <translation>録音開始</translation>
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
        <translation>オフラインでは使用できません</translation>
    </message>
    <message>
        <source>Please connect to TK.</source>
        <translation>TKを接続してください。</translation>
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>audio-length-too-long-desc</source>
        <translation>読み込めるのは30分未満のオーディオです。</translation>
    </message>
    <message>
        <source>audio-length-too-long-title</source>
        <translation>オーディオファイルを読み込めません。</translation>
    </message>
    <message>
        <source>invalid-format-desc</source>
        <translation>対応しているオーディオ形式はWav/MP3/FLACです。</translation>
    </message>
    <message>
        <source>invalid-format-title</source>
        <translation>このオーディオファイル形式は読み込めません。</translation>
    </message>
    <message>
        <source>player-not-available</source>
        <translation>オーディオ出力デバイスがありません。</translation>
    </message>
    <message>
        <source>sound-edit-window-close-confirm</source>
        <translation>TKに送信せずに終了すると、変更内容は失われます。よろしいですか？</translation>
    </message>
</context>
<context>
    <name>SoundPadFiles</name>
    <message>
        <source>+ New Sound Pad File</source>
        <translation>+ 新規サウンドパッドファイル</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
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
        <translation>サウンドパッドファイルを読み込めませんでした</translation>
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
        <translation>TKの設定が上書きされます。</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Load the selected file?</source>
        <translation>選択したファイルを読み込みますか？</translation>
    </message>
    <message>
        <source>New Sound Pad File</source>
        <translation>新規サウンドパッドファイル</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>Failed to export the Sound Pad Files</source>
        <translation>サウンドパッドファイルを書き出せませんでした</translation>
    </message>
    <message>
        <source>This is not a sound pad file.</source>
        <translation>これはサウンドパッドファイルではありません。</translation>
    </message>
</context>
<context>
    <name>SoundTestInputMeter</name>
    <message>
        <source>Good</source>
        <translation>適正</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>小さい</translation>
    </message>
    <message>
        <source>Too Loud</source>
        <translation>大きすぎ</translation>
    </message>
</context>
<context>
    <name>StereoPair</name>
    <message>
        <source>Do you want to turn on STEREO PAIR?</source>
        <translation>STEREO PAIRをオンにしますか？</translation>
    </message>
    <message>
        <source>・VOICE CHANGER and AMP SIM will be turned off.

・The operation of CH2 will be disabled.

・The COMP/EQ and FX2 settings of CH2 will be discarded and overwritten by the COMP/EQ and FX1 settings of CH1.

・The Default presets are set to FX1 and FX2.</source>
        <translation>・VOICE CHANGERとAMP SIMがオフになります。

・CH2の操作が無効になります。

・CH2のCOMP/EQとFX2の設定は破棄され、CH1のCOMP/EQとFX1の設定で上書きされます。

・FX1とFX2にDefaultプリセットが設定されます。</translation>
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
    <name>TKReverbButton</name>
    <message>
        <source>Reverb</source>
        <translation>リバーブ</translation>
    </message>
</context>
<context>
    <name>TKSoundTestButton</name>
    <message>
        <source>Sound Check</source>
        <translation>サウンドチェック</translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UseCaseSettingsArea</name>
    <message>
        <source>Do you plan to:</source>
        <translation>使い方は：</translation>
    </message>
    <message>
        <source>Sing</source>
        <translation>歌う</translation>
    </message>
    <message>
        <source>Talk</source>
        <translation>話す</translation>
    </message>
</context>
<context>
    <name>VocalPitchArea</name>
    <message>
        <source>Alto</source>
        <translation>アルト</translation>
    </message>
    <message>
        <source>Bass/Tenor</source>
        <translation>バス/テノール</translation>
    </message>
    <message>
        <source>Soprano</source>
        <translation>ソプラノ</translation>
    </message>
    <message>
        <source>What is your voice range?</source>
        <translation>声域はどれですか？</translation>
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
        <translation type="unfinished"></translation>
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
    <name>TK46::AudioSampleSynchronizerAPI</name>
    <message>
        <source>The TK46 was disconnected. Your change is kept and will be sent when it is connected again.</source>
        <translation>TK46との接続が切れました。変更は保存されており、再び接続したときに送信されます。</translation>
    </message>
    <message>
        <source>Pad %1</source>
        <translation>パッド%1</translation>
    </message>
    <message>
        <source>%1 was not sent to the TK46: its sound is not 48 kHz mono 16-bit.</source>
        <translation>%1をTK46に送信できませんでした：サウンドが48 kHz、モノラル、16ビットではありません。</translation>
    </message>
    <message>
        <source>%1 was not sent to the TK46: its sound is longer than the 5 seconds a pad holds.</source>
        <translation>%1をTK46に送信できませんでした：サウンドがパッドに収まる5秒を超えています。</translation>
    </message>
    <message>
        <source>%1 was not copied from the TK46: its sound of %2 bytes is longer than the 480,000 bytes a pad holds.</source>
        <translation>%1をTK46からコピーできませんでした：%2バイトのサウンドがパッドに収まる480,000バイトを超えています。</translation>
    </message>
    <message>
        <source>%1 could not be copied from the TK46 (%2). It will be tried again later.</source>
        <translation>%1をTK46からコピーできませんでした（%2）。後でもう一度試します。</translation>
    </message>
    <message>
        <source>%1 could not be sent to the TK46 (%2). Your sound is kept and will be sent again.</source>
        <translation>%1をTK46に送信できませんでした（%2）。サウンドは保存されており、もう一度送信されます。</translation>
    </message>
    <message>
        <source>%1 was changed on the TK46 as well: the TK46's sound is now on the pad. Your sound is kept in %2.</source>
        <translation>%1はTK46側でも変更されていました：パッドにはTK46のサウンドが入っています。お使いのサウンドは%2に保存されています。</translation>
    </message>
</context>
</TS>
