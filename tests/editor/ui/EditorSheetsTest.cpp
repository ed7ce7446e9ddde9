/*
 * Drives the editor's sheets and panels from both sides. A test changes session state and reads
 * the window that results, or acts in the window as a user would and reads what was written back
 * to the session. The panels keep their window and content when hidden, while the modal sheets are
 * gone once dismissed, and the tests tell these two lifetimes apart. Where a test must see what a
 * sheet is handed, it supplies a factory through EditorSheetContents, which has to be filled in
 * before the EditorSheets object is built.
 */
#include "editor/ui/EditorSheets.h"

#include "../session/EditorSessionFixture.h"

#include "inspector/ui/ClipInspectorHeader.h"
#include "inspector/ui/VideoClipInspectorPage.h"
#include "red/ui/REDSettingsEditor.h"
#include "settings/ui/CreatorSettingsView.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The session fixture on a project of one raw clip, with a shown host window for the sheets.
class EditorSheetsTest : public EditorSessionFixture {
protected:
    // Builds a session around a single clip whose media is an empty file, so the tests depend on
    // the clip's path and settings and not on decoded footage. A failed assertion here ends the
    // set-up and the test body is then not run.
    void SetUp() override
    {
        const QString path = footage.filePath(QStringLiteral("A001_C002.R3D"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        VideoDesign start;
        VideoClip clip(VideoMediaReference(QUrl::fromLocalFile(path)), 4);
        // The id is kept before the clip goes into the design, so the tests can name the clip
        // without searching for it.
        clipID = clip.id;
        start.clips.append(clip);
        makeSession(start);
        host.resize(900, 700);
        host.show();
    }

    // The directory deletes its files when it is destroyed, so it has to live as long as the
    // fixture for the clip's path to stay valid during a test.
    QTemporaryDir footage;
    QWidget host;
    QUuid clipID;
};

// The panel makes its window lazily: there is none until a clip is named. Done clears the named
// clip and hides the window, and naming the clip again brings back the same window with the same
// content.
TEST_F(EditorSheetsTest, RawPanelShowsWhileItsClipIsNamedAndDoneHidesIt)
{
    EditorSheets sheets(*session, &host);
    EditorPanel& panel = sheets.rawControlsPanel();
    EXPECT_EQ(panel.window(), nullptr);
    session->setRawControlsID(clipID);
    QWidget* window = panel.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RED RAW Controls"));
    // The smaller value counts in each dimension. With 1920 x 1040 available the panel is 530 x
    // 680, and with 1024 x 600 it is 530 x 600.
    EXPECT_EQ(window->size(), QSize(530, 680).boundedTo(window->screen()->availableGeometry().size()));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    auto* view = qobject_cast<REDRawControlsView*>(panel.content());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->fileNameLabel(), nullptr);
    EXPECT_EQ(view->fileNameLabel()->text(), QStringLiteral("A001_C002.R3D"));
    // Plain text keeps a file name containing markup characters from being rendered as rich text.
    EXPECT_EQ(view->fileNameLabel()->textFormat(), Qt::PlainText);
    saveScreen(*window);

    QTest::mouseClick(view->doneButton(), Qt::LeftButton);
    EXPECT_EQ(session->rawControlsID(), std::nullopt);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(panel.window(), window) << "hidden, not closed";
    session->setRawControlsID(clipID);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(panel.content(), view);
}

// The inspector page and the sheets share nothing but the session, so a click on the page's button
// reaches the panel through session state alone.
TEST_F(EditorSheetsTest, RedButtonOpensTheSettingsEditorOverTheClip)
{
    // The clip's linked sound takes the same development.
    edit([](VideoDesign& d) {
        // The pair is linked in both directions, each clip holding the other's id and its own
        // linked flag. The sound is appended last because the list stores a copy, which later
        // changes to the local would not reach.
        VideoAudioClip sound(d.clips.first().source, 4, VideoAudioRole::source, 0);
        d.clips.first().companionAudioID = sound.id;
        d.clips.first().linkedAV = true;
        sound.companionVideoID = d.clips.first().id;
        sound.linkedAV = true;
        d.audio.append(sound);
    });
    EditorSheetContents contents;
    contents.rawSettingsEditor = [](EditorBinding<REDRawSettings> settings, QWidget* parent) -> QWidget* {
        return new REDSettingsEditor(std::move(settings), parent);
    };
    EditorSheets sheets(*session, &host, contents);
    VideoClipInspectorPage page(*session, clipID);
    QPushButton* red = page.header()->rawButton();
    ASSERT_FALSE(red->isHidden());
    QTest::mouseClick(red, Qt::LeftButton);
    QWidget* panel = sheets.rawControlsPanel().window();
    ASSERT_NE(panel, nullptr);
    auto* editor = panel->findChild<REDSettingsEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->cameraToggle()->isChecked());

