#pragma once

#include <QDialog>

class ArtistSession;

// The service's website for signing in and account pages: "Vellumtide account" with "Done" over
// the session's sign-in web view, 980 x 730, window-modal. "Done" hides it through the session.
class ArtistAccountSheet final : public QDialog {
    Q_OBJECT
public:
    ArtistAccountSheet(ArtistSession& session, QWidget* window);

    static constexpr QSize sheetSize{980, 730};
};
