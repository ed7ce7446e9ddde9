/*
 * Lays out the steps and the previews and keeps them in line with one session, which this view
 * owns. Edits and clicks go to the session; its signals and those of the design and the controller
 * come back to three refresh methods that read everything anew. The full refresh also runs the
 * transport and export ones, while playback and progress signals reach the narrow ones directly.
 * Showing and hiding the view starts and stops the session, and a flag in the session opens and
 * closes the voiceover sheet.
 */
#include "guided/ui/VideoEditorView.h"

#include "guided/ui/GuidedAudioControls.h"
#include "guided/ui/GuidedColorControls.h"
#include "guided/ui/GuidedDestinationControls.h"
#include "guided/ui/GuidedPreviewMosaic.h"
#include "guided/ui/GuidedTextControls.h"

#include "inspector/ui/VoiceoverPanel.h"
#include "red/ui/REDSettingsEditor.h"

#include "ui/AppStyle.h"
#include "ui/QtFileDialogs.h"
#include "ui/SymbolIcons.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// The seams are moved into the member before the session is built from them, which relies on
// m_seams being declared ahead of m_session. The design is held by reference beyond this call, so
// the binding must outlive the view.
VideoEditorView::VideoEditorView(VideoDesignBinding& design, QString outputDirectory,
                                 GuidedEditorSession::ExportCallback onExport, Seams seams, QWidget* parent)
    : QWidget(parent), m_seams(std::move(seams)),
      m_session(std::make_unique<GuidedEditorSession>(design, std::move(outputDirectory), std::move(onExport),
                                                      m_seams.makeController))
{
    m_session->setFileDialogs(m_seams.fileDialogs ? m_seams.fileDialogs : std::make_shared<QtFileDialogs>(), this);
    // Missing seams are filled in before buildSteps(), because the clip controls receive the
    // settings editor factory there.
    if (!m_seams.rawSettingsEditor) {
        m_seams.rawSettingsEditor = [&design](EditorBinding<REDRawSettings> settings, QWidget* parent) -> QWidget* {
            auto* editor = new REDSettingsEditor(std::move(settings), parent);
            // With the editor as receiver, the connection ends when the editor is destroyed,
            // however often the clip controls make a new one.
            QObject::connect(&design, &VideoDesignBinding::changed, editor, &REDSettingsEditor::refresh);
            return editor;
        };
    }
    // Called each time the sheet is opened, not here, so no recording panel exists until one is
    // asked for.
    if (!m_seams.makeVoiceoverPanel) {
        m_seams.makeVoiceoverPanel = [](const QString& recordingsDirectory, std::function<void(const QUrl&)> onRecording,
                                        std::function<void()> onStart, std::function<void()> onStop,
                                        QWidget* parent) -> QWidget* {
            VoiceoverPanel::Setup setup;
            setup.outputDirectory = QUrl::fromLocalFile(recordingsDirectory);
            setup.onRecording = std::move(onRecording);
            setup.onStart = std::move(onStart);
            setup.onStop = std::move(onStop);
            return new VoiceoverPanel(std::move(setup), parent);
        };
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(buildSteps());
    m_splitter->addWidget(buildPreviews());
    // Extra window width goes to the previews; the steps keep theirs. The starting 340 lies within
    // the 310 to 410 that buildSteps() allows.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({340, 760});
    layout->addWidget(m_splitter);

    // These connections come after both panes are built, since the slots use widgets from each of
    // them.
    connect(&design, &VideoDesignBinding::changed, this, &VideoEditorView::refresh);
    connect(m_session.get(), &GuidedEditorSession::stateChanged, this, &VideoEditorView::refresh);
    connect(m_session.get(), &GuidedEditorSession::showVoiceChanged, this, &VideoEditorView::showVoiceSheet);
    VideoEditorControllerInterface& controller = m_session->controller();
    // Position changes come often during playback, so they update the transport alone rather than
    // running the full refresh over every step.
    for (auto signal : {&VideoEditorControllerInterface::positionChanged, &VideoEditorControllerInterface::durationChanged,
                        &VideoEditorControllerInterface::playingChanged})
        connect(&controller, signal, this, &VideoEditorView::refreshTransport);
    connect(&controller, &VideoEditorControllerInterface::positionChanged, m_clips, &GuidedClipControls::refreshSplit);
    for (auto signal : {&VideoEditorControllerInterface::phaseChanged, &VideoEditorControllerInterface::progressChanged})
        connect(&controller, signal, this, &VideoEditorView::refreshExport);
    refresh();
}

// The sheet keeps a reference to the session. As a child widget it would otherwise be destroyed by
// the QWidget base, after the m_session member is already gone. Deleting a null pointer is
// harmless when no sheet is open.
VideoEditorView::~VideoEditorView()
{
    delete m_sheet;
}

// Creates the sections in the order they appear and returns the scroll area without a parent; the
// splitter takes ownership of it.
QWidget* VideoEditorView::buildSteps()
{
    m_stepsPane = new QScrollArea;
    m_stepsPane->setWidgetResizable(true);
    m_stepsPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that is always present keeps the column width steady when sections grow or
    // shrink.
    m_stepsPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_stepsPane->setMinimumWidth(310);
    m_stepsPane->setMaximumWidth(410);
    m_steps = new QWidget;
    auto* column = new QVBoxLayout(m_steps);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    m_destinations = new GuidedDestinationControls(*m_session, m_steps);
    m_clips = new GuidedClipControls(*m_session, m_seams.rawSettingsEditor, m_steps);
    m_texts = new GuidedTextControls(*m_session, m_steps);
    m_audio = new GuidedAudioControls(*m_session, m_steps);
    m_colors = new GuidedColorControls(*m_session, m_steps);
    const QList<QWidget*> sections{m_destinations, m_clips, m_texts, m_audio, m_colors};
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // A divider goes before each section but the first, so five sections get four lines.
        if (i > 0) {
            auto* divider = new QFrame(m_steps);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            column->addWidget(divider);
        }
        column->addWidget(sections[i]);
    }
    column->addStretch(1);
    m_stepsPane->setWidget(m_steps);
    return m_stepsPane;
}

