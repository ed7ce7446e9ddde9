/*
 * Checks the header column beside the lanes against one four-track design: geometry, naming, the
 * toggle buttons, the track menu, deletion, reorder drags and height changes. Input goes in mostly
 * through the header widgets, and results are read from the design, the view state or grabbed
 * pixels. The helpers header() and track() look things up by id at each call, because edits change
 * the design and a deleted track leaves neither behind. A reorder drag runs press, move, release
 * through dragGrip(); in between, the view state holds the dragged key and its offset, which the
 * header and the lane both follow.
 */
#include "TimelineViewWindow.h"

#include "../TimelineTestProject.h"

#include "timeline/TimelineBlockPlacement.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/ui/TimelineEffectStrips.h"
#include "timeline/ui/TimelineMediaTrackHeader.h"
#include "timeline/ui/TimelineOverlayHeaders.h"
#include "timeline/ui/TimelineResizeGrip.h"
#include "timeline/ui/TimelineTrackDragOverlay.h"
#include "timeline/ui/TimelineTrackGrip.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace TimelineTestProject;

namespace {

const QUuid trackA = uid(50);
const QUuid trackB = uid(51);
const QUuid trackC = uid(52);
const QUuid trackD = uid(53);

// Two title lanes, graphics, video tracks A and C, audio tracks B and D; B holds one sound.
VideoDesign fourTracks()
{
    VideoDesign design;
    // Video and audio alternate in the stored list, so the display order C, A, B, D differs from
    // it and a mix-up of the two shows.
    design.tracks = {VideoTimelineTrack(trackA, QStringLiteral("A"), VideoTrackKind::video),
                     VideoTimelineTrack(trackB, QStringLiteral("B"), VideoTrackKind::audio),
                     VideoTimelineTrack(trackC, QStringLiteral("C"), VideoTrackKind::video),
                     VideoTimelineTrack(trackD, QStringLiteral("D"), VideoTrackKind::audio)};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("L1")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("L2"))};
    design.titles = {onLane(title(5, 0, 2), QStringLiteral("L1")), onLane(title(6, 1, 3), QStringLiteral("L2"))};
    design.graphics = {graphic(7, 0, 2)};
    // B holds the only sound, which makes it the track whose deletion has to be confirmed; A, C
    // and D are empty.
    VideoAudioClip held = sound(8, 0, 0, 2);
    held.trackID = trackB;
    design.audio = {held};
    return design;
}

QString help(QWidget* widget)
{
    const CreatorSectionHint* hint = CreatorSectionHint::of(widget, true);
    return hint ? hint->text() : widget->toolTip();
}

QStringList entries(TimelineMediaTrackHeader& header)
{
    QMenu menu;
    // The menu is filled anew at each call, so the entries reflect the design at that moment, such
    // as the wording for a track that holds clips.
    header.fillMenu(menu);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

void choose(TimelineMediaTrackHeader& header, const QString& text)
{
    QMenu menu;
    header.fillMenu(menu);
    // Runs the action without showing the menu. If no entry has the text nothing happens, so a
    // caller has to check the effect of its choice.
    for (QAction* action : menu.actions())
        if (action->text() == text)
            action->trigger();
}

// Sends a left-button event to a reorder grip, `dy` below where the press went.
void dragGrip(TimelineTrackGrip* grip, QEvent::Type type, double dy)
{
    // The global position is taken from where the grip is now. Once the grip has moved with its
    // header, `dy` counts from the new place: after an offset of 60, a `dy` of -60 is back at the
    // original press point.
    const QPointF local(9, 12 + dy);
    QMouseEvent event(type, local, grip->mapToGlobal(QPointF(9, 12)) + QPointF(0, dy), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &event);
}

// Channels apart by at most `tolerance`.
bool near(QRgb a, QRgb b, int tolerance)
{
    // Alpha is not compared. With a tolerance of 30, channels of 200 and 225 are near, 200 and 235
    // are not.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class TimelineMediaTrackHeaderTest : public TimelineViewWindow {
protected:
    void SetUp() override
    {
        TimelineViewWindow::SetUp();
        open(fourTracks(), QSize(900, 900));
    }
    // Null once the track has been deleted and the column has caught up, which the deletion test
    // relies on.
    TimelineMediaTrackHeader* header(const QUuid& id) const
    {
        return view->mediaHeader(VideoTimelineViewLayout::trackKey(id));
    }
    const VideoTimelineTrack* track(const QUuid& id) const
    {
        for (const VideoTimelineTrack& each : design.value().tracks)
            if (each.id == id)
                return &each;
        return nullptr;
    }
};

} // namespace

