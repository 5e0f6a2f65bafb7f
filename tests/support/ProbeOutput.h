#pragma once

#include <QString>
#include <cstdio>

namespace morvick::test {

// One line on standard output, at once: what a probe program tells its test.
inline void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace morvick::test
