/*
 * Loads the preference file, directly or from a read started ahead, and holds long texts as raw
 * tokens beside the other values. Readers look at the token first; setters drop what was derived
 * from the old value, mark the store dirty and start a timer that ends in flush(). That settles
 * the texts left for later, splices the tokens back into the JSON and replaces the file by rename.
 * A file that cannot be read blocks saving, while one that cannot be parsed is moved aside. Only
 * the read-ahead slot has a lock; the store's own members have none, so they belong to one thread.
 */
#include "preference_store.h"

#include "logger/logger.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <future>
#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {
// What one read of the file found.
struct FileRead {
    bool exists = false;
    QString readError;
    QJsonParseError parseError{};
    bool isObject = false;
    QJsonObject values;
    // The values stored as JSON text, parsed.
    QHash<QString, QJsonValue> decoded;
    // The long texts, left for later.
    QList<json::TakenMember> later;
};

// Touches no store, so it can run on the read-ahead thread. The result tells four cases apart for
// load(): no file, a read error, content that is not a JSON object, and values.
FileRead readFile(const QString &path, bool decodeTexts)
{
    FileRead r;
    QFile f(path);
    if (!f.exists())
        return r;
    r.exists = true;
    if (!f.open(QIODevice::ReadOnly)) {
        r.readError = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns what it got even when it fails midway. Without this check a cut-off file
    // would count as damaged and be moved aside.
    if (f.error() != QFileDevice::NoError) {
        r.readError = f.errorString();
        return r;
    }
    // Without a split the whole file is parsed in one go and nothing is left for later.
    std::optional<json::TakenMembers> split = json::takeLongStrings(bytes, PreferenceStore::kReadLaterBytes);
    const QJsonDocument doc = QJsonDocument::fromJson(split ? split->rest : bytes, &r.parseError);
    // A file holding [1] parses without error but is no object: parseError stays NoError and
    // isObject false, which load() uses to word its message.
    if (r.parseError.error != QJsonParseError::NoError || !doc.isObject())
        return r;
    r.isObject = true;
    r.values = doc.object();
    if (split)
        r.later = std::move(split->taken);
    if (decodeTexts) {
        for (auto it = r.values.constBegin(); it != r.values.constEnd(); ++it) {
            const QJsonValue v = PreferenceStore::decodeJsonText(it.value());
            if (!v.isUndefined())
                r.decoded.insert(it.key(), v);
        }
    }
    return r;
}

// The one read ahead of the process, until a store on its path takes it.
struct ReadAhead {
    std::mutex lock;
    QString path;
    std::future<FileRead> result;
};
ReadAhead &readAheadSlot()
{
    // A future from std::async waits in its destructor, so a read nobody took is still finished
    // before the slot goes at exit.
    static ReadAhead slot;
    return slot;
}

std::optional<FileRead> takeReadAhead(const QString &path)
{
    ReadAhead &slot = readAheadSlot();
    std::future<FileRead> result;
    {
        const std::lock_guard guard(slot.lock);
        // A read for another path stays in the slot for the store it was meant for.
        if (!slot.result.valid() || slot.path != path)
            return std::nullopt;
        // Moving the future out leaves the slot invalid, which frees it for another readAhead().
        result = std::move(slot.result);
        slot.path.clear();
    }
    // Waits for a read still running, but outside the lock, so that the slot is not held
    // meanwhile.
    return result.get();
}
} // namespace

void PreferenceStore::readAhead(const QString &directory)
{
    // Joined exactly as in the constructor, since the paths are compared as text: "dir" and "dir/"
    // would not match.
    const QString path = directory + QLatin1Char('/') + QLatin1String(kFileName);
    ReadAhead &slot = readAheadSlot();
    const std::lock_guard guard(slot.lock);
    // One read at a time: while one is waiting to be taken, a further call does nothing, even for
    // another directory.
    if (slot.result.valid())
        return;
    slot.path = path;
    slot.result = std::async(std::launch::async, [path] { return readFile(path, true); });
}

// Saves the parser from plain texts: "hello" is given up at its first letter, "  [1,2]" passes the
// blanks and becomes an array, and "{oops" gets as far as the parser and ends undefined.
QJsonValue PreferenceStore::decodeJsonText(const QJsonValue &stored)
{
    if (!stored.isString())
        return QJsonValue::Undefined;
    const QString text = stored.toString();
    // Only text that opens an object or an array can parse as one.
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c != QLatin1Char('{') && c != QLatin1Char('['))
            return QJsonValue::Undefined;
        break;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue::Undefined;
}

std::optional<QJsonValue> PreferenceStore::decodedAtLoad(const QString &key) const
{
    // Settling comes first because it is what files the decoded form of a long text under
    // m_decodedAtLoad.
    if (m_readingLater.contains(key))
        settle();
    if (m_changedAt.contains(key))
        return std::nullopt;
    const auto it = m_decodedAtLoad.constFind(key);
    if (it == m_decodedAtLoad.constEnd())
        return std::nullopt;
    return *it;
}

