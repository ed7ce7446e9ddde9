#pragma once

#include "base/Pasteboard.h"

// The desktop's general clipboard through QClipboard. Needs a QGuiApplication; use it on the GUI
// thread only.
class SystemPasteboard final : public Pasteboard {
public:
    std::optional<QByteArray> data(const QString& type) const override;
    void replaceContents(const QString& type, const QByteArray& data) override;
};
