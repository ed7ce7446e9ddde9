#pragma once

#include "app/DesktopLegalDocument.h"

#include "base/DesktopServices.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDialog;
class QLabel;

// The desktop terms: read-only with "Done" when no agree action is given, else the acceptance
// gate with a checkbox and "Agree & continue". Records nothing itself: the agree action does.
// Links open the website's pages in the default browser.
class ArtistLegalView : public QWidget {
    Q_OBJECT

public:
    // website: the origin of the service's website, which the links resolve against.
    ArtistLegalView(const std::optional<DesktopLegalDocument>& document, const QUrl& website,
                    std::shared_ptr<DesktopServices> desktop, std::function<void()> agree = {},
                    QWidget* parent = nullptr);

    QSize sizeHint() const override;

    static constexpr QSize minimumViewSize{600, 500};
    static constexpr QSize idealViewSize{700, 660};
    static constexpr QSize maximumViewSize{800, 760};

    // The read-only view as a window-modal sheet over the window, closed by "Done" and deleted
    // once closed.
    static QDialog* showSheet(QWidget* window, const std::optional<DesktopLegalDocument>& document,
                              const QUrl& website, std::shared_ptr<DesktopServices> desktop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // "Done" was pressed.
    void dismissRequested();

private:
    QLabel* makeLink(const QString& title, const QUrl& target);
    void addDocument(const DesktopLegalDocument& document, const QUrl& website, bool gate);

    std::shared_ptr<DesktopServices> m_desktop;
    std::function<void()> m_agree;
    QCheckBox* m_confirmed = nullptr;
    QLabel* m_statement = nullptr;
};