    // The toggle starts checked, so one click turns it off. The single edit must land on the video
    // clip and on its linked sound, whose raw settings are optional and therefore checked before
    // they are read.
    QTest::mouseClick(editor->cameraToggle(), Qt::LeftButton);
    EXPECT_FALSE(binding->value().clips.first().raw.useCameraWhiteBalance);
    ASSERT_TRUE(binding->value().audio.first().raw);
    EXPECT_FALSE(binding->value().audio.first().raw->useCameraWhiteBalance);
    EXPECT_TRUE(editor->manualRow()->isVisible());
    saveScreen(*panel);
}

// Deleting the clip and closing the window are separate steps. Deletion removes the controls but
// leaves the window and the named clip in place, and closing the window is what clears the name.
TEST_F(EditorSheetsTest, RawPanelEmptiesWhenItsClipIsDeletedAndItsCloseButtonClearsTheClip)
{
    EditorSheets sheets(*session, &host);
    session->setRawControlsID(clipID);
    auto* view = qobject_cast<REDRawControlsView*>(sheets.rawControlsPanel().content());
    VideoDesign next = session->design();
    next.clips.clear();
    session->setDesign(next);
    // The view object itself survives the deletion, which is why the old pointer can still be
    // asked for its button.
    EXPECT_EQ(view->doneButton(), nullptr);
    ASSERT_NE(sheets.rawControlsPanel().window(), nullptr);

    sheets.rawControlsPanel().window()->close();
    EXPECT_TRUE(session->rawControlsID().has_value()) << "written once the close has finished";
    QCoreApplication::processEvents();
    EXPECT_EQ(session->rawControlsID(), std::nullopt);
}

// The counter proves reuse: after one close by the user, one hide through the flag and two
// reopenings, the factory has still run just once.
TEST_F(EditorSheetsTest, StylePanelClosedByTheUserClearsItsFlagAndKeepsItsContent)
{
    int made = 0;
    EditorSheetContents contents;
    contents.projectStyleEditor = [&made](EditorBinding<VideoDesign>, std::function<std::optional<QString>()>,
                                          std::function<QCoro::Task<QImage>()>, std::function<void()>,
                                          QWidget* parent) {
        ++made;
        return new QLabel(QStringLiteral("Styles"), parent);
    };
    EditorSheets sheets(*session, &host, contents);
    session->setProjectStyleVisible(true);
    QWidget* window = sheets.projectStylePanel().window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Timeline style"));
    EXPECT_EQ(window->size(), QSize(620, 720).boundedTo(window->screen()->availableGeometry().size()));
    QWidget* content = sheets.projectStylePanel().content();
    // Closing starts from the window, so the flag must follow it. The event loop has to turn
    // before the flag is read, because the write comes after the close.
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(session->projectStyleVisible());

    session->setProjectStyleVisible(true);
    EXPECT_TRUE(window->isVisible());
    session->setProjectStyleVisible(false);
    EXPECT_FALSE(window->isVisible());
    session->setProjectStyleVisible(true);
    EXPECT_EQ(sheets.projectStylePanel().window(), window);
    EXPECT_EQ(sheets.projectStylePanel().content(), content);
    EXPECT_EQ(made, 1);
}

// The factory hands its two callbacks out to the test, which then calls them as the content would.
TEST_F(EditorSheetsTest, StylePanelContentFollowsTheEditedOutputAndItsDismissHidesIt)
{
    std::function<std::optional<QString>()> profileID;
    std::function<void()> dismiss;
    EditorSheetContents contents;
    contents.projectStyleEditor = [&](EditorBinding<VideoDesign>, std::function<std::optional<QString>()> id,
                                      std::function<QCoro::Task<QImage>()>, std::function<void()> close,
                                      QWidget* parent) {
        profileID = std::move(id);
        dismiss = std::move(close);
        return new QLabel(QStringLiteral("Styles"), parent);
    };
    VideoDesign separate = session->design();
    // Giving the first destination an output of its own provides a second profile to switch to.
    separate.separateDestinations.insert(separate.destinations.first());
    session->setDesign(separate);
    EditorSheets sheets(*session, &host, contents);
    session->setProjectStyleVisible(true);
    ASSERT_TRUE(profileID && dismiss);
    const QList<VideoOutputProfile> profiles = session->design().profiles();
    ASSERT_GE(profiles.size(), 2);
    // The content receives a function and not a fixed id, so the callable stored before the switch
    // must give the new output after it.
    EXPECT_EQ(profileID(), session->editedProfileID());
    // The content made for the first output reads the one edited now.
    const QString other = session->editedProfileID() == profiles[0].id() ? profiles[1].id() : profiles[0].id();
    session->setProfileID(other);
    ASSERT_EQ(session->editedProfileID(), other);
    EXPECT_EQ(profileID(), other);

    dismiss();
    EXPECT_FALSE(session->projectStyleVisible());
    EXPECT_FALSE(sheets.projectStylePanel().window()->isVisible());
}

