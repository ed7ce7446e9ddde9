#pragma once

#include "library/CreationProject.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

class CreationStore;

// Downloads a song into the "Music" folder of a new or existing video creation and saves the
// creation with one more music clip. Refusals throw ContentError.
namespace ArtistMusicProjectImport {

// Downloads into the folder it is given and answers the new file.
using Download = std::function<QCoro::Task<QUrl>(QUrl folder)>;

// Runs on the GUI thread and answers the creation as saved. Without a target a new video
// creation "<title> video" is made. canContinue is asked before anything is done and after the
// download and the probe, as is the stop; from the download's acceptance on, every failure
// removes the downloaded file. The store must outlive the add or be destroyed by its owner only
// while the add waits, which then refuses.
QCoro::Task<CreationProject> add(QString title, std::optional<QUuid> target, CreationStore& store,
                                 std::function<bool()> canContinue, Download download, std::stop_token stop = {});

QString readOnlyRefusal();
QString accountChangedRefusal();
QString notNewFileRefusal();
QString noAudioRefusal();
QString unavailableTargetRefusal();
QString pendingEditsRefusal();

} // namespace ArtistMusicProjectImport
