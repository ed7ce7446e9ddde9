/*
 * Runs the inspector's video and audio clip pages inside a real panel on a recording session, and
 * checks what they show and what they write. Each test adjusts the shared design through edit(),
 * calls makePanel() with a selection, operates the widgets by mouse or keyboard, then reads the
 * result back from the design binding or the session. Edits made while a panel is open must update
 * the page in place, so tests keep their page pointers across them. The source audio section loads
 * in the background, which is why makePanel() and TearDown() wait for it.
 */
#include "inspector/ui/AudioClipInspectorPage.h"
#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/ClipInspectorHeader.h"
#include "inspector/ui/ClipSpeedRow.h"
#include "inspector/ui/InspectorFrame.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/SourceAudioInspector.h"
#include "inspector/ui/VideoClipInspectorPage.h"

#include "editor/session/RecordingSessionFixture.h"

#include "support/EventLoopWait.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "viewer/ui/FramingPositionPad.h"
#include "viewer/ui/FramingZoomSlider.h"

#include "base/FileDialogs.h"

#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace TimelineTestProject;

namespace {

// Ids of the two tracks that pagesDesign() adds, kept here so that the track picker tests can name
// the track a clip should land on.
const QUuid video2 = uid(30);
const QUuid audio2 = uid(31);

// Two clips on the primary video track, the first with a companion audio clip, a second video and
// audio track, and an independent music clip.
VideoDesign pagesDesign()
{
    // Clip 1 starts at 0 and uses its source from 2 to 6, so it lasts 4 seconds at normal speed.
    // Music clip 4 runs from 0 to 5. The duration texts expected in the tests come from these
    // numbers.
    VideoDesign design;
    VideoClip first = clip(1, 0, 2, 6);
    VideoAudioClip partner = sound(3, 0, 2, 6);
    partner.role = VideoAudioRole::source;
    // Pairs the two with the link off, so the tests start from "Link video && audio". This has to
    // happen before the lists below are filled, since they take copies of both clips.
    pair(first, partner, false);
    design.clips = {first, clip(2, 4, 3)};
    design.audio = {partner, sound(4, 0, 0, 5)};
    // The second video track goes in at index 1, right after the primary one, and the second audio
    // track at the end. The picker tests rely on this order.
    design.tracks.insert(1, VideoTimelineTrack(video2, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(audio2, QStringLiteral("Audio 2"), VideoTrackKind::audio));
    return design;
}

bool shows(const QWidget* widget)
{
    // isVisible() is true when the widget and its parents are shown, so a row inside a hidden half
    // counts as not shown. A null pointer also gives false, which means a negative check passes
    // for a row that does not exist.
    return widget && widget->isVisible();
}

QStringList entries(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

void commit(NumberField* field, const QString& text)
{
    // Selecting the old text first makes the typed text replace it rather than add to it. Return
    // then commits the field.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Fixture that puts the two clip pages on a live session. It supplies the framing bindings and
// calls the session needs, logs the framing calls, and owns the panel under test.
class ClipInspectorPages : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        // The pages format numbers with the default locale, so it is pinned here to get "4.00s" on
        // any machine. TearDown() puts the system's locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        start(pagesDesign());
        // The framing of a clip in one output lives in its frames; the calls record what reached them.
        session->setFrameBindingSource([this](const QUuid& clipID, const QString& profileID) {
            // The clip is looked up by id at the time of each read or write, not captured, because
            // edits can replace or move the clips in the list.
            return FramingBinding{[this, clipID, profileID] {
                                      for (const VideoClip& c : binding->value().clips)
                                          if (c.id == clipID)
                                              return c.frames.value(profileID, VideoFraming());
                                      // A clip that is gone reads as a default framing, the same
                                      // as a clip with no entry for this output.
                                      return VideoFraming();
                                  },
                                  [this, clipID, profileID](const VideoFraming& framing) {
                                      // Framing writes go through edit() like other changes, so an
                                      // open page hears about them.
                                      edit([&](VideoDesign& d) {
                                          for (VideoClip& c : d.clips)
                                              if (c.id == clipID)
                                                  c.frames[profileID] = framing;
                                      });
                                  }};
        });
        // The three calls mark the start of a framing gesture, its end, and one applied framing.
        // The last one logs first and then writes through the binding above, so a test can check
        // both the call order and the stored result.
        session->setFramingCalls({[this](const QUuid&, const QString& profileID) { framingLog << "begin " + profileID; },
                                  [this] { framingLog << QStringLiteral("end"); },
                                  [this](const QUuid& clipID, const QString& profileID, const VideoFraming& framing) {
                                      framingLog << "apply " + profileID;
                                      session->frameBinding(clipID, profileID).set(framing);
                                  }});
    }
    void TearDown() override
    {
        // The panel goes first so that its sections can start no more loads. The wait then lets
        // running ones finish, so they do not carry over into the next test.
        panel.reset();
        EXPECT_TRUE(waitUntil([] { return SourceAudioInspectorState::runningLoads() == 0; }, 30));
        QLocale::setDefault(QLocale::system());
    }

    void makePanel(const VideoTimelineSelection& item)
    {
        // The table tells the panel which page to build for a kind of selection. Just the two clip
        // pages are registered here.
        InspectorPageTable pages;
        pages.insert(InspectorPageKind::video, &VideoClipInspectorPage::make);
        pages.insert(InspectorPageKind::audio, &AudioClipInspectorPage::make);
        // A second call replaces the earlier panel and destroys it, so page and section pointers
        // taken from that one must not be used afterwards.
        panel = std::make_unique<InspectorPanel>(*session, pages);
        panel->resize(320, 900);
        panel->show();
        // The checks rely on visible widgets, so the window has to be exposed before the selection
        // is made. This assertion also requires the function to return void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        session->setRegionSelection(item);
        QApplication::processEvents();
        // The source audio section reads its source in the background; its rows settle first.
        for (SourceAudioInspector* section : panel->findChildren<SourceAudioInspector*>()) {
            // A section that has not started loading counts as settled; waiting on it would gain
            // nothing.
            const bool settled = !section->state()->started() ||
                                 waitUntil([section] { return !section->state()->loading(); });
            EXPECT_TRUE(settled);
        }
        QApplication::processEvents();
        QApplication::processEvents();
    }

    VideoClipInspectorPage* videoPage() const { return panel->page()->findChild<VideoClipInspectorPage*>(); }
    AudioClipInspectorPage* audioPage() const { return panel->page()->findChild<AudioClipInspectorPage*>(); }
    // Index 0 is the clip with uid(1), the one most video tests select.
    const VideoClip& stored(int index = 0) const { return binding->value().clips[index]; }

    // A real file for a clip's source, so that it resolves.
    QString existingFile(const QString& name)
    {
        // The file closes when it goes out of scope. Its one byte makes the path exist but is not
        // media, which the separate audio test relies on.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }

    // The directory and its files are removed when the fixture is destroyed, so paths from
    // existingFile() last for one test.
    QTemporaryDir folder;
    QStringList framingLog;
    std::unique_ptr<InspectorPanel> panel;
};

TEST_F(ClipInspectorPages, VideoPageRowsInOrderForAMissingRedSource)
{
    // The path is set before the panel exists, so the page is built with it. The .R3D ending
    // brings up the RED button, and the file not existing brings up the missing notice.
    edit([](VideoDesign& d) { d.clips[0].source.path = QStringLiteral("/media/A001_C002.R3D"); });
    makePanel(VideoTimelineSelection::video(uid(1)));
    VideoClipInspectorPage* page = videoPage();
    ASSERT_NE(page, nullptr);
    ClipInspectorHeader* header = page->header();
    EXPECT_EQ(header->fileName()->text(), QStringLiteral("A001_C002.R3D"));
    // Plain text keeps a file name that contains markup characters from being rendered as rich
    // text.
    EXPECT_EQ(header->fileName()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(shows(header->rawButton()));
    EXPECT_EQ(header->rawButton()->text(), QStringLiteral("RED RAW Controls…"));
    EXPECT_TRUE(shows(header->missingMedia()));
    EXPECT_EQ(header->missingMedia()->text(), QStringLiteral("Source missing. Relink before export."));
    EXPECT_TRUE(shows(header->linkButton()));
    // Qt reads a single & in a button's text as a shortcut marker, so the doubled one is what
    // appears as "&" on screen.
    EXPECT_EQ(header->linkButton()->text(), QStringLiteral("Link video && audio"));
    EXPECT_EQ(header->settingsLinkButton()->text(), QStringLiteral("Link clip settings"));
    // Source 2 to 6 at speed 1 gives 4.00s.
    EXPECT_EQ(page->speedRow()->button()->text(), QStringLiteral("100% · 4.00s"));
    EXPECT_FALSE(shows(page->freezeRow()));
    EXPECT_TRUE(shows(page->separateAudioButton()));
    // Revealing the clip's inspector turned to Edit; Effects holds the rack. The halves are one
    // choice, announced as radio buttons.
    for (QPushButton* segment : {page->editSegment(), page->effectsSegment()})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(segment)->role(), QAccessible::RadioButton);
    EXPECT_TRUE(page->editSegment()->isChecked());
    EXPECT_TRUE(shows(page->editHalf()));
    // The page follows the session's setting, so no click on the segment is needed here.
    session->setInspectorPage(QStringLiteral("Effects"));
    EXPECT_TRUE(page->effectsSegment()->isChecked());
    EXPECT_TRUE(shows(page->effectsHalf()));
    EXPECT_FALSE(shows(page->editHalf()));
    EXPECT_FALSE(shows(page->projectColor())) << "neutral project colour";
    // Lets the layout settle after the switch to Effects, since the positions below are measured
    // from it.
    QApplication::processEvents();

    // Top to bottom: name, RED button, "This clip", notice, link, settings link, speed, separate, halves.
    const QList<QWidget*> order{header->fileName(), header->rawButton(), header->trackEffectsButton(),
                                header->missingMedia(), header->linkButton(), header->settingsLinkButton(),
                                page->speedRow(), page->separateAudioButton(), page->effectsSegment(),
                                page->effectsHalf()};
    // Positions are mapped to the panel because the widgets have different parents. The comparison
    // is strict, so two rows at the same height fail as well as two in the wrong order.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1]->mapTo(panel.get(), QPoint()).y(), order[i]->mapTo(panel.get(), QPoint()).y()) << i;
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("red-missing"));

    // The button hands the clip's id to the session, which is how the RAW controls know what to
    // open.
    QTest::mouseClick(header->rawButton(), Qt::LeftButton);
    EXPECT_EQ(session->rawControlsID(), uid(1));
}

TEST_F(ClipInspectorPages, VideoPageRowsFollowTheClip)
{
    // Clip 2 gets a file that exists and is not RED media, the opposite of the previous test, so
    // both the button and the notice must stay away.
    edit([this](VideoDesign& d) { d.clips[1].source.path = existingFile(QStringLiteral("take.mov")); });
    makePanel(VideoTimelineSelection::video(uid(2)));
    VideoClipInspectorPage* page = videoPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(shows(page->header()->rawButton()));
    EXPECT_FALSE(shows(page->header()->missingMedia()));
    EXPECT_FALSE(shows(page->header()->linkButton())) << "no companion, no link switch";
    EXPECT_TRUE(shows(page->header()->settingsLinkButton()));
    EXPECT_FALSE(shows(page->companionChannels()));

    // An empty value for has means it is not yet known whether the source carries sound.
    struct Case {
        bool enabled;
        std::optional<bool> has;
        bool shown;
    };
    // The button shows when source audio is enabled and the source is not known to be silent.
    // Unknown counts as possible: enabled with no value shows it, enabled with false hides it, and
    // disabled hides it whatever the value.
    for (const Case& c : {Case{true, std::nullopt, true}, Case{true, true, true}, Case{true, false, false},
                          Case{false, std::nullopt, false}, Case{false, true, false}}) {
        // The page stays open while the clip changes, so this also checks that the button follows
        // edits.
        edit([&c](VideoDesign& d) {
            d.clips[1].sourceAudioEnabled = c.enabled;
            d.clips[1].hasSourceAudio = c.has;
        });
        EXPECT_EQ(shows(page->separateAudioButton()), c.shown) << c.enabled << " " << c.has.value_or(-1);
    }

    // A freeze frame reads its timeline length instead of a speed.
    edit([](VideoDesign& d) { d.clips[1].freezeDuration = 2; });
    // The freeze row takes the place of the speed row; the two are not shown together.
    EXPECT_TRUE(shows(page->freezeRow()));
    EXPECT_FALSE(shows(page->speedRow()));
    EXPECT_EQ(page->freezeLabel()->text(), QStringLiteral("Freeze frame · 2.00s"));
    saveScreen(*panel, QStringLiteral("freeze"));
    // Changing the default locale does not redraw the label. The edit below does, and the new
    // duration of 1.5 then appears with a decimal comma as "1,50s".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    edit([](VideoDesign& d) { d.clips[1].freezeDuration = 1.5; });
    EXPECT_EQ(page->freezeLabel()->text(), QStringLiteral("Freeze frame · 1,50s"));
}

TEST_F(ClipInspectorPages, SharedRowsWriteTheirEdits)
{
    makePanel(VideoTimelineSelection::video(uid(1)));
    ClipInspectorHeader* header = videoPage()->header();
    QTest::mouseClick(header->linkButton(), Qt::LeftButton);
    // The link is stored on both partners, the video clip and its companion sound, so both are
    // checked after one click.
    EXPECT_TRUE(stored().linkedAV);
    EXPECT_TRUE(binding->value().audio[0].linkedAV);
    EXPECT_EQ(header->linkButton()->text(), QStringLiteral("Linked video && audio"));
    QTest::mouseClick(header->linkButton(), Qt::LeftButton);
    EXPECT_FALSE(stored().linkedAV);

    QTest::mouseClick(header->settingsLinkButton(), Qt::LeftButton);
    EXPECT_EQ(header->settingsLinkButton()->text(), QStringLiteral("Clip settings linked"));
    // The flag is optional, and a clip without it counts as not linked.
    EXPECT_TRUE(stored().attributesLinked.value_or(false));

    // The speed row opens the sheet at the clip's speed.
    edit([](VideoDesign& d) { d.clips[0].speed = 2; });
    EXPECT_EQ(videoPage()->speedRow()->button()->text(), QStringLiteral("200% · 2.00s"));
    QTest::mouseClick(videoPage()->speedRow()->button(), Qt::LeftButton);
    EXPECT_TRUE(session->speedVisible());
    // The sheet has to take over the clip's current speed rather than start at 100.
    EXPECT_EQ(session->speedPercent(), 200);

    // "Track effects →" leaves the clip for its track's page.
    QTest::mouseClick(header->trackEffectsButton(), Qt::LeftButton);
    // Leaving for the track means the clip selection is emptied and the clip's own track, here the
    // primary video track, is selected instead.
    EXPECT_EQ(session->selection(), std::nullopt);
    EXPECT_EQ(session->selectedTrackID(), VideoTimelineTrack::primaryVideoID);
}

TEST_F(ClipInspectorPages, HalvesSwitchAndAnyOtherPageShowsEdit)
{
    makePanel(VideoTimelineSelection::video(uid(1)));
    VideoClipInspectorPage* page = videoPage();
    QTest::mouseClick(page->editSegment(), Qt::LeftButton);
    EXPECT_EQ(session->inspectorPage(), QStringLiteral("Edit"));
    EXPECT_TRUE(shows(page->editHalf()));
    EXPECT_FALSE(shows(page->effectsHalf()));
    EXPECT_TRUE(page->editSegment()->isChecked());
    QTest::mouseClick(page->effectsSegment(), Qt::LeftButton);
    EXPECT_EQ(session->inspectorPage(), QStringLiteral("Effects"));
    EXPECT_TRUE(shows(page->effectsHalf()));
    // "Audio" is neither of the two halves. The page then falls back to Edit, so it does not end
    // up with nothing shown.
    session->setInspectorPage(QStringLiteral("Audio"));
    EXPECT_TRUE(shows(page->editHalf()));
    EXPECT_FALSE(page->effectsSegment()->isChecked());
}

TEST_F(ClipInspectorPages, ProjectColourShowsUntilReset)
{
    // Values away from neutral are what make the project colour section appear. Brightness is left
    // alone here and changed by slider further down.
    edit([](VideoDesign& d) {
        d.contrast = 1.2;
        d.saturation = 1.4;
    });
    makePanel(VideoTimelineSelection::video(uid(1)));
    session->setInspectorPage(QStringLiteral("Effects"));
    VideoClipInspectorPage* page = videoPage();
    ASSERT_TRUE(shows(page->projectColor()));
    EXPECT_EQ(page->projectColor()->header()->text(), QStringLiteral("Existing project color"));
    // The group is opened and laid out before its sliders take focus and key presses.
    page->projectColor()->setExpanded(true);
    QApplication::processEvents();
    struct Range {
        QString label;
        double minimum;
        double maximum;
    };
    for (const Range& r : {Range{"Brightness", -0.5, 0.5}, Range{"Contrast", 0.5, 2}, Range{"Saturation", 0, 2}}) {
        DoubleSlider* slider = named<DoubleSlider>(*page->projectColor(), r.label);
        ASSERT_NE(slider, nullptr) << r.label.toStdString();
        EXPECT_EQ(slider->minimumValue(), r.minimum);
        EXPECT_EQ(slider->maximumValue(), r.maximum);
    }
    DoubleSlider* brightness = named<DoubleSlider>(*page->projectColor(), QStringLiteral("Brightness"));
    brightness->setFocus();
    // End moves the slider to its maximum, 0.5.
    QTest::keyClick(brightness, Qt::Key_End);
    EXPECT_DOUBLE_EQ(binding->value().brightness, 0.5) << "the project, not the clip";
    saveScreen(*panel, QStringLiteral("project-color"));

    // Clears the fixture's write count so that the reset is measured alone. By now brightness is
    // 0.5, contrast 1.2 and saturation 1.4, and the reset takes one write for each of the three.
    writes = 0;
    QTest::mouseClick(buttonNamed(*page, QStringLiteral("Reset project color")), Qt::LeftButton);
    EXPECT_EQ(writes, 3);
    // With the colour neutral again the section has no reason to stay and hides at once.
    EXPECT_FALSE(shows(page->projectColor()));
}

TEST_F(ClipInspectorPages, EditHalfFramingWritesThroughTheFormat)
{
    // The page is chosen before the panel is made, and selecting the clip must leave it on Edit.
    session->setInspectorPage(QStringLiteral("Edit"));
    makePanel(VideoTimelineSelection::video(uid(1)));
    VideoClipInspectorPage* page = videoPage();
    // Framing is stored per output. This id is the key under which the page's edits are expected
    // in the clip's frames.
    const std::optional<QString> output = session->editedProfileID();
    ASSERT_TRUE(output);
    ASSERT_TRUE(shows(page->framingControls()));
    EXPECT_EQ(page->fitSegment()->text(), QStringLiteral("Fit (conform)"));

    QTest::mouseClick(page->fitSegment(), Qt::LeftButton);
    // Fit and fill are one stored flag: fit clears it and fill sets it.
    EXPECT_FALSE(stored().frames.value(*output).fill);
    EXPECT_TRUE(page->fitSegment()->isChecked());
    QTest::mouseClick(page->fillSegment(), Qt::LeftButton);
    EXPECT_TRUE(stored().frames.value(*output).fill);

    // A drag on the pad starts and ends a framing edit and writes the pan.
    FramingPositionPad* pad = page->positionPad();
    // Drops whatever the fit and fill clicks logged, so that the first and last entries belong to
    // the drag.
    framingLog.clear();
    // The press is a quarter of the way across and halfway down. Even after the 5 pixel move the
    // pointer is still left of the centre, so the stored horizontal pan must be negative.
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(pad->width() / 4, pad->height() / 2));
    QTest::mouseMove(pad, QPoint(pad->width() / 4 + 5, pad->height() / 2));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() / 4 + 5, pad->height() / 2));
    ASSERT_FALSE(framingLog.isEmpty());
    // Just the ends of the log are fixed, because the number of framings applied in between
    // depends on how many mouse events arrive.
    EXPECT_EQ(framingLog.first(), "begin " + *output);
    EXPECT_EQ(framingLog.last(), QStringLiteral("end"));
    EXPECT_LT(stored().frames.value(*output).panX, 0);

    QSlider* zoom = page->zoomSlider()->slider();
    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_End);
    EXPECT_DOUBLE_EQ(stored().frames.value(*output).zoom, FramingZoomSlider::maximumZoom);

    commit(named<NumberField>(*page, QStringLiteral("Vertical")), QStringLiteral("0.25"));
    EXPECT_DOUBLE_EQ(stored().frames.value(*output).panY, 0.25);

    // The reset names the links; an unlinked platform resets only itself.
    EXPECT_EQ(page->resetFramingButton()->text(), QStringLiteral("Reset linked framing"));
    EXPECT_EQ(page->framingNote()->text(), QStringLiteral("Framing follows the checked format links."));
    saveScreen(*panel, QStringLiteral("edit"));
    // The reset is a single change, so the log must hold one apply and no begin or end around it.
    framingLog.clear();
    QTest::mouseClick(page->resetFramingButton(), Qt::LeftButton);
    EXPECT_EQ(framingLog, QStringList{"apply " + *output});
    // The whole framing is compared, so a zoom or pan left over from the steps above makes this
    // fail.
    EXPECT_EQ(stored().frames.value(*output), VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));

    // Adds the first destination to the unlinked ones while the page is open; the button and the
    // note must both change their wording.
    edit([](VideoDesign& d) { d.unlinkedDestinations = {d.destinations.first()}; });
    EXPECT_EQ(page->resetFramingButton()->text(), QStringLiteral("Reset this format"));
    EXPECT_EQ(page->framingNote()->text(), QStringLiteral("Unlinked: framing changes only this platform."));
}

