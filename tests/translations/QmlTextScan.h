#pragma once

#include <QList>
#include <QString>

// A light lexical reading of a QML document or script: which string literals the user may see,
// and which texts go through the translation functions. It knows the shapes the program uses
// (text-bearing properties, list models, alerts), not the whole language.
struct ScannedText {
    QString text;
    int line = 0;
    bool translated = false;  // inside qsTr() (or a no-op translation mark)
};

struct ScannedMessage {
    QString context;
    QString source;
    int line = 0;
};

struct QmlTextScan {
    QList<ScannedText> visible;     // literals of text-bearing places
    QList<ScannedMessage> marked;   // every literal translation call of the file
};

// context: the file's base name, which lupdate gives to qsTr in that file.
QmlTextScan scanQmlTexts(const QString& code, const QString& context);