TEST_F(TimelineMediaTrackHeaderTest, ColumnLinesUpWithTheLanesInOrder)
{
    QLabel* label = view->headerLabel();
    EXPECT_EQ(label->text(), QStringLiteral("TRACKS"));
    EXPECT_EQ(label->font().weight(), QFont::DemiBold);
    EXPECT_EQ(label->font().pixelSize(), AppStyle::font(AppStyle::TextStyle::caption).pixelSize() - 1);
    EXPECT_TRUE(label->property("secondary").toBool());
    EXPECT_EQ(label->geometry(), QRect(10, 0, view->headerColumn()->width() - 20, 29));

    const VideoTimelineViewLayout& layout = view->state().layout();
    QList<QUuid> order;
    for (const VideoTimelineTrack& each : layout.mediaTracks())
        order.append(each.id);
    // Video tracks run in reverse of the stored order, so the later C is above A; audio tracks
    // follow in stored order.
    EXPECT_EQ(order, (QList<QUuid>{trackC, trackA, trackB, trackD}));

    // Every row header starts at its lane and ends above its resize strip; rows are 1 point apart.
    double bottom = 29;
    for (const TimelineTrackDragOverlay::Row& row : TimelineTrackDragOverlay::rows(view->state(), 230)) {
        QWidget* widget = view->mediaHeader(row.key);
        // A title or graphics row has no media header, so its widget comes from the overlay
        // headers.
        if (!widget)
            widget = view->overlayHeaders()->header(row.key);
        ASSERT_NE(widget, nullptr) << row.key.toStdString();
        EXPECT_EQ(widget->geometry(), QRect(0, int(row.rect.top()), view->headerColumn()->width(),
                                            int(row.rect.height()) - TimelineResizeGrip::stripHeight))
            << row.key.toStdString();
        // The first row is expected at 30, one below the label. QRectF::bottom() is top plus
        // height, so the next row needs just the 1 point added.
        EXPECT_DOUBLE_EQ(row.rect.top(), bottom + 1) << row.key.toStdString();
        bottom = row.rect.bottom();
    }
    // Two title lanes, graphics and four tracks. The count also fails if the loop above had no
    // rows to check.
    EXPECT_EQ(TimelineTrackDragOverlay::rows(view->state(), 230).size(), 7);
    saveScreen(*view, QStringLiteral("timeline-header-column"));
}

TEST_F(TimelineMediaTrackHeaderTest, TopRowRenamesHidesAndSelects)
{
    TimelineMediaTrackHeader* video = header(trackA);
    QLineEdit* name = video->nameField();
    EXPECT_EQ(name->placeholderText(), QStringLiteral("Track name"));
    EXPECT_EQ(name->accessibleName(), QStringLiteral("Video track name"));
    EXPECT_EQ(header(trackB)->nameField()->accessibleName(), QStringLiteral("Audio track name"));

    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(selectedTracks, QList<QUuid>{trackA}) << "a press in the name field selects the track";
    QTest::mouseClick(header(trackD), Qt::LeftButton, {}, QPoint(2, header(trackD)->height() - 2));
    EXPECT_EQ(selectedTracks, (QList<QUuid>{trackA, trackD})) << "so does one on the header itself";
    selectedTracks.clear();
    QTest::mouseClick(name, Qt::LeftButton);
    // Selecting first makes the typed text replace “A”. No Return is sent: the design takes the
    // name as it is typed.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Wide"));
    EXPECT_EQ(track(trackA)->name, QStringLiteral("Wide"));
    EXPECT_EQ(video->optionsButton()->accessibleName(), QStringLiteral("Options for Wide"));

    QToolButton* eye = video->eyeButton();
    const QString hint = QStringLiteral("Hide this video layer; audio is controlled separately");
    EXPECT_EQ(help(eye), hint);
    EXPECT_EQ(eye->accessibleName(), QStringLiteral("Hide Wide"));
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_TRUE(track(trackA)->hidden);
    EXPECT_EQ(eye->accessibleName(), QStringLiteral("Show Wide"));
    // The hint stays the same in both states; the accessible name is what switches between Hide
    // and Show.
    EXPECT_EQ(help(eye), hint);
    EXPECT_EQ(header(trackB)->eyeButton(), nullptr);

    // A reorder in between: the header still edits its own track.
    VideoDesign swapped = design.value();
    // Tracks A and C trade places. A header that went by its old index 0 would now hide C, which
    // the last check rules out.
    std::swap(swapped.tracks[0], swapped.tracks[2]);
    design.write(swapped);
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_FALSE(track(trackA)->hidden);
    EXPECT_FALSE(track(trackC)->hidden);
}

