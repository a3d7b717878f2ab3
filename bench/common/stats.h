/*
 * Gives the middle value of a list, or the mean of the two middle ones: {4, 1, 3, 2} gives 2.5, an
 * empty list 0.
 */
#pragma once

#include <QList>

#include <algorithm>

namespace bench {

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

} // namespace bench
