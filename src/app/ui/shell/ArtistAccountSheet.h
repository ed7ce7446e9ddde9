#pragma once

#include <QDialog>

class ArtistSession;

// The service's website for signing in and account pages: "Vellumtide account" with "Done" over
// the session's sign-in web view, window-modal. 980 x 680, so it fits a 1280 x 720 screen; the page
// scrolls inside the view. "Done" hides it through the session.
class ArtistAccountSheet final : public QDialog {
    Q_OBJECT
public:
    ArtistAccountSheet(ArtistSession& session, QWidget* window);

    static constexpr QSize sheetSize{980, 680};
};