// The add-effect menu of a video or an audio track is announced with the track's name.
TEST_F(TimelineMediaTrackHeaderTest, EffectsFollowTheTrackName)
{
    for (const QUuid& id : {trackA, trackB}) {
        SCOPED_TRACE(id.toString().toStdString());
        const auto addLabel = [this, id] { return header(id)->effects()->addButton()->accessibleName(); };
        const QString before = track(id)->name;
        EXPECT_EQ(addLabel(), QStringLiteral("Add effect to ") + before);
        QLineEdit* name = header(id)->nameField();
        // A copy of the design from before the typing; writing it back restores the old name in
        // one step, and the field and the label must both follow.
        const VideoDesign named = design.value();
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Voice"));
        EXPECT_EQ(addLabel(), QStringLiteral("Add effect to Voice"));
        design.write(named); // as an undo does
        EXPECT_EQ(name->text(), before);
        EXPECT_EQ(addLabel(), QStringLiteral("Add effect to ") + before);
    }
}

TEST_F(TimelineMediaTrackHeaderTest, MixColumnMutesSolosAndOpensTheMixer)
{
    TimelineMediaTrackHeader* audio = header(trackB);
    EXPECT_EQ(help(audio->muteButton()), QStringLiteral("Mute this track"));
    EXPECT_EQ(help(audio->soloButton()), QStringLiteral("Solo this track"));
    EXPECT_EQ(help(audio->mixerButton()), QStringLiteral("Open audio mixer"));
    EXPECT_EQ(header(trackA)->mixerButton(), nullptr);

    QTest::mouseClick(audio->muteButton(), Qt::LeftButton);
    QTest::mouseClick(audio->soloButton(), Qt::LeftButton);
    EXPECT_TRUE(track(trackB)->muted);
    EXPECT_TRUE(track(trackB)->solo);
    EXPECT_TRUE(audio->muteButton()->isChecked());
    // The second click toggles mute back; track D shows that muting stays with the one track.
    QTest::mouseClick(audio->muteButton(), Qt::LeftButton);
    EXPECT_FALSE(track(trackB)->muted);
    EXPECT_FALSE(track(trackD)->muted);

    QTest::mouseClick(audio->mixerButton(), Qt::LeftButton);
    EXPECT_EQ(mixers, 1);
}

TEST_F(TimelineMediaTrackHeaderTest, BackgroundFollowsTheChosenKeys)
{
    const auto at = [](QColor colour, float alpha) {
        colour.setAlphaF(alpha);
        return colour;
    };
    using TimelineBlockPlacement::Tint;
    // Video rows are tinted purple and audio rows green at 5 %; a chosen row has the accent at 18
    // % instead.
    const QColor purple = at(TimelineBlockPlacement::color(Tint::purple), 0.05f);
    EXPECT_EQ(header(trackA)->background(), purple);
    EXPECT_EQ(header(trackB)->background(), at(TimelineBlockPlacement::color(Tint::green), 0.05f));
    view->setSelectedTrackKeys({VideoTimelineViewLayout::trackKey(trackA)});
    const QColor accent = at(AppStyle::colors().accent, 0.18f);
    EXPECT_EQ(header(trackA)->background(), accent);
    EXPECT_EQ(header(trackC)->background(), purple);
    EXPECT_NE(view->overlayHeaders()->graphicsHeader()->background(), accent) << "a media track is not graphics";
    // The new set replaces the old one: track A loses the accent and goes back to purple.
    view->setSelectedTrackKeys({QStringLiteral("graphics")});
    EXPECT_EQ(view->overlayHeaders()->graphicsHeader()->background(), accent);
    EXPECT_EQ(header(trackA)->background(), purple);
}

