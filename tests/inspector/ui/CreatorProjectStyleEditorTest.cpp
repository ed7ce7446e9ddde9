/*
 * Drives the project style editor with simulated clicks and keys and checks what it shows and what
 * it writes. The fixture holds one video design, which the editor's state reads through a getter
 * and replaces through a setter that logs the write. A test that changes the design under an open
 * editor calls refresh() afterwards to bring the widgets up to date. Preview frames come from a
 * coroutine that a test can hold at a gate or make fail, so a look run can be examined while it
 * loads and after it ends.
 */
#include "inspector/ui/CreatorProjectStyleEditor.h"

#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/CreatorLookGallery.h"
#include "inspector/ui/CreatorTextStyleGallery.h"
#include "inspector/ui/VideoEffectRack.h"
#include "inspector/TextStyleGalleryModel.h"

#include "model/VideoEditorError.h"

#include "assets/ui/CreatorFontBrowser.h"
#include "assets/ui/CreatorFontChooser.h"

#include "support/FutureGate.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"

#include "base/EnumRaw.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

namespace {

// A still with colour, light and shade, so each look shows.
QImage picture(QColor sky)
{
    // The sky colour is pure at the top edge and blends into orange by 60% of the height, which is
    // row 162. A pixel near the top therefore tells which sky, and so which request, made the
    // picture.
    QImage image(480, 270, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 270);
    gradient.setColorAt(0, sky);
    gradient.setColorAt(0.6, QColor(250, 170, 90));
    gradient.setColorAt(1, QColor(40, 30, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 230, 150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(330, 150), 45, 45);
    painter.setBrush(QColor(30, 90, 60));
    painter.drawRect(0, 200, 480, 70);
    return image;
}

// Each test gets a fresh fixture, so designs, presets and counters don't carry over. The callbacks
// given to the editor capture `this`; the tests keep their editors in local variables, which are
// destroyed before the fixture is.
class CreatorProjectStyleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor and stored() both work on this profile, so a style the editor writes is found
        // again by the checks.
        profile = design.profiles().first().id();
    }

    // Answers at once unless held; each answer shows its request number's sky.
    LookGalleryRun::LoadFrame frames()
    {
        return [this]() -> QCoro::Task<QImage> {
            // The number is taken before any wait and kept in a local, so a held request still
            // answers with its own sky after later requests have raised the counter.
            const int request = ++requests;
            if (held) {
                // Named before it is awaited: g++ 12 destroys temporaries of a co_await expression twice.
                const QFuture<void> opened = gate.wait();
                co_await opened;
            }
            // Tested after the gate, so a held request would fail only once the gate opens. The
            // exception travels through the task to whoever awaits it.
            if (failure)
                throw VideoEditorError(*failure);
            co_return picture(sky(request));
        };
    }
    // Request 1 has a red value of 90 and later ones 230, far enough apart to tell the pictures by
    // one channel.
    static QColor sky(int request) { return request == 1 ? QColor(90, 150, 230) : QColor(230, 60, 120); }

