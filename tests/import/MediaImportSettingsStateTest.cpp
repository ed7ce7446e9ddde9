/*
 * Checks the state behind the import settings, from loading through editing to saving. The state
 * reads the stored preferences when it is built and edits its own copy, so the user defaults
 * change only on save. Each test runs on defaults that can be told to refuse writes and on a
 * temporary home, in which the default Mac folder lies. The folder line, the offer of the Movies
 * folder, the permission to save and the dialog request follow from the mode and folders, while
 * message carries the sentence of a refused folder or save.
 */
#include "ImportTestSupport.h"
#include "RefusingUserDefaults.h"

#include "import/MediaImportSettingsState.h"

#include "base/FileBookmark.h"
#include "base/StoredJson.h"
#include "base/UserDefaults.h"

#include <gtest/gtest.h>

using ImportTest::Folder;
using ImportTest::TemporaryHome;

namespace {

class MediaImportSettingsStateTest : public ::testing::Test {
protected:
    // defaults is a member, so it exists by the time this body installs it. The state under test
    // then works on the same object as store and stored.
    MediaImportSettingsStateTest() { UserDefaults::setStandard(defaults); }
    // Puts plain empty defaults back, so that the refusing ones do not stay the process-wide
    // standard after the test.
    ~MediaImportSettingsStateTest() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    void store(const MediaImportPreferences& preferences) { preferences.save(*defaults); }
    MediaImportPreferences stored() const { return MediaImportPreferences::load(*defaults); }
    QString moviesDefault() const { return MediaImportPreferences::defaultMacFolder().toLocalFile(); }

