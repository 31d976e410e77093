#pragma once

#include <QList>
#include <QString>

// One catalogue file as the translators and lupdate keep it.
struct TsMessage {
    QString context;
    QString source;
    QString translation;
    QString type;  // empty for a finished translation, else "unfinished", "vanished", ...
    bool hasLocation = false;
    bool finished() const { return type.isEmpty(); }
};

struct TsCatalogue {
    QString language;
    QList<TsMessage> messages;
    QString error;  // empty when the file was read whole

    const TsMessage* find(const QString& context, const QString& source) const;
};

TsCatalogue readTsFile(const QString& path);

// The three catalogues of the program, from the source tree.
QString catalogueFile(const QString& code);
