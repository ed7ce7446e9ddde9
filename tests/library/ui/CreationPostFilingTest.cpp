/*
 * Drives a CreationEditor through handing its export to a post, either a draft picked in the
 * calendar or a new one written while the export runs. The fixture gives the editor FakeSurfaces,
 * which keep the video editor's callbacks and the post editor they build, so a test plays the
 * export by firing callbacks itself, in the order a run would. After a callback the tests turn the
 * event loop before they look for the calendar or the post editor. The last test leaves the fakes
 * aside and asks the standard surfaces for the planner's own post editor.
 */
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreationPostCalendar.h"

#include "planner/ui/ContentPostEditor.h"
#include "planner/ui/ContentPostEditorState.h"

#include "library/CreationEditorHost.h"
#include "library/CreationLibraryFixture.h"
#include "library/CreationPostCalendarState.h"

#include "base/DesktopServices.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A post editor that merges the prepared media into its copy and saves it on "Save draft".
class FakePostEditor final : public PostDraftEditor {
public:
    FakePostEditor(const PostEditorSetup& setup, QWidget* parent)
        : PostDraftEditor(parent)
        , setup(setup)
        , post(setup.post)
    {
        auto* layout = new QVBoxLayout(this);
        save = new QPushButton(QStringLiteral("Save draft"), this);
        layout->addWidget(save);
        // The constructor's parameter hides the member of the same name, so this-> is needed to
        // reach the stored copy, which is still alive when the click comes.
        connect(save, &QPushButton::clicked, this, [this] {
            this->setup.store->savePost(post);
            // Passes on the post as the store now holds it, not the local copy. The dereference
            // needs the save above to have put this id in the store, and accept() comes last, once
            // onSave has run.
            this->setup.onSave(*this->setup.store->post(post.id));
            accept();
        });
    }
    // Changes the post only in export mode and only when media is given; an empty optional leaves
    // it as it was.
    void setPreparedMedia(const std::optional<ContentPost>& prepared) override
    {
        if (prepared && setup.exportingCreation)
            post.attachExportMedia(*prepared);
    }
    // Empty values are recorded too, so last() tells the current status.
    void setExportStatus(const std::optional<QString>& value) override { statuses.append(value); }

    PostEditorSetup setup;
    // The working copy that takes the media; setup.post stays as it was handed in.
    ContentPost post;
    QPushButton* save = nullptr;
    QList<std::optional<QString>> statuses;
};

// Keeps the video editor's callbacks so the test can fire them as an export run would.
class FakeSurfaces final : public CreationEditorSurfaces {
public:
    QWidget* videoEditor(const VideoEditorSetup& given, QWidget* parent) override
    {
        // Kept by value, so the callbacks can still be fired after this call. A later video editor
        // would replace them.
        video = given;
        return new QLabel(QStringLiteral("Video editor"), parent);
    }
    QWidget* graphicEditor(const GraphicEditorSetup&, QWidget* parent) override { return new QLabel(QStringLiteral("Graphic editor"), parent); }
    PostDraftEditor* postEditor(const PostEditorSetup& setup, QWidget* parent) override
    {
        editor = new FakePostEditor(setup, parent);
        return editor;
    }

    VideoEditorSetup video;
    // Turns null by itself once the editor is deleted, which is why tests assert it before using
    // it.
    QPointer<FakePostEditor> editor;
};

// Collects nested labels as well, but skips those hidden inside the widget. isVisibleTo() ignores
// whether the widget itself is on screen.
QStringList labelTexts(const QWidget& within)
{
    QStringList texts;
    for (const QLabel* label : within.findChildren<QLabel*>())
        if (label->isVisibleTo(&within))
            texts.append(label->text());
    return texts;
}

// Cells before the first of the month are null in dayButtons(), so counting the leading nulls
// gives the weekday on which the month begins. The size check ends the loop if there is no button
// at all.
int leadingBlanks(const CreationPostCalendar& calendar)
{
    int blanks = 0;
    while (blanks < calendar.dayButtons().size() && !calendar.dayButtons().at(blanks))
        ++blanks;
    return blanks;
}

// Compares whole label texts, so "2" does not find the 20th. Null cells are skipped, and a day the
// month lacks gives null.
QPushButton* dayButton(const CreationPostCalendar& calendar, const QString& dayOfMonth)
{
    for (QPushButton* button : calendar.dayButtons())
        if (button && labelTexts(*button).contains(dayOfMonth))
            return button;
    return nullptr;
}

