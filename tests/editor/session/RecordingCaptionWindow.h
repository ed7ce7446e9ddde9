#pragma once

#include "editor/CaptionTimingWindowInterface.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// A caption timing window that is open while `visible` and keeps what the last open() was given.
class RecordingCaptionWindow final : public CaptionTimingWindowInterface {
public:
    bool visible = false;
    int opened = 0;
    QString profileID;
    std::optional<QUuid> selected;
    std::function<void(bool)> onHistory;

    bool isVisible() const override { return visible; }
    void open(VideoDesignBinding&, VideoEditorControllerInterface&, const QString& profile,
              const std::optional<QUuid>& title, std::function<void(bool)> history) override
    {
        ++opened;
        visible = true;
        profileID = profile;
        selected = title;
        onHistory = std::move(history);
    }
};
