/*
 * Answers questions about a plug-in from its stored description, scanning the port list anew on
 * each call.
 */
#include "Lv2Plugin.h"

int Lv2Plugin::count(Lv2Port::Kind kind, bool input) const
{
    int total = 0;
    for (const Lv2Port& port : ports) {
        if (port.kind == kind && port.input == input)
            ++total;
    }
    return total;
}

bool Lv2Plugin::isEffect() const
{
    // CV outputs are not counted, so two audio inputs, two audio outputs and one CV output still
    // qualify.
    return count(Lv2Port::Kind::audio, true) == 2 && count(Lv2Port::Kind::audio, false) == 2 &&
           count(Lv2Port::Kind::cv, true) == 0;
}

QString Lv2Plugin::version() const
{
    return QStringLiteral("%1.%2").arg(minorVersion).arg(microVersion);
}

std::optional<quint32> Lv2Plugin::latencyPort() const
{
    for (const Lv2Port& port : ports) {
        if (port.reportsLatency)
            return port.index;
    }
    return std::nullopt;
}
