// The answer-body decoder: the content type picks JSON or text; a body that
// decodes as JSON is exactly one value, and text keeps the body.
#include "fuzz_support.h"
#include "http_client.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype nul = input.indexOf('\0');
    const QByteArray contentType = nul < 0 ? QByteArray("application/json") : input.left(nul);
    const QByteArray body = nul < 0 ? input : input.mid(nul + 1);
    bool isJson = true;
    const QJsonValue value = decodeAnswerBody(contentType, body, &isJson);
    if (isJson)
        fuzz::check(!value.isUndefined(), "JSON answers hold a value");
    else
        fuzz::check(value.isString() && value.toString() == QString::fromUtf8(body), "text answers keep the body");
    return 0;
}
