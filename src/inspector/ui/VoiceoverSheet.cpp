/*
 * Lays out the voiceover sheet around a VoiceoverPanel and connects both to one editor session.
 * The session holds the chosen track and the start position; the sheet writes the user's choice
 * there and reads it again when the session or its design signals a change. The panel's callbacks
 * lead to the session too: a start is reported to it, a stop pauses its controller, and a finished
 * take is added to its audio.
 */
#include "inspector/ui/VoiceoverSheet.h"

#include "editor/VideoTimelineEditorSession.h"
#include "ui/AppStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VoiceoverSheet::VoiceoverSheet(VideoTimelineEditorSession& session, VoiceoverPanel::RecorderFactory makeRecorder,
                               QWidget* parent)
    : QWidget(parent), m_session(&session)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(tr("Record voiceover"), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title2);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    titleRow->addWidget(title, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    m_done = new QPushButton(tr("Done"), this);
    m_done->setAutoDefault(false);
    titleRow->addWidget(m_done, 0, Qt::AlignVCenter);
    stack->addLayout(titleRow);

    m_playhead = AppStyle::styledLabel(QString(), AppStyle::TextStyle::callout, this);
    AppStyle::setSecondary(m_playhead);
    stack->addWidget(m_playhead);

    auto* trackRow = new QHBoxLayout;
    auto* trackTitle = new QLabel(tr("Record onto"), this);
    trackRow->addWidget(trackTitle);
    m_tracks = new QComboBox(this);
    m_tracks->setAccessibleName(tr("Record onto"));
    m_tracks->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_tracks->setMinimumContentsLength(20);
    trackTitle->setBuddy(m_tracks);
    trackRow->addWidget(m_tracks, 1);
    stack->addLayout(trackRow);

    // The panel keeps these callbacks after the constructor returns, so they hold the session
    // weakly and check it on every call.
    const QPointer<VideoTimelineEditorSession> guarded(&session);
    VoiceoverPanel::Setup setup;
    // An output directory of "/work" gives "/work/Recordings", and the takes land in the
    // "Voiceovers" folder below that.
    setup.outputDirectory = QUrl::fromLocalFile(session.outputDirectory() + QStringLiteral("/Recordings"));
    setup.defaults = &session.defaults();
    setup.makeRecorder = std::move(makeRecorder);
    setup.onStart = [guarded] {
        if (guarded)
            guarded->voiceoverStarted();
    };
    setup.onStop = [guarded] {
        if (guarded)
            guarded->controller().pause(true);
    };
    setup.onRecording = [guarded](const QUrl& take) {
        if (!guarded)
            return;
        // The sheet closes first (its panel then stops without delivering, which changes nothing
        // for a finished take); the window goes later, so this call runs to its end.
        guarded->setVoiceVisible(false);
        // The take is placed at voiceStart(), not at the controller's current position.
        guarded->addAudio({take}, VideoAudioRole::voiceover, guarded->voiceStart(), std::nullopt, guarded->voiceTrackID());
    };
    m_panel = new VoiceoverPanel(std::move(setup), this);
    stack->addWidget(m_panel);

    connect(m_done, &QPushButton::clicked, this, [this] {
        if (m_session)
            m_session->setVoiceVisible(false);
    });
    // A picker row is used directly as an index into m_choices, which works because
    // refreshTracks() fills both in the same order.
    connect(m_tracks, &QComboBox::activated, this, [this](int index) {
        if (m_session && index >= 0 && index < m_choices.size())
            m_session->setVoiceTrackID(m_choices[index].trackID);
    });
    // The list of tracks comes from the design and the selected row from the session's voice
    // track, so either signal has to bring the picker up to date.
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &VoiceoverSheet::refreshTracks);
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &VoiceoverSheet::refreshTracks);
    connect(&session.controller(), &VideoEditorControllerInterface::positionChanged, this,
            &VoiceoverSheet::refreshPlayhead);
    // The signals report later changes only, so the text and the picker are filled once here.
    refreshPlayhead();
    refreshTracks();
}

void VoiceoverSheet::refreshPlayhead()
{
    if (!m_session)
        return;
    m_playhead->setText(QStringLiteral("Record against the playhead at ")
                        + m_session->timecode(m_session->controller().position())
                        + QStringLiteral(". Use headphones while the video plays."));
}

void VoiceoverSheet::refreshTracks()
{
    if (!m_session)
        return;
    const QList<VoiceoverTrackChoice> choices = VoiceoverTrackChoice::all(m_session->design());
    const QSignalBlocker blocker(m_tracks);
    // The items are rebuilt only for a different list, as many state changes leave the tracks
    // alone. The current row is set either way, because the chosen track can change while the list
    // stays the same.
    if (choices != m_choices) {
        m_choices = choices;
        m_tracks->clear();
        for (const VoiceoverTrackChoice& choice : m_choices)
            m_tracks->addItem(choice.name);
    }
    m_tracks->setCurrentIndex(VoiceoverTrackChoice::indexOf(m_choices, m_session->voiceTrackID()));
}
