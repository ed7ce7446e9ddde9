/*
 * Tests the editor window around the steps: showing and hiding, the update, export and cancel
 * buttons, the transport, the pickers, the preview mosaic and the voiceover sheet. A recording
 * controller stands in for the media work; a test sets its state, lets its signals update the
 * view, and reads back the calls that the view made. The design comes from a binding that a test
 * can replace at any time, while the current output, the import state and the open sheet live in
 * the view's session.
 */
#include "GuidedViewFixture.h"

#include "guided/ui/GuidedColorControls.h"
#include "guided/ui/GuidedDestinationControls.h"
#include "guided/ui/GuidedPreviewMosaic.h"
#include "guided/ui/GuidedVoiceoverSheet.h"

#include "inspector/ui/VoiceoverPanel.h"

#include "viewer/ui/TimelinePlayerSurface.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"

#include "base/UserDefaults.h"

#include "support/FakeMediaPlayer.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// Visibility is judged relative to root, so labels scrolled out of sight still count, while those
// hidden inside root are left out.
QStringList labelTexts(const QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisibleTo(&root))
            texts.append(label->text());
    return texts;
}
} // namespace

// Showing and hiding the view is what starts and stops its controller.
TEST(VideoEditorView, ShowingConfiguresHidingCancelsAndTheStepsShareOneColumn)
{
    VideoDesign design = guidedDesign();
    design.clips = {guidedClip(4)};
    GuidedViewFixture f(design);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    // The whole list is compared, so showing the view must configure once and call nothing else.
    EXPECT_EQ(f.controller->calls, QStringList{"configure"});

    const QStringList texts = labelTexts(*f.view->stepsColumn());
    for (const char* heading : {"1 · Where is this going?", "2 · Footage & cuts", "3 · Words on screen",
                                "4 · Sound & voice", "5 · Light color adjustments"})
        EXPECT_TRUE(texts.contains(heading)) << heading;
    EXPECT_EQ(f.view->helpLabel()->text(), "One playhead controls every visible preview. Eye controls save processing "
                                           "without removing export destinations.");
    // The steps open at 340 points, between their limits of 310 and 410, and the previews must
    // keep at least 420 of the 1100-point window.
    EXPECT_EQ(f.view->stepsPane()->width(), 340);
    EXPECT_EQ(f.view->stepsPane()->minimumWidth(), 310);
    EXPECT_EQ(f.view->stepsPane()->maximumWidth(), 410);
    EXPECT_GE(f.view->splitter()->widget(1)->width(), 420);
    EXPECT_EQ(layoutFaults(*f.view), QStringList{});
    saveLaidOut(*f.view);

    // The whole column is disabled while busy or importing.
    f.controller->setBusy(true);
    EXPECT_FALSE(f.view->stepsColumn()->isEnabled());
    f.controller->setBusy(false);
    // Sets the importing state without a file, as the controls depend on the flag alone.
    f.view->session().setImporting(true);
    EXPECT_FALSE(f.view->stepsColumn()->isEnabled());
    EXPECT_FALSE(f.view->exportButton()->isEnabled());
    EXPECT_FALSE(f.view->updateButton()->isEnabled());

    f.view->hide();
    // Hiding cancels the controller's work and also ends the import state. Otherwise the column
    // would still be disabled when the view is shown again.
    EXPECT_EQ(f.controller->calls.last(), "cancel");
    EXPECT_FALSE(f.view->session().importing());
    f.view->show();
    EXPECT_EQ(f.controller->calls.last(), "configure");
    EXPECT_TRUE(f.view->stepsColumn()->isEnabled());
}

