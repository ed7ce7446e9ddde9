/*
 * Shows the finished files of a creation and passes what the user does with them to the
 * CreationEditorHost. The constructor builds the fixed parts once; refresh then throws away the
 * file rows and makes them again from the host's list. Buttons call the host and change nothing
 * here themselves: the panel catches up when the host emits changed.
 */
#include "library/ui/CreationExportLibrary.h"

#include "library/ui/CreationViews.h"

#include "library/CreationEditorHost.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CreationExportLibrary::CreationExportLibrary(CreationEditorHost& host, QWidget* parent)
    : QDialog(parent)
    , m_host(host)
{
    setWindowTitle(QStringLiteral("Exports"));
    setFixedSize(panelWidth, panelHeight);
    m_done = CreationViews::panelHeader(this, QStringLiteral("Exports from this creation"));
    // Done only tells the host to stop showing exports. Closing the dialog directly would leave
    // the host's setting untouched.
    connect(m_done, &QPushButton::clicked, &host, [&host] { host.setShowExports(false); });
    // The cast is unchecked and relies on panelHeader having put a QVBoxLayout on this dialog, so
    // the header call has to stay first.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    QLabel* explanation = CreationViews::label(
        QStringLiteral("Choose a finished file to attach to a post. Original footage and earlier exports stay intact."),
        AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(explanation);
    layout->addWidget(explanation);
    // rowList also fills in m_rowsLayout, and the scroll area's inner widget becomes the parent of
    // the rows. Both must be set before the first refresh.
    QScrollArea* scroll = CreationViews::rowList(this, 0, m_rowsLayout);
    m_rows = scroll->widget();
    layout->addWidget(scroll, 1);

    m_empty = CreationViews::label(QStringLiteral("Export from the editor first. Your finished files will appear here."),
                                   AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(m_empty);
    layout->addWidget(m_empty);

    m_cleanupRow = new QWidget(this);
    auto* cleanup = new QHBoxLayout(m_cleanupRow);
    cleanup->setContentsMargins(0, 0, 0, 0);
    QLabel* keep = CreationViews::label(QStringLiteral("Keep media for future edits, or clean up copied files."),
                                        AppStyle::TextStyle::caption, m_cleanupRow);
    AppStyle::setSecondary(keep);
    cleanup->addWidget(keep, 1);
    m_cleanup = new QPushButton(QStringLiteral("Clean up copied media…"), m_cleanupRow);
    connect(m_cleanup, &QPushButton::clicked, &host, &CreationEditorHost::cleanCopiedMedia);
    cleanup->addWidget(m_cleanup);
    layout->addWidget(m_cleanupRow);

    connect(&host, &CreationEditorHost::changed, this, &CreationExportLibrary::refresh);
    // The signal reports later changes only, so the first fill is done by hand, after every widget
    // that refresh touches exists.
    refresh();
}

QWidget* CreationExportLibrary::row(const QString& fileName) const
{
    // Looks up the object name that refresh gives each row: "clip.mp4" is found as
    // "export:clip.mp4". The result is null if no such row exists, and it should not be kept
    // across a refresh, which replaces the rows.
    return m_rows->findChild<QWidget*>(QStringLiteral("export:") + fileName);
}

void CreationExportLibrary::refresh()
{
    CreationViews::clearRows(m_rowsLayout, 1);
    // The lambdas below copy this pointer, so they capture the host itself and not the dialog.
    CreationEditorHost* host = &m_host;
    const QList<CreationExport> exports = host->exportsNewestFirst();
    const QLocale locale;
    for (qsizetype index = 0; index < exports.size(); ++index) {
        // Refers into the local list, so it is valid only inside this loop.
        const CreationExport& exported = exports.at(index);
        auto* row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("export:") + exported.file.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(8);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(CreationViews::label(exported.file.name, AppStyle::TextStyle::headline, row));
        QLabel* date = CreationViews::label(locale.toString(exported.created.toLocalTime(), QLocale::ShortFormat),
                                            AppStyle::TextStyle::caption, row);
        AppStyle::setSecondary(date);
        column->addWidget(date);
        line->addLayout(column, 1);
        // Checked once per rebuild. A file that disappears afterwards keeps its buttons until the
        // host reports its next change.
        if (!CreationEditorHost::isAvailable(exported)) {
            QLabel* missing = CreationViews::label(QStringLiteral("File missing—export again"),
                                                   AppStyle::TextStyle::body, row);
            missing->setWordWrap(false);
            CreationViews::setWarning(missing, true);
            line->addWidget(missing);
        } else {
            auto* play = new QPushButton(QStringLiteral("Play"), row);
            // Capturing by value copies the whole export, although the name is a reference. That
            // is needed because the list is gone by the time of a click; a reference capture would
            // dangle.
            connect(play, &QPushButton::clicked, host, [host, exported] { host->playExport(exported); });
            auto* reveal = new QPushButton(QStringLiteral("Show in file manager"), row);
            connect(reveal, &QPushButton::clicked, host, [host, exported] { host->revealExportFile(exported); });
            auto* trash = new QPushButton(SymbolIcons::icon(QStringLiteral("trash"), 16, AppStyle::colors().destructive),
                                          QString(), row);
            trash->setObjectName(QStringLiteral("trash"));
            trash->setToolTip(QStringLiteral("Move exported video to Trash; keep post drafts"));
            trash->setAccessibleName(QStringLiteral("Move to Trash"));
            connect(trash, &QPushButton::clicked, host, [host, exported] { host->trashExport(exported); });
            auto* attach = new QPushButton(QStringLiteral("Attach to existing post…"), row);
            // The button stays visible but disabled when the host can't attach exports, so the row
            // looks the same in both cases.
            attach->setEnabled(host->canAttachExports());
            connect(attach, &QPushButton::clicked, host, [host, exported] { host->chooseExistingPost(exported); });
            for (QPushButton* button : {play, reveal, trash, attach})
                line->addWidget(button);
        }
        // Inserting at the index keeps the host's order and puts the rows ahead of anything the
        // layout still holds after the clear: exports 0, 1 and 2 go to positions 0, 1 and 2.
        m_rowsLayout->insertWidget(index, row);
    }
    const bool hasExports = !exports.isEmpty();
    m_empty->setVisible(!hasExports);
    m_cleanupRow->setVisible(hasExports);
    // Reads the copy folders: worked out when the panel changes, not when it paints.
    m_cleanup->setEnabled(hasExports && host->canCleanCopiedMedia());
}