    // The loader is a parameter because one test passes an empty one to get an editor without a
    // frame source.
    std::unique_ptr<CreatorProjectStyleEditor> make(LookGalleryRun::LoadFrame loadFrame)
    {
        auto* state = new ProjectStyleEditorState(
            {[this] { return design; },
             [this](const VideoDesign& next) {
                 // The whole design is replaced, not one field, so each logged entry is a complete
                 // snapshot that can be compared with the one before it.
                 design = next;
                 writes.append(next);
             }},
            [this] { return profile; }, std::move(loadFrame), [this] { ++dismissed; }, &defaults, &uuids);
        auto editor = std::make_unique<CreatorProjectStyleEditor>(state);
        editor->resize(620, 720); // the floating panel's size
        editor->show();
        // ASSERT needs a function that returns void, so a window that never appears is only
        // recorded as a failure here and the editor is returned all the same.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        return editor;
    }

    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // A click without a position lands in the widget's centre, which in a wide check box can
        // lie beyond its label and miss. The left end, where the indicator is, works at any width.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }
    // A failed ASSERT in here leaves only this helper, not the test that called it, so the test
    // would go on with the wrong page.
    static void showPage(CreatorProjectStyleEditor& editor, const QString& page)
    {
        QAbstractButton* button = editor.pageButton(page);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(editor.state().page(), page);
    }
    // A missing gallery counts as not finished, so on another page this waits the full ten seconds
    // and returns false. A run that failed has also stopped loading and gives true; callers must
    // look at the images or the failure label to tell the two apart.
    static bool runFinishes(CreatorProjectStyleEditor& editor)
    {
        return QTest::qWaitFor([&] { return editor.lookGallery() && !editor.lookGallery()->run().loading(); }, 10000);
    }
    // The faults once the layouts have caught up with the last change.
    static QStringList settledFaults(QWidget& editor)
    {
        QCoreApplication::processEvents();
        return layoutFaults(editor);
    }
    // Reads the design rather than the widgets, so it shows what was really written. Use `->` on
    // the result only after an edit has stored a style, since an empty optional must not be
    // dereferenced.
    std::optional<VideoProjectStyle> stored() const { return CaptionStyles::projectStyleChoice(design, profile); }

    VideoDesign design;
    // One entry for each call of the setter. Changes a test makes to `design` directly are not
    // logged, so the counts cover the editor's writes alone.
    QList<VideoDesign> writes;
    std::optional<QString> profile;
    MemoryUserDefaults defaults;
    SequentialUuidSource uuids;
    // The dismiss callback only counts; it doesn't close the editor, so one test can dismiss it
    // more than once.
    int dismissed = 0;
    FutureGate gate;
    // Read when a request starts, so it must be set before the page or the refresh button starts
    // the run that is to wait.
    bool held = false;
    int requests = 0;
    std::optional<QString> failure;
};

