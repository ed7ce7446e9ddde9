/*
 * Shows the import preferences held by a state object and passes every edit back to it. Controls
 * call the state's methods, its changed signal runs refresh(), and refresh() sets the controls
 * from the state again, so no setting is kept in the widgets alone. Saving also goes through the
 * state, and the sheet reports that it is done only if that succeeds. Heights are worked out by
 * hand: sizeHint() for the whole sheet and fitFolderLine() for the wrapped path.
 */
#include "MediaImportSettingsView.h"

#include "import/MediaImportSettingsState.h"
#include "import/ui/MediaImportViewParts.h"

#include "ui/AppStyle.h"
#include "ui/QtFileDialogs.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace MediaImportViewParts;

// Both leading arguments may be empty: a missing callback becomes one that does nothing, and
// missing dialogs become the desktop's. Later code can therefore use either without a test.
MediaImportSettingsView::MediaImportSettingsView(std::function<void()> onDone, std::shared_ptr<FileDialogs> dialogs,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_onDone(onDone ? std::move(onDone) : [] {})
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<QtFileDialogs>())
    , m_state(std::make_unique<MediaImportSettingsState>())
{
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);
    // The height follows sizeHint() at the fixed width; wrapped text would ask for more as a minimum.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    column->addWidget(title(QStringLiteral("Import settings"), this));

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(AppStyle::Spacing::medium);
    auto* modeTitle = new QLabel(QStringLiteral("New media"), this);
    modeRow->addWidget(modeTitle, 0, Qt::AlignTop);
    auto* options = new QVBoxLayout;
    options->setSpacing(AppStyle::Spacing::small);
    auto* group = new QButtonGroup(this);
    // refresh() looks up the current mode in m_modes and uses the button without a null test, so
    // this loop has to cover every mode the state can hold.
    for (const MediaImportMode mode : allCases<MediaImportMode>()) {
        auto* option = new QRadioButton(label(mode), this);
        group->addButton(option);
        options->addWidget(option);
        m_modes.insert(mode, option);
        // Switching modes toggles two buttons, one off and one on. Only the one turned on reports,
        // so going from the first mode to the second makes a single setMode() call, with the
        // second.
        connect(option, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on)
                m_state->setMode(mode);
        });
    }
    // Has to follow the loop, which is what fills m_modes.
    modeTitle->setBuddy(m_modes.value(MediaImportMode::leaveInPlace));
    modeRow->addLayout(options);
    modeRow->addStretch();
    column->addLayout(modeRow);

    m_linkNote = note(
        QStringLiteral("The editor links to the originals. Keep their drive connected while editing and exporting."),
        AppStyle::TextStyle::body, this);
    column->addWidget(m_linkNote);

    m_folderBox = new QWidget(this);
    auto* folder = new QVBoxLayout(m_folderBox);
    folder->setContentsMargins(0, 0, 0, 0);
    folder->setSpacing(AppStyle::Spacing::small);
    // A read-only text edit stands in for a label because it can break a long path at any
    // character, and the path can still be selected by mouse or keyboard.
    m_folderLine = new QPlainTextEdit(m_folderBox);
    m_folderLine->setReadOnly(true);
    m_folderLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_folderLine->setFrameShape(QFrame::NoFrame);
    m_folderLine->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_folderLine->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_folderLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // fitFolderLine() measures against the widget's full width. A margin, a frame or a scroll bar
    // would narrow the real text area, and the path would then wrap into more lines than were
    // measured.
    m_folderLine->document()->setDocumentMargin(0);
    // The sheet's width less both insets: 510 - 2 * 24 = 462.
    m_folderLine->setFixedWidth(sheetWidth - 2 * inset);
    // A transparent base lets the sheet's background show through, so the field looks like plain
    // text.
    QPalette clear = m_folderLine->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_folderLine->setPalette(clear);
    AppStyle::setTextStyle(m_folderLine, AppStyle::TextStyle::callout);
    folder->addWidget(m_folderLine);
    auto* folderButtons = new QHBoxLayout;
    folderButtons->setSpacing(AppStyle::Spacing::small);
    m_chooseFolder = new QPushButton(QStringLiteral("Choose folder\u2026"), m_folderBox);
    connect(m_chooseFolder, &QPushButton::clicked, this, &MediaImportSettingsView::chooseFolder);
    folderButtons->addWidget(m_chooseFolder);
    m_moviesFolder = new QPushButton(QStringLiteral("Use Movies folder"), m_folderBox);
    connect(m_moviesFolder, &QPushButton::clicked, m_state.get(), &MediaImportSettingsState::useMoviesFolder);
    folderButtons->addWidget(m_moviesFolder);
    folderButtons->addStretch();
    folder->addLayout(folderButtons);
    column->addWidget(m_folderBox);

    m_copyNote = note(QStringLiteral("Copies stay in this folder. Original files are preserved. RED clips include all "
                                     "matching segments and their settings files."),
                      AppStyle::TextStyle::callout, this);
    column->addWidget(m_copyNote);

    column->addWidget(note(QStringLiteral("Applies to future video, audio, and image imports. Existing media is not "
                                          "moved. Previews and exports keep using the project workspace on this "
                                          "computer."),
                           AppStyle::TextStyle::caption, this));

    m_message = warning(AppStyle::TextStyle::callout, this);
    column->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_onDone(); });
    buttons->addWidget(m_cancel);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setDefault(true);
    m_save->setProperty("accent", true);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // A failed save leaves the sheet open with the edits intact. The callback comes last
        // because it may close the view, and nothing of the view is used after it.
        if (m_state->save())
            m_onDone();
    });
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    clickOnKeys(this, {Qt::Key_Escape}, m_cancel);
    clickOnKeys(this, {Qt::Key_Return, Qt::Key_Enter}, m_save);

    // Connected only after every widget exists, since refresh() uses nearly all of them. The
    // direct call then fills the controls for the first time.
    connect(m_state.get(), &MediaImportSettingsState::changed, this, &MediaImportSettingsView::refresh);
    refresh();
}

