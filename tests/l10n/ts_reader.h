/*
 * Walks the XML once, gathers the fields of the message being read and stores them when its end
 * tag arrives. Failures are reported in error: an unopened file gives no messages, while broken
 * XML keeps those stored before the break, so callers check error first.
 */
#pragma once

// Reads a Qt Linguist .ts file into its messages, keyed by id.
#include <QFile>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>

struct TsMessage {
    QString source;
    QString translation;
    QString translationType; // "unfinished", "vanished", "obsolete" or empty
};

struct TsFile {
    QString language;
    QString contextName;
    // Sorted by id, so keys() of two files can be compared whatever their order on disk.
    QMap<QString, TsMessage> messages;
    QStringList duplicateIds;
    QString error;
};

inline TsFile readTs(const QString &path)
{
    TsFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("cannot open ") + path;
        return out;
    }
    QXmlStreamReader xml(&file);
    QString id;
    TsMessage current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("TS")) {
                out.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (name == QLatin1String("name") && out.contextName.isEmpty()) {
                out.contextName = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                id = xml.attributes().value(QLatin1String("id")).toString();
                // Cleared so that a message lacking a translation does not inherit the previous
                // one.
                current = {};
            } else if (name == QLatin1String("source")) {
                current.source = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                // Read before the text, because readElementText() moves on to the end tag, where
                // the attributes are gone.
                current.translationType = xml.attributes().value(QLatin1String("type")).toString();
                current.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (out.messages.contains(id))
                out.duplicateIds << id;
            // A repeated id replaces the earlier message; duplicateIds keeps the trace.
            out.messages.insert(id, current);
        }
    }
    if (xml.hasError())
        out.error = path + QStringLiteral(": ") + xml.errorString();
    return out;
}
