// The round-trip time from ping's output: any output gives a time that is
// not negative, or none.
#include "fuzz_support.h"
#include "latency_probe_command.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray output = fuzz::bytes(data, size);
    const auto rtt = pingOutputRttUs(output);
    if (rtt)
        fuzz::check(*rtt >= 0, "round-trip times are not negative", QString::fromUtf8(output));
    return 0;
}
