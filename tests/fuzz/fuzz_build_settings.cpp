// The build-settings override file: any text gives the defaults or valid
// settings whose envelope swaps the envelope accepts.
#include "build_settings.h"
#include "envelope.h"
#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("build-settings.json"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const BuildSettings settings = BuildSettings::load(path);
    fuzz::check(BuildSettings::validate(settings.values()).isEmpty(), "loaded settings are valid",
                QString::fromUtf8(fuzz::bytes(data, size)));
    // Valid settings make a working envelope: its constructor throws on bad swaps.
    try {
        const Envelope envelope(settings.sharedSecret().toUtf8(), settings.envelopeSwaps());
        (void)envelope;
    } catch (const std::invalid_argument &e) {
        fuzz::fail("valid settings give a bad envelope", QString::fromUtf8(e.what()));
    }
    return 0;
}
