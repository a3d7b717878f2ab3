#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace qx {

// The persistent key-value store behind DataModel: one JSON object file,
// private to the user (directory 0700, file 0600). Writes change the value
// in memory at once; saving is coalesced onto the event loop and atomic
// (temporary file, flush, rename), so a crash leaves the old or the new file.
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    static constexpr auto kFileName = "preferences.json";
    static constexpr int kSaveDelayMs = 200;
    // Copies of damaged files kept for inspection (they may hold tokens).
    static constexpr int kCorruptCopiesKept = 3;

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
    QJsonValue value(const QString &key) const { return m_values.value(key); }
    QString string(const QString &key) const; // empty when absent or not a text
    void setValue(const QString &key, const QJsonValue &value);
    void remove(const QString &key);
    const QJsonObject &values() const { return m_values; }
    // Changes with every change of `key`'s value: what was worked out from
    // the value at one revision holds while it stays the same.
    quint64 revision(const QString &key) const { return m_changedAt.value(key); }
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

private:
    void load();
    void scheduleSave();
    bool writeAtomically(const QByteArray &bytes);
    void moveAside(const QString &why);

    QString m_directory;
    QString m_filePath;
    QJsonObject m_values;
    QTimer m_saveTimer;
    bool m_dirty = false;
    bool m_unreadable = false;
    quint64 m_changes = 0;
    QHash<QString, quint64> m_changedAt;
    QHash<QString, QJsonValue> m_decodedAtLoad;
};

} // namespace qx