// Recognises the highlight by its colour as spelled in the style sheet, so a change of that colour
// or its spacing has to be made here too.
bool highlighted(const QPushButton* button)
{
    return button->styleSheet().contains(QStringLiteral("64, 140, 255"));
}

} // namespace

// Holds one shown editor at a time and the ids of the posts it asked to open.
class CreationPostFiling : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // The editor leaves its project and is destroyed while the base fixture's store and
        // content still exist, as it was built on references to them.
        if (editor)
            editor->host().leave();
        editor.reset();
        // processEvents() alone does not deliver deferred deletions here, so they are sent
        // explicitly; the turns after it let work that was already queued run out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        CreationLibraryTest::TearDown();
    }

    void show(const CreationProject& project)
    {
        editor = std::make_unique<CreationEditor>(*store, *content, project, false, desktop, surfaces);
        // The host's hooks are replaced before the window is shown. Confirmations are answered
        // with no at once, so no dialog can hold up a run.
        editor->host().openPost = [this](const QUuid& id) { opened.append(id); };
        editor->host().clock = &clock;
        editor->host().confirm = [](const CreationConfirmation&) { return false; };
        editor->resize(1000, 600);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    // The lambda keeps a reference to begun, so the counter has to live until the export has
    // started. The result is null if no calendar opened.
    CreationPostCalendar* openCalendar(int& begun)
    {
        surfaces.video.onChooseExistingPost([&begun] { ++begun; });
        QCoreApplication::processEvents();
        return editor->postCalendar();
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    FakeSurfaces surfaces;
    std::unique_ptr<CreationEditor> editor;
    QList<QUuid> opened;
};

TEST_F(CreationPostFiling, TheCalendarPicksAPlannedDraftAndStartsTheExport)
{
    const ContentPost planned = draft(ContentKind::video); // planned on 2025-03-20
    show(creation(QStringLiteral("Teaser")));
    int begun = 0;
    CreationPostCalendar* calendar = openCalendar(begun);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->width(), CreationPostCalendar::sheetWidth);
    const QStringList texts = labelTexts(*calendar);
    EXPECT_TRUE(texts.contains(QStringLiteral("Export to a planned post")));
    // One letter stands for each weekday: Saturday and Sunday give two S, Tuesday and Thursday two
    // T.
    EXPECT_EQ(texts.count(QStringLiteral("S")), 2);
    EXPECT_EQ(texts.count(QStringLiteral("T")), 2);
    EXPECT_EQ(calendar->monthLabel()->text(), QStringLiteral("March 2025"));
    EXPECT_EQ(calendar->dayLabel()->text(), QStringLiteral("2025-03-14"));
    EXPECT_EQ(leadingBlanks(*calendar), 6); // March 2025 begins on a Saturday
    // The calendar opens on the 14th, while the draft is planned for the 20th, so the list of the
    // selected day is empty.
    EXPECT_TRUE(calendar->emptyLabel()->isVisible());
    EXPECT_TRUE(highlighted(dayButton(*calendar, QStringLiteral("14"))));
    EXPECT_TRUE(labelTexts(*dayButton(*calendar, QStringLiteral("20"))).contains(QStringLiteral("1 posts")));
    // A day without posts has a label with a single space instead of a count.
    EXPECT_TRUE(labelTexts(*dayButton(*calendar, QStringLiteral("21"))).contains(QStringLiteral(" ")));

    QTest::mouseClick(dayButton(*calendar, QStringLiteral("20")), Qt::LeftButton);
    EXPECT_EQ(calendar->dayLabel()->text(), QStringLiteral("2025-03-20"));
    ASSERT_EQ(calendar->postButtons().size(), 1);
    EXPECT_FALSE(calendar->emptyLabel()->isVisible());
    QCoreApplication::processEvents();
    saveScreen(*calendar);

    // The selected day stays while other months are browsed, highlighted only in its own.
    for (int step = 0; step < 3; ++step)
        QTest::mouseClick(calendar->nextButton(), Qt::LeftButton);
    EXPECT_EQ(calendar->monthLabel()->text(), QStringLiteral("June 2025"));
    EXPECT_EQ(leadingBlanks(*calendar), 0); // June 2025 begins on a Sunday
    // June has a 20th as well, so the highlight must follow the whole date and not the number of
    // the day.
    EXPECT_FALSE(highlighted(dayButton(*calendar, QStringLiteral("20"))));
    EXPECT_EQ(calendar->postButtons().size(), 1);
    for (int step = 0; step < 3; ++step)
        QTest::mouseClick(calendar->previousButton(), Qt::LeftButton);
    EXPECT_TRUE(highlighted(dayButton(*calendar, QStringLiteral("20"))));

    EXPECT_TRUE(labelTexts(*calendar->postButtons().first()).contains(QStringLiteral("Attach here")));
    QTest::mouseClick(calendar->postButtons().first(), Qt::LeftButton);
    EXPECT_EQ(editor->host().exportPostTarget(), planned.id);
    EXPECT_FALSE(editor->host().choosingExportPost());
    // The choice is recorded at once, but the export starts and the calendar goes later. Either a
    // null or a hidden calendar counts as gone, and begun must be exactly 1.
    ASSERT_TRUE(waitUntil([&] { return begun == 1 && (!editor->postCalendar() || !editor->postCalendar()->isVisible()); }));
}

