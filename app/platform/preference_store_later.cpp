// The long texts of the preference file, read after the rest on a thread
// that runs only when a core would otherwise idle.
#include "preference_store.h"

#include "logger/logger.h"

#include <QThread>

#include <chrono>

namespace qx {

namespace {
// Enough of a text's start to tell what kind of JSON it holds.
constexpr qsizetype kPrefixChars = 64;
} // namespace

PreferenceStore::LaterRead PreferenceStore::parseLater(const QList<json::TakenMember> &taken)
{
    LaterRead read;
    for (const json::TakenMember &member : taken) {
        const std::optional<QString> text = json::parseStringToken(member.token);
        if (!text) {
            read.broken.append(member.name);
            continue;
        }
        const QJsonValue value(*text);
        const QJsonValue decoded = decodeJsonText(value);
        if (!decoded.isUndefined())
            read.decoded.insert(member.name, decoded);
        read.values.insert(member.name, value);
    }
    return read;
}

void PreferenceStore::readLater(QList<json::TakenMember> taken)
{
    for (const json::TakenMember &member : std::as_const(taken))
        m_readingLater.insert(member.name, json::plainTokenPrefix(member.token, kPrefixChars));
    auto task =
        std::make_shared<std::packaged_task<LaterRead()>>([taken = std::move(taken)] { return parseLater(taken); });
    m_later = task->get_future();
    m_laterThread.reset(QThread::create([task] { (*task)(); }));
    connect(m_laterThread.get(), &QThread::finished, this, [this] {
        settle();
        Q_EMIT laterValuesRead();
    });
    m_laterThread->start(QThread::IdlePriority);
}

void PreferenceStore::settle() const
{
    if (m_laterThread)
        m_laterThread->wait();
    if (!m_later.valid())
        return;
    LaterRead read = m_later.get();
    // A value written meanwhile is no longer being read.
    for (auto it = read.values.cbegin(); it != read.values.cend(); ++it) {
        if (!m_readingLater.contains(it.key()))
            continue;
        m_values.insert(it.key(), it.value());
        if (const auto decoded = read.decoded.constFind(it.key()); decoded != read.decoded.cend())
            m_decodedAtLoad.insert(it.key(), *decoded);
    }
    for (const QString &key : std::as_const(read.broken)) {
        if (!m_readingLater.contains(key))
            continue;
        m_values.remove(key);
        logger().error(QVariantList{QStringLiteral("preference not a valid text, left out"), key, m_filePath});
    }
    m_readingLater.clear();
}

bool PreferenceStore::isRead(const QString &key) const
{
    if (!m_readingLater.contains(key))
        return true;
    if (m_later.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    settle();
    return true;
}

QString PreferenceStore::textPrefix(const QString &key, qsizetype count) const
{
    if (!isRead(key))
        return m_readingLater.value(key).left(count);
    return string(key).left(count);
}

} // namespace qx
