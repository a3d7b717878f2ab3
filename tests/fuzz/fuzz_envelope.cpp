// Opening envelopes: any "encryptdata" text opens, reports a MAC mismatch or
// throws EnvelopeError; every sealed object opens to itself; openText() of a
// body's text agrees with open() of the object the parser reads from it; and
// utf8RoundTripsUnchanged() agrees with Qt's own UTF-8 round trip.
#include "envelope.h"
#include "fuzz_support.h"

#include <QJsonDocument>

#include <optional>

using namespace qx;

namespace {
const Envelope &envelope()
{
    static const Envelope e(QByteArray("0123456789abcdef0123456789ABCDEF"),
                            {{0, 63}, {1, 40}, {5, 17}, {12, 33}, {20, 21}, {48, 2}});
    return e;
}

QString shown(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

// openText(body) and open() of the parsed body both throw, or both give the
// same MACs and the same object. Only for text the parser takes as an
// object: openText() reads the text the parser reads.
void checkOpenTextAgrees(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    std::optional<Envelope::Opened> parsed, text;
    try {
        parsed = envelope().open(doc.object());
    } catch (const EnvelopeError &) {
    }
    try {
        text = envelope().openText(body);
    } catch (const EnvelopeError &) {
    }
    fuzz::check(parsed.has_value() == text.has_value(), "open() and openText() throw alike", shown(body));
    if (!parsed)
        return;
    fuzz::check(parsed->macMismatch == text->macMismatch, "open() and openText() see the same MAC", shown(body));
    fuzz::check(parsed->computedMac == text->computedMac && parsed->receivedMac == text->receivedMac,
                "open() and openText() compare the same MACs", shown(body));
    if (parsed->computedMac.isEmpty()) // no envelope
        fuzz::check(text->text == body, "a body that is no envelope is its own text", shown(body));
    QJsonParseError textError{};
    const QJsonDocument opened = QJsonDocument::fromJson(text->text, &textError);
    fuzz::check(textError.error == QJsonParseError::NoError && opened.isObject(), "openText() gives an object's text",
                shown(body) + QStringLiteral("\n") + shown(text->text));
    fuzz::check(opened.object() == parsed->object, "openText() gives the object open() gives",
                shown(body) + QStringLiteral("\n") + shown(text->text));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    fuzz::check(utf8RoundTripsUnchanged(input) == (QString::fromUtf8(input).toUtf8() == input),
                "utf8RoundTripsUnchanged() agrees with QString::fromUtf8().toUtf8()", shown(input));
    if (data[0] % 2 == 0) {
        // A received envelope.
        try {
            const Envelope::Opened opened =
                envelope().open({{QStringLiteral("encryptdata"), QString::fromUtf8(input)}});
            fuzz::check(!opened.macMismatch || opened.object.value(QStringLiteral("err")).toInt() == -1,
                        "a MAC mismatch gives {err: -1}");
        } catch (const EnvelopeError &) {
        }
        // The same text written into a body as it stands, escapes and all.
        checkOpenTextAgrees("{\"encryptdata\":\"" + input + "\"}");
        return 0;
    }
    // A body of ours, sealed and opened again.
    const QJsonDocument doc = QJsonDocument::fromJson(input);
    if (!doc.isObject())
        return 0;
    checkOpenTextAgrees(input);
    const QJsonObject sealed = envelope().seal(doc.object(), QByteArray("fedcba9876543210"));
    const Envelope::Opened opened = envelope().open(sealed);
    fuzz::check(!opened.macMismatch, "a sealed body passes its MAC", QString::fromUtf8(input));
    // Compared as compact text: a number may come back in another form of
    // the same double. And compared with b as read back from its own compact
    // text, as the other side reads it: Qt does not always read that text
    // back to the same object (a name that starts with U+FEFF loses it, and
    // the members change order).
    const QJsonObject asRead =
        QJsonDocument::fromJson(QJsonDocument(doc.object()).toJson(QJsonDocument::Compact)).object();
    fuzz::check(QJsonDocument(opened.object).toJson(QJsonDocument::Compact)
                    == QJsonDocument(asRead).toJson(QJsonDocument::Compact),
                "open(seal(b)) == b", QString::fromUtf8(input));
    checkOpenTextAgrees(QJsonDocument(sealed).toJson());
    return 0;
}