TEST_F(CreationPostFiling, CancelStartsNoExport)
{
    show(creation(QStringLiteral("Teaser")));
    int begun = 0;
    CreationPostCalendar* calendar = openCalendar(begun);
    ASSERT_TRUE(calendar);
    QTest::mouseClick(calendar->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !editor->postCalendar() || !editor->postCalendar()->isVisible(); }));
    EXPECT_FALSE(editor->host().hasSelectedPostExport());
    EXPECT_FALSE(editor->host().exportPostTarget());
    // Gives a start that might still be queued the chance to run, so that the zero below means
    // something.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(begun, 0);
}

TEST_F(CreationPostFiling, ExportAndCreatePostOpensThePostEditorWhileTheExportRuns)
{
    CreationProject project(QStringLiteral("Teaser"), CreationKind::video, clock);
    project.video.destinations = {VideoDestination::tikTok};
    show(store->save(project));

    // No file exists yet: the post editor opens on the start alone and shows the exporting status.
    surfaces.video.onCreatePostStart(true, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(surfaces.editor);
    EXPECT_TRUE(surfaces.editor->setup.exportingCreation);
    EXPECT_EQ(surfaces.editor->statuses.last(), CreationEditorHost::exportingStatus());

    const QUrl file = writeMedia(QStringLiteral("Exports/teaser.mp4"));
    // First the finished file is reported as an export, then it is handed over for the post. The
    // editor that is already open takes it in as a video variant.
    surfaces.video.onExport(file);
    surfaces.video.onCreatePost({file});
    QCoreApplication::processEvents();
    ASSERT_TRUE(surfaces.editor);
    ASSERT_TRUE(surfaces.editor->post.videoVariants);
    EXPECT_EQ(surfaces.editor->post.videoVariants->size(), 1);
    // Read before the click, because saving closes the editor and the pointer may be null
    // afterwards.
    const QUuid id = surfaces.editor->post.id;

    QTest::mouseClick(surfaces.editor->save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return opened == QList<QUuid>{id}; }));
    EXPECT_FALSE(editor->postEditor());
    EXPECT_EQ(store->project(project.id)->linkedPostIDs, QList<QUuid>{id});
    EXPECT_EQ(store->project(project.id)->exports.size(), 1);
}

TEST_F(CreationPostFiling, TheStandardSurfacesOpenThePlannersPostEditorInExportMode)
{
    QList<ContentPost> saved;
    PostDraftEditor* made = CreationEditorSurfaces::standard().postEditor(
        PostEditorSetup{.store = content.get(),
                        .creations = store.get(),
                        .post = draft(ContentKind::video),
                        .exportingCreation = true,
                        .onSave = [&saved](const ContentPost& post) { saved.append(post); }},
        nullptr);
    // Made without a parent, so the unique_ptr owns it; the cast gives null for another type of
    // editor. The local name hides the fixture's member, which stays empty, so TearDown() skips
    // leave().
    std::unique_ptr<ContentPostEditor> editor(qobject_cast<ContentPostEditor*>(made));
    ASSERT_TRUE(editor);
    // A running export blocks saving. The prepared media below ends that, as the click on the save
    // button then goes through without the status being cleared by hand.
    editor->setExportStatus(QStringLiteral("Exporting 1 of 2…"));
    EXPECT_EQ(editor->exportStatusLabel()->text(), QStringLiteral("Exporting 1 of 2…"));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // Starts from the editor's current draft, so only the attachments differ.
    ContentPost prepared = editor->state().draft();
    prepared.attachments = {ContentAttachment::make(writeMedia(QStringLiteral("Exports/Teaser.mp4")))};
    editor->setPreparedMedia(prepared);
    EXPECT_EQ(editor->state().draft().attachments, prepared.attachments);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(content->post(saved.first().id)->attachments, prepared.attachments);
}