TEST_F(TimelineMediaTrackHeaderTest, TrackMenuEntriesAndActions)
{
    EXPECT_EQ(entries(*header(trackA)),
              (QStringList{"Reset track height", "Track effects…", "Add video track", "-", "Delete track"}));
    EXPECT_EQ(entries(*header(trackB)), (QStringList{"Reset track height", "Track effects…", "Audio mixer…",
                                                     "Add audio track", "-", "Delete track and its clips…"}));

    choose(*header(trackA), QStringLiteral("Track effects…"));
    EXPECT_EQ(selectedTracks, QList<QUuid>{trackA});
    choose(*header(trackB), QStringLiteral("Audio mixer…"));
    EXPECT_EQ(mixers, 1);
    choose(*header(trackA), QStringLiteral("Add video track"));
    EXPECT_EQ(design.value().tracks.size(), 5);
    EXPECT_EQ(design.value().tracks.last().kind, VideoTrackKind::video);

    const QString key = VideoTimelineViewLayout::trackKey(trackA);
    view->state().resizeTrack(key, 76, 76, 61, 40);
    // The ratio is looked for in the settings after endResize(). The assertion makes sure there is
    // something to reset, or the checks below would pass without the menu entry having any effect.
    view->state().endResize();
    ASSERT_TRUE(TimelineViewSettings::readHeightRatios().contains(key));
    choose(*header(trackA), QStringLiteral("Reset track height"));
    EXPECT_FALSE(TimelineViewSettings::readHeightRatios().contains(key));
    EXPECT_FALSE(view->state().trackHeightRatios().contains(key));
}

TEST_F(TimelineMediaTrackHeaderTest, DeletesEmptyAtOnceAndAsksForAFullTrack)
{
    choose(*header(trackA), QStringLiteral("Delete track"));
    EXPECT_EQ(track(trackA), nullptr) << "an empty track goes without asking";
    EXPECT_EQ(view->deleteConfirmation(), nullptr);
    // The design changes at once, but the header is checked after the events queued by then have
    // run.
    QApplication::processEvents();
    EXPECT_EQ(header(trackA), nullptr);

    // Cancel comes first, as the second pass really deletes the track. Each pass opens its own
    // question.
    for (const bool confirm : {false, true}) {
        choose(*header(trackB), QStringLiteral("Delete track and its clips…"));
        // choose() has returned with the question still open, so the box can be examined and its
        // button clicked from here.
        QMessageBox* box = view->deleteConfirmation();
        ASSERT_NE(box, nullptr);
        EXPECT_NE(track(trackB), nullptr) << "nothing goes before the answer";
        for (QAbstractButton* button : box->buttons())
            if (button->text() == (confirm ? QStringLiteral("Delete track") : QStringLiteral("Cancel")))
                button->click();
        QApplication::processEvents();
        // One line covers both answers: after Cancel the track is there and `confirm` is false,
        // after Delete track it is gone and `confirm` is true. The sound goes or stays with it.
        EXPECT_EQ(track(trackB) == nullptr, confirm);
        EXPECT_EQ(design.value().audio.isEmpty(), confirm);
        EXPECT_FALSE(view->state().deletingMediaTrack().has_value());
    }
}

TEST_F(TimelineMediaTrackHeaderTest, DecorationFollowsTheReorderDrag)
{
    VideoTimelineViewState& state = view->state();
    const TimelineTrackDragDecoration plain{};
    EXPECT_EQ(state.trackDragDecoration(QStringLiteral("any")), plain);

    struct Case {
        QString drop;
        bool after;
    };
    // First the dragged row A is its own drop place, then B is, with the drop after it. A, B and C
    // play the dragged row, a possible target and a bystander.
    for (const Case& c : {Case{QStringLiteral("A"), false}, Case{QStringLiteral("B"), true}}) {
        state.draggingTrackID = QStringLiteral("A");
        state.draggingTrackY = 33;
        state.trackDropID = c.drop;
        state.trackDropAfter = c.after;
        EXPECT_EQ(state.trackDragDecoration(QStringLiteral("A")), (TimelineTrackDragDecoration{true, 33, false, c.after}))
            << "never its own target";
        // The offset 33 is handed to rows that do not move as well; drawOffset() is what turns it
        // into 0 for them.
        EXPECT_EQ(state.trackDragDecoration(QStringLiteral("B")),
                  (TimelineTrackDragDecoration{false, 33, c.drop == QStringLiteral("B"), c.after}));
        EXPECT_EQ(state.trackDragDecoration(QStringLiteral("C")), (TimelineTrackDragDecoration{false, 33, false, c.after}));
    }
    // Only the moving row is drawn shifted, translucent and on top.
    struct Drawn {
        TimelineTrackDragDecoration decoration;
        double offset;
        double opacity;
        int order;
    };
    for (const Drawn& d : {Drawn{{true, 33, false, false}, 33, 0.9, 100}, Drawn{{true, -12, false, true}, -12, 0.9, 100},
                           Drawn{{false, 33, true, false}, 0, 1, 0}, Drawn{{}, 0, 1, 0}}) {
        EXPECT_DOUBLE_EQ(d.decoration.drawOffset(), d.offset);
        EXPECT_DOUBLE_EQ(d.decoration.opacity(), d.opacity);
        EXPECT_EQ(d.decoration.order(), d.order);
    }
    // `trackDropID` is still “B” from the last case, so B stays marked although no row is being
    // dragged.
    state.draggingTrackID.reset();
    EXPECT_TRUE(state.trackDragDecoration(QStringLiteral("B")).target) << "a drop without a drag still marks";
    state.trackDropID.reset();
    state.draggingTrackY = 0;
}

