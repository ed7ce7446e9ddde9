#pragma once

// One reader of outside input fed with arbitrary bytes. Each harness file defines one target with
// VT_FUZZ_TARGET(name) { ... }. Built with VT_FUZZ_ENTRY the target is libFuzzer's entry point
// (one program per target); built without it the target registers under its name, so that the
// regression test runs every target in one program with either compiler.
//
// A target calls the readers as the application calls them and catches only what the application
// catches there; anything else that escapes ends the program and counts as a finding.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace FuzzTarget {

using Function = void (*)(const QByteArray& data);

// Every registered target by name (empty in the libFuzzer programs).
std::map<std::string, Function>& all();
bool add(const char* name, Function function);

// A QGuiApplication on the offscreen platform, test paths and in-memory user defaults, made on
// the first call unless an application exists.
void ensureApplication();

// A folder of this process for the target's files, made on first use and removed at exit.
QString scratchFolder();
// A fresh, empty folder inside the scratch folder.
QString freshFolder(const QString& name);

// Writes the bytes to the file, replacing it; aborts when the file cannot be written, which is a
// fault of the machine rather than a finding.
void writeFile(const QString& path, const QByteArray& data);

} // namespace FuzzTarget

#ifdef VT_FUZZ_ENTRY
#define VT_FUZZ_ENTRY_POINT(name)                                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)              \
    {                                                                                               \
        FuzzTarget::ensureApplication();                                                            \
        fuzz_##name(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));              \
        return 0;                                                                                   \
    }
#else
#define VT_FUZZ_ENTRY_POINT(name) [[maybe_unused]] static const bool fuzzRegistered_##name = FuzzTarget::add(#name, &fuzz_##name);
#endif

#define VT_FUZZ_TARGET(name)                                                                        \
    static void fuzz_##name(const QByteArray& data);                                                \
    VT_FUZZ_ENTRY_POINT(name)                                                                       \
    static void fuzz_##name(const QByteArray& data)
