// The long texts of the preference file, read apart from the rest once the
// process asks for them.
#include "preference_store.h"

#include "logger/logger.h"

#include <QThread>

#include <chrono>

namespace qx {

namespace {
// Enough of a text's start to tell what kind of JSON it holds.
constexpr qsizetype kPrefixChars = 64;
} // namespace

// Works on its arguments alone, so it can run on the later thread or on the caller's. A decoder
// may therefore be called on either.
PreferenceStore::LaterRead PreferenceStore::parseLater(const QList<json::TakenMember> &taken, const Decoders &decoders)
{
    LaterRead read;
    for (const json::TakenMember &member : taken) {
        const std::optional<QString> text = json::parseStringToken(member.token);
        if (!text) {
            read.broken.append(member.name);
            continue;
        }
        // A key with a decoder gets only that result, so decodedAtLoad() has nothing for it.
        if (const auto decoder = decoders.constFind(member.name); decoder != decoders.cend()) {
            read.decodedLater.insert(member.name, (*decoder)(*text));
        } else {
            const QJsonValue decoded = decodeJsonText(QJsonValue(*text));
            if (!decoded.isUndefined())
                read.decoded.insert(member.name, decoded);
        }
        read.parsed.append(member.name);
    }
    return read;
}

void PreferenceStore::leaveForLater(QList<json::TakenMember> taken)
{
    // Being in this map marks a key as unread; the prefix lets textPrefix() answer meanwhile.
    // Filled before the list is moved away.
    for (const json::TakenMember &member : std::as_const(taken))
        m_readingLater.insert(member.name, json::plainTokenPrefix(member.token, kPrefixChars));
    m_laterTaken = std::move(taken);
}

void PreferenceStore::startReadingLater()
{
    // Nothing was left for later, the read has already started, or settle() has parsed the texts
    // itself. No laterValuesRead() follows from this call.
    if (m_laterTaken.isEmpty())
        return;
    // The task lives as long as its thread object: the texts go once parsed.
    auto task = std::make_shared<std::packaged_task<LaterRead()>>(
        [taken = std::exchange(m_laterTaken, {}), decoders = m_decoders]() mutable {
            return parseLater(std::exchange(taken, {}), decoders);
        });
    m_later = task->get_future();
    m_laterThread.reset(QThread::create([task] { (*task)(); }));
    // With this as context the slot runs on the store's thread, where the members may be changed.
    // The signal comes even if a reader settled earlier.
    connect(m_laterThread.get(), &QThread::finished, this, [this] {
        settle();
        Q_EMIT laterValuesRead();
    });
    m_laterThread->start();
}

// Runs its work once: texts not yet started are parsed here, a started read is waited for, and
// otherwise there is nothing to do. get() leaves m_later invalid, which ends later calls at the
// return.
void PreferenceStore::settle() const
{
    LaterRead read;
    if (!m_laterTaken.isEmpty()) {
        read = parseLater(std::exchange(m_laterTaken, {}), m_decoders);
    } else if (m_later.valid()) {
        read = m_later.get();
        m_laterThread->wait();
    } else {
        return;
    }
    // A value written meanwhile is no longer left for later.
    for (const QString &key : std::as_const(read.parsed)) {
        if (!m_readingLater.contains(key))
            continue;
        if (const auto decoded = read.decoded.constFind(key); decoded != read.decoded.cend())
            m_decodedAtLoad.insert(key, *decoded);
        if (const auto decoded = read.decodedLater.constFind(key); decoded != read.decodedLater.cend())
            m_decodedLater.insert(key, *decoded);
    }
    for (const QString &key : std::as_const(read.broken)) {
        if (!m_readingLater.contains(key))
            continue;
        // Removed in memory only: no save is scheduled, so the file keeps the text until another
        // change is written.
        m_values.remove(key);
        m_tokens.remove(key);
        logger().error(QVariantList{QStringLiteral("preference not a valid text, left out"), key, m_filePath});
    }
    m_readingLater.clear();
}

void PreferenceStore::setLaterDecoder(const QString &key, TextDecoder decoder)
{
    m_decoders.insert(key, std::move(decoder));
}

std::any PreferenceStore::decodedLater(const QString &key) const
{
    if (m_readingLater.contains(key))
        settle();
    return m_decodedLater.value(key);
}

bool PreferenceStore::isRead(const QString &key) const
{
    if (!m_readingLater.contains(key))
        return true;
    // A zero wait only asks whether the result is there, so this never blocks. Before
    // startReadingLater() there is no future and the answer is false.
    if (!m_later.valid() || m_later.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    settle();
    return true;
}

QString PreferenceStore::textPrefix(const QString &key, qsizetype count) const
{
    // isRead() may settle and empty m_readingLater, so it is asked first. While the text is
    // unread, at most kPrefixChars come back: a count of 100 gives up to 64.
    if (!isRead(key))
        return m_readingLater.value(key).left(count);
    // A long text is not made whole for its start.
    if (const auto token = m_tokens.constFind(key); token != m_tokens.cend())
        return json::plainTokenPrefix(*token, count);
    return string(key).left(count);
}

} // namespace qx
