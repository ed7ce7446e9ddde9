/*
 * Builds the two user-facing messages, each naming the affected plug-in.
 */
#include "AudioPluginError.h"

AudioPluginError AudioPluginError::invalidSettings(const QString& name)
{
    return AudioPluginError(QStringLiteral("The saved settings for %1 are invalid. Remove or reset this audio plug-in.").arg(name));
}

AudioPluginError AudioPluginError::missing(const QString& name)
{
    // The escapes are curly single quotes; the adjacent literals join before arg() inserts the
    // name.
    return AudioPluginError(QStringLiteral("Audio plug-in \u2018%1\u2019 is missing on this computer. Install it, or bypass/remove its "
                                           "slot before preview or export.")
                                .arg(name));
}