// Defined here, where the state's type is complete, as the unique_ptr needs it for deletion.
MediaImportSettingsView::~MediaImportSettingsView() = default;

QSize MediaImportSettingsView::sizeHint() const
{
    return MediaImportViewParts::fixedWidthHint(*this, sheetWidth);
}

// Nothing here closes the dialog: "Save" and "Cancel" only run `onDone`, so the caller's function
// has to do it. The caller also opens the dialog and settles its lifetime if there is no parent.
QDialog* MediaImportSettingsView::sheet(QWidget* parent, std::function<void()> onDone)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(QStringLiteral("Import settings"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog's size to the view's sizeHint(), so it grows and shrinks as notes, folder
    // and message come and go. The view's own insets make further margins needless.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new MediaImportSettingsView(std::move(onDone), {}, dialog));
    return dialog;
}

void MediaImportSettingsView::chooseFolder()
{
    // A cancelled panel returns nothing and leaves the state as it was.
    if (const std::optional<QUrl> chosen = m_dialogs->openFolder(this, m_state->folderRequest()))
        m_state->useChosenFolder(*chosen);
}

// Can run at any time and any number of times, because it works only from the state's current
// values.
void MediaImportSettingsView::refresh()
{
    const MediaImportMode mode = m_state->preferences().mode;
    // Checking a button fires its toggled handler, which hands the state the mode it already has.
    // The test skips that when the button is already right.
    if (QRadioButton* selected = m_modes.value(mode); !selected->isChecked())
        selected->setChecked(true);
    const std::optional<QString> line = m_state->folderLine();
    // Setting the text again would drop the user's selection, so an unchanged path is left alone.
    // The old text also stays while a mode without a folder is shown, and needs no new measuring
    // if the same path returns.
    if (line && m_folderLine->toPlainText() != *line) {
        m_folderLine->setPlainText(*line);
        fitFolderLine();
    }
    // Having a folder line is the switch between two layouts: with one, the folder box and the
    // copy note show; without one, only the link note does.
    m_linkNote->setVisible(!line);
    m_folderBox->setVisible(line.has_value());
    m_copyNote->setVisible(line.has_value());
    m_moviesFolder->setVisible(m_state->offersMoviesFolder());
    const std::optional<QString>& message = m_state->message();
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    m_save->setEnabled(m_state->canSave());
    // A window of its own follows what it shows; a hosting dialog sizes itself to the view.
    if (isWindow())
        adjustSize();
}

// Lays the path out a second time, off screen, with the same font, wrap mode and width as the
// field, and adds up the line heights. The polishing comes first because a style may still change
// the font until then.
void MediaImportSettingsView::fitFolderLine()
{
    // As many lines as the path takes at the fixed width, up to the limit.
    m_folderLine->ensurePolished();
    QTextLayout layout(m_folderLine->toPlainText(), m_folderLine->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    int lines = 0;
    for (QTextLine row = layout.createLine(); row.isValid() && lines < folderLines; row = layout.createLine()) {
        // The width has to be set before the height is read and before the next line is created,
        // because it decides where this line ends.
        row.setLineWidth(m_folderLine->width());
        height += row.height();
        ++lines;
    }
    layout.endLayout();
    // Rounded up so that the last line is not clipped: 49.2 becomes 50.
    m_folderLine->setFixedHeight(int(std::ceil(height)));
}
