#pragma once

#include <QHash>
#include <QUuid>

#include <functional>

// Process-wide registries of pending editor text: each live text input registers a commit, each
// open creation editor a save, under an id of its own, and removes it when it goes away. Used on
// the GUI thread only.
namespace EditorTextBuffers {

using Registry = QHash<QUuid, std::function<void()>>;

Registry& commits();
Registry& saves();

// Runs every registered commit, then every registered save, each once. Works on snapshots, so a
// function may add or remove entries; neither registry is cleared.
void flushAll();

} // namespace EditorTextBuffers
