#pragma once

#include "library/CreationStore.h"

#include "import/MediaImportStorage.h"

#include "planner/ContentStore.h"

#include "base/Clock.h"
#include "base/FileTrash.h"
#include "base/StoredJson.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Fails for the folders whose names it is given and runs a hook before each move.
class SelectiveTrash final : public FileTrash {
public:
    void moveToTrash(const QUrl& location) override
    {
        if (beforeMove)
            beforeMove(location);
        if (failing.contains(QFileInfo(location.toLocalFile()).fileName()))
            throw UserFacingError(QStringLiteral("The volume is read-only."));
        trashed.append(location);
    }

    QStringList failing;
    std::function<void(const QUrl&)> beforeMove;
    QList<QUrl> trashed;
};

// A creation library and a plan store in one temporary account folder.
class CreationLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<CreationStore>(QUrl::fromLocalFile(root()), clock);
        content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
        campaign = ContentCampaign{.title = QStringLiteral("Spring single"), .notes = {}};
        content->saveCampaign(campaign);
        campaign = content->campaigns().first();
    }

    // The account folder with symbolic links resolved, so paths compare as the library sees them.
    QString base() const { return QFileInfo(dir.path()).canonicalFilePath(); }
    QString path(const QString& relative) const { return QDir(base()).filePath(relative); }
    QString root() const { return path(QStringLiteral("Creations")); }
    QString planPath() const { return path(QStringLiteral("content-plan-v1.json")); }
    QString indexPath() const { return QDir(root()).filePath(QStringLiteral("projects-v1.json")); }

    static QByteArray readBytes(const QString& file)
    {
        QFile handle(file);
        return handle.open(QIODevice::ReadOnly) ? handle.readAll() : QByteArray();
    }

    static void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile handle(file);
        ASSERT_TRUE(handle.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        handle.write(bytes);
    }

    // A new non-empty file below the account folder.
    QUrl writeMedia(const QString& relative, const QByteArray& bytes = "media bytes") const
    {
        writeBytes(path(relative), bytes);
        return QUrl::fromLocalFile(path(relative));
    }

    // A verified copy folder under the project media folder holding one file, and its path.
    QString copyFolder(const QString& name, const QString& fileName = QStringLiteral("clip.mov"))
    {
        const QString folder = path(QStringLiteral("Vellumtide Projects/Teaser/Media/") + name);
        writeBytes(QDir(folder).filePath(fileName), "media bytes");
        const MediaImportStorage::CopyMarker marker{{fileName, 11}};
        writeBytes(QDir(folder).filePath(MediaImportStorage::markerFileName), StoredJson::encode(marker, -1));
        EXPECT_TRUE(MediaImportStorage::isManagedCopy(QUrl::fromLocalFile(folder)));
        return folder;
    }

    // A clip of the file, which came from the copy folder when one is given.
    static VideoClip clipOf(const QString& file, const std::optional<QString>& managedCopyFolder = std::nullopt)
    {
        VideoClip clip;
        clip.source = VideoMediaReference(QUrl::fromLocalFile(file));
        clip.source.managedCopyFolder = managedCopyFolder;
        return clip;
    }

    // A saved video "Teaser" whose clips come from the copy folders.
    CreationProject withCopies(const QStringList& folders)
    {
        CreationProject project = creation(QStringLiteral("Teaser"));
        for (const QString& folder : folders)
            project.video.clips.append(clipOf(QDir(folder).filePath(QStringLiteral("clip.mov")), folder));
        return store->save(project);
    }

    CreationProject creation(const QString& title, CreationKind kind = CreationKind::video)
    {
        return store->save(CreationProject(title, kind, clock));
    }

    // Records the file on the creation and returns the new export.
    CreationExport recorded(const QUrl& url, const QUuid& projectID)
    {
        return store->addExport(url, projectID).exports.last();
    }

    ContentPost draft(ContentKind kind = ContentKind::idea, const QList<ContentAttachment>& attachments = {})
    {
        ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Teaser")};
        post.plannedDay = QStringLiteral("2025-03-20");
        post.kind = kind;
        post.destinations = {ContentDestination::tikTok, ContentDestination::instagram};
        post.attachments = attachments;
        content->savePost(post);
        return *content->post(post.id);
    }

    // A post that another window wrote to the plan file; this window's store does not know it.
    ContentPost writtenElsewhere(const QList<ContentAttachment>& attachments)
    {
        ContentStore other(QUrl::fromLocalFile(planPath()), clock);
        ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Elsewhere")};
        post.kind = ContentKind::video;
        post.attachments = attachments;
        other.savePost(post);
        return *other.post(post.id);
    }

    // Replaces the plan file with bytes no store can read.
    void breakPlanFile() const { writeBytes(planPath(), "{"); }

    // A library whose index cannot be read, so it is read-only; in the account's own folder unless
    // another folder is named.
    std::unique_ptr<CreationStore> brokenLibrary(const QString& folder = {})
    {
        const QString brokenRoot = folder.isEmpty() ? root() : path(folder);
        writeBytes(QDir(brokenRoot).filePath(QStringLiteral("projects-v1.json")), "not json");
        auto broken = std::make_unique<CreationStore>(QUrl::fromLocalFile(brokenRoot), clock);
        EXPECT_TRUE(broken->readOnly());
        return broken;
    }

    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc())};
    std::unique_ptr<CreationStore> store;
    std::unique_ptr<ContentStore> content;
    ContentCampaign campaign;
    FakeFileTrash trash;
};
