#pragma once
// The centre of the older update library: opens the mixer's bulk port through the driver
// plug-in, holds the update file, sends one command at a time, waits for its answer with a
// time-out, retries, and tells its client every step through signals. It lives on the
// thread that owns it; the receive thread only posts answers to it.
#include "firmware/legacy/SysExFirmUpdate.h"
#include "firmware/legacy/UpdateFile.h"

#include "platform/transport/IUsbBulk.h"

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

namespace FirmUpdate {

class OutThread;
class UsbBulkPortObserverForUpdater;

// An answer handed from the receive thread to the manager's thread.
class NotifyEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(1000);
    NotifyEvent(int command, const Answer& answer) : QEvent(kType), command(command), answer(answer) {}
    int command;
    Answer answer;
};

class CommandManager : public QObject, public CommandSink {
    Q_OBJECT
public:
    // Waits and polls in milliseconds; tests shorten them.
    struct Timings {
        int firmwareVersion = 5000;
        int enterUpdateMode = 61000;
        int metadata = 5000;
        int setTargetSector = 5000;
        int updateData = 5000;
        int allMetadata = 5000;
        int sectorStatus = 30000;
        int checksum = 30000;
        int timeUnit = 100; // erase and program times are in these units
        int portSearchInterval = 3000;
        int portSearchCount = 5;
        int modelNameInterval = 5000;
        int modelNameCount = 6;
        int rebootDelay = 5000;
        int answerDelay = 10;
    };

    // Finds the driver plug-in through the project's loader.
    explicit CommandManager(QObject* parent = nullptr);
    // Uses `bulk` (not owned; may be null) instead of the plug-in.
    CommandManager(IUsbBulk* bulk, const Timings& timings, QObject* parent = nullptr);
    ~CommandManager() override;

    // 0: open the port and ask the versions; 1: start the update; 2: reboot the mixer.
    void startTask(int mode);
    bool createUpdateData(const QString& path);
    bool createUpdateData(const QByteArray& bytes);
    void destroyUpdateData();
    void calc_update_area_and_update_mode();

    bool requestProcess(int cmd);
    bool requestCommand(int cmd, int area, int sector, int packet);
    void requestPortSearch();
    void startModelNameRequest(int count);

    bool output(const QByteArray& frame) override;
    void notify(int cmd, const uint8_t* frame, int length) override;

    bool openDevPort();
    bool searchPort();
    void releaseDevPort();
    bool isDriverInstalled() const { return m_bulk != nullptr; }

    int getProressPos() const;
    bool isUpdateProg() const;
    bool checkUpdateArea() const { return isUpdateProg(); }
    int getValidAreaCounterTop() const;
    int getNextValidAreaCounter() const;
    bool getSectorIndexToSectorNo(int area, int number, int* index) const;
    bool calcAreaCheckSum(int area, uint8_t* checksum) const;
    bool calcSectorCheckSum(int area, int sector, uint8_t* checksum) const;
    // "V<major>.<minor>" with an optional V, parsed as the main updater does; false when the
    // text does not parse.
    static bool getVersionNumber(const QString& text, int* major, int* minor);
    // 1 for an area erased and programmed in two steps ("soundpad"), else 0.
    int updateType(int area) const;

    bool updateMode() const { return m_updateMode; }
    int packetTotal() const { return m_total; }
    int processState() const { return m_state; }
    // The running answer wait of the current command in ms, 0 when none runs.
    int pendingWait() const { return m_timer1.isActive() ? m_timer1.interval() : 0; }
    QString modelName() const;
    QList<QPair<QString, QString>> versions() const;
    const UpdateFile& updateFile() const { return m_file; }
    UpdateFile& updateFile() { return m_file; }
    OutThread* outThread() const { return m_out.get(); }

signals:
    void commandRequest(int cmdId);
    void progressValueChanged(int value);
    void updateDataTransmitted(int area, int sector, int block);
    // The client sets *result to 1 to have the step tried again.
    void commandDone(bool error, int reqId, int* result);
    void commandDone(bool error, int reqId);

public slots:
    void slotTimeOut1();
    void slotTimeOut2();
    void slotTimeOut3();

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void init();
    void answer(int cmd, const Answer& a);
    void done(bool error, int cmd);
    void retryStep(int cmd, int packet);
    void retryHandling(int cmd);
    void stopAllTimers();
    void stopInterval();
    void armTimer1(int cmd, int ms);
    void computeProgress();
    UFAreaData* area(int number) const; // counted from 1
    void sendArea();

    UpdateFile m_file;
    int m_intervalId = 0;
    int m_intervalCount = 0;
    int m_total = 0;
    QTimer m_timer1;
    QTimer m_timer2;
    QTimer m_timer3;
    int m_lastRequest = 0;
    bool m_updateMode = false;
    mutable QMutex m_versionsLock;
    QList<QPair<QString, QString>> m_versions;
    QString m_modelName;
    int m_lastResult = 0;
    std::unique_ptr<ParameterChange_FirmUpdate> m_param;
    std::unique_ptr<BulkDump_FirmUpdate> m_bulkDump;
    IUsbBulk* m_bulk = nullptr;
    bool m_ownsBulk = false;
    IUsbBulkDev* m_dev = nullptr;
    IUsbBulkPort* m_port = nullptr;
    UsbBulkPortObserverForUpdater* m_observer = nullptr;
    std::unique_ptr<OutThread> m_out;
    int m_timer1Cmd = 0;
    int m_timer2Cmd = 0;
    int m_intervalMode = 0;
    int m_waitBits = 0;
    int m_state = 0;
    int m_area = 0;
    int m_sector = 0;
    int m_packet = 0;
    int m_packetsPerSector = 0;
    int m_sectorCount = 0;
    bool m_progressOn = false;
    int m_progressPos = 0;
    int m_retries = 0;
    int m_statusRetries = 2;
    int m_taskMode = 0;
    std::vector<int> m_progressTable;
    PlugInRef m_plugIn = nullptr;
    Timings m_timings;
};

} // namespace FirmUpdate