TEST_F(TimelineMediaTrackHeaderTest, GripDragMovesHeaderAndShowsTheDrop)
{
    TimelineMediaTrackHeader* moving = header(trackB);
    const int top = moving->y();
    TimelineTrackGrip* grip = moving->grip();
    const auto send = [grip](QEvent::Type type, double dy) { dragGrip(grip, type, dy); };
    send(QEvent::MouseButtonPress, 0);
    // B and D are the audio rows, so moving B down 60 points makes D the drop target.
    send(QEvent::MouseMove, 60);
    const QString key = VideoTimelineViewLayout::trackKey(trackB);
    ASSERT_EQ(view->state().draggingTrackID, key);
    // Compared with the state's own offset, cut to whole points, and not with the 60 the pointer
    // moved.
    EXPECT_EQ(moving->y(), top + int(view->state().draggingTrackY));
    EXPECT_NE(moving->graphicsEffect(), nullptr);
    EXPECT_EQ(view->state().trackDropID, VideoTimelineViewLayout::trackKey(trackD));
    EXPECT_TRUE(view->laneDecoration()->testAttribute(Qt::WA_TransparentForMouseEvents));
    saveScreen(*view, QStringLiteral("timeline-header-reorder"));

    send(QEvent::MouseButtonRelease, 60);
    QList<QUuid> audio;
    for (const VideoTimelineTrack& each : view->state().layout().audioTracks)
        audio.append(each.id);
    EXPECT_EQ(audio, (QList<QUuid>{trackD, trackB}));
    EXPECT_EQ(header(trackB)->y(), int(view->state().layout().mediaY(trackB)));
    EXPECT_EQ(header(trackB)->graphicsEffect(), nullptr);
}

