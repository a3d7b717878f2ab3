/*
 * Answers which family the running platform belongs to and turns raw values into short display
 * texts: times, names, masked addresses and colours. The platform is asked for on each call, not
 * remembered. The only state is the window size, which the window layer sets and screensizestr()
 * reads. Input that cannot be parsed yields a fallback, not an error.
 */
#include "display_helpers.h"

#include "iso_time.h"
#include "platform/seams.h"

namespace qx {

namespace {
// A default QSize is -1 by -1, so the text is "-1x-1" until a size is set.
QSize g_screenSize;
constexpr int kSubstringMax = 16;
constexpr int kMaskKeep = 2;
constexpr quint32 kOpaqueBlack = 0xFF000000u;
} // namespace

bool isDesktop()
{
    const auto p = seams::platform();
    return p == OsPlatform::Windows || p == OsPlatform::Linux || p == OsPlatform::Macos;
}

bool isApple()
{
    const auto p = seams::platform();
    return p == OsPlatform::Ios || p == OsPlatform::Macos;
}

bool isMobile()
{
    const auto p = seams::platform();
    return p == OsPlatform::Ios || p == OsPlatform::Android;
}

void setScreenSize(const QSize &physicalPixels) { g_screenSize = physicalPixels; }

QString screensizestr()
{
    return QString::number(g_screenSize.width()) + QLatin1Char('x') + QString::number(g_screenSize.height());
}

QString localdtstr(const std::optional<QString> &isoText)
{
    if (!isoText)
        return QStringLiteral("Never");
    const auto t = parseIso(*isoText);
    // Text that is not a valid time is shown as it came.
    if (!t)
        return *isoText;
    return t->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString substring(const QString &text)
{
    if (text.size() <= kSubstringMax)
        return text;
    // The dots come on top of the limit: 17 characters become 16 plus three.
    return text.left(kSubstringMax) + QStringLiteral("...");
}

QString emailMask(const QString &email)
{
    const qsizetype first = email.indexOf(QLatin1Char('@'));
    const qsizetype last = email.lastIndexOf(QLatin1Char('@'));
    const QString local = first < 0 ? email : email.left(first);
    const QString domain = last < 0 ? QString() : email.mid(last + 1);
    return local.left(kMaskKeep) + QStringLiteral("**@") + domain.left(kMaskKeep) + QStringLiteral("**.**");
}

QString ipMask(const QString &address)
{
    const qsizetype first = address.indexOf(QLatin1Char('.'));
    const qsizetype last = address.lastIndexOf(QLatin1Char('.'));
    const QString head = first < 0 ? address : address.left(first);
    const QString tail = last < 0 ? address : address.mid(last + 1);
    return head + QStringLiteral(".*.*.") + tail;
}

quint32 HexColor(const QString &text)
{
    QString hex = text.toUpper().remove(QLatin1Char('#'));
    // Six digits carry no alpha, so full opacity is put in front; eight digits keep their own.
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    bool ok = false;
    const quint32 v = hex.toUInt(&ok, 16);
    return ok ? v : kOpaqueBlack;
}

} // namespace qx
