/*
 * Derives a swatch from one colour by moving each channel toward white or black; the result is
 * opaque whatever the alpha of the base.
 */
#include "material_color.h"

#include <cmath>

namespace qx {

QMap<int, quint32> createMaterialColor(quint32 base)
{
    QList<double> strengths{0.05};
    for (int i = 1; i < 10; ++i)
        strengths << 0.1 * i;
    const int channels[3] = {int((base >> 16) & 0xff), int((base >> 8) & 0xff), int(base & 0xff)};
    QMap<int, quint32> swatch;
    for (double s : strengths) {
        const double d = 0.5 - s;
        quint32 colour = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
            const int c = channels[i];
            // Channel 100 at strength 0.1 gains 155 * 0.4 and becomes 162; at 0.9 it loses 40 and
            // becomes 60; at 0.5 it stays.
            const double k = d < 0 ? c : 255 - c;
            const int shifted = c + int(std::round(k * d)); // std::round: halves away from zero
            colour |= quint32(shifted & 0xff) << (16 - 8 * i);
        }
        swatch.insert(int(std::round(s * 1000)), colour);
    }
    return swatch;
}

} // namespace qx