TEST_F(TimelineMediaTrackHeaderTest, GripDragMovesTheLaneWithItsBlocks)
{
    struct Case {
        QString key;
        VideoTimelineSelection block; // held by the dragged row
        VideoTimelineSelection still; // held by another row
        double dy;
    };
    const QList<Case> cases = {
        {VideoTimelineViewLayout::trackKey(trackB), VideoTimelineSelection::audio(uid(8)),
         VideoTimelineSelection::graphic(uid(7)), 60},
        {QStringLiteral("L2"), VideoTimelineSelection::title(uid(6)), VideoTimelineSelection::audio(uid(8)), -50},
    };
    // The lanes' ground: the separator colour over the window colour.
    QImage groundImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    groundImage.fill(AppStyle::colors().window);
    // The temporary painter is destroyed at the end of the statement, so its work is finished
    // before the pixel is read below.
    QPainter(&groundImage).fillRect(groundImage.rect(), AppStyle::colors().separator);
    const QRgb ground = groundImage.pixel(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const auto frameOf = [this](const VideoTimelineSelection& item) {
            for (const TimelineLanes::Placed& placed : lanes()->blocks())
                if (placed.block.item == item)
                    return placed.block.frame(placed.origin).toAlignedRect();
            return QRect();
        };
        const QRect block = frameOf(c.block);
        const QRect still = frameOf(c.still);
        ASSERT_FALSE(block.isEmpty());
        // Below the label, clear of the block's edges.
        const QPoint inside(block.center().x(), block.bottom() - 4);
        const QPoint other(still.center().x(), still.bottom() - 3);
        const QImage before = lanes()->grab().toImage();

        // No media header means a title lane here, which the static_cast takes for granted: a case
        // with the graphics key would need its own branch.
        QWidget* row = view->mediaHeader(c.key);
        TimelineTrackGrip* grip = row ? view->mediaHeader(c.key)->grip()
                                      : static_cast<TimelineTitleTrackHeader*>(view->overlayHeaders()->header(c.key))->grip();
        dragGrip(grip, QEvent::MouseButtonPress, 0);
        dragGrip(grip, QEvent::MouseMove, c.dy);
        ASSERT_EQ(view->state().draggingTrackID, c.key);
        const int offset = int(view->state().draggingTrackY);
        // With an offset of 0 the old and the new place would be one pixel, and the comparisons
        // below would say nothing about the move.
        ASSERT_NE(offset, 0);
        const QImage during = lanes()->grab().toImage();
        EXPECT_EQ(lanes()->blockAt(inside)->block.item, c.block) << "hit testing stays in place";

        // The row's blocks go with it at 90 %, leaving the ground where they were.
        QRect slot;
        for (const TimelineTrackDragOverlay::Row& each : TimelineTrackDragOverlay::rows(view->state(), lanes()->width()))
            if (each.key == c.key)
                slot = each.rect.toAlignedRect();
        const QPoint left(inside + QPoint(0, offset));
        // A short move can leave the row over its old place, where no ground shows. A row from 100
        // to 161 moved by 20 still covers 150; moved by 60 it starts at 160 and uncovers it.
        if (!slot.translated(0, offset).contains(inside)) {
            EXPECT_EQ(during.pixel(inside), ground) << "the old place shows the ground";
        }
        // Blocks drawn at 90 % let through a tenth of what lies below, which shifts a channel by
        // at most 26 of 255; the tolerance of 30 allows for that.
        EXPECT_NE(during.pixel(left), before.pixel(inside)) << "drawn translucent";
        EXPECT_TRUE(near(during.pixel(left), before.pixel(inside), 30)) << "yet mostly the block";
        EXPECT_EQ(during.pixel(other), before.pixel(other)) << "other rows stay";
        saveScreen(*view, c.block.kind == VideoTimelineSelection::Kind::title ? QStringLiteral("timeline-title-lane-reorder")
                                                                              : QStringLiteral("timeline-media-lane-reorder"));

        // Back where it started (the grip went with its header) and dropped in place.
        dragGrip(grip, QEvent::MouseMove, -offset);
        EXPECT_EQ(view->state().trackDropID, c.key);
        dragGrip(grip, QEvent::MouseButtonRelease, 0);
        EXPECT_FALSE(view->state().draggingTrackID);
        // Comparing the whole image shows that no shift, translucency or marker is left, so the
        // next case starts from the same lanes.
        EXPECT_EQ(lanes()->grab().toImage(), before) << "a drop in place draws the lanes as before";
    }
}

TEST_F(TimelineMediaTrackHeaderTest, HeaderGripStaysWithinTheTrackLimits)
{
    defaults->setValue(TimelineViewSettings::trackHeightKey, 61);
    const QString key = VideoTimelineViewLayout::trackKey(trackA);
    TimelineResizeGrip* grip = view->headerGrip(key);
    ASSERT_NE(grip, nullptr);
    // Taken once, before the drag. The grip moves with the edge it drags, so here, unlike in
    // dragGrip(), `dy` counts from the original press point throughout.
    const QPoint start = grip->mapToGlobal(grip->rect().center());
    const auto send = [grip, start](QEvent::Type type, int dy) {
        const QPointF global(start.x(), start.y() + dy);
        QMouseEvent event(type, grip->mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &event);
    };
    send(QEvent::MouseButtonPress, 0);
    send(QEvent::MouseMove, 1000);
    // 1000 points down asks for far more than is allowed, and the height stops at 360; the header
    // is shorter by the resize strip.
    EXPECT_DOUBLE_EQ(view->state().layout().mediaHeight(trackA), 360);
    EXPECT_EQ(header(trackA)->height(), 360 - TimelineResizeGrip::stripHeight);
    // Counted from the press, not from the last move, so the same drag goes from the upper limit
    // straight to the lower one, 61.
    send(QEvent::MouseMove, -1000);
    EXPECT_DOUBLE_EQ(view->state().layout().mediaHeight(trackA), 61);
    send(QEvent::MouseButtonRelease, -1000);
    // The lane has a grip of its own for the same track key; its bottom edge has to follow a drag
    // of the header's grip.
    EXPECT_EQ(view->lanes()->grip(key)->geometry().bottom(), grip->geometry().bottom())
        << "header and lane change the same ratio";
}
