/*
 * Lays out the desktop terms for reading or for acceptance, depending on whether an agree function
 * is given. The constructor builds the header and then lets addDocument fill in the terms, or
 * shows a notice with an online link when there is no document. In the gate, ticking the checkbox
 * enables the button that calls the agree function; in the read-only form, Done emits
 * dismissRequested, which showSheet ties to closing its dialog.
 */
#include "ArtistLegalView.h"

#include "app/ArtistLegal.h"
#include "ui/AppStyle.h"
#include "ui/Card.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString headerText = QStringLiteral("Larkspan · Terms & privacy");

QLabel* plainLabel(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Without this, Qt would guess the format and render a text that looks like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    AppStyle::setTextStyle(label, style);
    return label;
}

} // namespace

ArtistLegalView::ArtistLegalView(const std::optional<DesktopLegalDocument>& document, const QUrl& website,
                                 std::shared_ptr<DesktopServices> desktop, std::function<void()> agree,
                                 QWidget* parent)
    : QWidget(parent)
    , m_desktop(std::move(desktop))
    , m_agree(std::move(agree))
{
    setMinimumSize(minimumViewSize);
    setMaximumSize(maximumViewSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(headerText, this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = AppStyle::font(AppStyle::TextStyle::title);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    // An empty std::function tests false, so only the read-only form gets Done; the gate is left
    // by agreeing or through the sign-out button that ArtistRoot puts below it.
    if (!m_agree) {
        auto* done = new QPushButton(QStringLiteral("Done"), this);
        done->setDefault(true);
        connect(done, &QPushButton::clicked, this, &ArtistLegalView::dismissRequested);
        header->addWidget(done);
    }
    column->addLayout(header);

    // Without a document there is neither checkbox nor agree button, even in the gate, so m_agree
    // cannot be called and no acceptance is recorded.
    if (document) {
        addDocument(*document, website, bool(m_agree));
        return;
    }
    // The notice stands in the middle of the space the terms would fill.
    auto* notice = new QWidget;
    auto* noticeColumn = new QVBoxLayout(notice);
    noticeColumn->setContentsMargins(0, 0, 0, 0);
    noticeColumn->setSpacing(AppStyle::Spacing::medium);
    noticeColumn->addWidget(plainLabel(QStringLiteral("The bundled desktop terms could not be loaded. Reinstall from "
                                                      "the official download or contact support. No acceptance has "
                                                      "been recorded."),
                                       AppStyle::TextStyle::body, notice));
    noticeColumn->addWidget(makeLink(QStringLiteral("Read desktop terms online"),
                                     ArtistLegal::websitePage(website, ArtistLegal::desktopTermsPath)));
    column->addStretch(1);
    column->addWidget(new Card(notice, this));
    column->addStretch(1);
}

void ArtistLegalView::addDocument(const DesktopLegalDocument& document, const QUrl& website, bool gate)
{
    // The cast relies on the constructor having installed a QVBoxLayout before calling this; the
    // terms are appended below its header.
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* caption = plainLabel(QStringLiteral("Desktop terms ") + document.version, AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(caption);
    column->addWidget(caption);

    auto* scroll = new QScrollArea(this);
    // The content takes the width of the viewport, so the labels wrap to it and need no horizontal
    // scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page follows the focus of its texts; it is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    // A bar that is there from the start keeps the text width steady; one that came and went would
    // make the labels wrap anew.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(scroll);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, AppStyle::Spacing::small, 0);
    sections->setSpacing(14);
    // Iterates over pointers, so neither list is copied; the terms come first, then the privacy
    // notice.
    for (const auto* list : {&document.sections, &document.privacySections}) {
        for (const DesktopLegalDocument::Section& section : *list) {
            sections->addWidget(plainLabel(section.title, AppStyle::TextStyle::headline, content));
            QLabel* text = plainLabel(section.text, AppStyle::TextStyle::body, content);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            sections->addWidget(text);
        }
    }
    sections->addWidget(makeLink(QStringLiteral("Website Terms of Service"),
                                 ArtistLegal::websitePage(website, ArtistLegal::websiteTermsPath)));
    sections->addWidget(makeLink(QStringLiteral("Privacy Policy"),
                                 ArtistLegal::websitePage(website, ArtistLegal::privacyPolicyPath)));
    sections->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // In the read-only form m_confirmed and m_statement stay null and no event filter is
    // installed.
    if (!gate)
        return;
    // The statement is longer than the narrowest view: it wraps beside the box and toggles it.
    const QString statement =
        QStringLiteral("I agree to the Desktop Terms and Vellumtide Terms of Service and acknowledge the Privacy Policy.");
    auto* confirmed = new QCheckBox(this);
    confirmed->setAccessibleName(statement);
    auto* statementLabel = plainLabel(statement, AppStyle::TextStyle::body, this);
    statementLabel->setBuddy(confirmed);
    // A QLabel has no clicked signal and a mouse click on it does not toggle its buddy, so
    // eventFilter passes the click on.
    statementLabel->installEventFilter(this);
    m_confirmed = confirmed;
    m_statement = statementLabel;
    auto* agreement = new QHBoxLayout;
    agreement->setSpacing(AppStyle::Spacing::small);
    agreement->addWidget(confirmed, 0, Qt::AlignTop);
    agreement->addWidget(statementLabel, 1);
    column->addLayout(agreement);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The doubled ampersand shows as one; a single one would be taken as a shortcut marker and not
    // be displayed.
    auto* agree = new QPushButton(QStringLiteral("Agree && continue"), this);
    agree->setProperty("accent", true);
    // Matches the box, which starts unticked; from then on toggled carries its state, so unticking
    // disables the button again.
    agree->setEnabled(false);
    connect(confirmed, &QCheckBox::toggled, agree, &QPushButton::setEnabled);
    connect(agree, &QPushButton::clicked, this, [this] { m_agree(); });
    row->addWidget(agree);
    column->addLayout(row);
}

QLabel* ArtistLegalView::makeLink(const QString& title, const QUrl& target)
{
    auto* link = new QLabel(this);
    link->setTextFormat(Qt::RichText);
    // One arg call fills both markers in a single pass. With chained calls, an encoded slash in
    // the address, %2F, would have its %2 taken for the second marker and replaced by the title.
    link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(), title.toHtmlEscaped()));
    // The label is not told to open external links itself, so activating one emits linkActivated
    // and the page goes through m_desktop.
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setToolTip(target.toString());
    // Maximum stops the layout from stretching the label beyond its text, so the empty space
    // beside a link does not belong to it.
    link->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The desktop answers later; whether the browser opened is not followed.
    connect(link, &QLabel::linkActivated, this, [this, target] { m_desktop->openUrl(target); });
    return link;
}

// Turns a left-button release on the statement into a click on the checkbox. Going through click
// emits toggled, so the agree button follows just as if the box itself had been pressed. Other
// events go on to the base class.
bool ArtistLegalView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statement && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_confirmed) {
        m_confirmed->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The ideal 700 x 660 lies between the constructor's limits of 600 x 500 and 800 x 760, so neither
// cuts it.
QSize ArtistLegalView::sizeHint() const
{
    return idealViewSize;
}

// The returned dialog deletes itself once closed, so a caller that keeps it needs a pointer that
// notices this, such as QPointer.
QDialog* ArtistLegalView::showSheet(QWidget* window, const std::optional<DesktopLegalDocument>& document,
                                    const QUrl& website, std::shared_ptr<DesktopServices> desktop)
{
    auto* dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(headerText);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The empty braces are the agree function, which selects the read-only form with Done.
    auto* view = new ArtistLegalView(document, website, std::move(desktop), {}, dialog);
    layout->addWidget(view);
    connect(view, &ArtistLegalView::dismissRequested, dialog, &QDialog::accept);
    dialog->resize(idealViewSize);
    // Returns at once instead of waiting for the dialog to close, so the caller can still connect
    // to finished.
    dialog->open();
    return dialog;
}