    TemporaryHome home;
    std::shared_ptr<RefusingUserDefaults> defaults = std::make_shared<RefusingUserDefaults>();
};

// Keeps the path as given and attaches a real bookmark. The folder must exist, since the created
// bookmark is used at once.
MediaImportFolder folderAt(const QString& path)
{
    return MediaImportFolder(path, FileBookmark::create(path)->encode());
}

TEST_F(MediaImportSettingsStateTest, WhatEachModeShowsAndAsksFor)
{
    Folder macFolder;
    Folder externalFolder;
    struct Case {
        MediaImportMode mode;
        bool withFolders;
        std::optional<QString> line; // "" for the default folder in Movies
        bool moviesFolder;
        bool canSave;
        QString title;
    };
    const QString onComputer = QStringLiteral("Choose a media folder on this computer");
    const QString onDrive = QStringLiteral("Choose a folder on your external drive");
    // copyToMac can be saved without a folder, because the default one is used; copyToExternal
    // cannot. Leaving files in place shows no line even when both folders are set, and its dialog
    // title is the one for this computer.
    const QList<Case> cases{
        {MediaImportMode::leaveInPlace, false, std::nullopt, false, true, onComputer},
        {MediaImportMode::leaveInPlace, true, std::nullopt, false, true, onComputer},
        {MediaImportMode::copyToMac, false, QString(), false, true, onComputer},
        {MediaImportMode::copyToMac, true, macFolder.path(), true, true, onComputer},
        {MediaImportMode::copyToExternal, false, QStringLiteral("No external folder selected"), false, false, onDrive},
        {MediaImportMode::copyToExternal, true, externalFolder.path(), false, true, onDrive},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(rawValue(each.mode).toStdString() + (each.withFolders ? " with folders" : " without folders"));
        MediaImportPreferences preferences;
        preferences.mode = each.mode;
        if (each.withFolders) {
            preferences.macFolder = folderAt(macFolder.path());
            preferences.externalFolder = folderAt(externalFolder.path());
        }
        store(preferences);
        // Built after store, because it takes its preferences from the defaults on construction.
        MediaImportSettingsState state;
        EXPECT_EQ(state.preferences(), preferences);
        // An empty line in the table means the default folder, filled in here; nullopt stays as it
        // is and means that no line is shown.
        const std::optional<QString> line = each.line && each.line->isEmpty() ? moviesDefault() : each.line;
        EXPECT_EQ(state.folderLine(), line);
        EXPECT_EQ(state.offersMoviesFolder(), each.moviesFolder);
        EXPECT_EQ(state.canSave(), each.canSave);
        const FileDialogRequest request = state.folderRequest();
        EXPECT_EQ(request.title, each.title);
        EXPECT_EQ(request.acceptLabel, QStringLiteral("Use folder"));
        // The dialog starts in the destination. Where there is none, as for copyToExternal without
        // folders, the directory is an empty URL.
        const std::optional<QString> start = preferences.destinationPath();
        EXPECT_EQ(request.directory, start ? QUrl::fromLocalFile(*start) : QUrl());
    }
}

TEST_F(MediaImportSettingsStateTest, ChosenFoldersGoToTheirModeAndSurviveModeChangesUntilSaved)
{
    Folder chosen;
    Folder drive;
    const QString file = chosen.filePath(QStringLiteral("clip.mov"));
    ImportTest::writeFile(file, "clip");
    MediaImportSettingsState state;
    int changes = 0;
    // Connected before the first edit, so that the count below covers all of them.
    QObject::connect(&state, &MediaImportSettingsState::changed, [&changes] { ++changes; });

    state.setMode(MediaImportMode::copyToMac);
    state.useChosenFolder(QUrl::fromLocalFile(chosen.path()));
    EXPECT_EQ(state.folderLine(), chosen.path());
    EXPECT_TRUE(state.offersMoviesFolder());

    // A file keeps the folder chosen before and says why; a later folder clears the sentence.
    state.useChosenFolder(QUrl::fromLocalFile(file));
    EXPECT_EQ(state.message(), QStringLiteral("Choose an existing folder for imported media."));
    EXPECT_EQ(state.preferences().macFolder->path, chosen.path());
    state.setMode(MediaImportMode::copyToExternal);
    state.useChosenFolder(QUrl::fromLocalFile(drive.path()));
    EXPECT_EQ(state.message(), std::nullopt);
    EXPECT_EQ(state.preferences().externalFolder->path, drive.path());
    EXPECT_EQ(state.preferences().macFolder->path, chosen.path());
    EXPECT_TRUE(state.canSave());

    state.setMode(MediaImportMode::copyToMac);
    EXPECT_EQ(state.folderLine(), chosen.path());
    state.useMoviesFolder();
    EXPECT_EQ(state.folderLine(), moviesDefault());
    EXPECT_FALSE(state.offersMoviesFolder());
    EXPECT_EQ(state.preferences().externalFolder->path, drive.path());
    // Three mode changes, three chosen folders and one return to the Movies folder make 7. The
    // refused file counts too, since it changes the message.
    EXPECT_EQ(changes, 7); // one for each edit

    // Nothing reached the defaults before saving.
    EXPECT_EQ(stored(), MediaImportPreferences());
    ASSERT_TRUE(state.save());
    EXPECT_EQ(stored(), state.preferences());
}

TEST_F(MediaImportSettingsStateTest, AFailedSaveKeepsTheStoredValueAndShowsTheSentence)
{
    Folder chosen;
    MediaImportPreferences before;
    before.mode = MediaImportMode::copyToMac;
    store(before);
    // Starts from the stored copyToMac, so the edits below differ from what the defaults hold.
    MediaImportSettingsState state;
    state.setMode(MediaImportMode::copyToExternal);
    state.useChosenFolder(QUrl::fromLocalFile(chosen.path()));

    defaults->refuse = true;
    EXPECT_FALSE(state.save());
    EXPECT_EQ(state.message(), QStringLiteral("The preferences could not be written."));
    EXPECT_EQ(stored(), before);

    defaults->refuse = false;
    // The same state saves this time without new edits, so the failed attempt must have kept them.
    EXPECT_TRUE(state.save());
    EXPECT_EQ(stored().externalFolder->path, chosen.path());
}

} // namespace
