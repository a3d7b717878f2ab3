#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QTimer>

#include "json_members.h"

#include <any>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class QThread;

namespace qx {

// The persistent key-value store behind DataModel: one JSON object file,
// private to the user (directory 0700, file 0600). Writes change the value
// in memory at once; saving is coalesced onto the event loop and atomic
// (temporary file, flush, rename), so a crash leaves the old or the new file.
//
// Long texts in the file (the node list) are parsed apart from the rest, on
// a thread of their own once the process asks for them, so that they cost
// the start nothing: reading such a value before then parses it there.
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    static constexpr auto kFileName = "preferences.json";
    static constexpr int kSaveDelayMs = 200;
    // Copies of damaged files kept for inspection (they may hold tokens).
    static constexpr int kCorruptCopiesKept = 3;
    // Text values from this long (as written in the file) are read later.
    static constexpr qsizetype kReadLaterBytes = 16 * 1024;

    // Loads `directory`/preferences.json, creating the directory when needed.
    // A file that does not parse is moved aside and the store starts empty.
    // A file that exists but cannot be read starts the store empty too, and
    // is never written over: flush() fails until the next start reads it.
    explicit PreferenceStore(const QString &directory, QObject *parent = nullptr);
    ~PreferenceStore() override;

    // Starts reading and parsing `directory`'s file on a thread of its own,
    // for the next store made on that directory: the process starts it while
    // its window loads. The store reads the file itself if none was started.
    static void readAhead(const QString &directory);
    // A value stored as JSON text (an object or an array), parsed; undefined
    // for anything else.
    static QJsonValue decodeJsonText(const QJsonValue &stored);

    bool contains(const QString &key) const { return m_values.contains(key); }
    QJsonValue value(const QString &key) const;
    QString string(const QString &key) const; // empty when absent or not a text
    void setValue(const QString &key, const QJsonValue &value);
    // Sets a text value given as UTF-8. A long one is kept as it is written
    // in the file, and written into the file as it stands when saved.
    void setText(const QString &key, const QByteArray &utf8);
    void remove(const QString &key);
    QJsonObject values() const;
    // Starts reading the long texts left for later, on a thread of their
    // own; laterValuesRead() follows. The client does so once its window
    // shows.
    void startReadingLater();
    // Whether `key`'s value is at hand, or still left for later.
    bool isRead(const QString &key) const;
    // The first characters of `key`'s text, at most `count`, without waiting
    // for a value still being read or making a long one whole: then those the
    // file writes plainly.
    QString textPrefix(const QString &key, qsizetype count) const;
    // Changes with every change of `key`'s value: what was worked out from
    // the value at one revision holds while it stays the same.
    quint64 revision(const QString &key) const { return m_changedAt.value(key); }
    // Makes what the process uses of a long text out of it, on the later
    // read's thread (in place of decodeJsonText()); decodedLater() hands it
    // over. Set before the later read starts.
    using TextDecoder = std::function<std::any(const QString &text)>;
    void setLaterDecoder(const QString &key, TextDecoder decoder);
    // What `key`'s decoder made of its text, when the value was left for
    // later and has not changed since; empty otherwise.
    std::any decodedLater(const QString &key) const;
    // decodeJsonText() of `key`'s value, when the read ahead parsed it and the
    // value has not changed since.
    std::optional<QJsonValue> decodedAtLoad(const QString &key) const;

    QString filePath() const { return m_filePath; }
    // Writes pending changes now. Returns false when the file could not be written.
    bool flush();
    bool hasPendingSave() const { return m_dirty; }
    bool fileUnreadable() const { return m_unreadable; }

Q_SIGNALS:
    void saved();
    // The values read after the load are at hand (see isRead()).
    void laterValuesRead();

private:
    struct LaterRead {
        QStringList parsed; // keys whose text parsed
        QHash<QString, QJsonValue> decoded;
        QHash<QString, std::any> decodedLater; // by the keys' decoders
        QStringList broken;                    // keys whose text did not parse
    };
    using Decoders = QHash<QString, TextDecoder>;
    static LaterRead parseLater(const QList<json::TakenMember> &taken, const Decoders &decoders);
    void leaveForLater(QList<json::TakenMember> taken);
    // Fills in the values left for later: parses them here if their read has
    // not started, or waits for it.
    void settle() const;

    void load();
    void scheduleSave();
    bool writeAtomically(const QByteArray &bytes);
    void moveAside(const QString &why);

    QString m_directory;
    QString m_filePath;
    // The values read later stand in m_values as "" until settle() fills
    // them in, at their first use.
    mutable QJsonObject m_values;
    mutable QHash<QString, QString> m_readingLater; // key -> plainTokenPrefix()
    mutable QList<json::TakenMember> m_laterTaken;  // until their read starts
    mutable std::future<LaterRead> m_later;
    std::unique_ptr<QThread> m_laterThread;
    QTimer m_saveTimer;
    bool m_dirty = false;
    bool m_unreadable = false;
    quint64 m_changes = 0;
    QHash<QString, quint64> m_changedAt;
    mutable QHash<QString, QJsonValue> m_decodedAtLoad;
    Decoders m_decoders;
    mutable QHash<QString, std::any> m_decodedLater;
    // The long texts as their string tokens in the file, quotes and escapes
    // included: they stand in m_values as "". A text of the size of the node
    // list went through three copies of itself each time it was saved.
    mutable QHash<QString, QByteArray> m_tokens;
    QByteArray fileText() const;
};

} // namespace qx
