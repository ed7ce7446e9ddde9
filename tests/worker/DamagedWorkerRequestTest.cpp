#include "pluginrecords/AudioPluginWorkerRequest.h"
#include "platform/media/AudioFile.h"
#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2World.h"
#include "worker/AudioPluginWorker.h"

#include "support/DamagedInput.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The worker's whole flow, in this process, on damaged request files: each job runs or fails with
// a sentence. Only the project's gain plug-in can be named, so no job crashes or hangs on purpose.
TEST(DamagedWorkerRequest, EveryDamagedRequestRunsOrFailsWithASentence)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString requestPath = folder.filePath(QStringLiteral("request.json"));
    const QString resultPath = folder.filePath(QStringLiteral("result.json"));
    const QString inputPath = folder.filePath(QStringLiteral("input.wav"));
    const QString outputPath = folder.filePath(QStringLiteral("output.wav"));
    MediaFixtures::writeAudioFile(inputPath, AudioFileType::wav, 48000, 2, MediaFixtures::tone(4800, 2));
    Lv2World::setSearchPathOverride(QStringLiteral(VT_TEST_LV2_DIR));
    // A damaged output path may turn relative: it lands in the job's folder, not in the caller's.
    const QString caller = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:gain"));
    const AudioPluginSlot slot{QUuid::createUuid(), QStringLiteral("Test gain"), AudioPluginSlot::effectComponentType,
                               codes.subType, codes.manufacturer, true, {{QStringLiteral("4"), -6.0f}}, 1};
    const AudioPluginWorkerRequest render{AudioPluginWorkerRequest::renderOperation, slot, inputPath, outputPath};
    const AudioPluginWorkerRequest inspect{AudioPluginWorkerRequest::inspectOperation, slot, std::nullopt, std::nullopt};

    const auto runJob = [&](const QByteArray& bytes) {
        QFile::remove(resultPath);
        QFile file(requestPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        AudioPluginWorker::run({requestPath, resultPath});
        EXPECT_TRUE(QFile::exists(resultPath));
    };
    for (const AudioPluginWorkerRequest& request : {render, inspect}) {
        const Json good = StoredJson::toJson(request);
        ASSERT_NO_THROW(runJob(StoredJson::serialize(good, -1)));
        const auto outcome = DamagedInput::readEach(DamagedInput::damagedCopies(good), runJob);
        EXPECT_GT(outcome.accepted, 0);
        EXPECT_GT(outcome.refused, 0);
    }
    // A reading of descriptions, with some bundle left out, and of one plug-in.
    for (const Lv2DescriptionJob::Request& request :
         {Lv2DescriptionJob::Request{QStringLiteral(VT_TEST_LV2_DIR),
                                     {QStringLiteral(VT_TEST_LV2_DIR "/vt-hang.lv2")}, std::nullopt},
          Lv2DescriptionJob::Request{QStringLiteral(VT_TEST_LV2_DIR), {}, codes}}) {
        const Json good = StoredJson::toJson(request);
        ASSERT_NO_THROW(runJob(StoredJson::serialize(good, -1)));
        const auto outcome = DamagedInput::readEach(DamagedInput::damagedCopies(good), runJob);
        EXPECT_GT(outcome.accepted, 0);
        EXPECT_GT(outcome.refused, 0);
    }
    QDir::setCurrent(caller);
    Lv2World::setSearchPathOverride(std::nullopt);
}