PreferenceStore::PreferenceStore(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
    , m_filePath(directory + QLatin1Char('/') + QLatin1String(kFileName))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { flush(); });
    // Saves a change whose timer has not fired when the event loop ends. Without an application
    // object the destructor's flush() does this.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { flush(); });
    load();
}

PreferenceStore::~PreferenceStore()
{
    // Must come before the wait: with changes pending it settles the late texts, which needs the
    // thread object and its future.
    flush();
    // A read of the long texts still running ends first; one never started
    // is not needed any more.
    if (m_laterThread)
        m_laterThread->wait();
}

QJsonValue PreferenceStore::value(const QString &key) const
{
    // Settling may drop a text that does not parse, token included, so it has to happen before the
    // lookups below.
    if (m_readingLater.contains(key))
        settle();
    // The token wins over the "" in m_values. It is decoded again at each call, so a caller in a
    // loop should keep the result.
    if (const auto token = m_tokens.constFind(key); token != m_tokens.cend())
        return json::parseStringToken(*token).value_or(QString());
    return m_values.value(key);
}

QString PreferenceStore::string(const QString &key) const
{
    const QJsonValue v = value(key);
    return v.isString() ? v.toString() : QString();
}

QJsonObject PreferenceStore::values() const
{
    settle();
    // The copy takes the whole texts; m_values itself keeps its placeholders, on which fileText()
    // relies.
    QJsonObject out = m_values;
    for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it)
        out.insert(it.key(), json::parseStringToken(*it).value_or(QString()));
    return out;
}

void PreferenceStore::setText(const QString &key, const QByteArray &utf8)
{
    // Measured before quotes and escapes are added: 16383 bytes are stored as an ordinary value,
    // 16384 as a token.
    if (utf8.size() < kReadLaterBytes) {
        setValue(key, QString::fromUtf8(utf8));
        return;
    }
    // Puts the placeholder in and counts the change. The token has to follow, because setValue()
    // removes the key's token.
    setValue(key, QString());
    m_tokens.insert(key, json::stringToken(utf8));
}

// Counts as a change and leads to a save even when the value is the same as before.
void PreferenceStore::setValue(const QString &key, const QJsonValue &value)
{
    m_tokens.remove(key);
    // Taking the key off this list makes settle() skip it, so a late read cannot bring back what
    // belonged to the old text.
    m_readingLater.remove(key);
    m_decodedAtLoad.remove(key);
    m_decodedLater.remove(key);
    m_values.insert(key, value);
    // One counter serves all the keys, so a revision never comes back: setting a, b, a gives a the
    // revisions 1 and 3, and removing a then gives 4.
    m_changedAt.insert(key, ++m_changes);
    scheduleSave();
}

void PreferenceStore::remove(const QString &key)
{
    // Long texts are found here as well, through their placeholder. An absent key causes neither a
    // new revision nor a save.
    if (m_values.contains(key)) {
        m_tokens.remove(key);
        m_readingLater.remove(key);
        m_decodedAtLoad.remove(key);
        m_decodedLater.remove(key);
        m_values.remove(key);
        m_changedAt.insert(key, ++m_changes);
        scheduleSave();
    }
}