// Builds the right pane from top to bottom: pickers, previews, transport, help, status and export
// row. Texts and enabled states that depend on the session are left blank here and filled by the
// first refresh().
QWidget* VideoEditorView::buildPreviews()
{
    auto* pane = new QWidget;
    pane->setMinimumWidth(420);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    m_framing = new QComboBox(pane);
    m_framing->setAccessibleName(QStringLiteral("Framing"));
    m_framing->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated is emitted for a choice by the user and not for changes made in code, so refilling
    // the picker in refresh() never sets the profile.
    connect(m_framing, &QComboBox::activated, this,
            [this](int index) { m_session->setProfileID(m_framing->itemData(index).toString()); });
    top->addWidget(m_framing);
    top->addStretch(1);
    m_quality = new QComboBox(pane);
    m_quality->setAccessibleName(QStringLiteral("Preview quality"));
    m_quality->setToolTip(QStringLiteral("Preview quality"));
    m_quality->setFixedWidth(180);
    // Each entry carries its short edge as item data, which is what the session receives: choosing
    // High passes 720. refresh() finds the entry to show by the same number.
    m_quality->addItem(QStringLiteral("Low"), 360);
    m_quality->addItem(QStringLiteral("Standard"), 540);
    m_quality->addItem(QStringLiteral("High"), 720);
    connect(m_quality, &QComboBox::activated, this,
            [this](int index) { m_session->setPreviewShortEdge(m_quality->itemData(index).toInt()); });
    top->addWidget(m_quality);
    m_update = new QPushButton(QStringLiteral("Update previews"), pane);
    connect(m_update, &QPushButton::clicked, this, [this] { m_session->updatePreviews(); });
    top->addWidget(m_update);
    column->addLayout(top);

    m_mosaic = new GuidedPreviewMosaic(*m_session, pane);
    m_mosaic->setMinimumHeight(260);
    column->addWidget(m_mosaic, 1);

    auto* transport = new QHBoxLayout;
    m_play = new QToolButton(pane);
    m_play->setAutoRaise(true);
    m_play->setIconSize(QSize(18, 18));
    connect(m_play, &QToolButton::clicked, this, [this] { m_session->togglePlay(); });
    transport->addWidget(m_play);
    m_transport = new QSlider(Qt::Horizontal, pane);
    m_transport->setAccessibleName(QStringLiteral("Playhead"));
    // valueChanged also covers keyboard steps and clicks in the groove, but it fires for changes
    // made in code too. The flag set in refreshTransport() tells those apart; without it each
    // playback update would seek. The slider counts milliseconds, so 2500 seeks to 2.5 seconds.
    connect(m_transport, &QSlider::valueChanged, this, [this](int milliseconds) {
        if (!m_settingTransport)
            m_session->seek(milliseconds / 1000.0);
    });
    transport->addWidget(m_transport, 1);
    m_time = new QLabel(pane);
    QFont digits = AppStyle::font(AppStyle::TextStyle::caption);
    // Digits of equal width in a label of fixed width keep the slider from shifting as the time
    // runs.
    digits.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    m_time->setFont(digits);
    m_time->setFixedWidth(110);
    transport->addWidget(m_time);
    column->addLayout(transport);

    m_help = AppStyle::styledLabel(QStringLiteral("One playhead controls every visible preview. Eye controls save "
                                                  "processing without removing export destinations."),
                                   AppStyle::TextStyle::caption, pane);
    AppStyle::setSecondary(m_help);
    column->addWidget(m_help);

    m_status = AppStyle::styledLabel(QString(), AppStyle::TextStyle::callout, pane);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().orange.name()));
    column->addWidget(m_status);

    auto* exportRow = new QHBoxLayout;
    m_phase = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, pane);
    AppStyle::setSecondary(m_phase);
    exportRow->addWidget(m_phase, 1);
    m_progress = new QProgressBar(pane);
    // Progress is shown in thousandths; refreshExport() scales the controller's fraction to this
    // range.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(90);
    exportRow->addWidget(m_progress);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), pane);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_session->cancel(); });
    exportRow->addWidget(m_cancel);
    m_export = new QPushButton(pane);
    m_export->setProperty("accent", true);
    connect(m_export, &QPushButton::clicked, this, [this] { m_session->exportOutputs(); });
    exportRow->addWidget(m_export);
    column->addLayout(exportRow);
    return pane;
}

