// Builds the factory preset set from presets.csv: for every row a mixer model at its defaults
// gets the row's item values, and the kind's library chunk is written as a preset file with
// the row's fixed uuid and creation time, so the set comes out the same byte for byte.
//
//   factory_presets <presets.csv> <folder>          writes the set into folder
//   factory_presets --check <presets.csv> <folder>  builds it elsewhere and compares with folder
//
// Row: kind number, uuid with braces, creation time (ISO, local), name ("\n" stands for a
// line feed), then item=value pairs separated by spaces. A value outside the item's range,
// an unknown item or a count per kind other than the set's stops the run.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

#include <cstdio>
#include <cstring>
#include <memory>

#include "data/models/PresetData.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"
#include "mixer/model/SmdItemTable.h"

namespace {

const char* const kDevice = "factory-preset-generator";
constexpr int kCountPerKind[Preset::kCategoryCount] = {18, 23, 6, 2, 22, 5, 3, 7, 7, 4};

int fail(const QString& message)
{
    std::fprintf(stderr, "factory_presets: %s\n", qPrintable(message));
    return 1;
}

const T_SMD_ITEM* itemNamed(const QString& name)
{
    const QByteArray text = name.toLatin1();
    for (const T_SMD_ITEM& item : sup_mixer_smdItems) {
        if (item.Name != nullptr && std::strcmp(item.Name, text.constData()) == 0) {
            return &item;
        }
    }
    return nullptr;
}

bool inRange(const T_SMD_ITEM& item, long value)
{
    if (item.Type == 0) {
        return value >= item.Min && value <= item.Max;
    }
    return value >= 0 && uint32_t(value) >= uint32_t(item.Min) && uint32_t(value) <= uint32_t(item.Max);
}

// Applies "item=value" pairs to the mixer; an empty string on success, else the reason.
QString applyOverrides(TK46::TK46ParameterDB& db, const QString& overrides)
{
    for (const QString& pair : overrides.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char('='));
        bool ok = false;
        const long value = parts.size() == 2 ? parts[1].toLong(&ok) : 0;
        const T_SMD_ITEM* item = parts.size() == 2 ? itemNamed(parts[0]) : nullptr;
        if (!ok || item == nullptr) {
            return QStringLiteral("bad item or value: ") + pair;
        }
        if (!inRange(*item, value)) {
            return QStringLiteral("value out of range: ") + pair;
        }
        const Pexa::ParameterKey key{item->ItemNo, 0};
        const RVariant v = item->Type == 0 ? RVariant(int(value)) : RVariant(static_cast<unsigned int>(value));
        if (!db.setValue(key, v, false, nullptr).ok || db.getValue(key).toInt32() != int32_t(value)) {
            return QStringLiteral("value not taken: ") + pair;
        }
    }
    return QString();
}

int build(const QString& table, const QString& folder)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return fail(QStringLiteral("cannot read ") + table);
    }
    if (!QDir().mkpath(folder)) {
        return fail(QStringLiteral("cannot make ") + folder);
    }
    int counts[Preset::kCategoryCount] = {};
    QStringList seen;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int line = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++line;
        if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = text.split(QLatin1Char(','));
        const QString where = QStringLiteral("line %1: ").arg(line);
        if (fields.size() != 5) {
            return fail(where + QStringLiteral("five fields expected"));
        }
        bool ok = false;
        const int kind = fields[0].toInt(&ok);
        const QUuid uuid(fields[1]);
        const QDateTime created = QDateTime::fromString(fields[2], Qt::ISODate);
        QString name = fields[3];
        name.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        if (!ok || !Preset::isCategory(kind) || uuid.isNull() || !created.isValid() || name.isEmpty() ||
            seen.contains(uuid.toString())) {
            return fail(where + QStringLiteral("bad kind, uuid, time or name"));
        }
        seen.append(uuid.toString());
        ++counts[kind];

        Pexa::DeviceRegistry registry;
        registry.emplace<TK46::TK46VirtualDevice>(kDevice, nullptr);
        ImplRegistry::set(&registry);
        auto device = Pexa::device_cast<TK46::TK46VirtualDevice>(registry.find(kDevice));
        const QString problem = applyOverrides(device->parameterDB(), fields[4]);
        PresetData preset;
        const FILECACHE::MBDFResult captured =
            problem.isEmpty() ? preset.initToCurrent(uuid, QString::fromLatin1(kDevice), kind, name, true)
                              : FILECACHE::MBDF_E_GENERAL;
        device.reset();
        ImplRegistry::set(nullptr);
        if (!problem.isEmpty()) {
            return fail(where + problem);
        }
        if (FILECACHE::failed(captured) ||
            FILECACHE::failed(PresetDataList::writePresetFile(folder, preset, false, created))) {
            return fail(where + QStringLiteral("preset not written"));
        }
    }
    for (int n = 0; n < Preset::kCategoryCount; ++n) {
        if (counts[n] != kCountPerKind[n]) {
            return fail(QStringLiteral("%1 presets of kind %2, %3 expected").arg(counts[n]).arg(n).arg(kCountPerKind[n]));
        }
    }
    return 0;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int check(const QString& table, const QString& folder)
{
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return fail(QStringLiteral("no temporary folder"));
    }
    if (const int r = build(table, scratch.path())) {
        return r;
    }
    const QStringList made = QDir(scratch.path()).entryList(QDir::Files, QDir::Name);
    const QStringList kept = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (made != kept) {
        return fail(QStringLiteral("the files in %1 are not the generated set").arg(folder));
    }
    for (const QString& name : made) {
        if (contents(scratch.filePath(name)) != contents(folder + QLatin1Char('/') + name)) {
            return fail(QStringLiteral("%1 differs from the generated file").arg(name));
        }
    }
    std::printf("%lld factory presets match\n", static_cast<long long>(made.size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--check") == 0) {
        return check(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 3) {
        return build(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr, "usage: factory_presets [--check] <presets.csv> <folder>\n");
    return 2;
}
