/*
 * Shows the conversion settings held by a state object and forwards the user's input to it. Each
 * changed signal runs refresh(), which rewrites the controls from the state, so the widgets hold
 * no settings of their own. refresh() also opens or closes the subject picker to match the state.
 * Closing the sheet by any dialog result passes through done(), which cancels running tasks, and
 * the destructor cancels them too.
 */
#include "reframe/ui/VideoConversionSheet.h"

#include "reframe/ui/ReframeSubjectPicker.h"

#include "import/MediaImportDialogs.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"
#include "ui/SheetParts.h"
#include "ui/SymbolIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int padding = 24;
constexpr int stackSpacing = 16;
constexpr int rowSpacing = 24;
constexpr int controlsSpacing = 12;
constexpr int controlsWidth = 300;
constexpr int symbolSize = 44;

using SheetParts::caption;

// A text and a slider over 0 … 1 in one row.
QWidget* sliderRow(const QString& text, DoubleSlider*& slider, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppStyle::Spacing::small);
    auto* label = new QLabel(text, row);
    layout->addWidget(label);
    // Handed back through the reference parameter, so the caller's member points to the slider
    // inside the returned row.
    slider = new DoubleSlider(row);
    label->setBuddy(slider);
    slider->setRange(0, 1);
    layout->addWidget(slider, 1);
    return row;
}

} // namespace

VideoConversionPreview::VideoConversionPreview(QWidget* parent) : QWidget(parent)
{
    // The placeholder symbol is rendered once, in the colour in force when the widget is made.
    m_symbol = SymbolIcons::icon(QStringLiteral("video"), symbolSize, AppStyle::colors().secondaryText)
                   .pixmap(symbolSize, symbolSize);
}

void VideoConversionPreview::setPicture(const QImage& picture, bool framed, QSize size)
{
    // refresh() calls this on every change of state, so an unchanged picture, flag and size return
    // before the image is converted to a pixmap. The cache key identifies the image's content
    // without comparing pixels.
    if (picture.cacheKey() == m_pictureKey && framed == m_framed && size == this->size())
        return;
    m_pictureKey = picture.cacheKey();
    m_picture = QPixmap::fromImage(picture);
    m_framed = framed;
    setFixedSize(size);
    update();
}

void VideoConversionPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black shows when there is no picture and through transparent parts of one.
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawPixmap(rect(), m_picture);
    if (!m_framed) {
        // Uses the size in logical units, since the pixmap can hold more pixels on a dense screen.
        // A 44 by 44 symbol in a 300 by 200 preview is drawn at (128, 78).
        const QSize shown = m_symbol.deviceIndependentSize().toSize();
        painter.drawPixmap(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_symbol);
    }
}