// Follows the buttons from a design without clips through a running export to a design without
// destinations.
TEST(VideoEditorView, UpdateExportAndCancelReachTheController)
{
    VideoDesign design = guidedDesign({VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::facebookFeed});
    GuidedViewFixture f(design);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    EXPECT_EQ(f.view->exportButton()->text(), "Export 3 outputs");
    // No clips yet.
    EXPECT_FALSE(f.view->updateButton()->isEnabled());
    EXPECT_FALSE(f.view->exportButton()->isEnabled());
    design.clips = {guidedClip(4)};
    // A write replaces the bound design and the view follows by itself, so the buttons are enabled
    // as soon as a clip exists.
    f.binding.write(design);
    ASSERT_TRUE(f.view->updateButton()->isEnabled());
    QTest::mouseClick(f.view->updateButton(), Qt::LeftButton);
    EXPECT_EQ(f.controller->count("prepare"), 1);
    QTest::mouseClick(f.view->exportButton(), Qt::LeftButton);
    ASSERT_EQ(f.controller->exports.size(), 1);
    // The plain export passes no folder of its own and does not ask for a new version.
    EXPECT_EQ(f.controller->exports.first().exportDirectory, std::nullopt);
    EXPECT_FALSE(f.controller->exports.first().saveNewVersion);

    // While busy: progress and Cancel show, and the export is disabled.
    EXPECT_FALSE(f.view->cancelButton()->isVisible());
    // Phase and progress are set directly and send no signal. setBusy and the emitted phaseChanged
    // are what make the view read them.
    f.controller->m_phase = "Exporting 9:16…";
    f.controller->m_progress = 0.4;
    f.controller->setBusy(true);
    emit f.controller->phaseChanged();
    EXPECT_TRUE(f.view->cancelButton()->isVisible());
    EXPECT_TRUE(f.view->progressBar()->isVisible());
    // The bar counts in thousandths, so a progress of 0.4 becomes 400.
    EXPECT_EQ(f.view->progressBar()->value(), 400);
    EXPECT_EQ(f.view->phaseLabel()->text(), "Exporting 9:16…");
    EXPECT_FALSE(f.view->exportButton()->isEnabled());
    EXPECT_FALSE(f.view->qualityPicker()->isEnabled());
    for (GuidedPreviewTile* tile : f.view->mosaic()->tiles())
        EXPECT_FALSE(tile->eyeButton()->isEnabled());
    saveLaidOut(*f.view, "busy");
    EXPECT_EQ(layoutFaults(*f.view), QStringList{});
    QTest::mouseClick(f.view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(f.controller->calls.last(), "cancel");
    // The view hides the button again because the controller is no longer busy after the cancel.
    EXPECT_FALSE(f.view->cancelButton()->isVisible());

    // One output reads in the singular; none disables both and hides the picker.
    design.destinations = {VideoDestination::tikTok};
    f.binding.write(design);
    EXPECT_EQ(f.view->exportButton()->text(), "Export 1 output");
    // The clip is still in the design here, so the disabled buttons come from the missing
    // destinations alone.
    design.destinations = {};
    f.binding.write(design);
    EXPECT_EQ(f.view->exportButton()->text(), "Export 0 outputs");
    EXPECT_FALSE(f.view->exportButton()->isEnabled());
    EXPECT_FALSE(f.view->updateButton()->isEnabled());
    EXPECT_FALSE(f.view->framingPicker()->isVisible());
    EXPECT_TRUE(f.view->mosaic()->emptyText()->isVisible());
    EXPECT_EQ(f.view->mosaic()->emptyText()->text(), "Choose your destinations to create the output previews.");
    saveLaidOut(*f.view, "no-outputs");
}

// Starts with no preview and no length, then gives the controller a player, twelve seconds and a
// playhead at 3.2.
TEST(VideoEditorView, TransportPlaysSeeksAndShowsTheTimeAndStatus)
{
    VideoDesign design = guidedDesign();
    design.clips = {guidedClip(12)};
    GuidedViewFixture f(design);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    // Clips alone do not enable the transport; the controller has to be ready with a player.
    EXPECT_FALSE(f.view->playButton()->isEnabled());
    EXPECT_FALSE(f.view->transport()->isEnabled());
    EXPECT_EQ(f.view->transport()->maximum(), 100); // duration 0 gives 0 … 0.1 s

    f.controller->m_players.insert(design.profiles().first().id(), std::make_shared<FakeMediaPlayer>());
    f.controller->setDuration(12);
    f.controller->setReady(true);
    f.controller->setPosition(3.2);
    EXPECT_TRUE(f.view->playButton()->isEnabled());
    EXPECT_EQ(f.view->timeLabel()->text(), "3.2 / 12.0s");
    // The slider counts whole milliseconds, so 12 seconds become 12000.
    EXPECT_EQ(f.view->transport()->maximum(), 12000);
    QTest::mouseClick(f.view->playButton(), Qt::LeftButton);
    EXPECT_EQ(f.controller->calls.last(), "toggle");
    // The button names what the next press will do, so it reads Pause while playing and Play after
    // the second click.
    EXPECT_EQ(f.view->playButton()->accessibleName(), "Pause");
    QTest::mouseClick(f.view->playButton(), Qt::LeftButton);
    EXPECT_EQ(f.view->playButton()->accessibleName(), "Play");

    f.view->transport()->setFocus();
    // End moves the slider to 12000, which must reach the controller as a seek to 12 seconds, and
    // the time label follows.
    QTest::keyClick(f.view->transport(), Qt::Key_End);
    ASSERT_FALSE(f.controller->seeks.isEmpty());
    EXPECT_EQ(f.controller->seeks.last(), 12);
    EXPECT_EQ(f.view->timeLabel()->text(), "12.0 / 12.0s");

    f.controller->setBusy(true);
    EXPECT_FALSE(f.view->playButton()->isEnabled());
    f.controller->setBusy(false);

    // The status line: the controller's error before the step message.
    EXPECT_FALSE(f.view->statusLabel()->isVisible());
    f.view->session().setMessage("Relinked clip.mov.");
    EXPECT_TRUE(f.view->statusLabel()->isVisible());
    EXPECT_EQ(f.view->statusLabel()->text(), "Relinked clip.mov.");
    // The message is still set at this point, so the changed text shows that the error takes its
    // place rather than waiting for it to clear.
    f.controller->setError("The preview could not be built.");
    EXPECT_EQ(f.view->statusLabel()->text(), "The preview could not be built.");
    EXPECT_TRUE(f.view->statusLabel()->styleSheet().contains(AppStyle::colors().orange.name()));
    saveLaidOut(*f.view);
}

// Steps through both pickers with the keyboard and checks what each one changes.
TEST(VideoEditorView, PreviewQualityAndFramingPickers)
{
    VideoDesign design = guidedDesign({VideoDestination::tikTok, VideoDestination::youtube});
    design.previewShortEdge = 400; // unlisted
    GuidedViewFixture f(design);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    QComboBox* quality = f.view->qualityPicker();
    // A preview size that matches no entry leaves the picker without a selection and the design as
    // it is, rather than jumping to a neighbour.
    EXPECT_EQ(quality->currentIndex(), -1);
    EXPECT_EQ(quality->width(), 180);
    ASSERT_EQ(quality->count(), 3);
    const QList<QPair<QString, int>> options{{"Low", 360}, {"Standard", 540}, {"High", 720}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(quality->itemText(i), options[i].first);
        quality->setFocus();
        // Home gives a fixed start, as nothing is selected yet; each Down then moves one entry on,
        // from 360 to 540 to 720.
        QTest::keyClick(quality, i == 0 ? Qt::Key_Home : Qt::Key_Down);
        EXPECT_EQ(f.binding.value().previewShortEdge, options[i].second);
    }

    QComboBox* framing = f.view->framingPicker();
    const QList<VideoOutputProfile> profiles = f.binding.value().profiles();
    ASSERT_EQ(framing->count(), 2);
    EXPECT_EQ(framing->itemText(1), profiles[1].label());
    framing->setFocus();
    QTest::keyClick(framing, Qt::Key_Down);
    // The framing choice is kept in the session and not in the design, and the mosaic outlines the
    // matching tile.
    EXPECT_EQ(f.view->session().profileID(), profiles[1].id());
    EXPECT_TRUE(f.view->mosaic()->tiles()[1]->isCurrent());
    EXPECT_FALSE(f.view->mosaic()->tiles()[0]->isCurrent());
}

// Five outputs are needed to make the tiles too wide for the mosaic; the end of the test goes back
// to one.
TEST(VideoEditorView, MosaicTilesShareTheWidthAndScrollBelowTheirSmallestWidth)
{
    VideoDesign design = guidedDesign({VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::facebookFeed,
                                       VideoDestination::instagramFeed, VideoDestination::sharedVertical});
    GuidedViewFixture f(design);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    GuidedPreviewMosaic* mosaic = f.view->mosaic();
    ASSERT_EQ(mosaic->tiles().size(), 5);
    // A 700-point mosaic: the window gives the previews pane 700 + 32 of padding.
    f.view->splitter()->setSizes({340, 732 + f.view->splitter()->handleWidth()});
    f.view->resize(340 + 732 + f.view->splitter()->handleWidth(), 720);
    // Resizing takes effect through posted layout events, so the event loop runs briefly before
    // the widths are read.
    QTest::qWait(50);
    ASSERT_EQ(mosaic->viewport()->width(), 700);
    // An equal share would be 700 / 5 = 140, below the smallest tile width of 180. The tiles
    // therefore stay at 180, which needs at least 900 points, and the mosaic scrolls. The scroll
    // bar's height and 10 more points come off the tile height.
    for (GuidedPreviewTile* tile : mosaic->tiles()) {
        EXPECT_EQ(tile->width(), 180);
        EXPECT_EQ(tile->height(), mosaic->height() - mosaic->horizontalScrollBar()->sizeHint().height() - 10);
    }
    EXPECT_TRUE(mosaic->horizontalScrollBar()->isVisible());
    EXPECT_GT(mosaic->horizontalScrollBar()->maximum(), 0);

    // Each tile: its shape, its destinations, the format line and the placeholder.
    const QList<VideoOutputProfile> profiles = design.profiles();
    GuidedPreviewTile* first = mosaic->tiles().first();
    EXPECT_EQ(first->aspectButton()->text(), rawValue(profiles[0].settings.aspect));
    // The expected texts come from the same session functions as the view uses, so this checks
    // that each tile gets its own output, not the wording.
    EXPECT_EQ(first->destinationsLabel()->text(), GuidedEditorSession::destinationText(profiles[0]));
    EXPECT_EQ(first->detailLabel()->text(), GuidedEditorSession::detailText(profiles[0]));
    EXPECT_EQ(first->eyeButton()->toolTip(), "Show or hide this preview without changing exports");
    EXPECT_EQ(first->placeholderText()->text(), "Add footage");
    EXPECT_TRUE(first->isCurrent());
    saveLaidOut(*f.view, "five");

    // The fitted preview: the output's aspect inside the tile's preview area.
    GuidedPreviewTile* wide = mosaic->tiles()[2];
    // Outputs do not follow the order of the destinations: YouTube is the second destination, yet
    // the landscape output is third. The index is therefore confirmed before the 16:9 fit is
    // worked out.
    ASSERT_EQ(profiles[2].settings.aspect, VideoAspect::landscape);
    const QWidget* frame = wide->previewFrame();
    const QSize area = frame->parentWidget()->size();
    const QSizeF fitted = GuidedEditorSession::fittedPreviewSize(area.width(), area.height(), 16.0 / 9);
    // The fitted size is fractional and is rounded to whole points. A width of 160 with enough
    // height, for example, gives 90.
    EXPECT_EQ(frame->size(), fitted.toSize());

    QTest::mouseClick(wide->aspectButton(), Qt::LeftButton);
    EXPECT_EQ(f.view->session().profileID(), profiles[2].id());
    EXPECT_TRUE(mosaic->tiles()[2]->isCurrent());
    EXPECT_FALSE(mosaic->tiles()[0]->isCurrent());
    QTest::mouseClick(wide->eyeButton(), Qt::LeftButton);
    // The eye writes to the design, so a hidden preview is stored with it, while the chosen output
    // stays in the session.
    EXPECT_TRUE(f.binding.value().hiddenPreviewProfiles.contains(profiles[2].id()));
    EXPECT_EQ(mosaic->tiles()[2]->placeholderText()->text(), "Preview hidden");

    design.clips = {guidedClip(3)};
    // The local design is older than the click on the eye, so the hidden set is copied over;
    // otherwise the write would show the preview again.
    design.hiddenPreviewProfiles = f.binding.value().hiddenPreviewProfiles;
    f.binding.write(design);
    // With footage but no player the tile asks for an update. Once a player arrives, the surface
    // takes the place of the text.
    EXPECT_EQ(mosaic->tiles()[0]->placeholderText()->text(), "Update previews");
    f.controller->m_players.insert(profiles[0].id(), std::make_shared<FakeMediaPlayer>());
    emit f.controller->playersChanged();
    EXPECT_TRUE(mosaic->tiles()[0]->surface()->isVisible());
    EXPECT_FALSE(mosaic->tiles()[0]->placeholderText()->isVisible());

    // One output takes the whole width.
    design.destinations = {VideoDestination::youtube};
    f.binding.write(design);
    ASSERT_EQ(mosaic->tiles().size(), 1);
    // A single tile fits, so no scroll bar is needed and just the 10 points come off its height.
    EXPECT_EQ(mosaic->tiles().first()->width(), 700);
    EXPECT_EQ(mosaic->tiles().first()->height(), mosaic->height() - 10);
    // The chosen output is gone: the first one is outlined.
    EXPECT_TRUE(mosaic->tiles().first()->isCurrent());
    saveLaidOut(*f.view, "one");
}

// Opens the sheet through the session and plays the microphone's part through the callbacks the
// sheet hands out.
TEST(VideoEditorView, TheVoiceoverSheetRecordsAgainstThePlayheadAndClosesWithDone)
{
    struct Panel {
        std::function<void(const QUrl&)> onRecording;
        std::function<void()> onStart;
        std::function<void()> onStop;
        QString folder;
    };
    // Shared between the test and the factory, which outlives this scope's other uses of it inside
    // the view. Each opening overwrites the contents, so the callbacks belong to the latest sheet.
    auto panel = std::make_shared<Panel>();
    VideoEditorView::Seams seams;
    seams.makeVoiceoverPanel = [panel](const QString& folder, std::function<void(const QUrl&)> onRecording,
                                       std::function<void()> onStart, std::function<void()> onStop, QWidget* parent) {
        *panel = {std::move(onRecording), std::move(onStart), std::move(onStop), folder};
        auto* widget = new QLabel(QStringLiteral("Microphone panel"), parent);
        // The minimum height gives the layout check a panel with some body.
        widget->setMinimumHeight(80);
        return widget;
    };
    GuidedViewFixture f(guidedDesign(), std::move(seams));
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    f.controller->setPosition(3.2);
    f.view->session().setShowVoice(true);
    GuidedVoiceoverSheet* sheet = f.view->voiceoverSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), 600);
    EXPECT_TRUE(labelTexts(*sheet).contains("Record a voiceover"));
    EXPECT_EQ(sheet->note()->text(), "Playback begins at 3.2 seconds when recording starts. Use headphones to keep "
                                     "playback out of the microphone.");
    // Takes go to a Recordings folder inside the creation folder that GuidedViewFixture gives the
    // view.
    EXPECT_EQ(panel->folder, "/work/creation/Recordings");
    EXPECT_EQ(layoutFaults(*sheet), QStringList{});
    saveLaidOut(*sheet);

    // The note follows the playhead; starting plays, stopping pauses.
    f.controller->setPosition(4.5);
    EXPECT_TRUE(sheet->note()->text().startsWith("Playback begins at 4.5 seconds"));
    panel->onStart();
    EXPECT_EQ(f.controller->calls.last(), "playAll");
    // The start position is fixed when recording starts, so it is 4.5 and not the 3.2 at which the
    // sheet opened.
    EXPECT_EQ(f.view->session().voiceStart(), 4.5);
    panel->onStop();
    EXPECT_EQ(f.controller->calls.last(), "pause");

    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(f.view->session().showVoice());
    // The sheet is gone from the view after Done, so the local pointer must not be used from here
    // on.
    EXPECT_EQ(f.view->voiceoverSheet(), nullptr);

    // A finished take closes the sheet and starts adding the file.
    f.view->session().setShowVoice(true);
    ASSERT_NE(f.view->voiceoverSheet(), nullptr);
    // The file does not exist, so the take gets as far as the import and stops there. The message
    // checked at the end shows that the callback handed the file on before the sheet closed for
    // good.
    panel->onRecording(QUrl::fromLocalFile("/nowhere/take.wav"));
    EXPECT_FALSE(f.view->session().showVoice());
    EXPECT_EQ(f.view->voiceoverSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.view->session().importing(); }));
    EXPECT_EQ(f.view->session().message(), "Choose a local media file.");
}

