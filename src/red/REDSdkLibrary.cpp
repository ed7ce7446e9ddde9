/*
 * Loads the SDK's shared library, checks the function table it hands out and starts it. The steps
 * run in a fixed order, and the caller's pointer is set only after the last one succeeds, so a
 * non-null table is a complete and started one.
 */
#include "REDSdkLibrary.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace REDSdkLibrary {

namespace {

// Tests each function pointer of the table, so that callers can use them without null checks. A
// function added to the interface needs a line here too.
bool complete(const VtRedSdkInterface& table)
{
    const void* functions[] = {
        reinterpret_cast<const void*>(table.start),
        reinterpret_cast<const void*>(table.clipOpen),
        reinterpret_cast<const void*>(table.clipClose),
        reinterpret_cast<const void*>(table.clipWidth),
        reinterpret_cast<const void*>(table.clipHeight),
        reinterpret_cast<const void*>(table.clipVideoFrameCount),
        reinterpret_cast<const void*>(table.clipVideoAudioFrameRate),
        reinterpret_cast<const void*>(table.clipAudioChannelCount),
        reinterpret_cast<const void*>(table.clipAudioSampleCount),
        reinterpret_cast<const void*>(table.clipMetadataItemAsInt),
        reinterpret_cast<const void*>(table.imageSettingsInit),
        reinterpret_cast<const void*>(table.clipImageSettings),
        reinterpret_cast<const void*>(table.clipDecodeVideoFrame),
        reinterpret_cast<const void*>(table.clipDecodeAudio),
        reinterpret_cast<const void*>(table.gpuDefaultDevice),
        reinterpret_cast<const void*>(table.gpuCreateQueue),
        reinterpret_cast<const void*>(table.gpuCreateBuffer),
        reinterpret_cast<const void*>(table.gpuBufferLength),
        reinterpret_cast<const void*>(table.gpuBufferContents),
        reinterpret_cast<const void*>(table.gpuReleaseBuffer),
        reinterpret_cast<const void*>(table.gpuDecodeSupportedForClip),
        reinterpret_cast<const void*>(table.gpuDecoderCreate),
        reinterpret_cast<const void*>(table.gpuDecoderOpen),
        reinterpret_cast<const void*>(table.gpuSizeBufferNeeded),
        reinterpret_cast<const void*>(table.gpuDecompress),
        reinterpret_cast<const void*>(table.gpuProcessorCreate),
        reinterpret_cast<const void*>(table.gpuProcessorRelease),
        reinterpret_cast<const void*>(table.gpuCheckCompatibility),
        reinterpret_cast<const void*>(table.gpuCreateDebayerJob),
        reinterpret_cast<const void*>(table.gpuReleaseDebayerJob),
        reinterpret_cast<const void*>(table.gpuResultFrameSize),
        reinterpret_cast<const void*>(table.gpuProcess),
    };
    for (const void* function : functions) {
        if (!function)
            return false;
    }
    return true;
}

} // namespace

int32_t start(const QString& folder, uint32_t options, const VtRedSdkInterface*& sdk)
{
    // Cleared first, so that each early return leaves the caller with null.
    sdk = nullptr;
    // A relative or empty folder would make the loader read from the current folder.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return VT_RED_SDK_START_LIBRARY_MISSING;
    const QByteArray folderPath = QFile::encodeName(QDir::cleanPath(folder));
    // The path contains a slash, which makes dlopen open exactly this file instead of searching
    // the library directories.
    const QByteArray libraryPath = folderPath + "/" VT_RED_SDK_LIBRARY_NAME;

    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // instead of a later call. RTLD_LOCAL keeps its symbols from resolving references in libraries
    // loaded later.
    void* handle = dlopen(libraryPath.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return VT_RED_SDK_START_LIBRARY_MISSING;
    const auto entry = reinterpret_cast<VtRedSdkGetInterfaceFunction>(dlsym(handle, VT_RED_SDK_ENTRY_SYMBOL));
    const VtRedSdkInterface* table = entry ? entry(VT_RED_SDK_ABI_VERSION) : nullptr;
    // The order matters: the version and size are compared before complete() reads the pointers,
    // because a shorter table would be read past its end. A larger table passes.
    if (!table || table->abiVersion != VT_RED_SDK_ABI_VERSION || table->structSize < sizeof(VtRedSdkInterface)
        || !complete(*table))
        return VT_RED_SDK_START_INTERFACE_MISSING;

    const int32_t status = table->start(folderPath.constData(), options);
    if (status == 0)
        sdk = table;
    return status;
}

}
