/*
 * Builds a fixed-size dialog with a title row over the session's sign-in web view. Done does not
 * close it directly: it clears the session's flag, and ArtistRoot closes the sheet when that
 * change is signalled.
 */
#include "ArtistAccountSheet.h"

#include "app/ui/shell/ArtistShellViews.h"
#include "ui/AppStyle.h"
#include "session/ArtistSession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ArtistAccountSheet::ArtistAccountSheet(ArtistSession& session, QWidget* window)
    : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Vellumtide account"));
    setFixedSize(sheetSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    const int padding = AppStyle::Spacing::medium;
    header->setContentsMargins(padding, padding, padding, padding);
    QLabel* title = ArtistShellViews::plainLabel(QStringLiteral("Vellumtide account"), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    header->addWidget(title, 1);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    header->addWidget(done);
    layout->addLayout(header);
    layout->addWidget(ArtistShellViews::webView(session.browser(), this), 1);

    // The session is captured by reference and must outlive the sheet; the sheet as context ends
    // the connection when it is destroyed.
    connect(done, &QPushButton::clicked, this, [&session] { session.setShowAccount(false); });
}