VideoConversionSheet::VideoConversionSheet(CreationStore& store, std::function<void(const QUuid&)> opened,
                                           MediaImportDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_state(std::make_unique<VideoConversionSheetState>(store, std::move(opened), dialogs))
{
    VideoConversionSheetState& s = *m_state;
    setWindowTitle(QStringLiteral("Convert Video"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(stackSpacing);
    // Ties the dialog to its layout's size hint, so it grows and shrinks as refresh() shows and
    // hides rows, and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Header.
    auto* header = new QHBoxLayout;
    SheetParts::addTitle(header, QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Convert Video"), this);
    header->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    header->addWidget(m_cancel);
    column->addLayout(header);
    auto* intro = AppStyle::styledLabel(
        QStringLiteral("Make a new editable version for another screen size. Your original stays unchanged."),
        AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(intro);
    column->addWidget(intro);

    // The main row: preview and controls.
    m_mainRow = new QWidget(this);
    auto* main = new QHBoxLayout(m_mainRow);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(rowSpacing);
    m_preview = new VideoConversionPreview(m_mainRow);
    main->addWidget(m_preview, 0, Qt::AlignTop);

    auto* controls = new QWidget(m_mainRow);
    // refresh() shortens the source name to this same width, so a long file name cannot widen the
    // column.
    controls->setFixedWidth(controlsWidth);
    auto* stack = new QVBoxLayout(controls);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(controlsSpacing);
    m_sourceButton = new QPushButton(controls);
    m_sourceButton->setAutoDefault(false);
    stack->addWidget(m_sourceButton, 0, Qt::AlignLeft);
    m_sourceName = caption(QString(), controls, false);
    stack->addWidget(m_sourceName);
    m_title = new QLineEdit(controls);
    m_title->setPlaceholderText(QStringLiteral("Name this conversion"));
    m_title->setAccessibleName(QStringLiteral("Name this conversion"));
    stack->addWidget(m_title);

    auto* formatRow = new QHBoxLayout;
    auto* formatLabel = new QLabel(QStringLiteral("New format"), controls);
    formatRow->addWidget(formatLabel);
    m_format = new QComboBox(controls);
    formatLabel->setBuddy(m_format);
    // The enum value is kept as item data. refresh() finds the entry by that value and the handler
    // reads it back, so the order of the entries carries no meaning.
    for (VideoAspect aspect : VideoConversionSheetState::offeredAspects())
        m_format->addItem(VideoConversionSheetState::aspectLabel(aspect), QVariant::fromValue(int(aspect)));
    formatRow->addWidget(m_format, 1);
    stack->addLayout(formatRow);

    auto* layoutRow = new QHBoxLayout;
    auto* layoutLabel = new QLabel(QStringLiteral("Picture layout"), controls);
    layoutRow->addWidget(layoutLabel);
    m_layout = new QComboBox(controls);
    layoutLabel->setBuddy(m_layout);
    // Stored in the same way as the formats, here with the raw value of the enum as the visible
    // text.
    for (VideoConversionFill fill : allCases<VideoConversionFill>())
        m_layout->addItem(rawValue(fill), QVariant::fromValue(int(fill)));
    layoutRow->addWidget(m_layout, 1);
    stack->addLayout(layoutRow);

    m_backgroundButton = new QPushButton(controls);
    m_backgroundButton->setAutoDefault(false);
    stack->addWidget(m_backgroundButton, 0, Qt::AlignLeft);

    m_cropControls = new QWidget(controls);
    auto* crop = new QVBoxLayout(m_cropControls);
    crop->setContentsMargins(0, 0, 0, 0);
    crop->setSpacing(controlsSpacing);
    m_autoReframe = new QPushButton(SymbolIcons::icon(QStringLiteral("viewfinder"), 16, AppStyle::colors().accentText),
                                    QStringLiteral("Auto Reframe"), m_cropControls);
    m_autoReframe->setProperty("accent", true);
    m_autoReframe->setProperty("tint", QStringLiteral("teal"));
    m_autoReframe->setAutoDefault(false);
    crop->addWidget(m_autoReframe, 0, Qt::AlignLeft);
    m_subjectButton = new QPushButton(m_cropControls);
    m_subjectButton->setAutoDefault(false);
    crop->addWidget(m_subjectButton, 0, Qt::AlignLeft);
    m_follow = new QCheckBox(QStringLiteral("Follow subject"), m_cropControls);
    crop->addWidget(m_follow);
    m_keyframes = caption(QString(), m_cropControls, false);
    crop->addWidget(m_keyframes);
    crop->addWidget(sliderRow(QStringLiteral("Left / right"), m_x, m_cropControls));
    crop->addWidget(sliderRow(QStringLiteral("Up / down"), m_y, m_cropControls));
    crop->addWidget(caption(QStringLiteral("Auto Reframe follows the selected subject over time. Review the result, "
                                           "then correct framing keyframes in the clip inspector."),
                            m_cropControls));
    stack->addWidget(m_cropControls);
    stack->addStretch(1);
    main->addWidget(controls, 0, Qt::AlignTop);
    column->addWidget(m_mainRow);

    // Review, progress and message.
    m_reviewRow = new QWidget(this);
    auto* review = new QHBoxLayout(m_reviewRow);
    review->setContentsMargins(0, 0, 0, 0);
    m_reviewLabel = new QLabel(m_reviewRow);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(AppStyle::font(AppStyle::TextStyle::body).pixelSize());
    m_reviewLabel->setFont(digits);
    // A sample text fixes the label's minimum width before refresh() puts in the real one. With a
    // fixed-width font, times of up to four digits before the point then leave the slider beside
    // it in place.
    m_reviewLabel->setText(QStringLiteral("Review 0000.00s"));
    m_reviewLabel->setMinimumWidth(m_reviewLabel->sizeHint().width());
    review->addWidget(m_reviewLabel);
    m_review = new DoubleSlider(m_reviewRow);
    review->addWidget(m_review, 1);
    column->addWidget(m_reviewRow);

    m_progress = new QProgressBar(this);
    // The bar takes whole numbers, so progress is shown in thousandths.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->setProperty("tint", QStringLiteral("teal"));
    column->addWidget(m_progress);
    m_message = AppStyle::styledLabel(QString(), AppStyle::TextStyle::callout, this);
    AppStyle::setSecondary(m_message);
    column->addWidget(m_message);

    // Footer.
    auto* footer = new QHBoxLayout;
    footer->addWidget(caption(QStringLiteral("Framing and background layers remain editable in the new project."), this),
                      1);
    m_create = new QPushButton(QStringLiteral("Create conversion"), this);
    m_create->setProperty("accent", true);
    m_create->setAutoDefault(false);
    footer->addWidget(m_create);
    column->addLayout(footer);

    // Intents.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Runs under both button texts, so "Cancel processing" stops the tasks and closes the
        // sheet as well. reject() leads to done(), which calls cancelTasks() a second time.
        m_state->cancelTasks();
        reject();
    });
    connect(m_sourceButton, &QPushButton::clicked, this, [this] { m_state->chooseSource(this); });
    // textEdited is emitted for the user's typing only, so the setText() call in refresh() does
    // not come back as an edit.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->setTitle(text); });
    // activated reports the user's choice and not a change made by code, so refresh() can set the
    // index without calling setAspect().
    connect(m_format, &QComboBox::activated, this,
            [this](int index) { m_state->setAspect(VideoAspect(m_format->itemData(index).toInt())); });
    connect(m_layout, &QComboBox::activated, this,
            [this](int index) { m_state->setFill(VideoConversionFill(m_layout->itemData(index).toInt())); });
    connect(m_backgroundButton, &QPushButton::clicked, this, [this] { m_state->chooseBackground(this); });
    connect(m_autoReframe, &QPushButton::clicked, this, [this] { m_state->autoReframe(); });
    connect(m_subjectButton, &QPushButton::clicked, this, [this] { m_state->chooseSubject(); });
    // Unlike the signals of the combo boxes, toggled is also emitted by setChecked(), which is why
    // refresh() blocks it.
    connect(m_follow, &QCheckBox::toggled, this, [this](bool on) { m_state->setFollowSubject(on); });
    connect(m_x, &DoubleSlider::moved, this, [this](double value) { m_state->setX(value); });
    connect(m_y, &DoubleSlider::moved, this, [this](double value) { m_state->setY(value); });
    connect(m_review, &DoubleSlider::moved, this, [this](double value) { m_state->setReviewTime(value); });
    connect(m_create, &QPushButton::clicked, this, [this] { m_state->create(this); });

    connect(&s, &VideoConversionSheetState::changed, this, &VideoConversionSheet::refresh);
    connect(&s, &VideoConversionSheetState::dismissRequested, this, [this] { accept(); });
    // Puts the state's initial values into the controls, which have been built without most of
    // their texts and visibility.
    refresh();
}

VideoConversionSheet::~VideoConversionSheet()
{
    // The picker's callbacks hold a plain pointer to the state. As a child it would otherwise be
    // deleted by the base class, after m_state is already gone.
    if (m_picker)
        delete m_picker;
    m_state->cancelTasks();
}

// Returns the sheet without showing it. The caller opens it, and a parent, if given, owns it.
QDialog* VideoConversionSheet::sheet(QWidget* parent, CreationStore& store, std::function<void(const QUuid&)> opened)
{
    return new VideoConversionSheet(store, std::move(opened), MediaImportDialogs::standard(), parent);
}

void VideoConversionSheet::done(int result)
{
    // accept(), reject() and the Escape key all end here, so tasks are cancelled and an open
    // picker is closed whichever way the sheet is dismissed.
    m_state->cancelTasks();
    if (m_picker)
        m_picker->close();
    QDialog::done(result);
}

void VideoConversionSheet::refresh()
{
    const VideoConversionSheetState& s = *m_state;
    const bool busy = s.busy();
    m_cancel->setText(busy ? QStringLiteral("Cancel processing") : QStringLiteral("Cancel"));
    // Locks the settings while work is running. The cancel button sits in the header, outside this
    // row, and stays usable.
    m_mainRow->setEnabled(!busy);

    const Geometry::Size size = s.previewSize();
    // The preview size is fractional and the widget needs whole units, so both sides are rounded
    // to the nearest: 533.3 becomes 533 and 299.6 becomes 300.
    m_preview->setPicture(s.preview(), s.previewShowsFrame(),
                          QSize(int(std::lround(size.width)), int(std::lround(size.height))));

    m_sourceButton->setText(s.sourceButtonTitle());
    m_sourceName->setVisible(s.source().has_value());
    const QString name = s.sourceName();
    // Cuts the middle so that the start of the name and its file extension remain readable; the
    // tooltip carries the full name.
    m_sourceName->setText(m_sourceName->fontMetrics().elidedText(name, Qt::ElideMiddle, controlsWidth));
    m_sourceName->setToolTip(name);
    // setText() moves the cursor to the end of the line. Skipping it when the text already matches
    // lets the user type in the middle of the title.
    if (m_title->text() != s.title())
        m_title->setText(s.title());
    {
        // The blockers last until the closing brace. The one on the check box keeps
        // setFollowSubject() from being called with the state's own value. A value that is not in
        // a list gives index -1, which leaves that combo box without a current entry.
        const QSignalBlocker blockFormat(m_format);
        m_format->setCurrentIndex(m_format->findData(int(s.aspect())));
        const QSignalBlocker blockLayout(m_layout);
        m_layout->setCurrentIndex(m_layout->findData(int(s.fill())));
        const QSignalBlocker blockFollow(m_follow);
        m_follow->setChecked(s.followSubject());
    }
    // The background button belongs to the image fill and the crop controls to the crop fill, so
    // at most one of the two is visible.
    const bool image = s.fill() == VideoConversionFill::image;
    m_backgroundButton->setVisible(image);
    m_backgroundButton->setText(s.backgroundButtonTitle());
    m_cropControls->setVisible(s.fill() == VideoConversionFill::crop);
    m_subjectButton->setText(s.subjectButtonTitle());
    // Following needs reframe keys, so the switch and the key text appear only once there are
    // some.
    const bool keys = !s.reframeKeys().isEmpty();
    m_follow->setVisible(keys);
    m_keyframes->setVisible(keys);
    m_keyframes->setText(s.keyframesText());
    m_x->setValue(s.x());
    m_y->setValue(s.y());

    m_reviewRow->setVisible(s.showsReview());
    m_reviewLabel->setText(s.reviewText());
    // The range is set first, so that the review time is placed on the new length and not on the
    // previous one.
    m_review->setRange(0, s.reviewMaximum());
    m_review->setValue(s.reviewTime());
    m_progress->setVisible(busy);
    // Clamped before scaling, so values outside 0 … 1 stay on the bar: 0.4567 becomes 457 and 1.2
    // becomes 1000.
    m_progress->setValue(int(std::lround(std::clamp(s.progress(), 0.0, 1.0) * 1000)));
    m_message->setVisible(s.message().has_value());
    m_message->setText(s.message().value_or(QString()));
    m_create->setEnabled(s.canCreate());

    // Brings the picker in line with the state. While a subject is being selected but no first
    // image exists, nothing opens, and a later refresh() tries again. The check on m_picker keeps
    // a second one from opening when further changes arrive.
    if (s.selectingSubject() && s.firstImage() && !m_picker)
        presentPicker();
    else if (!s.selectingSubject() && m_picker)
        m_picker->close();
}

void VideoConversionSheet::presentPicker()
{
    // Expects firstImage() to hold a value, which refresh() has checked. The callbacks capture the
    // state and not the sheet; the destructor deletes the picker before the state to keep that
    // pointer valid.
    VideoConversionSheetState* state = m_state.get();
    m_picker = new ReframeSubjectPicker(
        *state->firstImage(), [state](const Geometry::Rect& box) { state->useSubject(box); }, this);
    // The picker destroys itself once closed, so each selection starts with a new one and no old
    // box.
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    // Covers Cancel, Escape and a close() from the sheet alike, so the state learns that the
    // picker is gone however it ended. After "Use this subject" the picker stays up until
    // refresh() finds that the state is no longer selecting.
    connect(m_picker, &QDialog::finished, state, [state] { state->dismissSubjectPicker(); });
    // open() returns at once and does not wait for a result, so refresh(), which called this, can
    // finish while the picker is up.
    m_picker->open();
}