// Safe to repeat at any change, as it derives what it shows from the session and keeps nothing
// from the previous run.
void VideoEditorView::refresh()
{
    const GuidedEditorSession& session = *m_session;
    const VideoDesign& design = session.design();
    const VideoEditorControllerInterface& controller = session.controller();
    // Steps are locked while the controller is busy or files are being imported, so the design
    // cannot be edited through them meanwhile.
    m_steps->setEnabled(!controller.busy() && !session.importing());
    m_destinations->refresh();
    m_clips->refresh();
    m_texts->refresh();
    m_audio->refresh();
    m_colors->refresh();

    const QList<VideoOutputProfile> profiles = design.profiles();
    {
        // Clearing and refilling moves the current index several times; the blocker holds back the
        // signals of these passing states until the block ends.
        const QSignalBlocker blocker(m_framing);
        m_framing->clear();
        for (const VideoOutputProfile& profile : profiles)
            m_framing->addItem(profile.label(), profile.id());
        const std::optional<VideoOutputProfile> current = session.profile();
        // Without a current profile, or when its id is not in the list, the index becomes -1 and
        // the picker shows no choice.
        m_framing->setCurrentIndex(current ? m_framing->findData(current->id()) : -1);
        m_framing->setVisible(!profiles.isEmpty());
    }
    {
        const QSignalBlocker blocker(m_quality);
        // A short edge other than 360, 540 or 720 matches no entry, so the picker goes blank while
        // the design keeps its value.
        m_quality->setCurrentIndex(m_quality->findData(design.previewShortEdge));
        m_quality->setEnabled(!controller.busy());
    }
    m_update->setEnabled(session.canBuild());
    m_mosaic->refresh();

    const std::optional<QString> status = session.status();
    m_status->setText(status.value_or(QString()));
    // Hidden rather than left empty, so that the line takes no space when there is nothing to
    // report.
    m_status->setVisible(status.has_value());
    m_export->setText(session.exportTitle());
    m_export->setEnabled(session.canBuild());
    refreshTransport();
    refreshExport();
}

void VideoEditorView::refreshTransport()
{
    const VideoEditorControllerInterface& controller = m_session->controller();
    const bool playing = controller.playing();
    m_play->setIcon(SymbolIcons::icon(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 18));
    m_play->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_play->setEnabled(m_session->canPlay());
    // While the handle is held down, range and value are left alone; otherwise playback would pull
    // the handle away from the pointer. The button and the time text still update.
    if (!m_transport->isSliderDown()) {
        // Both calls below can emit valueChanged, setRange() when the old value falls outside the
        // new range. The flag has to cover the two of them. Positions are rounded to whole
        // milliseconds, so 12.3456 seconds becomes 12346.
        m_settingTransport = true;
        m_transport->setRange(0, int(std::lround(m_session->transportMaximum() * 1000)));
        m_transport->setValue(int(std::lround(controller.position() * 1000)));
        m_settingTransport = false;
    }
    m_transport->setEnabled(m_session->canSeek());
    m_time->setText(m_session->timeText());
}

void VideoEditorView::refreshExport()
{
    const VideoEditorControllerInterface& controller = m_session->controller();
    m_phase->setText(controller.phase());
    // Clamped first, so a fraction outside 0 to 1 stays on the bar: 0.256 gives 256 and 1.2 gives
    // 1000.
    m_progress->setValue(int(std::lround(std::clamp(controller.progress(), 0.0, 1.0) * 1000)));
    m_progress->setVisible(controller.busy());
    m_cancel->setVisible(controller.busy());
}

// Brings the sheet in line with the session's flag, whichever side changed it. A repeated signal
// with the same value changes nothing.
void VideoEditorView::showVoiceSheet()
{
    if (m_session->showVoice()) {
        if (m_sheet)
            return;
        m_sheet = new GuidedVoiceoverSheet(*m_session, m_seams.makeVoiceoverPanel, this);
        // open() returns at once, so the view goes on handling signals while the sheet is up.
        m_sheet->open();
    } else if (m_sheet) {
        GuidedVoiceoverSheet* sheet = m_sheet;
        // Cleared before hiding, so anything that runs in response finds no sheet and a new one
        // can be made. Deletion waits for the event loop because this may be running inside the
        // click handler of the sheet's own Done button.
        m_sheet = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
}

void VideoEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window.
    // Ignoring them here and in hideEvent() means that minimising does not stop the session;
    // hiding the view within the application does.
    if (!event->spontaneous())
        m_session->appear();
}

void VideoEditorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_session->disappear();
}
