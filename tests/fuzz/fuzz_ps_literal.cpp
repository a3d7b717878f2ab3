// PowerShell literals: any value becomes one single-quoted token that reads
// back as the value, whatever quotes (ASCII or typographic) it holds.
#include "fuzz_support.h"
#include "zephyx_vpn_windows.h"

using namespace zephyx;

namespace {
bool isQuote(QChar c)
{
    return c == QChar(0x27) || c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201A) || c == QChar(0x201B);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = QString::fromUtf8(fuzz::bytes(data, size));
    const QString literal = windows_backend::psLiteral(value);
    // Read it as PowerShell's tokenizer does: a quote opens the string, a
    // doubled quote inside is one quote, a single quote closes it.
    fuzz::check(literal.size() >= 2 && isQuote(literal.front()), "opens with a quote", literal);
    QString read;
    qsizetype i = 1;
    bool closed = false;
    while (i < literal.size()) {
        const QChar c = literal[i];
        if (isQuote(c)) {
            if (i + 1 < literal.size() && isQuote(literal[i + 1])) {
                read += c;
                i += 2;
                continue;
            }
            closed = true;
            ++i;
            break;
        }
        read += c;
        ++i;
    }
    fuzz::check(closed, "the token is closed", literal);
    fuzz::check(i == literal.size(), "nothing follows the token", literal);
    fuzz::check(read == value, "the token reads back as the value", literal);
    return 0;
}