// The order matters here: the importer has to find the guide already gone when it is called. The
// flag is therefore recorded inside the importer, since after the click the sheet would be gone in
// either order.
TEST_F(EditorSheetsTest, GuideChooseOpensTheChooserOnlyAfterTheSheetHasGone)
{
    EditorSheetContents contents;
    contents.importGuide = [](std::function<void()> onChoose, std::function<void()> onClose, QWidget* parent) {
        auto* guide = new QWidget(parent);
        auto* choose = new QPushButton(QStringLiteral("Choose"), guide);
        choose->setObjectName(QStringLiteral("choose"));
        auto* close = new QPushButton(QStringLiteral("Close"), guide);
        close->setObjectName(QStringLiteral("close"));
        // Both buttons start at the guide's top left corner, so this one is moved down to keep
        // them apart.
        close->move(0, 40);
        QObject::connect(choose, &QPushButton::clicked, guide, onChoose);
        QObject::connect(close, &QPushButton::clicked, guide, onClose);
        return guide;
    };
    EditorSheets sheets(*session, &host, contents);
    int chooserOpened = 0;
    bool sheetGoneAtChooser = false;
    session->setFootageImporter([&](bool phone, bool overlay) {
        EXPECT_TRUE(phone);
        EXPECT_FALSE(overlay);
        sheetGoneAtChooser = sheets.importGuide() == nullptr;
        ++chooserOpened;
    });
    session->setEditorActive(true);

    session->setAirDropVisible(true);
    ASSERT_NE(sheets.importGuide(), nullptr);
    EXPECT_EQ(sheets.importGuide()->windowModality(), Qt::WindowModal);
    // Closing without choosing is tried first, to show that dismissal alone does not start the
    // importer.
    QTest::mouseClick(sheets.importGuide()->findChild<QPushButton*>(QStringLiteral("close")), Qt::LeftButton);
    EXPECT_EQ(sheets.importGuide(), nullptr);
    EXPECT_EQ(chooserOpened, 0);

    session->setAirDropVisible(true);
    QTest::mouseClick(sheets.importGuide()->findChild<QPushButton*>(QStringLiteral("choose")), Qt::LeftButton);
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_TRUE(sheetGoneAtChooser);
    EXPECT_FALSE(session->airDropVisible());
}

// No factory is supplied, so this runs the sheet's own settings view. Done removes the sheet
// altogether, where the panels would merely hide.
TEST_F(EditorSheetsTest, SettingsSheetDoneClearsItsFlag)
{
    EditorSheets sheets(*session, &host);
    session->setEditorSettingsVisible(true);
    ASSERT_NE(sheets.settingsSheet(), nullptr);
    auto* view = sheets.settingsSheet()->findChild<CreatorSettingsView*>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(session->editorSettingsVisible());
    EXPECT_EQ(sheets.settingsSheet(), nullptr);
}

// The factory copies its input, so the apply callback can be called after the factory has
// returned. The position is set before the request because the sheet is handed the playhead's
// place as it opens.
TEST_F(EditorSheetsTest, HookSheetGetsACopyAndClosesOnApply)
{
    std::optional<EditorSheetContents::HookSheet> given;
    EditorSheetContents contents;
    contents.hookSheet = [&](const EditorSheetContents::HookSheet& input, QWidget* parent) {
        given = input;
        return new QWidget(parent);
    };
    EditorSheets sheets(*session, &host, contents);
    controller.setPosition(1.5);
    session->setHookRequest(CreatorHookRequest{QUuid::createUuid(), CreatorHook::bigWords, clipID});
    ASSERT_NE(sheets.hookSheet(), nullptr);
    ASSERT_TRUE(given.has_value());
    EXPECT_EQ(given->design, session->design());
    EXPECT_DOUBLE_EQ(given->position, 1.5);
    EXPECT_EQ(given->directory, QStringLiteral("/creations/ABC"));

    CreatorHookResult result{given->design, given->design, {}};
    // One added title makes the result differ from the design handed out, so the comparison below
    // can tell that it was applied. Applying also clears the request, and the sheet goes with it.
    result.after.titles.append(VideoTitle());
    given->apply(result);
    EXPECT_EQ(session->design(), result.after);
    EXPECT_EQ(session->hookRequest(), std::nullopt);
    EXPECT_EQ(sheets.hookSheet(), nullptr);
}

} // namespace
