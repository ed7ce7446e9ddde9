#pragma once

#include "captions/CaptionTimingDocument.h"
#include "captions/CaptionTimingEditing.h"
#include "captions/CaptionWordTimelineLayout.h"
#include "model/CaptionStyle.h"
#include "controller/VideoEditorControllerInterface.h"
#include "model/VideoTitle.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// What the caption timing workspace shows and does for one output: its caption list and the
// selected caption and word, the word timeline's zoom and viewport, the frame steps and the
// transport. Playback goes through the editor's controller; edits through the document. GUI thread.
class CaptionTimingWorkspaceState final : public QObject {
    Q_OBJECT
public:
    static constexpr double minimumZoom = 70;
    static constexpr double maximumZoom = 600;

    struct Inputs {
        QString profileID;
        std::optional<QUuid> initialSelection;
        std::function<void(bool)> onHistory; // true redoes
        std::function<void()> onClose;
    };

    CaptionTimingWorkspaceState(CaptionTimingDocument& document, VideoEditorControllerInterface& controller,
                                Inputs inputs, QObject* parent = nullptr);

    CaptionTimingDocument& document() const { return *m_document; }
    VideoEditorControllerInterface& controller() const { return *m_controller; }
    const QString& profileID() const { return m_inputs.profileID; }

    // The captions of the output, by start, then by the upper-case text of their ids. Each is the
    // stored title resolved for the output's destination, so its text, words and word indexes are
    // the ones edits change, even where the output shows it cut to its clip.
    const QList<VideoTitle>& captions() const { return m_captions; }
    const std::optional<QUuid>& selected() const { return m_selected; }
    // The selected caption, else the first; none without captions.
    std::optional<VideoTitle> title() const;
    int wordIndex() const { return m_wordIndex; }
    double zoom() const { return m_zoom; }
    bool wholeTrack() const { return m_wholeTrack; }
    void setWholeTrack(bool on);
    double viewportOrigin() const { return m_viewportOrigin; }
    double viewportSpan() const { return m_viewportSpan; }
    // One frame of the project in seconds; a rate below 2 counts as 1.
    double frame() const;

    // First appearance: the list, the initial selection (else the first caption) and the viewport
    // centred on it; the playhead stays.
    void appear();
    void refreshCaptions();
    // Selects the caption and word, pauses with a redraw and seeks to the word's start.
    void select(const VideoTitle& caption, int wordIndex, bool recenter);

    // Transport and keys.
    void togglePlayback();
    void step(int frames);
    void history(bool redo);
    void zoomBy(int direction);
    void scrub(double time, bool finished);
    void playFromCaption();
    void close();

    // The word timeline's zoom: set within 70 … 600; the buttons divide or multiply by 1.4.
    void setZoom(double zoom);
    void zoomOut();
    void zoomIn();
    // The captions overlapping the viewport, and one lane per word of theirs at the lane width.
    QList<VideoTitle> nearby() const;
    QList<CaptionWordLane> lanes(double laneWidth) const;

    // Word lanes: a tap selects the word and seeks to it; a drag's start pauses a playing controller
    // and selects the word; its end commits the edit; the track's background scrubs.
    void selectWord(const CaptionWordLane& lane);
    void beginWordEdit(const CaptionWordLane& lane);
    void commitWord(const CaptionWordLane& lane, CaptionTimingEdit edge, double delta);

    // Controls. Each edit pauses with a redraw and writes the edited copy once.
    struct Word {
        QString text;
        double start = 0; // seconds on the timeline
        double end = 0;
    };
    // The selected word of the title, when the word index names one.
    std::optional<Word> selectedWord() const;
    void setCaptionText(const QUuid& captionID, const QString& text);
    void setCaptionStyle(const QUuid& captionID, CaptionStyle style);
    // Moves the title, or with the whole track on every listed caption of its title track.
    void shift(double delta);
    // Edits the title's selected word.
    void adjust(CaptionTimingEdit edge, double delta);

    // Texts.
    QString heading() const; // "CAPTIONS · 3"
    QString footer() const;
    static QString timeRange(const VideoTitle& caption); // "1.00 – 2.50 s"
    static QString positionText(double seconds);         // "1.234 s"

    // The output's width over height; 16:9 when no profile has the id.
    double aspectRatio() const;
    // The picture's size inside `space` at that ratio.
    static QSizeF pictureSize(double ratio, QSizeF space);

signals:
    void captionsChanged();
    void selectionChanged();
    void viewChanged(); // zoom, viewport, whole track

private:
    void recenter(const VideoTitle& caption);
    void edit(const std::function<void(VideoDesign&)>& change);
    void selectQuietly(const QUuid& captionID, int wordIndex);

    QPointer<CaptionTimingDocument> m_document;
    QPointer<VideoEditorControllerInterface> m_controller;
    Inputs m_inputs;
    QList<VideoTitle> m_captions;
    std::optional<QUuid> m_selected;
    int m_wordIndex = 0;
    double m_zoom = 180;
    bool m_wholeTrack = false;
    double m_viewportOrigin = 0;
    double m_viewportSpan = 4;
};
