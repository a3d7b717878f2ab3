// The ISO-8601 parser: any text parses to a valid instant or to nothing, and
// a parsed instant written in the stored form parses back to itself.
#include "fuzz_support.h"
#include "iso_time.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const auto parsed = parseIso(text);
    if (!parsed)
        return 0;
    fuzz::check(parsed->isValid(), "a parsed time is valid", text);
    // Four-digit years only: the stored form has no room for more.
    if (parsed->date().year() < 1000 || parsed->date().year() > 9000)
        return 0;
    const QString stored = toIsoLocal(*parsed);
    const auto again = parseIso(stored);
    fuzz::check(again && *again == *parsed, "the stored form parses to the same instant",
                text + QLatin1String(" -> ") + stored);
    return 0;
}
