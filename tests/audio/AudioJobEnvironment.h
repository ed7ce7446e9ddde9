#pragma once

// A private temporary folder, the project's test plug-ins and the built worker for the tests
// that run plug-in jobs, all restored when the test ends.

#include "audio/AudioPluginHost.h"
#include "pluginrecords/AudioPluginSlot.h"
#include "platform/media/AudioFile.h"
#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2World.h"

#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <cerrno>
#include <optional>
#include <vector>

namespace AudioJobs {

inline const QString workerPath = QStringLiteral(VT_WORKER_PATH);
inline const QString pluginFolder = QStringLiteral(VT_TEST_LV2_DIR);

// An enabled slot of one of the project's test plug-ins ("gain", "hang", "crash", ...).
inline AudioPluginSlot testSlot(const char* plugin)
{
    const Lv2ComponentCodes codes =
        Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:") + QLatin1String(plugin));
    return AudioPluginSlot{QUuid::createUuid(), QStringLiteral("Test ") + QLatin1String(plugin),
                           AudioPluginSlot::effectComponentType, codes.subType, codes.manufacturer, true, {},
                           std::nullopt};
}

// Interleaved samples and the format of an audio file.
struct Audio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    float at(qint64 frame, int channel) const { return samples[size_t(frame * channels + channel)]; }
};

inline Audio readAudio(const QString& path)
{
    AudioFileReader reader(path);
    Audio audio{reader.sampleRate(), reader.channels(), {}};
    audio.samples.resize(size_t(reader.frameCount() * reader.channels()));
    reader.readInterleaved(audio.samples.data(), reader.frameCount());
    return audio;
}

// True once no process has this id (it ended and was reaped).
inline bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

class Environment : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString temporary = root.filePath(QStringLiteral("tmp"));
    QString directory = root.filePath(QStringLiteral("render"));
    QString marks = root.filePath(QStringLiteral("marks"));

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const QString& folder : {temporary, directory, marks})
            ASSERT_TRUE(QDir().mkpath(folder));
        remember("TMPDIR");
        remember("LV2_PATH");
        qputenv("TMPDIR", QFile::encodeName(temporary));
        qputenv("LV2_PATH", QFile::encodeName(pluginFolder));
        Lv2World::setSearchPathOverride(pluginFolder);
        AudioPluginHost::setWorkerExecutableOverride(workerPath);
        // Stand-ins for the jobs do not read descriptions.
        Lv2DescriptionJob::setProgramOverride(workerPath);
    }

    void TearDown() override
    {
        Lv2DescriptionJob::setProgramOverride(std::nullopt);
        AudioPluginHost::setWorkerExecutableOverride(std::nullopt);
        Lv2World::setSearchPathOverride(std::nullopt);
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // A 48 kHz float WAV file (or another rate and channel count) of constant levels.
    QString writeInput(const QString& name, qint64 frames, std::vector<float> levels = {0.5f, 0.25f},
                       int sampleRate = 48000)
    {
        const QString path = root.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, sampleRate, int(levels.size()),
                                      MediaFixtures::constant(frames, levels));
        return path;
    }

    // A stand-in worker: a shell script started with the request and result paths as $1 and $2.
    QString writeWorker(const QString& name, const QString& body)
    {
        const QString path = root.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Waits until a stand-in worker has written its process id into marks/<name>.
    qint64 waitForPid(const QString& name = QStringLiteral("pid")) const
    {
        QFile file(QDir(marks).filePath(name));
        for (int i = 0; i < 2000; ++i) {
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray text = file.readAll().trimmed();
                file.close();
                if (text.endsWith('.'))
                    return text.chopped(1).toLongLong();
            }
            QThread::msleep(5);
        }
        ADD_FAILURE() << "the stand-in worker did not start";
        return -1;
    }

    // Entries of a folder, hidden ones included.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

private:
    void remember(const char* name)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }

    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

} // namespace AudioJobs
