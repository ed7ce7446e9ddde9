// Copied into an installed tree's bin/ folder by the install test: finds the worker the way the
// application does and runs one inspection through it, of the project's gain test plug-in (LV2_PATH).
#include "audio/AudioPluginHost.h"
#include "platform/plugins/Lv2ComponentCodes.h"

#include <QCoreApplication>
#include <QUuid>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    try {
        const QString worker = AudioPluginHost::workerExecutable();
        std::printf("Worker: %s\n", qPrintable(worker));
        const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:gain"));
        const AudioPluginSlot slot{QUuid::createUuid(), QStringLiteral("Test gain"), AudioPluginSlot::effectComponentType,
                                   codes.subType, codes.manufacturer, true, {}, std::nullopt};
        const AudioPluginInspection inspection = AudioPluginHost::inspect(slot);
        std::printf("Inspected: %s, %lld parameters\n", qPrintable(inspection.name),
                    static_cast<long long>(inspection.parameters.size()));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
