#pragma once

#include "assets/CreatorFontSource.h"
#include "assets/ui/CreatorFontBrowser.h"
#include "base/EditorBinding.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>


// The font field of the text inspectors and style editors: "Font" above the chosen font's name in
// its own face. A click opens the font browser as a popover at its leading edge; picking a font
// writes its PostScript name through the selection and closes it. "Settings…" in the browser
// opens the editor settings as a sheet.
class CreatorFontChooser final : public QAbstractButton {
    Q_OBJECT
public:
    CreatorFontChooser(EditorBinding<QString> selection, std::function<void()> onTextStyles = {});

    // The browser of the popover; made on first opening.
    CreatorFontBrowser* browser() const { return m_browser; }
    bool browserVisible() const;
    void openBrowser();
    void closeBrowser();

    // Where the fonts come from (the font service unless a test says otherwise); before the first
    // opening.
    void setFontSource(CreatorFontSource source) { m_source = std::move(source); }

    // Reads the selection again, for owners that changed it themselves.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeBrowser();

    EditorBinding<QString> m_selection;
    std::function<void()> m_onTextStyles;
    CreatorFontSource m_source = CreatorFontSource::shared();
    QPointer<CreatorFontBrowser> m_browser;
    QString m_shown; // the PostScript name the field draws
    QFont m_face;
    int m_elidedWidth = -1; // the width m_elided was cut for
    QString m_elided;
};