// One long sequence on a single editor: each block starts from the style the block before it left,
// so moving or removing a step changes what the later checks should expect.
TEST_F(CreatorProjectStyleEditorTest, TextStylesPageEditsTheStyleAndSavesPresets)
{
    auto editor = make(frames());
    // The margins are equal on both sides: (620 - 560) / 2 = 30 across and (720 - 700) / 2 = 10
    // down.
    EXPECT_EQ(editor->doneButton()->parentWidget()->geometry(), QRect(30, 10, 560, 700)) << "centred in the panel";
    EXPECT_EQ(editor->hintLabel()->text(),
              QStringLiteral("Click a style to apply it. Click it again to restore your original typography."));
    EXPECT_TRUE(editor->pageButton(QStringLiteral("Text Styles"))->isChecked());
    ASSERT_NE(editor->textStyleGallery(), nullptr);
    // Only the page in view has its gallery; the other accessor gives null.
    EXPECT_EQ(editor->lookGallery(), nullptr);
    EXPECT_FALSE(editor->applyToggle()->isChecked());
    EXPECT_EQ(editor->textStyleGallery()->styles()->selected(), std::nullopt);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->savedNoticeLabel()->isVisible());
    EXPECT_FALSE(editor->presetsButton()->isVisible());
    // With no style stored, the fields already show the default one. Switching the toggle on
    // stores that same default, which is why the selection then reads "My style".
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("My style"));
    EXPECT_EQ(editor->finishPicker()->itemText(0), QStringLiteral("Plain"));
    EXPECT_EQ(editor->finishPicker()->currentText(), QStringLiteral("Plain"));
    EXPECT_EQ(editor->animationPicker()->currentText(), QStringLiteral("Word Pop"));
    EXPECT_EQ(editor->finishPicker()->count(), 4);
    EXPECT_EQ(editor->animationPicker()->count(), 5);
    EXPECT_EQ(settledFaults(*editor), QStringList{});

    // The toggle stores the default style.
    click(editor->applyToggle());
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(stored(), VideoProjectStyle());
    EXPECT_TRUE(editor->applyToggle()->isChecked());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->textStyleGallery()->styles()->selected(), QStringLiteral("My style"));

    // A gallery click applies a starter; the fields follow.
    const VideoProjectStyle starter = VideoProjectStyle::starters()[2];
    CreatorTextStyleGallery* gallery = editor->textStyleGallery();
    // Cells follow the order of the starters, so cell 2 is starters()[2]. An item view takes its
    // mouse events on the viewport, so the click is sent there and not to the gallery.
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, gallery->cellRect(2).center());
    EXPECT_EQ(stored(), starter);
    EXPECT_EQ(gallery->styles()->selected(), starter.name);
    EXPECT_EQ(editor->nameField()->text(), starter.name);

    // Typing, the finish and the animation each write the style.
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), QStringLiteral("Stage"));
    EXPECT_EQ(stored()->name, QStringLiteral("Stage"));
    editor->finishPicker()->setFocus();
    // Home goes to "Plain" whatever finish the starter had, and Down then moves one step to the
    // outline, so the result doesn't depend on the starter.
    QTest::keyClick(editor->finishPicker(), Qt::Key_Home);
    QTest::keyClick(editor->finishPicker(), Qt::Key_Down);
    EXPECT_EQ(stored()->treatment, VideoTextTreatment::outline);
    editor->animationPicker()->setFocus();
    // End picks the last of the five animations, again independent of the starter's own.
    QTest::keyClick(editor->animationPicker(), Qt::Key_End);
    EXPECT_EQ(stored()->animation, CaptionStyle::wordRise);
    EXPECT_EQ(gallery->styles()->selected(), QStringLiteral("Stage"));

    // Save: stored with the look, the notice and the menu show; the project is unchanged.
    const qsizetype before = writes.size();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EXPECT_EQ(writes.size(), before);
    const QList<CreatorStylePreset> saved = CreatorStylePreset::saved(defaults);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].style, *stored());
    EXPECT_EQ(saved[0].look, design.look);
    EXPECT_TRUE(editor->savedNoticeLabel()->isVisible());
    EXPECT_EQ(editor->savedNoticeLabel()->text(), QStringLiteral("Saved on this computer"));
    EXPECT_TRUE(editor->presetsButton()->isVisible());
    ASSERT_EQ(editor->presetsMenu()->actions().size(), 1);
    EXPECT_EQ(editor->presetsMenu()->actions()[0]->text(), QStringLiteral("Stage"));
    EXPECT_EQ(settledFaults(*editor), QStringList{});
    saveScreen(*editor, QStringLiteral("text-styles"));
    QScrollBar* scroll = editor->scrollArea()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    saveScreen(*editor, QStringLiteral("text-styles-fields"));
    scroll->setValue(0);

    // Off, then a typed edit switches it back on and hides the notice.
    click(editor->applyToggle());
    EXPECT_FALSE(editor->applyToggle()->isChecked());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // The field kept "Stage" while the style was off, so one more key gives "Stage!" and stores
    // the style again.
    QTest::keyClicks(editor->nameField(), QStringLiteral("!"));
    EXPECT_TRUE(editor->applyToggle()->isChecked());
    EXPECT_EQ(stored()->name, QStringLiteral("Stage!"));
    EXPECT_FALSE(editor->savedNoticeLabel()->isVisible());

    // "My styles" brings the preset back: the style, then the look.
    design.look = {VideoLook::mono, 0.5, false};
    editor->refresh();
    const qsizetype beforePreset = writes.size();
    editor->presetsMenu()->actions()[0]->trigger();
    ASSERT_EQ(writes.size(), beforePreset + 2);
    EXPECT_EQ(stored()->name, QStringLiteral("Stage"));
    EXPECT_EQ(design.look, saved[0].look);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Stage"));

    // The font chooser writes the style's font.
    CreatorFontChooser& chooser = *editor->fontChooser();
    // A fixed source of two names keeps the list independent of the fonts installed on the
    // machine. It is set before the browser opens.
    CreatorFontSource fonts;
    fonts.registerBundled = [] {};
    fonts.names = [] { return QStringList{QStringLiteral("Anton-Regular"), QStringLiteral("BebasNeue-Regular")}; };
    fonts.importedNames = [] { return QStringList{}; };
    chooser.setFontSource(fonts);
    chooser.openBrowser();
    QListView& list = *chooser.browser()->list();
    // The row is found by its label because the list shows "Bebas Neue" while the style stores
    // "BebasNeue-Regular". If no row matches, nothing is clicked and the check after the loop
    // fails.
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == QStringLiteral("Bebas Neue"))
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
    }
    EXPECT_EQ(stored()->font, QStringLiteral("BebasNeue-Regular"));

    // Return is "Done", but not inside the font browser's popup.
    editor->activateWindow();
    // Focus and window shortcuts take effect only in an active window, so the test waits for
    // activation before it sends Return. It does so again once the popup has closed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    chooser.openBrowser();
    ASSERT_TRUE(chooser.browserVisible());
    chooser.browser()->searchField()->setFocus();
    QTest::keyClick(chooser.browser()->searchField(), Qt::Key_Return);
    EXPECT_EQ(dismissed, 0);
    chooser.closeBrowser();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    editor->nameField()->setFocus();
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    EXPECT_EQ(dismissed, 1);
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(CreatorProjectStyleEditorTest, VideoLooksPageChoosesLooksAndSetsTheIntensity)
{
    // Set before the editor is made, with the look off, so the checks can tell a marked preset
    // from a look that is switched on.
    design.look = {VideoLook::warm, 0.5, false};
    auto editor = make(frames());
    showPage(*editor, QStringLiteral("Video Looks"));
    EXPECT_EQ(editor->textStyleGallery(), nullptr);
    CreatorLookGallery* gallery = editor->lookGallery();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(runFinishes(*editor));
    // One frame request yields all ten previews, which is why choosing another look later needs no
    // new request.
    EXPECT_EQ(gallery->run().images().size(), 10);
    EXPECT_FALSE(gallery->progress()->isVisible());
    EXPECT_FALSE(gallery->failureLabel()->isVisible());
    EXPECT_TRUE(gallery->refreshButton()->isEnabled());
    EXPECT_EQ(gallery->refreshButton()->toolTip(), QStringLiteral("Refresh previews from the playhead"));
    EXPECT_TRUE(editor->presetsRow()->isVisible());

    // The outline follows the preset while the look is off; the line describes the preset.
    QAbstractItemModel* looks = gallery->looks();
    for (int n = 0; n < looks->rowCount(); ++n) {
        // Rows follow the order of the enum's cases; row 4, clicked below, is mono.
        const VideoLook look = allCases<VideoLook>()[n];
        const QModelIndex cell = looks->index(n, 0);
        EXPECT_EQ(cell.data(CreatorLookGallery::SelectedRole).toBool(), look == VideoLook::warm);
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), detail(look));
        EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Apply ") + rawValue(look) + " look");
    }
    EXPECT_EQ(gallery->detailLabel()->text(), detail(VideoLook::warm));
    EXPECT_EQ(editor->intensityLabel()->text(), QStringLiteral("50%"));
    EXPECT_FALSE(editor->lookEnabled()->isChecked());

    // Choosing writes the preset, then switches the look on; the amount stays.
    QTest::mouseClick(gallery->grid()->viewport(), Qt::LeftButton, {}, gallery->cellRect(4).center());
    ASSERT_EQ(writes.size(), 2);
    // Both entries are complete designs: the first has mono with the switch still off, the second
    // keeps mono and turns it on. The amount of 0.5 passes through both.
    EXPECT_EQ(writes[0].look, (VideoLookSettings{VideoLook::mono, 0.5, false}));
    EXPECT_EQ(writes[1].look, (VideoLookSettings{VideoLook::mono, 0.5, true}));
    EXPECT_TRUE(editor->lookEnabled()->isChecked());
    EXPECT_TRUE(looks->index(4, 0).data(CreatorLookGallery::SelectedRole).toBool());
    EXPECT_EQ(gallery->detailLabel()->text(), detail(VideoLook::mono));
    EXPECT_EQ(requests, 1) << "choosing starts no run";

    // The row edits the project look.
    click(editor->lookEnabled());
    EXPECT_FALSE(design.look.enabled);
    editor->intensitySlider()->setFocus();
    QTest::keyClick(editor->intensitySlider(), Qt::Key_End);
    EXPECT_EQ(design.look.amount, 1);
    EXPECT_EQ(editor->intensityLabel()->text(), QStringLiteral("100%"));
    // The label cuts the fraction off instead of rounding: 0.999 gives 99.9, shown as 99%.
    // Rounding would claim 100% for a look that is not at full strength.
    design.look.amount = 0.999;
    editor->refresh();
    EXPECT_EQ(editor->intensityLabel()->text(), QStringLiteral("99%"));
    EXPECT_EQ(design.look.preset, VideoLook::mono);
    EXPECT_EQ(settledFaults(*editor), QStringList{});
    saveScreen(*editor, QStringLiteral("video-looks"));

    // Refresh: placeholders and progress until the new frame's looks arrive.
    held = true;
    QTest::mouseClick(gallery->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(gallery->run().images().isEmpty());
    EXPECT_TRUE(gallery->progress()->isVisible());
    EXPECT_FALSE(gallery->refreshButton()->isEnabled());
    gate.open();
    ASSERT_TRUE(runFinishes(*editor));
    EXPECT_EQ(gallery->run().images().size(), 10);
    EXPECT_TRUE(gallery->refreshButton()->isEnabled());
}