// Leaves the panel factory empty, so the view builds its own panel.
TEST(VideoEditorView, TheVoiceoverSheetHoldsTheVoiceoverPanelByDefault)
{
    // In-memory defaults keep the panel away from the user's stored settings. The inner block
    // destroys the view before the standard defaults are put back.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    {
        GuidedViewFixture f(guidedDesign());
        f.view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
        // Opening twice shows that closing with Done leaves the view able to build a complete new
        // sheet.
        for (int opening = 0; opening < 2; ++opening) {
            f.view->session().setShowVoice(true);
            GuidedVoiceoverSheet* sheet = f.view->voiceoverSheet();
            ASSERT_NE(sheet, nullptr);
            auto* panel = qobject_cast<VoiceoverPanel*>(sheet->panel());
            ASSERT_NE(panel, nullptr);
            // The sheet is the panel's parent and so deletes it along with itself.
            EXPECT_EQ(panel->parentWidget(), sheet);
            EXPECT_EQ(panel->outputDirectory(), QUrl::fromLocalFile("/work/creation/Recordings"));
            // Layout and visibility are checked on the first opening; the second one repeats the
            // panel's type, parent and folder.
            if (opening == 0) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
                EXPECT_TRUE(panel->isVisibleTo(sheet));
                EXPECT_TRUE(panel->recordButton()->isVisibleTo(sheet));
                EXPECT_EQ(layoutFaults(*sheet), QStringList{});
                saveLaidOut(*sheet);
            }
            QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
            EXPECT_FALSE(f.view->session().showVoice());
            EXPECT_EQ(f.view->voiceoverSheet(), nullptr);
        }
    }
    UserDefaults::setStandard(nullptr);
}
