/*
 * Builds a fixed-width modal form around one optional link and writes the result to the store. The
 * constructor lays out the title, explanation, link field, error line and buttons, then fit()
 * sizes the window to the wrapped text. save() hands the link to the store and closes the dialog
 * only when the store accepts it; a UserFacingError is shown instead, and fit() runs again to make
 * room for it.
 */
#include "planner/ui/ContentPublicationEditor.h"

#include "planner/ui/ContentSheet.h"
#include "planner/ui/PlannerLabels.h"

#include "planner/ContentStore.h"

#include "base/UserFacingError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using AppStyle::TextStyle;

ContentPublicationEditor::ContentPublicationEditor(ContentStore& store, const QUuid& postID,
                                                   ContentDestination destination, const QString& url,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_postID(postID)
    , m_destination(destination)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Published post"));
    setFixedWidth(500);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    QLabel* title = PlannerLabels::label(QStringLiteral("Record your ") + label(destination) + QStringLiteral(" post"),
                                         TextStyle::title2, false, this);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    QLabel* explanation = PlannerLabels::label(QStringLiteral("Paste the published post's link, if you have one. Saving "
                                                              "marks this destination as posted in your own checklist."),
                                               TextStyle::body, true, this);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    m_url = new QLineEdit(url, this);
    m_url->setPlaceholderText(QStringLiteral("https://… (optional)"));
    column->addWidget(m_url);
    m_error = ContentSheet::errorLabel(this);
    m_error->setWordWrap(true);
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Push buttons in a dialog are auto-default, so with the focus on Cancel, Return would press
    // it rather than the default Save button.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    m_save = new QPushButton(QStringLiteral("Save posted record"), this);
    m_save->setProperty("accent", true);
    m_save->setDefault(true);
    m_save->setEnabled(!store.readOnly());
    connect(m_save, &QPushButton::clicked, this, &ContentPublicationEditor::save);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    // Must come after every widget is in the layout, as the height is computed from the whole
    // column.
    fit();
}

void ContentPublicationEditor::fit()
{
    // A window does not follow the height its wrapped lines need at its width.
    const int height = layout()->heightForWidth(width());
    // heightForWidth() is -1 when no item's height depends on the width; the window then keeps its
    // size.
    if (height > 0) {
        setMinimumHeight(height);
        resize(width(), height);
    }
}

void ContentPublicationEditor::save()
{
    // save() is public and can be called without the button, so disabling the button alone does
    // not cover a read-only store.
    if (m_store.readOnly())
        return;
    const QString text = m_url->text();
    try {
        // An empty field is passed as nullopt, not as an empty link.
        m_store.markPosted(m_postID, m_destination, true,
                           text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    } catch (const UserFacingError& error) {
        ContentSheet::showError(m_error, error.message());
        fit();
        // Leaves the dialog open with the typed link intact for another try.
        return;
    }
    accept();
}
