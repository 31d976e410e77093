#pragma once
// The screens' face of the sample synchroniser, the QML singleton "AudioSampleSynchronizerAPI":
// takes and gives back the sound pads' edit authority with error-first callbacks, reads the
// progress of a running pad transfer and names the mixer's sound-pad state codes. It serves
// the synchroniser initialised last, or none.
//
// Threads: requests and progress on the GUI thread. The synchroniser reports on its worker;
// the signals then reach the callbacks queued, so every callback runs on the GUI thread.
#include "audio/IAudioSampleSynchronizerObserver.h"

#include <QJSValue>
#include <QObject>

#include <atomic>

namespace TK46 {

class AudioSampleSynchronizer;

class AudioSampleSynchronizerAPI : public QObject, public IAudioSampleSynchronizerObserver {
    Q_OBJECT
public:
    // The mixer's sound-pad state codes (low byte of its sound-pad state item).
    enum DeviceStatus {
        DeviceStatus_Uninitialize = 0,
        DeviceStatus_Idle = 1,
        DeviceStatus_Playing = 2,
        DeviceStatus_Downloading = 3,
        DeviceStatus_Uploading = 4,
        DeviceStatus_Loading = 5,
        DeviceStatus_Saving = 6,
        DeviceStatus_RecArming = 7,
        DeviceStatus_Previewing = 8,
        DeviceStatus_Recording = 9,
        DeviceStatus_Reloading = 10,
        DeviceStatus_UpdateingCache = 11,
        DeviceStatus_Editing = 12,
    };
    Q_ENUM(DeviceStatus)

    static AudioSampleSynchronizerAPI* getInstance();

    // The running transfer's share done, 0.0 to 1.0; 0.0 when none runs.
    Q_INVOKABLE double progress() const;
    // callback(null, granted), or callback("request-failed") when the request could not be
    // made; exactly once per request. Without a mixer: (null, true) at once.
    Q_INVOKABLE void getEditAuthorityRequest(const QJSValue& callback = QJSValue());
    Q_INVOKABLE void releaseEditAuthorityRequest(const QJSValue& callback = QJSValue());
    // Whether the pad (0 to 5) holds on the mixer what the computer holds; true without a mixer.
    Q_INVOKABLE bool padInStep(int pad) const;
    // What the screens say when the mixer went away while they held the edit authority.
    Q_INVOKABLE QString authorityLostMessage() const;
    // The sentence the screens show for a pad notice.
    static QString describe(int pad, PadNotice notice, QString const& detail);

    void onGetEditAuthorityResponse(bool success) override;
    void onReleaseEditAuthorityResponse(bool success) override;
    void onEditAuthorityLost() override;
    void onPadNotice(int pad, PadNotice notice, std::string const& detail) override;

    AudioSampleSynchronizer* synchronizer() const { return m_synchronizer.load(); }
    // By the synchroniser: serve it (leaving the one served before), or stop serving it. A
    // synchroniser that is not the one served leaves the API as it is.
    void attach(AudioSampleSynchronizer* synchronizer);
    void detach(AudioSampleSynchronizer* synchronizer);

signals:
    void getEditAuthorityResposeSignal(bool oSuccess);
    void releaseEditAuthorityResposeSignal(bool oSuccess);
    // The mixer went away while the computer held the edit authority.
    void editAuthorityLostSignal();
    // A pad is not in step with the mixer, or a sound was kept aside; message names the pad
    // and says why. keptPath is the kept copy's path, or empty.
    void padAlertSignal(int pad, const QString& message, const QString& keptPath);

private:
    AudioSampleSynchronizerAPI() = default;
    void request(bool get, const QJSValue& callback);

    std::atomic<AudioSampleSynchronizer*> m_synchronizer{nullptr};
};

} // namespace TK46
