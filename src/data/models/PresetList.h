/*
 * Declares the interface QML works with and its implementation over a PresetDataList. A caller
 * turns a mask into ids, ids into metadata, and passes a single id on to rename, remove or recall.
 * The classes holding just an enum give QML names for the numbers used in these calls, and those
 * numbers must agree with the ones in the Preset namespace. C++ callers get futures, while QML
 * uses the overloads that take a callback.
 */
#pragma once
// The preset library as QML sees it (singleton "PresetList"): ids by kind, their metadata,
// rename and remove of user presets, recall into a mixer, and saving a mixer's section as a
// new user preset. Every change is announced with presetsChanged. GUI thread only.
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <future>

class PresetDataList;

namespace PresetManagement {

// A copy of a preset's values at the time of the call; it does not follow later changes, so read
// it again after presetsChanged.
class PresetMetaData {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString category MEMBER category)
    Q_PROPERTY(int rating MEMBER rating)
    Q_PROPERTY(bool isFactory MEMBER isFactory)
public:
    QString name;
    QString category;
    int rating = 0;
    bool isFactory = false;
    bool operator==(const PresetMetaData& other) const
    {
        return name == other.name && category == other.category && rating == other.rating &&
               isFactory == other.isFactory;
    }
};

class PresetListOperation : public QObject {
    Q_OBJECT
public:
    // Sent as the operation of presetsChanged. Remove comes with "id", Modify with "id" and
    // "metaData", Refresh with an empty map.
    enum Operation { Add = 0, Remove = 1, Modify = 2, Refresh = 3 };
    Q_ENUM(Operation)
};

class PresetCategoryID : public QObject {
    Q_OBJECT
public:
    // save passes the number on as an index into the table of kinds, so each value must equal its
    // PresetCategory: SNDPD_FX is 9, as PadRev is. Invalid fails the range test and save answers
    // false.
    enum ID {
        Invalid = -1,
        CH1Simple = 0,
        CH1VoiceWithoutVT = 1,
        CH1VoiceWithVT = 2,
        CH1MuscialInstruments = 3,
        CH2Voice = 4,
        CH2MusicalInstrumentsWithoutAmpSim = 5,
        CH2MusicalInstrumentsWithAmpSim = 6,
        FX1 = 7,
        FX2 = 8,
        SNDPD_FX = 9,
    };
    Q_ENUM(ID)
};

class PresetCategoryMask : public QObject {
    Q_OBJECT
public:
    // Kind n has the bit 0x100 << n, so CH2Voice, kind 4, is 0x1000; bits can be combined, as
    // 0x600 for both CH1 voice kinds. The low eight bits are unused, so a kind number from 0 to 9
    // passed as a mask matches nothing.
    enum Mask {
        None = 0,
        CH1Simple = 0x100,
        CH1Voice = 0x200,
        CH1VoiceVT = 0x400,
        CH1MI = 0x800,
        CH2Voice = 0x1000,
        CH2MI = 0x2000,
        CH2MIAmp = 0x4000,
        FX1 = 0x8000,
        FX2 = 0x10000,
        SNDPD_FX = 0x20000,
        // Minus one has every bit set once it is cast to unsigned.
        All = -1,
    };
    Q_ENUM(Mask)
};

class PresetList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE virtual QStringList getPresetIDs(int categoryMask) const = 0;
    // Ids the library does not hold are skipped.
    Q_INVOKABLE virtual QList<PresetManagement::PresetMetaData> getPresets(const QStringList& ids) const = 0;
    // False for an unknown id, a factory preset or a file that cannot be deleted; the preset then
    // stays listed.
    Q_INVOKABLE virtual bool remove(const QString& presetID) = 0;
    Q_INVOKABLE virtual bool setMetaData(const QString& presetID, const QVariantMap& metaData) = 0;
    // Not invokable, as QML cannot use a std::future; the overloads with a callback wrap these
    // two.
    virtual std::future<bool> recall(const QString& deviceID, const QString& presetID) = 0;
    virtual std::future<bool> save(const QString& deviceID, int categoryID, const QVariantMap& metaData) = 0;

    // Error-first callbacks: (null, true) or (null, false).
    Q_INVOKABLE void recall(const QString& deviceID, const QString& presetID, const QJSValue& callback);
    Q_INVOKABLE void save(const QString& deviceID, int categoryID, const QVariantMap& metaData,
                          const QJSValue& callback);

signals:
    // operation is a PresetListOperation value, passed as a plain int.
    void presetsChanged(int operation, const QVariantMap& args);
};

namespace Impl {

class PresetListImpl : public PresetList {
    Q_OBJECT
public:
    // The library is borrowed, not owned, and must outlive this object.
    explicit PresetListImpl(PresetDataList* library);

    QStringList getPresetIDs(int categoryMask) const override;
    QList<PresetMetaData> getPresets(const QStringList& ids) const override;
    bool remove(const QString& presetID) override;
    bool setMetaData(const QString& presetID, const QVariantMap& metaData) override;
    // Overriding these names hides the base's callback overloads; the using lines below bring them
    // back.
    std::future<bool> recall(const QString& deviceID, const QString& presetID) override;
    std::future<bool> save(const QString& deviceID, int categoryID, const QVariantMap& metaData) override;
    using PresetList::recall;
    using PresetList::save;

private:
    PresetMetaData metaData(const QString& presetID) const;

    PresetDataList* m_library;
};

}  // namespace Impl
}  // namespace PresetManagement

// Lets the type travel in a QVariant, as the Modify signal needs. The macro must stand outside any
// namespace, with the full name.
Q_DECLARE_METATYPE(PresetManagement::PresetMetaData)
