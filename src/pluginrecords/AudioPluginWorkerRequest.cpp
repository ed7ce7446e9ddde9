/*
 * Converts a worker job to and from JSON under the same key names on both sides, so a key changed
 * in one method must change in the other.
 */
#include "AudioPluginWorkerRequest.h"

AudioPluginWorkerRequest AudioPluginWorkerRequest::fromJson(const JsonReader& reader)
{
    AudioPluginWorkerRequest request;
    request.operation = reader.read<QString>("operation");
    request.slot = reader.read<AudioPluginSlot>("slot");
    request.inputPath = reader.readOptional<QString>("inputPath");
    request.outputPath = reader.readOptional<QString>("outputPath");
    request.skippedBundles = reader.read<QStringList>("skippedBundles", {});
    return request;
}

Json AudioPluginWorkerRequest::toJson() const
{
    JsonWriter writer;
    writer.put("operation", operation)
        .put("slot", slot)
        .putIfPresent("inputPath", inputPath)
        .putIfPresent("outputPath", outputPath);
    // An empty list is left out, and fromJson falls back to an empty list when the key is absent.
    if (!skippedBundles.isEmpty())
        writer.put("skippedBundles", skippedBundles);
    return writer.take();
}
