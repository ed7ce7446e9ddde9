#pragma once

#include <QPushButton>
#include <QString>

#include <memory>

class DesktopServices;

// The button that opens the user guide shipped with the application ("UserGuide/index.html" in the
// installed resources) with the desktop's handler, or says it is unavailable.
class CreatorUserGuideLink final : public QPushButton {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Vellumtide Creator User Guide");
    static inline const QString guidePath = QStringLiteral("UserGuide/index.html");

    explicit CreatorUserGuideLink(QWidget* parent = nullptr);

    // Where links open; the desktop's own handlers until set.
    static void setDesktop(std::shared_ptr<DesktopServices> desktop);
    // The folder holding the guide; the installed resources until set (an empty text restores them).
    static void setResourceFolder(const QString& folder);

    // Opens the guide, or shows "User guide unavailable" over the window of `parent` and returns when
    // it is dismissed.
    static void openGuide(QWidget* parent);
};