TEST_F(CreatorProjectStyleEditorTest, LookRunsThatFailShowTheirSentence)
{
    // Set before the page opens, because opening it starts the run.
    failure = QStringLiteral("Load a video preview first.");
    auto editor = make(frames());
    showPage(*editor, QStringLiteral("Video Looks"));
    ASSERT_TRUE(runFinishes(*editor));
    CreatorLookGallery* gallery = editor->lookGallery();
    EXPECT_TRUE(gallery->failureLabel()->isVisible());
    EXPECT_EQ(gallery->failureLabel()->text(), QStringLiteral("Load a video preview first."));
    EXPECT_TRUE(gallery->refreshButton()->isEnabled());
    // The cells stay in the model after a failure; they only have no picture.
    EXPECT_TRUE(gallery->looks()->index(0, 0).data(CreatorLookGallery::PreviewRole).value<QImage>().isNull());
    EXPECT_EQ(settledFaults(*editor), QStringList{});
    saveScreen(*editor, QStringLiteral("failed-look-run"));

    // Without a frame source the refresh stays off.
    auto sourceless = make({});
    showPage(*sourceless, QStringLiteral("Video Looks"));
    ASSERT_TRUE(runFinishes(*sourceless));
    EXPECT_EQ(sourceless->lookGallery()->failureLabel()->text(),
              QStringLiteral("Open this panel with a loaded video to see frame previews."));
    EXPECT_FALSE(sourceless->lookGallery()->refreshButton()->isEnabled());
}