TEST_F(ClipInspectorPages, EditHalfOpacityBlendTransformAndTiming)
{
    session->setInspectorPage(QStringLiteral("Edit"));
    makePanel(VideoTimelineSelection::video(uid(1)));
    VideoClipInspectorPage* page = videoPage();

    DoubleSlider* opacity = named<DoubleSlider>(*page, QStringLiteral("Opacity"));
    opacity->setFocus();
    // Home moves the slider to its minimum, which for opacity is 0.
    QTest::keyClick(opacity, Qt::Key_Home);
    EXPECT_EQ(stored().opacity, 0);

    EXPECT_EQ(entries(*page->blendPicker()), (QStringList{"Normal", "Screen", "Multiply", "Soft light"}));
    page->blendPicker()->setFocus();
    QTest::keyClick(page->blendPicker(), Qt::Key_End);
    // The picker sits on the clip's page but writes to its track. End picks the last entry, Soft
    // light, and the result is read from the first track, where clip 1 lies.
    EXPECT_EQ(binding->value().tracks.first().blendMode, VideoBlendMode::softLight) << "the clip's track";

    // Both groups are opened before their contents are used, and the events are run so that the
    // new rows have a place in the layout.
    page->transform()->setExpanded(true);
    page->timing()->setExpanded(true);
    QApplication::processEvents();
    struct Range {
        QString label;
        double minimum;
        double maximum;
    };
    // These are the limits a user can reach by slider, so a change to them is a change in
    // behaviour.
    for (const Range& r : {Range{"Scale", 0.1, 3}, Range{"Position X", -1, 1}, Range{"Position Y", -1, 1},
                           Range{"Rotation", -180, 180}}) {
        DoubleSlider* slider = named<DoubleSlider>(*page->transform(), r.label);
        ASSERT_NE(slider, nullptr) << r.label.toStdString();
        EXPECT_EQ(slider->minimumValue(), r.minimum);
        EXPECT_EQ(slider->maximumValue(), r.maximum);
    }
    DoubleSlider* rotation = named<DoubleSlider>(*page->transform(), QStringLiteral("Rotation"));
    rotation->setFocus();
    QTest::keyClick(rotation, Qt::Key_Home);
    EXPECT_EQ(stored().rotation, -180);

    commit(named<NumberField>(*page->timing(), QStringLiteral("Start on timeline")), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(stored().position, 1.5);
    // Moves the end of the used source from 6 to 5; the start on the timeline set above stays at
    // 1.5.
    commit(named<NumberField>(*page->timing(), QStringLiteral("Source out")), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(stored().outPoint, 5);

    // Video tracks only, in project order; a choice moves the clip at its start.
    EXPECT_EQ(entries(*page->trackPicker()), (QStringList{"Video 1", "Video 2"}));
    EXPECT_EQ(page->trackPicker()->currentText(), QStringLiteral("Video 1"));
    page->trackPicker()->setFocus();
    // End picks the last entry, Video 2. The move must keep the clip's start at 1.5, as only the
    // track was chosen.
    QTest::keyClick(page->trackPicker(), Qt::Key_End);
    EXPECT_EQ(stored().trackID, video2);
    EXPECT_DOUBLE_EQ(stored().position, 1.5);
    EXPECT_EQ(page->trackPicker()->currentText(), QStringLiteral("Video 2"));
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    // The opened groups make the page taller than the panel, so it is scrolled to the end to get
    // them into the picture.
    panel->frame()->verticalScrollBar()->setValue(panel->frame()->verticalScrollBar()->maximum());
    saveScreen(*panel, QStringLiteral("transform-timing"));
}

TEST_F(ClipInspectorPages, RelinkSplitAndSeparateAudioStartTheirRuns)
{
    session->setInspectorPage(QStringLiteral("Edit"));
    makePanel(VideoTimelineSelection::video(uid(1)));
    // The fake answers file dialogs from a queue and records what was asked. It has to be
    // installed and given its answer before the click, as no user is there to choose a file. The
    // test keeps a share of it to read the requests afterwards.
    auto dialogs = std::make_shared<FakeFileDialogs>();
    session->editorImport().setFileDialogs(dialogs);
    const QString file = existingFile(QStringLiteral("relinked.mov"));
    dialogs->enqueue({QUrl::fromLocalFile(file)});
    VideoClipInspectorPage* page = videoPage();
    EXPECT_TRUE(shows(page->header()->missingMedia()));
    QTest::mouseClick(buttonNamed(*page, QStringLiteral("Relink…")), Qt::LeftButton);
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked().first().request.title, QStringLiteral("Relink take-1.mov"));
    // The new path is expected right after the click, with no wait, so choosing a file has to take
    // effect before the click returns.
    EXPECT_EQ(stored().source.path, file);
    EXPECT_EQ(page->header()->fileName()->text(), QStringLiteral("relinked.mov"));
    EXPECT_FALSE(shows(page->header()->missingMedia())) << "found again after the design changed";

    // The separate run reads the file: a file without sound ends with the editor's message.
    QTest::mouseClick(page->separateAudioButton(), Qt::LeftButton);
    // The run works in the background, so both signs of it must be over before the message is
    // read: no active runs and the session no longer importing.
    EXPECT_TRUE(waitUntil([&] { return session->editorImport().activeRuns() == 0 && !session->importing(); }));
    EXPECT_TRUE(session->message().has_value());

    // Clip 1 spans 0 to 4, so a playhead at 3 falls inside it and there is something to split.
    controller.setPosition(3);
    // Counted just before the split, so the check does not depend on how many clips the design
    // started with.
    const qsizetype before = binding->value().clips.size();
    QTest::mouseClick(buttonNamed(*page, QStringLiteral("Split at playhead")), Qt::LeftButton);
    EXPECT_EQ(binding->value().clips.size(), before + 1);
}

TEST_F(ClipInspectorPages, AudioPageRowsAndEdits)
{
    // This is the music clip, the second entry in the audio list, which is why the checks below
    // read audio[1].
    makePanel(VideoTimelineSelection::audio(uid(4)));
    AudioClipInspectorPage* page = audioPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(panel->header()->text(), QStringLiteral("Inspector · Audio clip"));
    // An audio page does not create the RED button at all, while a video page creates it and hides
    // it when it is not needed.
    EXPECT_EQ(page->header()->rawButton(), nullptr);
    EXPECT_EQ(page->header()->fileName()->text(), QStringLiteral("sound-4.wav"));
    EXPECT_TRUE(shows(page->header()->missingMedia()));
    EXPECT_FALSE(shows(page->header()->linkButton())) << "independent music";
    EXPECT_TRUE(shows(page->header()->settingsLinkButton()));
    EXPECT_EQ(page->speedRow()->button()->text(), QStringLiteral("100% · 5.00s"));
    EXPECT_EQ(page->findChildren<VideoClipInspectorPage*>().size(), 0);
    EXPECT_EQ(buttonNamed(*page, QStringLiteral("Edit")), nullptr) << "no halves";

    EXPECT_EQ(entries(*page->rolePicker()), (QStringList{"Music", "Voiceover", "Clip audio"}));
    EXPECT_EQ(page->rolePicker()->currentText(), QStringLiteral("Music"));
    page->rolePicker()->setFocus();
    // One step down from Music is Voiceover.
    QTest::keyClick(page->rolePicker(), Qt::Key_Down);
    EXPECT_EQ(binding->value().audio[1].role, VideoAudioRole::voiceover);

    DoubleSlider* level = named<DoubleSlider>(*page, QStringLiteral("Clip level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->maximumValue(), 3);
    level->setFocus();
    QTest::keyClick(level, Qt::Key_End);
    // End takes the level to its maximum of 3, and the same number is stored as the clip's gain.
    EXPECT_DOUBLE_EQ(binding->value().audio[1].gain, 3);

    // The audio effect rack edits the clip's stage.
    ASSERT_NE(page->effectRack(), nullptr);
    EXPECT_EQ(page->effectRack()->titleLabel()->text(), QStringLiteral("AUDIO FX"));
    EXPECT_TRUE(page->effectRack()->masterSwitch()->isChecked());
    // The switch starts on, so one click turns the clip's effects off. Both the stored flag and
    // the switch itself are checked, since the page must show what was written.
    QTest::mouseClick(page->effectRack()->masterSwitch(), Qt::LeftButton);
    EXPECT_FALSE(binding->value().audio[1].audioEffects.enabled);
    EXPECT_FALSE(page->effectRack()->masterSwitch()->isChecked());

    commit(named<NumberField>(*page, QStringLiteral("Fade in")), QStringLiteral("1.25"));
    commit(named<NumberField>(*page, QStringLiteral("Out")), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(binding->value().audio[1].fadeIn, 1.25);
    EXPECT_DOUBLE_EQ(binding->value().audio[1].fadeOut, 0.5);

    EXPECT_EQ(page->timing()->header()->text(), QStringLiteral("Timing and source"));
    page->timing()->setExpanded(true);
    QApplication::processEvents();
    EXPECT_EQ(entries(*page->trackPicker()), (QStringList{"Audio 1", "Audio 2"}));
    page->trackPicker()->setFocus();
    QTest::keyClick(page->trackPicker(), Qt::Key_End);
    // The clip moves to the last audio track and keeps its start at 0.
    EXPECT_EQ(binding->value().audio[1].trackID, audio2);
    EXPECT_DOUBLE_EQ(binding->value().audio[1].position, 0);
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("music"));

    auto dialogs = std::make_shared<FakeFileDialogs>();
    session->editorImport().setFileDialogs(dialogs);
    // The dialog is cancelled because this test cares about the request alone: one dialog, titled
    // with the clip's file name.
    dialogs->enqueueCancel();
    QTest::mouseClick(buttonNamed(*page, QStringLiteral("Relink audio…")), Qt::LeftButton);
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked().first().request.title, QStringLiteral("Relink sound-4.wav"));
}

TEST_F(ClipInspectorPages, AudioPageOfACompanionShowsItsLink)
{
    // Sound 3 is the companion of clip 1. Its page carries the same link button, and the click is
    // checked on the video clip to show that the link works from either side.
    makePanel(VideoTimelineSelection::audio(uid(3)));
    AudioClipInspectorPage* page = audioPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows(page->header()->linkButton()));
    EXPECT_EQ(page->rolePicker()->currentText(), QStringLiteral("Clip audio"));
    QTest::mouseClick(page->header()->linkButton(), Qt::LeftButton);
    EXPECT_TRUE(stored().linkedAV);
    EXPECT_EQ(page->header()->linkButton()->text(), QStringLiteral("Linked video && audio"));
    saveScreen(*panel, QStringLiteral("companion"));
}

TEST_F(ClipInspectorPages, SourceAudioSectionsWriteTheClipsChannels)
{
    // The companion's stored tracks: the section lists them without opening the missing file.
    edit([](VideoDesign& d) { d.audio[0].source.audioTracks = QList<EmbeddedAudioTrack>{{0, 2}}; });
    makePanel(VideoTimelineSelection::video(uid(1)));
    VideoClipInspectorPage* video = videoPage();
    ASSERT_NE(video, nullptr);
    SourceAudioInspector* section = video->companionChannels();
    ASSERT_TRUE(shows(section));
    EXPECT_EQ(section->group()->header()->accessibleName(), QStringLiteral("Source audio · tracks & channels"));
    ASSERT_TRUE(waitUntil([&] { return section->channelToggles(0).size() == 2; }));
    // Turns off the second channel. The clip had no channel list, which stands for all channels,
    // so the write has to spell out what remains: channel 0 of track 0.
    QTest::mouseClick(section->channelToggles(0)[1], Qt::LeftButton);
    EXPECT_EQ(binding->value().audio[0].sourceChannels, (QList<EmbeddedAudioChannel>{{0, 0}}));
    QTest::mouseClick(section->allOffButton(), Qt::LeftButton);
    // An empty list means that no channel is used. It differs from having no list, which means all
    // of them, and the two must not be mixed up when this value is stored.
    EXPECT_EQ(binding->value().audio[0].sourceChannels, QList<EmbeddedAudioChannel>{});
    EXPECT_TRUE(shows(section->offLabel()));
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("video"));

    // The audio clip's own page edits the same list; "All" clears it.
    makePanel(VideoTimelineSelection::audio(uid(3)));
    AudioClipInspectorPage* audio = audioPage();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !audio->sourceChannels()->state()->loading(); }));
    EXPECT_TRUE(shows(audio->sourceChannels()->offLabel()));
    QTest::mouseClick(audio->sourceChannels()->allButton(), Qt::LeftButton);
    // "All" removes the list instead of filling it in, which returns the clip to its first state.
    EXPECT_EQ(binding->value().audio[0].sourceChannels, std::nullopt);
    EXPECT_FALSE(shows(audio->sourceChannels()->offLabel()));

    // The music clip's missing file shows the resolver's sentence.
    makePanel(VideoTimelineSelection::audio(uid(4)));
    SourceAudioInspector* music = audioPage()->sourceChannels();
    // The failure text is set by the load, so the load must have ended before the label is read.
    ASSERT_TRUE(waitUntil([&] { return !music->state()->loading(); }));
    EXPECT_EQ(music->failureLabel()->text(),
              QStringLiteral("Missing media: sound-4.wav. Relink it to restore this media or export."));
}