void PreferenceStore::scheduleSave()
{
    m_dirty = true;
    // A running timer is not restarted, so steady writing cannot put the save off: changes at 0,
    // 50 and 150 ms are saved together at about 200 ms.
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void PreferenceStore::load()
{
    const QByteArray dir = QFile::encodeName(m_directory);
    if (!QDir().mkpath(m_directory))
        logger().error(QStringLiteral("Cannot create %1").arg(m_directory));
    ::chmod(dir.constData(), 0700);
    // A process killed while saving leaves its temporary file behind.
    const QString tmpPrefix = QLatin1String(kFileName) + QStringLiteral(".tmp-");
    for (const QString &stale : QDir(m_directory).entryList({tmpPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        QFile::remove(m_directory + QLatin1Char('/') + stale);

    // A read that fails says nothing about the file: it stays as it is, and
    // this run saves nothing over it.
    const QString injected = seams::injectedReadError(m_filePath);
    // Taken even when an error is injected, so that the slot does not keep a result for a later
    // store on this path.
    std::optional<FileRead> read = takeReadAhead(m_filePath);
    if (!injected.isEmpty()) {
        read = FileRead{QFile::exists(m_filePath), injected, {}, false, {}, {}, {}};
    } else if (!read) {
        // Decoding the short JSON texts would hold up this thread, so it is left out;
        // decodedAtLoad() then has nothing for them.
        read = readFile(m_filePath, false);
    }
    // A first start: the store is empty but not dirty, so no file appears before the first change.
    if (!read->exists)
        return;
    if (!read->readError.isEmpty()) {
        // Makes flush() refuse for the life of this store; nothing resets it.
        m_unreadable = true;
        logger().error(QVariantList{QStringLiteral("preferences could not be read, left untouched and not saved"),
                                    m_filePath, read->readError});
        return;
    }
    if (read->isObject) {
        m_values = std::move(read->values);
        m_decodedAtLoad = std::move(read->decoded);
        ::chmod(QFile::encodeName(m_filePath).constData(), 0600);
        // Fills m_tokens before the list is moved away below. From here value() can find the text,
        // and a save can write it back unchanged.
        for (const json::TakenMember &member : std::as_const(read->later))
            m_tokens.insert(member.name, member.token);
        if (!read->later.isEmpty())
            leaveForLater(std::move(read->later));
        return;
    }
    moveAside(read->parseError.error == QJsonParseError::NoError ? QStringLiteral("not an object")
                                                                 : read->parseError.errorString());
}

// Keeps the damaged file for inspection, 0600, with only the newest few
// older copies beside it: the time stamp in the name sorts them.
void PreferenceStore::moveAside(const QString &why)
{
    const QString prefix = QLatin1String(kFileName) + QStringLiteral(".corrupt-");
    const QString aside =
        m_directory + QLatin1Char('/') + prefix + seams::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QFile::rename(m_filePath, aside);
    logger().error(QVariantList{QStringLiteral("preferences unreadable, moved aside"), aside, why});
    QStringList copies =
        QDir(m_directory)
            .entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    // Index 0 is the newest. With five copies, 0 to 2 are kept and 3 and 4 deleted; the one just
    // moved aside counts among the three.
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const QByteArray path = QFile::encodeName(m_directory + QLatin1Char('/') + copies.at(i));
        if (i < kCorruptCopiesKept)
            ::chmod(path.constData(), 0600);
        else
            ::unlink(path.constData());
    }
}

bool PreferenceStore::flush()
{
    // Whoever calls, the pending timer is served by this save and need not fire again.
    m_saveTimer.stop();
    if (!m_dirty)
        return true;
    if (m_unreadable)
        return false; // logged once, when the read failed
    // Texts that turn out broken lose their token here, before it could be copied into the new
    // file.
    settle();
    const bool ok = writeAtomically(fileText());
    // A failed save stays pending and is tried again at the next write or at exit.
    m_dirty = !ok;
    // The dirty flag is updated before the signal, so a slot that changes a value at once leaves
    // the store dirty again.
    if (ok)
        Q_EMIT saved();
    return ok;
}

// Joins the compact JSON and the tokens in one buffer. With {"a":1,"n":""} and the token "xyz" for
// n, the size is 14 + 5 - 2 = 17: 11 bytes up to the placeholder, 5 of token, 1 closing brace.
QByteArray PreferenceStore::fileText() const
{
    const QByteArray rest = QJsonDocument(m_values).toJson(QJsonDocument::Compact);
    if (m_tokens.isEmpty())
        return rest;
    // The long texts go where the rest has their "" standing in.
    const std::optional<QList<json::MemberSpan>> members = json::objectMembers(rest);
    // The slower way to the same content: each long text is made whole and escaped anew.
    if (!members)
        return QJsonDocument(values()).toJson(QJsonDocument::Compact);
    QList<std::pair<QByteArrayView, const QByteArray *>> spliced;
    qsizetype size = rest.size();
    for (const json::MemberSpan &member : *members) {
        if (const auto token = m_tokens.constFind(member.name); token != m_tokens.cend()) {
            spliced.append({member.value, &*token});
            size += token->size() - member.value.size();
        }
    }
    QByteArray out;
    out.reserve(size);
    const char *from = rest.constData();
    // Needs the placeholders in ascending position, as each copy starts where the last placeholder
    // ended. They point into rest, which must stay unchanged until the end.
    for (const auto &[placeholder, token] : std::as_const(spliced)) {
        out.append(from, placeholder.data() - from);
        out.append(*token);
        from = placeholder.data() + placeholder.size();
    }
    out.append(from, rest.constData() + rest.size() - from);
    return out;
}

bool PreferenceStore::writeAtomically(const QByteArray &bytes)
{
    QDir().mkpath(m_directory);
    const QByteArray finalName = QFile::encodeName(m_filePath);
    // Beside the final file, since rename() replaces atomically only within one file system. The
    // ".tmp-" part has to match the prefix load() cleans up; mkstemp fills in the X's in place.
    QByteArray tmpName = finalName + ".tmp-XXXXXX";
    // mkstemp creates the file 0600 from its first byte.
    const int fd = ::mkstemp(tmpName.data());
    if (fd < 0) {
        logger().error(QVariantList{QStringLiteral("preferences not saved"), QString::fromLocal8Bit(strerror(errno))});
        return false;
    }
    ::fchmod(fd, 0600);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    // write() may take only a part: if 4096 of 10000 bytes go, the next round starts there with
    // 5904 left. An interrupted call is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmpName.constData(), finalName.constData()) != 0) {
        logger().error(QVariantList{QStringLiteral("preferences not saved"), QString::fromLocal8Bit(strerror(errno))});
        ::unlink(tmpName.constData());
        return false;
    }
    // The rename itself lives in the directory: without this a crash could
    // bring back the old file.
    const int dirFd = ::open(QFile::encodeName(m_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not being able to open the directory does not fail the save: the new file is already in
    // place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace qx
