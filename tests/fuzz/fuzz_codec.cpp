// The channel codec's decoders: any bytes either decode or throw CodecError,
// and whatever decodes encodes to bytes that decode to the same value.
#include "fuzz_support.h"
#include "standard_codec.h"

using namespace zephyx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0: {
            const EncodableValue value = codec::decode(input);
            (void)value.debugText();
            // Compared as bytes: a NaN never equals itself.
            const QByteArray encoded = codec::encode(value);
            fuzz::check(codec::encode(codec::decode(encoded)) == encoded, "encode(decode(encode(v))) == encode(v)",
                        value.debugText());
            break;
        }
        case 1: {
            const auto [method, arguments] = codec::decodeMethodCall(input);
            const QByteArray encoded = codec::encodeMethodCall(method, arguments);
            const auto again = codec::decodeMethodCall(encoded);
            fuzz::check(codec::encodeMethodCall(again.first, again.second) == encoded, "method call round trip",
                        method);
            break;
        }
        default: {
            const codec::Envelope envelope = codec::decodeEnvelope(input);
            (void)envelope.result.debugText();
            (void)envelope.details.debugText();
            break;
        }
        }
    } catch (const CodecError &) {
    }
    return 0;
}