TEST_F(CreatorProjectStyleEditorTest, LeavingTheLooksPageMidRunDropsThatRun)
{
    held = true;
    auto editor = make(frames());
    showPage(*editor, QStringLiteral("Video Looks"));
    // The pointer turns null when the gallery is deleted, which tells a destroyed gallery from one
    // that is merely hidden.
    QPointer<CreatorLookGallery> first = editor->lookGallery();
    ASSERT_EQ(requests, 1);
    showPage(*editor, QStringLiteral("Text Styles"));
    EXPECT_TRUE(first.isNull()) << "leaving the page drops its gallery";
    showPage(*editor, QStringLiteral("Video Looks"));
    // Coming back starts a new run with its own request, while request 1 is still waiting at the
    // gate.
    ASSERT_EQ(requests, 2);
    EXPECT_TRUE(editor->lookGallery()->run().images().isEmpty());
    gate.open(); // both requests are answered
    ASSERT_TRUE(runFinishes(*editor));
    const QImage original = editor->lookGallery()->run().images().value(VideoLook::original);
    ASSERT_FALSE(original.isNull());
    // Near the top the red value is close to 90 in request 1's picture and close to 230 in request
    // 2's, so a limit of 200 separates them. A low value would mean that the dropped run's answer
    // had reached the new gallery.
    EXPECT_EQ(QColor(original.pixel(10, 2)).red() > 200, true) << "the second request's frame";
    EXPECT_EQ(settledFaults(*editor), QStringList{});
    saveScreen(*editor, QStringLiteral("finished-look-run"));
}

