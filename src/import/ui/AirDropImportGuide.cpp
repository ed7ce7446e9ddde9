/*
 * Builds a fixed-width sheet of labels and buttons and passes its clicks on. The choose and close
 * buttons run the two callbacks given to the constructor, while the Downloads button goes straight
 * to the state object. That object's changed signal leads back to refresh(), which rewrites the
 * error label. The keyboard shortcuts are tied to the same buttons, so a key and a click take one
 * path. maker() binds the desktop services ahead of time and leaves the callbacks and the parent
 * to the host.
 */
#include "AirDropImportGuide.h"

#include "import/AirDropImportGuideState.h"
#include "import/ui/MediaImportViewParts.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The labels belong to `parent` from the start, but the returned row has no owner until the caller
// adds it to another layout.
QHBoxLayout* stepRow(const QString& number, const QString& text, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(AirDropImportGuide::stepSpacing);
    auto* digit = new QLabel(number, parent);
    // The fixed digit column lines up the texts of separate rows: 20 for the digit plus 12 of
    // spacing starts every text at 32, whatever the digit's own width.
    digit->setFixedWidth(AirDropImportGuide::numberWidth);
    digit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    AppStyle::setTextStyle(digit, AppStyle::TextStyle::callout);
    digit->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* words = new QLabel(text, parent);
    words->setWordWrap(true);
    row->addWidget(digit, 0, Qt::AlignTop);
    // The stretch of 1 gives the text all the remaining width to wrap in. Top alignment on both
    // labels keeps the digit beside the first line when the text wraps.
    row->addWidget(words, 1, Qt::AlignTop);
    return row;
}

} // namespace

using namespace MediaImportViewParts;

// An empty callback is replaced by one that does nothing, so the click handlers below can call
// theirs without a test. `desktop` goes on to the state object and is not kept here.
AirDropImportGuide::AirDropImportGuide(std::function<void()> onChoose, std::function<void()> onClose,
                                       std::shared_ptr<DesktopServices> desktop, QWidget* parent)
    : QWidget(parent)
    , m_onChoose(onChoose ? std::move(onChoose) : [] {})
    , m_onClose(onClose ? std::move(onClose) : [] {})
    , m_state(std::make_unique<AirDropImportGuideState>(std::move(desktop)))
{
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);
    // The height follows sizeHint() at the fixed width; wrapped text would ask for more as a minimum.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    auto* header = new QHBoxLayout;
    header->setSpacing(AppStyle::Spacing::small);
    auto* symbol = new QLabel(this);
    // The pixmap is requested for the screen's pixel ratio, so a ratio of 2 asks for 44 device
    // pixels to fill the 22 logical ones. The ratio is read once, at construction.
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("iphone.and.arrow.forward"), 22)
                          .pixmap(QSize(22, 22), devicePixelRatioF()));
    header->addWidget(symbol);
    header->addWidget(title(QStringLiteral("Import from phone"), this));
    header->addStretch();
    m_close = new QToolButton(this);
    m_close->setIcon(SymbolIcons::icon(QStringLiteral("xmark"), 14));
    m_close->setAutoRaise(true);
    // The button shows only a symbol, so this name is what a screen reader can say for it.
    m_close->setAccessibleName(QStringLiteral("Close phone import"));
    m_close->setToolTip(QStringLiteral("Close phone import"));
    connect(m_close, &QToolButton::clicked, this, [this] { m_onClose(); });
    header->addWidget(m_close);
    column->addLayout(header);

    column->addWidget(note(QStringLiteral("Send your footage from your phone to this computer, then choose it here."),
                                AppStyle::TextStyle::body, this));

    auto* steps = new QVBoxLayout;
    steps->setSpacing(stepSpacing);
    steps->addLayout(stepRow(QStringLiteral("1"),
                             QStringLiteral("On your phone, select your videos in its gallery or files app."), this));
    steps->addLayout(stepRow(QStringLiteral("2"),
                             QStringLiteral("Send them to this computer over a USB cable or with a phone-link app."),
                             this));
    steps->addLayout(stepRow(QStringLiteral("3"),
                             QStringLiteral("Accept the transfer if asked. Save the files to Downloads, then choose "
                                            "them below."),
                             this));
    column->addLayout(steps);

    auto* opens = new QHBoxLayout;
    opens->setSpacing(stepSpacing);
    m_openDownloads = new QPushButton(QStringLiteral("Open Downloads"), this);
    // Push buttons in a dialog are auto-default, and one with the focus would take Return. Turning
    // that off here and on "Cancel" leaves "Choose received footage…" as the default.
    m_openDownloads->setAutoDefault(false);
    connect(m_openDownloads, &QPushButton::clicked, m_state.get(), &AirDropImportGuideState::openDownloads);
    opens->addWidget(m_openDownloads);
    opens->addStretch();
    column->addLayout(opens);

    column->addWidget(note(QStringLiteral("Over a cable, unlock the phone and allow file transfer when it asks. If "
                                               "you saved the files elsewhere, browse to that folder in the file "
                                               "chooser."),
                                AppStyle::TextStyle::caption, this));

    m_error = warning(AppStyle::TextStyle::caption, this);
    column->addWidget(m_error);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    column->addWidget(divider);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_onClose(); });
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    m_choose = new QPushButton(QStringLiteral("Choose received footage\u2026"), this);
    m_choose->setDefault(true);
    m_choose->setProperty("accent", true);
    connect(m_choose, &QPushButton::clicked, this, [this] { m_onChoose(); });
    buttons->addWidget(m_choose);
    column->addLayout(buttons);
    clickOnKeys(this, {Qt::Key_Escape}, m_cancel);
    clickOnKeys(this, {Qt::Key_Return, Qt::Key_Enter}, m_choose);

    // Connected once m_error exists, because refresh() uses it. The signal reports only later
    // changes, so the direct call below gives the label its first text and visibility.
    connect(m_state.get(), &AirDropImportGuideState::changed, this, &AirDropImportGuide::refresh);
    refresh();
}

// Defined here because the unique_ptr needs the complete state type to delete it, and the header
// only declares that class.
AirDropImportGuide::~AirDropImportGuide() = default;

// The layout's size constraint is switched off, so this hint is what adjustSize() and a hosting
// layout get the height from.
QSize AirDropImportGuide::sizeHint() const
{
    return MediaImportViewParts::fixedWidthHint(*this, sheetWidth);
}

// The returned function holds a share of `desktop`, which keeps the services alive as long as the
// function exists. Each call copies that share, so one maker can make several guides; a guide made
// with a null parent belongs to the caller.
std::function<QWidget*(std::function<void()>, std::function<void()>, QWidget*)>
AirDropImportGuide::maker(std::shared_ptr<DesktopServices> desktop)
{
    return [desktop](std::function<void()> onChoose, std::function<void()> onClose, QWidget* parent) -> QWidget* {
        return new AirDropImportGuide(std::move(onChoose), std::move(onClose), desktop, parent);
    };
}

const std::optional<QString>& AirDropImportGuide::openError() const
{
    return m_state->openError();
}

void AirDropImportGuide::refresh()
{
    const std::optional<QString>& error = m_state->openError();
    m_error->setText(error.value_or(QString()));
    // Visibility follows whether there is a message, not whether its text is empty. A hidden label
    // takes no room in the column, so the sheet gets shorter when the error goes away.
    m_error->setVisible(error.has_value());
    // Only a guide that is its own window may resize itself; inside a host, the host's layout
    // decides.
    if (isWindow())
        adjustSize();
}
