#pragma once

// What importing learns about a media file.
struct MediaImportInfo {
    double duration = 0;   // seconds
    bool hasAudio = false; // the file has sound that can be used

    bool operator==(const MediaImportInfo&) const = default;
};