TEST_F(CreatorProjectStyleEditorTest, MasterFXPageHidesThePresetsAndStartsCollapsed)
{
    auto editor = make(frames());
    // The save button works only while a style is applied, so the toggle comes first. The save
    // raises the notice that the end of this test looks for.
    click(editor->applyToggle());
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    showPage(*editor, QStringLiteral("Master FX"));
    EXPECT_FALSE(editor->presetsRow()->isVisible());
    DisclosureGroup* video = editor->masterVideoGroup();
    DisclosureGroup* audio = editor->masterAudioGroup();
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(video->header()->text(), QStringLiteral("Master Video FX · complete picture"));
    EXPECT_EQ(audio->header()->text(), QStringLiteral("Master Audio FX · complete mix"));
    EXPECT_FALSE(video->isExpanded());
    EXPECT_FALSE(audio->isExpanded());
    // A collapsed group still has its rack, so the rack can be asked about its state before it is
    // ever seen.
    EXPECT_FALSE(editor->masterVideoRack()->isVisible());
    EXPECT_FALSE(editor->masterVideoRack()->state()->offersAutoWhiteBalance());

    QTest::mouseClick(video->header(), Qt::LeftButton);
    QTest::mouseClick(audio->header(), Qt::LeftButton);
    EXPECT_TRUE(editor->masterVideoRack()->isVisible());
    EXPECT_TRUE(editor->masterAudioRack()->isVisible());
    QStringList notes;
    // Only visible labels are collected, so a note inside a group that failed to expand would not
    // count.
    for (QLabel* label : editor->findChildren<QLabel*>())
        if (label->isVisible())
            notes << label->text();
    EXPECT_TRUE(notes.contains(QStringLiteral("Runs after all video, graphics, and titles in every format. Complex "
                                              "effects can take longer to preview.")));
    EXPECT_TRUE(notes.contains(QStringLiteral("Processes all audible tracks together, after their inserts and before "
                                              "the master fader. Effects are prepared locally.")));
    EXPECT_EQ(settledFaults(*editor), QStringList{});
    saveScreen(*editor, QStringLiteral("master-fx"));

    // The panel's own state outlives hiding.
    editor->hide();
    editor->show();
    // The notice's label belongs to the Text Styles page, so it is checked through the state here
    // and by the label once that page is back.
    EXPECT_EQ(editor->state().page(), QStringLiteral("Master FX"));
    EXPECT_TRUE(editor->state().savedNotice());
    showPage(*editor, QStringLiteral("Text Styles"));
    EXPECT_TRUE(editor->savedNoticeLabel()->isVisible());
}

} // namespace
