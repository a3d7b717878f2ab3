// Helpers shared by the fuzz targets: each target turns the raw bytes into
// the texts its function takes, and stops the process on a broken property.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input cut at NUL bytes into exactly `count` texts (missing ones empty,
// the rest of the input stays in the last one).
inline QList<QString> texts(const uint8_t *data, size_t size, int count)
{
    QList<QString> out;
    QByteArray rest = bytes(data, size);
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype nul = rest.indexOf('\0');
        if (nul < 0) {
            out << QString::fromUtf8(rest);
            rest.clear();
        } else {
            out << QString::fromUtf8(rest.left(nul));
            rest = rest.mid(nul + 1);
        }
    }
    out << QString::fromUtf8(rest);
    return out;
}

[[noreturn]] inline void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline void check(bool ok, const char *what, const QString &detail = {})
{
    if (!ok)
        fail(what, detail);
}

} // namespace fuzz
