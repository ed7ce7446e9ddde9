/*
 * Lays out a dialog over a CreationAttachState, which the dialog owns and which holds the chosen
 * post, the replace flag and the error. User input goes only to the state; its `changed` signal
 * then runs refresh(), which rewrites the picker, hint, checkbox, error and button from the state.
 * The widgets therefore keep no decisions of their own. A successful attach accepts the dialog,
 * while a failed one leaves it open.
 */
#include "library/ui/CreationAttachSheet.h"

#include "library/ui/CreationViews.h"

#include "library/CreationAttachState.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CreationAttachSheet::CreationAttachSheet(std::unique_ptr<CreationAttachState> state, QWidget* parent)
    : QDialog(parent)
    , m_state(std::move(state))
{
    CreationAttachState* attach = m_state.get();
    setWindowTitle(QStringLiteral("Attach to an existing post"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    layout->addWidget(CreationViews::label(QStringLiteral("Attach to an existing post"), AppStyle::TextStyle::title2, this));
    layout->addWidget(CreationViews::label(attach->exported().file.name, AppStyle::TextStyle::headline, this));
    QLabel* explanation = CreationViews::label(
        QStringLiteral("Attach this export, then review captions and destinations in your post. Publishing opens the "
                       "platform and reveals its prepared media folder."),
        AppStyle::TextStyle::callout, this);
    AppStyle::setSecondary(explanation);
    layout->addWidget(explanation);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    m_picker = new QComboBox(this);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(24);
    form->addRow(QStringLiteral("Post"), m_picker);
    layout->addLayout(form);
    // `activated` fires only for the user's own choice, not when refresh() sets the index. The
    // first row carries no data, so picking it gives an invalid QVariant and clears the post ID.
    connect(m_picker, &QComboBox::activated, attach, [this, attach](int index) {
        const QVariant data = m_picker->itemData(index);
        attach->setPostID(data.isValid() ? std::optional<QUuid>(data.toUuid()) : std::nullopt);
    });

    m_hint = new QWidget(this);
    auto* hint = new QVBoxLayout(m_hint);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(6);
    m_count = CreationViews::label({}, AppStyle::TextStyle::callout, m_hint);
    hint->addWidget(m_count);
    m_replace = new QCheckBox(QStringLiteral("Replace existing media references"), m_hint);
    connect(m_replace, &QCheckBox::toggled, attach, &CreationAttachState::setReplace);
    hint->addWidget(m_replace);
    QLabel* keep = CreationViews::label(
        QStringLiteral("The original files stay on this computer. Leave this off to append compatible image exports."),
        AppStyle::TextStyle::caption, m_hint);
    AppStyle::setSecondary(keep);
    hint->addWidget(keep);
    layout->addWidget(m_hint);

    m_error = CreationViews::label({}, AppStyle::TextStyle::callout, this);
    CreationViews::setWarning(m_error, true);
    layout->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    m_attach = new QPushButton(QStringLiteral("Attach && open post"), this);
    m_attach->setProperty("accent", true);
    m_attach->setDefault(true);
    // The dialog closes only when attach() reports success; otherwise it stays up with the state's
    // error to show.
    connect(m_attach, &QPushButton::clicked, this, [this, attach] {
        if (attach->attach())
            accept();
    });
    buttons->addWidget(m_attach);
    layout->addLayout(buttons);

    connect(attach, &CreationAttachState::changed, this, &CreationAttachSheet::refresh);
    // No `changed` has arrived yet, so the first contents are filled in by hand.
    refresh();
}

// Defined here because the header only forward-declares CreationAttachState, and unique_ptr needs
// the complete type to delete it.
CreationAttachSheet::~CreationAttachSheet() = default;

void CreationAttachSheet::refresh()
{
    const CreationAttachState& attach = *m_state;
    {
        // The list is rebuilt from nothing on each refresh, so the picker stays silent while it
        // passes through an empty list and temporary indexes.
        const QSignalBlocker quiet(m_picker);
        m_picker->clear();
        m_picker->addItem(CreationAttachState::noPostLabel());
        for (const CreationAttachState::Choice& choice : attach.choices())
            m_picker->addItem(choice.label, choice.id);
        // Row 0 is the "no post" row. findData() gives -1 for a post that is not among the
        // choices, and the max below turns that into row 0 as well.
        const int chosen = attach.postID() ? m_picker->findData(*attach.postID()) : 0;
        m_picker->setCurrentIndex(std::max(chosen, 0));
    }
    const std::optional<QString> notice = attach.mediaNotice();
    m_hint->setVisible(notice.has_value());
    m_count->setText(notice.value_or(QString()));
    {
        // Unblocked, setChecked() would emit `toggled` and call setReplace() on the state from
        // within its own refresh.
        const QSignalBlocker quiet(m_replace);
        m_replace->setChecked(attach.replace());
    }
    m_error->setVisible(attach.error().has_value());
    m_error->setText(attach.error().value_or(QString()));
    m_attach->setEnabled(attach.canAttach());
    // The hint and the error come and go, so the height is fitted again; the width stays at the
    // fixed 640.
    adjustSize();
}
