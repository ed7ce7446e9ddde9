/*
 * Offers the elements of the current workspace in a combo box and shows which one the session has
 * selected. A pick goes to the session; sync() brings the session's state back after each state or
 * design change, refilling the box only when the entries differ. Row numbers of the box are
 * indexes into m_entries, so both must be changed together.
 */
#include "editor/ui/EditorWorkspaceSelection.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

EditorWorkspaceSelection::EditorWorkspaceSelection(VideoTimelineEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setMaximumWidth(maximumChooserWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppStyle::Spacing::small);
    auto* label = new QLabel(QStringLiteral("Element"), this);
    row->addWidget(label);
    m_chooser = new QComboBox(this);
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_chooser->setMinimumContentsLength(16);
    m_chooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_chooser->setAccessibleName(QStringLiteral("Element"));
    // Titles and file names may elide.
    m_chooser->setProperty("outsideText", true);
    label->setBuddy(m_chooser);
    row->addWidget(m_chooser, 1);

    // `activated` comes from the user's choice and not from setCurrentIndex(), so showing a
    // selection does not choose it again.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_entries.size())
            m_session.chooseWorkspaceElement(m_entries[index].selection);
    });
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorWorkspaceSelection::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorWorkspaceSelection::sync);
    sync();
}

QSize EditorWorkspaceSelection::sizeHint() const
{
    return {maximumChooserWidth, QWidget::sizeHint().height()};
}

void EditorWorkspaceSelection::sync()
{
    // Clearing, filling and setting the index would each announce a changed index; listeners on
    // the box hear none of it.
    const QSignalBlocker blocker(m_chooser);
    QList<EditorWorkspaceElements::Entry> entries =
        EditorWorkspaceElements::entries(m_session.design(), m_session.creativeWorkspace());
    if (entries != m_entries) {
        m_entries = std::move(entries);
        m_chooser->clear();
        for (const EditorWorkspaceElements::Entry& entry : m_entries)
            m_chooser->addItem(entry.label);
    }
    // A selection the menu does not list shows as "Choose an element".
    int current = 0;
    // Entries without a selection are skipped. Two empty optionals compare equal, so without the
    // first test an empty session selection could match such an entry. With a match at row 2
    // `current` becomes 2; with none it stays 0.
    for (int index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].selection && m_entries[index].selection == m_session.selection()) {
            current = index;
            break;
        }
    }
    m_chooser->setCurrentIndex(current);
    setEnabled(!m_session.motionSessionBusy());
}
