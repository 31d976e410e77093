/*
 * Parses a Qt .ts file into a flat message list and looks messages up by context and source text.
 * catalogueFile builds the path, readTsFile makes one forward pass over the XML, and find scans
 * the result. An open or parse failure is reported in the error text, and messages completed
 * before a parse error stay in the list.
 */
#include "TsCatalogue.h"

#include <QFile>
#include <QXmlStreamReader>

// The first match wins. The pointer refers into messages, so it lasts only as long as that list is
// left unchanged.
const TsMessage* TsCatalogue::find(const QString& context, const QString& source) const {
    for (const TsMessage& m : messages)
        if (m.context == context && m.source == source)
            return &m;
    return nullptr;
}

QString catalogueFile(const QString& code) {
    return QStringLiteral(TK_SOURCE_DIR "/resources/translations/lang_%1.ts").arg(code);
}

TsCatalogue readTsFile(const QString& path) {
    TsCatalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = file.errorString();
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == u"message") {
                // One context holds many messages, so the last context name read is stamped on
                // each of them.
                message.context = context;
                catalogue.messages.append(message);
            }
            continue;
        }
        const auto name = xml.name();
        if (name == u"TS") {
            catalogue.language = xml.attributes().value("language").toString();
        } else if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // Starts afresh so that type or hasLocation of the previous message cannot leak into
            // this one.
            message = TsMessage();
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"translation") {
            message.type = xml.attributes().value("type").toString();
            message.translation = xml.readElementText();
        } else if (name == u"location") {
            message.hasLocation = true;
        }
    }
    if (xml.hasError())
        catalogue.error = xml.errorString();
    return catalogue;
}
