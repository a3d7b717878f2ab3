// Opening envelopes: any "encryptdata" text opens, reports a MAC mismatch or
// throws EnvelopeError; and every sealed object opens to itself.
#include "envelope.h"
#include "fuzz_support.h"

#include <QJsonDocument>

using namespace qx;

namespace {
const Envelope &envelope()
{
    static const Envelope e(QByteArray("0123456789abcdef0123456789ABCDEF"),
                            {{0, 63}, {1, 40}, {5, 17}, {12, 33}, {20, 21}, {48, 2}});
    return e;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        // A received envelope.
        try {
            const Envelope::Opened opened =
                envelope().open({{QStringLiteral("encryptdata"), QString::fromUtf8(input)}});
            fuzz::check(!opened.macMismatch || opened.object.value(QStringLiteral("err")).toInt() == -1,
                        "a MAC mismatch gives {err: -1}");
        } catch (const EnvelopeError &) {
        }
        return 0;
    }
    // A body of ours, sealed and opened again.
    const QJsonDocument doc = QJsonDocument::fromJson(input);
    if (!doc.isObject())
        return 0;
    const QJsonObject sealed = envelope().seal(doc.object(), QByteArray("fedcba9876543210"));
    const Envelope::Opened opened = envelope().open(sealed);
    fuzz::check(!opened.macMismatch, "a sealed body passes its MAC", QString::fromUtf8(input));
    // Compared as compact text: a number may come back in another form of
    // the same double.
    fuzz::check(QJsonDocument(opened.object).toJson(QJsonDocument::Compact)
                    == QJsonDocument(doc.object()).toJson(QJsonDocument::Compact),
                "open(seal(b)) == b", QString::fromUtf8(input));
    return 0;
}
